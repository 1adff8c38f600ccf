/*
 * Shows the backdrop and fades it in from alpha 0 on unscaled time, so the fade also runs while
 * game time is stopped.
 */
#include "ui/reveal/RewardBackgroundView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"

namespace kvx {

QV_DEFINE_COMPONENT(RewardBackgroundView) {
    QV_BASE(BasePanelView);
    QV_FIELD(Blocker);
}

void RewardBackgroundView::CheckInit() {
    if (IsShowing()) return;
    Show();
    if (!Blocker) return;
    Blocker->SetAlpha(0);
    engine::TweenAlpha(*Blocker, kDimAlpha, kFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace kvx
