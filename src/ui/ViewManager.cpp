#include "ui/ViewManager.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "framework/CommonString.h"
#include "framework/ProjectApplicationDetails.h"

namespace kvx {

QV_DEFINE_COMPONENT(ViewManager) { QV_FIELD(LoadingScreen); }

void ViewManager::InitLoadingScreen() {
    if (LoadingScreen) LoadingScreen->SetActive(true);
}

void ViewManager::Init() {
    const auto details = ProjectApplicationDetails::CurrentDetails();
    GetPlatform().GetSettings().SetString(CommonString::AppVersion, details ? details->ApplicationVersion : "");
    inited_ = true;
    engine::Log::Info("ViewManager.Init: start-up is complete; the first screen opens");
}

}  // namespace kvx
