/*
 * Waits out the splash with an otherwise empty tween sequence, whose completion loads the main
 * scene.
 */
#include "ui/Opening.h"

#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/anim/TweenManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Opening) {
    QV_FIELD(TavroLogo);
    QV_FIELD(Splash);
    QV_FIELD(GameLogo);
    QV_FIELD(BottomIcon);
    QV_FIELD(SplashRect);
    QV_FIELD(GameLogoRect);
}

void Opening::Start() {
    engine::Platform& platform = GetPlatform();
    std::weak_ptr<engine::ObjectToken> alive = Token();
    platform.GetTweens()
        .CreateSequence()
        ->AppendInterval(kSplashSeconds)
        ->OnComplete([&platform] { platform.GetScenes().LoadScene("MainScene"); })
        ->SetLiveness([alive] {
            // The sequence holds only a weak token, so once this object is gone the check turns
            // false, whether the token expired or its object was cleared.
            auto token = alive.lock();
            return token && token->object != nullptr;
        });
}

}  // namespace kvx
