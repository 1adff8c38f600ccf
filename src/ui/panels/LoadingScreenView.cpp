/*
 * Covers start-up with a picture and sound, then fades it away and hands over to the map music.
 * Both the fade and the path without Content end in Finish, so the object's removal and the music
 * start stay together.
 */
#include "ui/panels/LoadingScreenView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/fit/ScreenFit.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(LoadingScreenView) {
    QV_BASE(BasePanelView);
    QV_FIELD(Content);
    QV_FIELD(Background);
    QV_FIELD(LoadingText);
}

void LoadingScreenView::Init() {
    Show();
    if (auto* sound = SoundManager()) sound->Play(kWelcomeSound);
    if (Background) CoverWideScreen(Background->GetTransform());
}

void LoadingScreenView::PlayCloseAnimation() {
    if (!Content) {
        engine::Log::Warning("LoadingScreenView \"{}\" has no Content to fade; it closes at once",
                             GetGameObject().Path());
        Finish();
        return;
    }
    engine::Ref<LoadingScreenView> self(this);
    // The fade starts after 0.5 s and lasts 1 s, so Finish runs about 1.5 s after the call, even
    // at time scale 0.
    engine::TweenAlpha(*Content, 0, kFadeSeconds)
        ->SetDelay(kCloseDelaySeconds)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            // The screen may be destroyed before the tween completes, so the reference is tested
            // first.
            if (self) self->Finish();
        });
}

void LoadingScreenView::Finish() {
    // A second close animation ending in the same frame finds the screen on its way out.
    if (GetGameObject().DestroyPending()) return;
    engine::GameObject::Destroy(&GetGameObject());
    if (auto* sound = SoundManager()) sound->PlayMusic(kMapMusic);
}

}  // namespace kvx
