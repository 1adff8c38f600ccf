/*
 * Hides an aim's sprite at once and fades it in on unscaled time after the given delay; without a
 * sprite renderer nothing is shown or started.
 */
#include "screens/map/attack/AttackAim.h"

#include "engine/anim/ObjectTweens.h"

namespace kvx {

QV_DEFINE_COMPONENT(AttackAim) {
    QV_FIELD(SpriteRenderer);
    QV_FIELD(NodeId);
}

void AttackAim::Init(float delay) {
    if (!SpriteRenderer) SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!SpriteRenderer) return;
    SpriteRenderer->SetColor({1, 1, 1, 0});
    engine::TweenAlpha(*SpriteRenderer, 1, kFadeInSeconds)->SetDelay(delay)->SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace kvx
