#pragma once
// The map screen: the panel of the "Map" scene that shows the map being played and its buttons. For now
// it holds the launch button's auto-launch switch (the state the view manager reports and the button's
// label sprite), the map's title, the cheat button (shown when the skin enables cheats) that opens and
// closes the cheat panel, the launcher's next ball after a pocket, and the calls the wiring and the
// other screens make, which say they were called.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "framework/SC.h"
#include "rules/ClockServices.h"
#include "ui/UiTypes.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class BundlePackConfig;
class TransitionAnimator;
class UserData;
class UserMap;

class MapPanelView : public BasePanelView, public IAutoLaunchPanel {
    QV_COMPONENT(MapPanelView)

public:
    static constexpr std::string_view kLaunchLabelReleased = "shoot_button_en";
    static constexpr std::string_view kLaunchLabelPressed = "shoot_button_stop_en";

    // Set in the scene.
    engine::Ref<engine::Text> MapNameText;
    engine::Ref<engine::GameObject> CheatButton;
    engine::Ref<TransitionAnimator> UpgradeHint;

    // Shows the screen on map `mapId`.
    void Init(int mapId);
    // The entry popups of the map screen.
    void CheckShowInitPopup();
    void CheckShowNormalPopup();
    // True when it started the earn-card tutorial.
    bool CheckStartEarnCardTutorial();
    // A ball reached slot pocket `index` (1-based): for now the pocket is logged and the launcher places
    // the next ball.
    void BallReachSlotIndexZone(int index, BallType ballType);
    // A frenzy ball hit a building whose level pays `frenzyCoin`.
    void UpdateFrenzyCoinText(int frenzyCoin);
    // True while the map ball waits at the launcher; otherwise automatic shooting goes off and false.
    bool CheckCanAccessUI();
    // Offers the energy video button when the rules allow another video.
    void CheckUpdateEnergyVideoButton();
    // The dungeon entrance was tapped.
    void ShowDungeonHitCount();
    void UpdateFrenzyContainer(bool isFrenzy, bool animate);

    // Stores the flag as the view manager's MapAutoLaunch and shows the button pressed (auto-launch on)
    // or released (hold time reset).
    void UpdateAutoLaunch(bool autoLaunch) override;

    // ---- the buttons of the screen (MapPanelButtons.cpp) ------------------------------------------------
    // Most of them act only while the map ball waits at the launcher; pressed during play they switch
    // automatic shooting off instead (CheckCanAccessUI), so that the turn ends with the ball waiting. The
    // coin store and the cheat panel open at any time.
    static constexpr std::string_view kRepairBeforeTravelText =
        "We need to repair our broken buildings before travelling to a different Kingdom!";
    static constexpr std::string_view kRepairBeforeTravelTitle = "Uh-oh!";
    void OnPackButton1Click();
    void OnPackButton2Click();
    void OnCoinButtonClick();
    void OnSelectMapButtonClick();
    void OnUpgradeButtonClick();
    void OnPetButtonClick();
    void OnLaunchEnergyButtonClick();
    void OnMenuButtonClick();
    // One rewarded video at a time: one energy (above the cap), revealed with game time stopped, and the
    // next pocket pays the video reward (RewardedVideo.h for a late answer).
    void OnEnergyVideoButtonClick();
    // Opens the cheat panel, or closes it when it is open.
    void OnToggleCheatPanelButtonClick();
    bool IsWatchingVideo() const { return _isWatching; }
    // The handlers above as bound methods of the content.
    static void ReflectButtons(::engine::TypeBuilder<MapPanelView>& qvBuilder);

    const std::string& LaunchButtonLabel() const { return launchButtonLabel_; }
    float HoldTime() const { return holdTime_; }

private:
    std::string launchButtonLabel_{kLaunchLabelReleased};
    float holdTime_ = 0;
    bool _isWatching = false;  // an energy video is playing
    int _mapId = 0;
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<UserMap> _userMap;
    std::shared_ptr<BundlePackConfig> _bundlePackConfig1;
    std::shared_ptr<BundlePackConfig> _bundlePackConfig2;
};

}  // namespace kvx
