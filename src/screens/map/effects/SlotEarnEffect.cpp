/*
 * Holds the steps that the slot effects share. Begin must come first, because it clears the
 * previous run's tasks and stores the callback that CallBack or End later fires; the glow helpers
 * start tweens without waiting for them, so callers time their own pauses. FlyIcon stands apart
 * from that callback and carries its own grant.
 */
#include "screens/map/effects/SlotEarnEffect.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Transform.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SlotEarnEffect) { QV_BASE(PooledEffectView); }

void SlotEarnEffect::Begin(Callback callback) {
    // A pooled object can be used again, and a task left from its last use could otherwise call
    // back or return it too early.
    StopAllTasks();
    callback_ = std::move(callback);
    KeepPool();
}

void SlotEarnEffect::CallBack() {
    // Emptied before the call, so a second CallBack does nothing and the callback may itself begin
    // a new run.
    if (Callback callback = std::exchange(callback_, nullptr)) callback();
}

void SlotEarnEffect::End() {
    // The callback may leave the map; the effect is held so it still finds its way back afterwards.
    engine::Ref<SlotEarnEffect> self(this);
    CallBack();
    if (self) ReturnToPool();
}

void SlotEarnEffect::PlayStartSound() {
    if (auto* sound = SoundManager()) sound->Play(kStartSound);
}

void SlotEarnEffect::GlowIn(TransitionAnimator* glow) {
    if (!glow) return;
    engine::Transform& t = glow->GetTransform();
    t.SetLocalScale({kGlowStartScale, kGlowStartScale, kGlowStartScale});
    engine::TweenScale(t, 1, kGlowInSeconds)->SetEase(engine::Ease::OutBack, kGlowOvershoot);
}

void SlotEarnEffect::GlowOut(TransitionAnimator* glow) {
    if (!glow) return;
    engine::TweenScale(glow->GetTransform(), 0, kGlowOutSeconds)->SetEase(engine::Ease::InBack, kGlowOvershoot);
}

void SlotEarnEffect::Pulse(TransitionAnimator* glow, float scale) {
    if (!glow) return;
    engine::TweenScale(glow->GetTransform(), scale, kPulseSeconds)
        ->SetEase(scale < 1 ? engine::Ease::OutQuad : engine::Ease::InQuad);
}

void SlotEarnEffect::FlyIcon(std::string_view iconTemplate, float offsetY, engine::GameObject* target,
                             Callback grant) {
    auto* views = ViewManager();
    engine::Ref<UISpawnPoolManager> pool = views ? views->ActiveUIPoolManager : engine::Ref<UISpawnPoolManager>();
    engine::GameObject* icon =
        pool && target && views->Depth3 ? pool->Spawn(iconTemplate, views->Depth3.Get()) : nullptr;
    if (!icon) {
        // No icon still grants, so a missing pool or target costs the flight but not the reward.
        if (grant) grant();
        return;
    }
    engine::Transform& t = icon->GetTransform();
    engine::Vec3 start = t.Position();
    start.y += offsetY;
    t.SetPosition(start);
    t.SetLocalScale({1, 1, 1});
    engine::TweenScale(t, kFlightEndScale, kFlightSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUpdate(engine::UpdateType::Unscaled);
    engine::Ref<engine::GameObject> held(icon);
    engine::TweenMove(t, target->GetTransform().Position(), kFlightSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([held, pool, grant = std::move(grant)] {
            // The grant does not depend on the icon still being there; the captured pool is the
            // one the icon was spawned from.
            if (grant) grant();
            if (held) ::kvx::ReturnToPool(*held, pool);
        });
}

}  // namespace kvx
