/*
 * Init resets a pooled star, then starts one of three chains of steps in which each tween launches
 * the next from its completion handler. The scale, delay and callback stored by Init are read by
 * those later steps, so the PlayEarnAnimation methods rely on Init having run first. Handlers hold
 * a Ref to the star and test it, because the object can be destroyed while a tween runs. Each
 * chain that completes ends in ReturnToPool.
 */
#include "ui/effects/EarnStarView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnStarView) {
    QV_BASE(PooledEffectView);
    QV_FIELD(TransitionAnimator);
}

namespace {

constexpr std::string_view kRiseSound = "SFX_star_rise_2";
constexpr std::string_view kBigRiseSound = "SFX_star_rise";
constexpr std::string_view kIconRiseSound = "SFX_star_rise_3a";
constexpr std::string_view kIconArriveSound = "SFX_star_rise_3b";

}  // namespace

engine::Vec3 EarnStarView::CounterPoint(float aspect) {
    engine::Vec3 point = kCounterPoint;
    // An aspect of 0.5 gives x = 0.5 * -3.7275, about -1.86, so the point moves inwards with the
    // narrower view; y stays at 5.5.
    if (aspect < kNarrowAspect) point.x = aspect * kNarrowCounterX;
    return point;
}

void EarnStarView::Init(engine::Vec3 spawnPos, float scale, float delay, int animation,
                        std::function<void()> callback) {
    // A star taken again from the pool starts afresh.
    StopAllTasks();
    GetGameObject().SetActive(true);
    GetTransform().SetPosition(spawnPos);
    GetTransform().SetLocalScale({scale, scale, scale});
    _scale = scale;
    _delay = delay;
    _callback = std::move(callback);
    // Must come before the flight starts: pattern 3 without an icon gives the star back inside
    // this very call, which needs the pool kept and the playing flag already set.
    KeepPool();
    if (animation == 2) {
        PlayEarnAnimation2();
    } else if (animation == 3) {
        // Hidden here rather than in the task, so the star does not show during the delay.
        ShowStar(false);
        PlayEarnAnimation3();
    } else {
        ShowStar(false);
        PlayEarnAnimation();
    }
}

void EarnStarView::ShowStar(bool shown) {
    if (TransitionAnimator) TransitionAnimator->GetGameObject().SetActive(shown);
}

void EarnStarView::PlayEarnAnimation() { StartTask(RiseAndFly(kRiseSound, &EarnStarView::FlyToCounter)); }

void EarnStarView::PlayEarnAnimation3() {
    // Tested before the rise so that no star appears when it has no target; FlyToStarIcon looks
    // the icon up again because the map screen may go during the rise.
    if (!StarIcon()) {
        ArriveNowhere();
        return;
    }
    StartTask(RiseAndFly(kIconRiseSound, &EarnStarView::FlyToStarIcon));
}

// The sound is only a view of its text and is used after the wait, so callers must pass text that
// outlives the task, as the constants above do.
engine::Task EarnStarView::RiseAndFly(std::string_view sound, void (EarnStarView::*fly)()) {
    if (_delay > 0) co_await engine::WaitRealtime(_delay);
    ShowStar(true);
    if (TransitionAnimator) TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    if (auto* sounds = SoundManager()) sounds->Play(sound);
    engine::Transform& star = GetTransform();
    engine::Ref<EarnStarView> self(this);
    // The end height is absolute and taken after the wait: a star at y 2 rises to 2.8.
    engine::TweenMoveY(star, star.Position().y + kRiseHeight, kRiseSeconds)
        ->SetEase(engine::Ease::OutBack)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self, fly] {
            if (self) (self.Get()->*fly)();
        });
}

engine::Transform* EarnStarView::StarIcon() {
    auto* views = ViewManager();
    IMapScreen* map = views ? views->MapScreen() : nullptr;
    engine::Image* glow = map ? map->StarGlow() : nullptr;
    // A raw pointer that is good only for immediate use; callers fetch it anew instead of storing
    // it.
    return glow ? &glow->GetTransform() : nullptr;
}

void EarnStarView::ArriveNowhere() {
    // A copy is run, so the function stays alive even if it starts this star again and thereby
    // replaces the stored callback.
    if (auto callback = _callback) callback();
    ReturnToPool();
}

void EarnStarView::FlyToStarIcon() {
    engine::Transform* icon = StarIcon();
    if (!icon) {
        ArriveNowhere();
        return;
    }
    engine::Ref<EarnStarView> self(this);
    engine::TweenMove(GetTransform(), icon->Position(), kIconFlySeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            if (!self) return;
            if (auto callback = self->_callback) callback();
            // The callback may have destroyed the star, so the reference is tested a second time
            // before use.
            if (!self) return;
            if (auto* sounds = self->SoundManager()) sounds->Play(kIconArriveSound);
            self->ReturnToPool();
        });
}

void EarnStarView::FlyToCounter() {
    const engine::Camera* camera = engine::Camera::WithTag("MainCamera");
    // Without a camera the fallback 0.5625 is not below kNarrowAspect, so the fixed point is used;
    // with the lift the star ends at (-2.1, 6).
    engine::Vec3 target = CounterPoint(camera ? camera->Aspect() : 0.5625f);
    target.y += kCounterLift;
    engine::Ref<EarnStarView> self(this);
    engine::TweenMove(GetTransform(), target, kFlySeconds)
        ->SetEase(engine::Ease::InBack, kFlyOvershoot)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            if (self) self->ReturnToPool();
        });
}

void EarnStarView::PlayEarnAnimation2() {
    ShowStar(true);
    if (TransitionAnimator) TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    if (auto* sound = SoundManager()) sound->Play(kBigRiseSound);
    engine::Transform& star = GetTransform();
    engine::Ref<EarnStarView> self(this);
    // Scale 2 doubles the rise to 3 units, while the time stays the same.
    engine::TweenMoveY(star, star.Position().y + kBigRiseHeight * _scale, kRiseSeconds)
        ->SetEase(engine::Ease::OutBack)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            if (!self) return;
            if (auto callback = self->_callback) callback();
            if (self) self->LeaveUpwards();
        });
}

void EarnStarView::LeaveUpwards() {
    // The time follows from the distance: a star at y 1.5 has 5 units to go and takes 0.5 s, not
    // counting the pause before it.
    const float seconds = (kExitTopY - GetTransform().Position().y) / kExitSpeed;
    if (seconds <= 0) {
        ReturnToPool();
        return;
    }
    engine::Ref<EarnStarView> self(this);
    engine::TweenMoveY(GetTransform(), kExitTopY, seconds)
        ->SetDelay(kExitPause)
        ->SetEase(engine::Ease::InBack, kExitOvershoot * _scale)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            if (self) self->ReturnToPool();
        });
}

}  // namespace kvx
