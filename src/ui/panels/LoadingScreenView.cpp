#include "ui/panels/LoadingScreenView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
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
    // By tag: start-up runs this while the scene is still waking, before any camera is enabled.
    engine::GameObject* cameraObject = engine::GameObject::FindWithTag("MainCamera");
    auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera || !Background) return;
    float aspect = camera->Aspect();
    if (aspect > kReferenceAspect) {
        float scale = aspect / kReferenceAspect;
        Background->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void LoadingScreenView::PlayCloseAnimation() {
    if (!Content) {
        engine::Log::Warning("LoadingScreenView \"{}\" has no Content to fade; it closes at once",
                             GetGameObject().Path());
        Finish();
        return;
    }
    engine::Ref<LoadingScreenView> self(this);
    engine::TweenAlpha(*Content, 0, kFadeSeconds)
        ->SetDelay(kCloseDelaySeconds)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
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
