#pragma once
// The upgrade panel of the map scene (a stop-time panel): where coins turn into buildings. It lists the
// map's ordinary buildings as tiles (UpgradeNodeElementView) and around the list shows the map's
// experience towards the next map, the three levels of the map's dungeon building with the experience
// each needs, the damaged-building count, a rewarded video that pays coins and the map-piece box.
//
// - The tiles of the buildings whose current level is shown "Normal", by the buildings' order, are made
//   at the first opening and subscribed again at every later one; the panel's own subscriptions (the
//   map's experience, the dungeon building's level) are released at every close.
// - Tutorial 102 is started at every opening; while it is in the started state the list does not scroll
//   and the panel does not close, so the player upgrades through it. The panel closes whenever 102 is
//   not started (finished, or never started because its prerequisite is not finished).
// - The coin video: one request at a time; see RewardedVideo.h for what its late answer may touch.
// - The map-piece box: need is the current map's RequireMapPieceCount; a map that gates nothing (need
//   0) shows a full, complete box.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <vector>

namespace kvx {

class UpgradeNodeElementView;
class UserData;
class UserMap;
class UserNode;

class UpgradeNodePanelView : public BaseStopTimePanelView {
    QV_COMPONENT(UpgradeNodePanelView)

public:
    // Canvas units of the list area's top edge below its parent's, without and with the map-piece box.
    static constexpr float kListTopOffset = -40;
    static constexpr float kListTopOffsetWithMapPieces = -160;

    // Set in the scene.
    engine::Ref<engine::GameObject> ElementTemplate;
    engine::Ref<engine::RectTransform> ElementGrid;
    engine::Ref<engine::ScrollRect> ScrollView;
    engine::Ref<engine::RectTransform> NodeContainerRect;
    engine::Ref<engine::Text> MapExpText;
    engine::Ref<engine::GameObject> DamagedFrame;
    engine::Ref<engine::Text> DamagedText;
    engine::Ref<engine::Image> NextMapIcon;
    engine::Ref<engine::Image> NextMapBase;
    engine::Ref<engine::GameObject> NextMapBar;
    engine::Ref<engine::GameObject> NextMapLockIcon;
    engine::Ref<engine::GameObject> NextMapText;
    engine::Ref<engine::Text> NextMapUnlockExpText;
    std::vector<engine::Ref<engine::Image>> DungeonBaseList;
    std::vector<engine::Ref<engine::GameObject>> DungeonLockIconList;
    std::vector<engine::Ref<engine::GameObject>> DungeonNextLevelBarList;
    std::vector<engine::Ref<engine::GameObject>> DungeonDisableContainerList;
    std::vector<engine::Ref<engine::Image>> DungeonIconList;
    std::vector<engine::Ref<engine::Text>> DungeonUnlockExpTextList;
    std::vector<engine::Ref<engine::Text>> DungeonLevelTextList;
    engine::Ref<engine::GameObject> CoinVideoButton;
    engine::Ref<engine::Text> VideoEarnCoinAmountText;
    engine::Ref<engine::GameObject> MapPieceContainer;
    engine::Ref<engine::Text> MapPieceAmountText;
    engine::Ref<engine::Image> MapPieceProgress;
    engine::Ref<engine::GameObject> MapPieceButton;
    engine::Ref<engine::GameObject> MapPieceComplete;

    void Init(int mapId);
    // Closes only while tutorial 102 is not in the started state.
    void Close() override;
    void CreateElementView(const std::shared_ptr<UserNode>& userNode);
    void OnMapExpChanged();
    void OnDungeonLevelChanged();
    void UpdateCoinVideoButton();
    void OnCoinVideoButtonClick();
    void UpdateMapPieceContainer();
    void OnMapPieceButtonClick();

    const std::vector<engine::Ref<UpgradeNodeElementView>>& Elements() const { return _elementList; }
    const std::shared_ptr<UserMap>& Map() const { return _userMap; }
    bool IsWatching() const { return _isWatching; }

private:
    // The coins the video pays on this map: the paid value once the player has bought anything.
    int VideoCoinAmount();
    // The grid's height fitted to its rows, so that the list scrolls over all of them.
    void FitElementGrid();

    bool _inited = false;
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<UserMap> _userMap;
    std::shared_ptr<UserNode> _dungeonNode;
    std::vector<engine::Ref<UpgradeNodeElementView>> _elementList;
    int _damagedCount = 0;
    bool _isWatching = false;
};

}  // namespace kvx
