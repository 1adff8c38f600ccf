#pragma once
// The opening splash: the first scene of the application shows its logos for 2 s and then loads the
// main scene "MainScene" as the only scene. The pictures of the splash are set in its scene; the
// sequence does not touch them.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kvx {

class Opening : public engine::Behaviour {
    QV_COMPONENT(Opening)

public:
    static constexpr float kSplashSeconds = 2.0f;

    engine::Ref<engine::Image> TavroLogo;
    engine::Ref<engine::CanvasGroup> Splash;
    engine::Ref<engine::Image> GameLogo;
    engine::Ref<engine::Image> BottomIcon;
    engine::Ref<engine::RectTransform> SplashRect;
    engine::Ref<engine::RectTransform> GameLogoRect;

    void Start() override;
};

}  // namespace kvx
