#include "ui/ViewManager.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "framework/CommonString.h"
#include "framework/ProjectApplicationDetails.h"
#include "ui/base/BasePanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/pool/SpawnPoolManager.h"

#include <algorithm>

namespace kvx {

QV_DEFINE_COMPONENT(ViewManager) {
    QV_FIELD(UIAtlas);
    QV_FIELD(IconAtlas);
    QV_FIELD(CardAtlas);
    QV_FIELD(MapUIAtlas);
    QV_FIELD(MapAtlas);
    QV_FIELD(Depth3);
    QV_FIELD(Depth6);
    QV_FIELD(AlertPanelView);
    QV_FIELD(AlertYesNoPanelView);
    QV_FIELD(NoInternetPanelView);
    QV_FIELD(LoadingScreenView);
    QV_FIELD(GameOverlayView);
}

void ViewManager::InitLoadingScreen() {
    if (LoadingScreenView) LoadingScreenView->Init();
}

void ViewManager::Init() {
    const auto details = ProjectApplicationDetails::CurrentDetails();
    GetPlatform().GetSettings().SetString(CommonString::AppVersion, details ? details->ApplicationVersion : "");
    inited_ = true;
    engine::Log::Info("ViewManager.Init: start-up is complete; the first screen opens");
}

void ViewManager::PruneDisplayPanels() {
    std::erase_if(displayPanels_, [](const engine::Ref<BasePanelView>& panel) { return !panel; });
}

const std::vector<engine::Ref<BasePanelView>>& ViewManager::DisplayPanelList() {
    PruneDisplayPanels();
    return displayPanels_;
}

void ViewManager::AddToDisplayPanelList(BasePanelView& panel) { displayPanels_.emplace_back(&panel); }

void ViewManager::RemoveFromDisplayPanelList(BasePanelView& panel) {
    PruneDisplayPanels();
    auto it = std::find(displayPanels_.begin(), displayPanels_.end(), &panel);
    if (it != displayPanels_.end()) displayPanels_.erase(it);
}

bool ViewManager::HasDisplayPanel() { return !DisplayPanelList().empty(); }

}  // namespace kvx
