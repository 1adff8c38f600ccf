#pragma once
// The map screen's panel. For now it holds the launch button's auto-launch switch: the state the view
// manager reports and the button's label sprite. The view manager learns of it through SetMapPanelView.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "framework/SC.h"
#include "rules/ClockServices.h"

#include <string>
#include <string_view>

namespace kvx {

class ViewManager;

class MapPanelView : public engine::Behaviour, public IAutoLaunchPanel {
    QV_COMPONENT(MapPanelView)

public:
    static constexpr std::string_view kLaunchLabelReleased = "shoot_button_en";
    static constexpr std::string_view kLaunchLabelPressed = "shoot_button_stop_en";

    // Stores the flag as the view manager's MapAutoLaunch and shows the button pressed (auto-launch on)
    // or released (hold time reset).
    void UpdateAutoLaunch(bool autoLaunch) override;

    const std::string& LaunchButtonLabel() const { return launchButtonLabel_; }
    float HoldTime() const { return holdTime_; }

private:
    tavro::LazyService<ViewManager> viewManager_;
    std::string launchButtonLabel_{kLaunchLabelReleased};
    float holdTime_ = 0;
};

}  // namespace kvx
