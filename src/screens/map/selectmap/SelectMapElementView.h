#pragma once
// One map card of the select-map carousel: the map's icon and name, a lock with the map it waits for,
// and the celebrations of the completion sequence (the finished map's firework banner, the next map's
// opening lock). Its box calls Init whenever it shows another map.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/Animators.h"
#include "ui/base/BaseElementView.h"

#include <memory>
#include <string>

namespace kvx {

class SelectMapListBox;
class UserMap;

class SelectMapElementView : public BaseElementView {
    QV_COMPONENT(SelectMapElementView)

public:
    // Seconds of real time.
    static constexpr float kCompleteSeconds = 2.8f;   // the finished map's celebration
    static constexpr float kUnlockSeconds = 1.135f;   // the next map's lock opening
    static constexpr engine::Vec2 kCompleteBannerSize{420, 110};
    static constexpr const char* kMapIconPrefix = "icon_map_";

    // The locked card's text, by the name of the map it waits for.
    static std::string LockText(const std::string& requiredMapName);

    // Set on the card template.
    engine::Ref<SelectMapListBox> ListBox;
    engine::Ref<engine::GameObject> LockedContainer;
    engine::Ref<engine::Text> LockedText;
    engine::Ref<engine::Image> MapIcon;
    engine::Ref<engine::Text> MapNameText;
    engine::Ref<engine::Image> ButtonDetect;
    engine::Ref<engine::GameObject> CompleteContainer;
    engine::Ref<TransitionAnimator> CompleteFirework;
    engine::Ref<engine::RectTransform> CompleteBannerRect;
    engine::Ref<engine::Text> CompleteText;
    engine::Ref<TransitionAnimator> MapUnlockAnimator;

    void Init(const std::shared_ptr<::kvx::UserMap>& userMap);
    // Shows the lock or the icon, and follows the map's unlocked flag.
    void Resubscribe();
    // Only an unlocked map's card takes presses.
    void OnIsUnlockedChanged();
    // The card's button: a side card slides to the middle; the centred card of another unlocked map
    // travels there (once per opening of the panel).
    void OnMapButtonClick();
    void CompleteAnimation();
    void UnlockMapAnimation();

    const std::shared_ptr<::kvx::UserMap>& UserMap() const { return _userMap; }

private:
    engine::Task CompleteTask();
    engine::Task UnlockTask();

    std::shared_ptr<::kvx::UserMap> _userMap;
};

}  // namespace kvx
