/*
 * Holds the opening, banner and closing steps of a reveal; the calling panel supplies the waits
 * between them.
 */
#include "ui/reveal/RevealSteps.h"

#include "engine/anim/ObjectTweens.h"
#include "ui/overlay/GameOverlayView.h"

namespace kvx {

void BeginReveal(GameOverlayView* overlay, engine::RectTransform* banner, const engine::Ref<engine::Text>& caption,
                 const engine::Ref<engine::Button>& confirm) {
    if (overlay) overlay->ShowUIBlocker();
    // Only the width goes to 0; the height is kept until the tween sets both.
    if (banner) banner->SetSizeDelta({0, banner->SizeDelta().y});
    SetShown(caption, false);
    SetShown(confirm, false);
}

void UnrollBanner(engine::RectTransform* banner) {
    if (!banner) return;
    // Unscaled, so the banner still unrolls while the time scale is 0.
    engine::TweenSizeDelta(*banner, {RevealBanner::kWidth, RevealBanner::kHeight}, RevealBanner::kUnrollSeconds)
        ->SetEase(engine::Ease::OutBack, RevealBanner::kOvershoot)
        ->SetUpdate(engine::UpdateType::Unscaled);
}

void EndReveal(GameOverlayView* overlay, const engine::Ref<engine::Button>& confirm) {
    SetShown(confirm, true);
    if (overlay) overlay->HideUIBlocker();
}

}  // namespace kvx
