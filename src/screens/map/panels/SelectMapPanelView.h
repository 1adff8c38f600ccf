#pragma once
// The map selector of the map scene (a stop-time panel): the player's maps of no event on a curved
// carousel of three cards, highest map first. Opened for travel (Init(0)) it centres the current map at
// once; a side card slides to the middle and the centred card of another unlocked map travels there.
// Opened with a map to unlock it stages the completion in real time behind the input blocker (about
// 8.9 s): the finished map celebrates, the carousel slides to the next map, its lock opens, the screen
// flashes white and the completion view announces the new map with a button that unlocks it, makes it
// current and reloads the map scene on it. Travel and the completion button act once per opening: the
// scene reload that follows ends the panel anyway.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <vector>

namespace kvx {

class SelectMapElementView;
class SelectMapListBox;
class SelectMapListPositionCtrl;
class UserMap;

class SelectMapPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(SelectMapPanelView)

public:
    static constexpr int kCardCount = 3;
    static constexpr engine::Vec2 kCompleteBannerSize{540, 111};

    // Set in the scene.
    engine::Ref<engine::GameObject> MainContainer;
    engine::Ref<SelectMapListPositionCtrl> CircularList;
    engine::Ref<engine::GameObject> ElementTemplate;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::GameObject> CompleteMapContainer;
    engine::Ref<engine::RectTransform> CompleteMapBannerRect;
    engine::Ref<engine::Text> CompleteMapBannerText;
    engine::Ref<TransitionAnimator> CompleteMapGlow;
    engine::Ref<TransitionAnimator> CompleteMapStar;
    engine::Ref<engine::Image> CompleteMapIcon;
    engine::Ref<engine::Text> CompleteMapText;
    engine::Ref<engine::Button> CompleteMapButton;

    // Opens the panel; `completeMapId` 0 opens it for travel only.
    void Init(int completeMapId);
    void MoveToUserMap(const std::shared_ptr<UserMap>& userMap, bool animate);
    SelectMapElementView* CreateElementView();
    void CompleteMapAnimation();
    void OnCompleteMapButtonClick();
    // A card's travel: time scale 1, the map made current and the map scene reloaded on it.
    void TravelTo(int mapId);

    const std::vector<std::shared_ptr<UserMap>>& UserMapList() const { return _userMapList; }
    const std::vector<SelectMapElementView*>& ElementList() const { return _elementList; }

private:
    engine::Task CompleteMapTask();
    // The card that shows `userMap` now, or null.
    SelectMapElementView* CardOf(const std::shared_ptr<UserMap>& userMap) const;
    // Whether the panel may still leave for a map in this opening (and marks that it does).
    bool Leave();

    bool _inited = false;
    bool _leaving = false;
    std::shared_ptr<UserMap> _completeMap;
    std::vector<std::shared_ptr<UserMap>> _userMapList;
    std::vector<SelectMapElementView*> _elementList;
    std::vector<SelectMapListBox*> _listBoxList;
};

}  // namespace kvx
