#pragma once
// The loading screen of the main scene (ViewManager.LoadingScreenView). Start-up shows it before the
// databases open (Init, with the welcome sound); a screen wider than the 640 x 1136 layout scales the
// background up so it still covers it. When the first mode scene has loaded, PlayCloseAnimation fades
// the content out in real time and then destroys the screen's object and starts the map music. The
// screen exists once per run of the main scene: two close animations that end together destroy it
// once.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <string_view>

namespace kvx {

class LoadingScreenView : public BasePanelView {
    QV_COMPONENT(LoadingScreenView)

public:
    static constexpr float kCloseDelaySeconds = 0.5f;  // real time
    static constexpr float kFadeSeconds = 1.0f;        // real time
    static constexpr std::string_view kWelcomeSound = "SFX_welcome_dialog";
    static constexpr std::string_view kMapMusic = "BG_map";

    engine::Ref<engine::CanvasGroup> Content;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Text> LoadingText;

    void Init();
    void PlayCloseAnimation();

private:
    // The end of the close animation.
    void Finish();
};

}  // namespace kvx
