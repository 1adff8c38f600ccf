/*
 * Runs the login and the end of the intro for whichever view calls them, keeping no state of its
 * own. The login has a single callback, and each outcome goes through it, including a service that
 * cannot be found. A successful login passes on to EndIntro, which checks the scene before
 * unloading it.
 */
#include "ui/intro/IntroEnd.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "online/KVXFacebookService.h"
#include "rules/UserService.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertPanelView.h"

#include <memory>

namespace kvx {

namespace {

constexpr std::string_view kLoginFailedText = "Failed to connect to facebook. Please try again.";

GameOverlayView* OverlayOf(BaseView& from) {
    auto* views = from.ViewManager();
    return views ? views->GameOverlayView.Get() : nullptr;
}

}  // namespace

void EndIntro(BaseView& from) {
    engine::SceneManager& scenes = from.GetPlatform().GetScenes();
    if (!scenes.IsLoadedOrLoading(SceneName::Intro)) {
        engine::Log::Info("the intro has ended already");
        return;
    }
    scenes.UnloadSceneAsync(SceneName::Intro);
    if (auto* views = from.ViewManager()) views->InitLoadMap();
}

void StartSocialLogin(BaseView& from) {
    if (auto* overlay = OverlayOf(from)) overlay->ShowUIBlocker();
    // The answer can come after the view is gone, so the callback holds a Ref and tests it before
    // using the view.
    engine::Ref<BaseView> view(&from);
    auto done = [view](bool success) {
        if (!view) return;
        if (auto* overlay = OverlayOf(*view)) overlay->HideUIBlocker();
        if (success) {
            engine::Log::Info("--- facebook connect success");
            if (auto rules = view->UserService()) rules->MarkFBConnected(true);
            EndIntro(*view);
            return;
        }
        engine::Log::Info("--- facebook connect fail");
        auto* views = view->ViewManager();
        if (views && views->AlertPanelView) views->AlertPanelView->Init(std::string(kLoginFailedText), "", nullptr);
    };
    std::shared_ptr<KVXFacebookService> facebook;
    // Without a service the callback is run here with false, so the blocker is hidden and the
    // alert opens just as after a failed login.
    if (tavro::SC::TryResolve(facebook) && facebook)
        facebook->Login(std::move(done));
    else
        done(false);
}

}  // namespace kvx
