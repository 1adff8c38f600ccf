#pragma once
// The mode and panel manager of the main scene. For now it holds what start-up, the game clock and the
// panels need: the main scene's atlases, layer parents, message panels and loading screen, the pools of
// the loaded mode, the list of shown panels, the last start-up step (Init), and the map screen's
// auto-launch state with the map screen itself.
//
// Everything it keeps of another object it holds through a weak handle, so a destroyed object reads as
// absent. In particular the display-panel list: a panel destroyed without being closed (the loading
// screen goes that way) no longer counts, and HasDisplayPanel answers over live panels only.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "rules/ClockServices.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace kvx {

class AlertPanelView;
class AlertYesNoPanelView;
class BasePanelView;
class GameOverlayView;
class LoadingScreenView;
class NoInternetPanelView;
class SpawnPoolManager;
class UISpawnPoolManager;

class ViewManager : public engine::Behaviour, public IClockViewManager {
    QV_COMPONENT(ViewManager)

public:
    // Set in the main scene.
    engine::Ref<engine::Atlas> UIAtlas;
    engine::Ref<engine::Atlas> IconAtlas;
    engine::Ref<engine::Atlas> CardAtlas;
    engine::Ref<engine::Atlas> MapUIAtlas;
    engine::Ref<engine::Atlas> MapAtlas;
    // Layer parents of the main canvas: spawned reward effects and made-at-run-time panels go under Depth3.
    engine::Ref<engine::Transform> Depth3;
    engine::Ref<engine::Transform> Depth6;
    engine::Ref<::kvx::AlertPanelView> AlertPanelView;
    engine::Ref<::kvx::AlertYesNoPanelView> AlertYesNoPanelView;
    engine::Ref<::kvx::NoInternetPanelView> NoInternetPanelView;
    engine::Ref<::kvx::LoadingScreenView> LoadingScreenView;
    engine::Ref<::kvx::GameOverlayView> GameOverlayView;

    // The pools of the loaded mode scene (they read as absent once that scene has gone).
    engine::Ref<SpawnPoolManager> ActiveWorldPoolManager;
    engine::Ref<UISpawnPoolManager> ActiveUIPoolManager;

    // Shows the loading screen (its Init).
    void InitLoadingScreen();
    // The last step of start-up: stores the current application version in "kvx_app_version" and opens
    // the first screen.
    void Init();
    bool IsInited() const { return inited_; }

    // The shown panels, in the order they were shown (a panel shown twice is listed twice); destroyed
    // ones are left out.
    const std::vector<engine::Ref<BasePanelView>>& DisplayPanelList();
    void AddToDisplayPanelList(BasePanelView& panel);
    // Takes out the first entry of `panel`.
    void RemoveFromDisplayPanelList(BasePanelView& panel);
    // Whether a live panel is listed.
    bool HasDisplayPanel();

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
    // Drops the entries of destroyed panels.
    void PruneDisplayPanels();

    bool inited_ = false;
    bool mapAutoLaunch_ = false;
    std::vector<engine::Ref<BasePanelView>> displayPanels_;
    engine::Ref<engine::Behaviour> mapPanelObject_;
    IAutoLaunchPanel* mapPanel_ = nullptr;  // valid while mapPanelObject_ lives
};

}  // namespace kvx
