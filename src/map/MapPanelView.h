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
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "framework/SC.h"
#include "rules/ClockServices.h"
#include "ui/UiTypes.h"
#include "ui/base/BasePanelView.h"

#include <string>
#include <string_view>

namespace kvx {

class MapPanelView : public BasePanelView, public IAutoLaunchPanel {
    QV_COMPONENT(MapPanelView)

public:
    static constexpr std::string_view kLaunchLabelReleased = "shoot_button_en";
    static constexpr std::string_view kLaunchLabelPressed = "shoot_button_stop_en";

    // Set in the scene.
    engine::Ref<engine::Text> MapNameText;
    engine::Ref<engine::GameObject> CheatButton;

    // Where the pooled earn effects of the board go (set in the scene): the star of an upgraded building
    // flies to the star icon's glow; the coin pops of frenzy hits are spawned under the slot effect parent.
    engine::Ref<engine::Transform> StarIconGlow;
    engine::Ref<engine::Transform> SlotEarnEffectParent;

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
    // The dungeon entrance was tapped.
    void ShowDungeonHitCount();
    void UpdateFrenzyContainer(bool isFrenzy, bool animate);
    // Opens the cheat panel, or closes it when it is open.
    void OnCheatButtonClick();

    // Stores the flag as the view manager's MapAutoLaunch and shows the button pressed (auto-launch on)
    // or released (hold time reset).
    void UpdateAutoLaunch(bool autoLaunch) override;

    const std::string& LaunchButtonLabel() const { return launchButtonLabel_; }
    float HoldTime() const { return holdTime_; }

private:
    std::string launchButtonLabel_{kLaunchLabelReleased};
    float holdTime_ = 0;
};

}  // namespace kvx
