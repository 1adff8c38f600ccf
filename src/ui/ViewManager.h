#pragma once
// The mode and panel manager of the main scene. For now it holds what start-up and the game clock need:
// the loading screen shown while the database and the preload run, the last start-up step (Init), and
// the map screen's auto-launch state with the map screen itself.
//
// The map screen registers itself with SetMapPanelView; the manager keeps it through a weak handle, so a
// destroyed map screen reads as absent.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "rules/ClockServices.h"

#include <string_view>
#include <type_traits>

namespace kvx {

class ViewManager : public engine::Behaviour, public IClockViewManager {
    QV_COMPONENT(ViewManager)

public:
    // The loading screen's panel object (set on the scene object); shown by InitLoadingScreen.
    engine::Ref<engine::GameObject> LoadingScreen;

    // Shows the loading screen.
    void InitLoadingScreen();
    // The last step of start-up: stores the current application version in "kvx_app_version" and opens
    // the first screen.
    void Init();
    bool IsInited() const { return inited_; }

    bool MapAutoLaunch() const override { return mapAutoLaunch_; }
    void SetMapAutoLaunch(bool autoLaunch) { mapAutoLaunch_ = autoLaunch; }
    // The map screen, or null while none is loaded (or it has been destroyed).
    IAutoLaunchPanel* MapPanelView() const override { return mapPanelObject_ ? mapPanel_ : nullptr; }
    // `panel` is a behaviour that is the map screen; null forgets it.
    template <class Panel>
    requires std::is_base_of_v<engine::Behaviour, Panel> && std::is_base_of_v<IAutoLaunchPanel, Panel>
    void SetMapPanelView(Panel* panel) {
        mapPanelObject_ = static_cast<engine::Behaviour*>(panel);
        mapPanel_ = panel;
    }

private:
    bool inited_ = false;
    bool mapAutoLaunch_ = false;
    engine::Ref<engine::Behaviour> mapPanelObject_;
    IAutoLaunchPanel* mapPanel_ = nullptr;  // valid while mapPanelObject_ lives
};

}  // namespace kvx
