#pragma once
// The launch-energy sheet of the map scene (a stop-time panel): the player picks 1, 2, 3, 5 or 10 energy
// per launch.
//
// - Options 2 and 3 are open once more than one map is unlocked (set at every opening); options 5 and 10
//   only while their timed activation runs. The sheet follows both activation timers while it is open
//   (the rules count them down on the game clock, which runs in real time), shows their remaining time
//   and lowers the launch energy itself when the selected timed option runs out (LaunchEnergyExpiry.h).
//   While the ball waits the map screen lowers it by the same rule and closes the sheet; the marks follow
//   whichever came first.
// - The option handlers do not test the locks: the content keeps a locked option's button inside its
//   open-look object, so a locked option cannot be pressed (the content check holds it to that).
// - The entrance takes 1.0 s of real time and the exit 0.2 s, both behind the overlay's input blocker.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <array>
#include <memory>
#include <vector>

namespace kvx {

class UserData;
class UserLaunchEnergyConfig;

class ToggleEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(ToggleEnergyPanelView)

public:
    // The options in the order of the lists below.
    static constexpr std::array<int, 5> kOptions{1, 2, 3, 5, 10};
    // Seconds of real time.
    static constexpr float kBlockerAlpha = 0.6f;
    static constexpr float kBlockerFadeSeconds = 0.2f;
    static constexpr float kSheetOpenSeconds = 0.3f;
    static constexpr float kSheetOvershoot = 2;
    static constexpr float kButtonsDelaySeconds = 0.4f;
    static constexpr float kButtonSeconds = 0.2f;
    static constexpr float kButtonGapSeconds = 0.1f;
    static constexpr float kLastButtonGapSeconds = 0.2f;
    static constexpr float kExitSeconds = 0.2f;

    // Set in the scene.
    engine::Ref<engine::Image> Blocker;
    engine::Ref<engine::GameObject> BottomContainer;
    std::vector<engine::Ref<engine::Button>> EnergyButtonList;       // options 1, 2, 3, 5, 10
    std::vector<engine::Ref<engine::GameObject>> EnergySelectedList;  // their marks
    engine::Ref<engine::GameObject> Energy2Active;
    engine::Ref<engine::GameObject> Energy2Locked;
    engine::Ref<engine::GameObject> Energy3Active;
    engine::Ref<engine::GameObject> Energy3Locked;
    engine::Ref<engine::GameObject> Energy5Active;
    engine::Ref<engine::GameObject> Energy5Locked;
    engine::Ref<engine::GameObject> Energy10Active;
    engine::Ref<engine::GameObject> Energy10Locked;
    engine::Ref<engine::Text> Energy5RemainTimeText;
    engine::Ref<engine::Text> Energy10RemainTimeText;

    void Init();
    void OnEnergy1ButtonClick();
    void OnEnergy2ButtonClick();
    void OnEnergy3ButtonClick();
    void OnEnergy5ButtonClick();
    void OnEnergy10ButtonClick();
    // The close sound and the exit; the launch energy stays. The map screen also closes the sheet this
    // way after it lowered the launch energy itself.
    void OnCloseButtonClick() override;
    void OnTimes5ActiveRemainTimeChanged();
    void OnTimes10ActiveRemainTimeChanged();
    void UpdateEnergySelectedList();

private:
    void SelectOption(int launchEnergy);
    // Subscribes `changed` to the activation row of a timed option (for this opening) and runs it once.
    void FollowTimedOption(int launchEnergy, const std::shared_ptr<UserLaunchEnergyConfig>& config,
                           void (ToggleEnergyPanelView::*changed)());
    // Shows the open or the locked look of a timed option, its time, and lowers the selected launch
    // energy when the option has run out.
    void UpdateTimedOption(int launchEnergy, const std::shared_ptr<UserLaunchEnergyConfig>& config,
                           const engine::Ref<engine::GameObject>& active, const engine::Ref<engine::GameObject>& locked,
                           const engine::Ref<engine::Text>& remainTimeText);
    engine::Task TransitionInAnimation();
    engine::Task TransitionOutAnimation();

    bool _inited = false;
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<UserLaunchEnergyConfig> _times5LaunchEnergyConfig;
    std::shared_ptr<UserLaunchEnergyConfig> _times10LaunchEnergyConfig;
};

}  // namespace kvx
