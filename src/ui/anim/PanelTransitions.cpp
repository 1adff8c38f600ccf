/*
 * Plays the ways in and out of four kinds of panel. Each TransitionIn only starts a task, which
 * puts the content at its start values, launches tweens and then waits as long as they run,
 * because the tweens are launched and not themselves awaited. The sliding panel alone animates its
 * way out; the other three run the close callback inside TransitionOut. Scene references are
 * tested again after each wait that precedes their use, since the object may be gone by then.
 */
#include "ui/anim/PanelTransitions.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace kvx {

namespace {

using engine::Ease;
using engine::UpdateType;
using engine::WaitRealtime;

// The pause between placing the content at its start and starting its tween.
constexpr double kSettleSeconds = 0.01;

// Panels close at once after a transition that has no way out of its own.
void CloseAtOnce(const std::function<void()>& callback) {
    // Calling an empty std::function throws, so a transition started without a callback must stop
    // here.
    if (callback) callback();
}

}  // namespace

QV_DEFINE_COMPONENT(PanelMoveAnimation) {
    QV_BASE(UIAnimation);
    QV_FIELD(_duration);
    QV_FIELD(FromPositionX);
    QV_FIELD(ToPosititionX);
    QV_FIELD(ContentRect);
}

QV_DEFINE_COMPONENT(PanelScaleAnimation) {
    QV_BASE(UIAnimation);
    QV_FIELD(_duration);
    QV_FIELD(Content);
}

QV_DEFINE_COMPONENT(FadeInAnimation) {
    QV_BASE(UIAnimation);
    QV_FIELD(Content);
    QV_FIELD(Banner);
    QV_FIELD(FromAlpha);
    QV_FIELD(Duration);
}

QV_DEFINE_COMPONENT(TranslateAnimation) {
    QV_BASE(UIAnimation);
    QV_FIELD(Content);
    QV_FIELD(FromPosition);
    QV_FIELD(ToPosition);
    QV_FIELD(Duration);
    QV_FIELD(EaseOutValue);
    QV_FIELD(DelayCallback);
}

// ---- sliding panel ----------------------------------------------------------------------------------

void PanelMoveAnimation::TransitionIn() { StartTask(SlideIn()); }

// The callback is moved into the task's by-value parameter, so it lives in the coroutine frame
// until the slide has ended.
void PanelMoveAnimation::TransitionOut(std::function<void()> callback) { StartTask(SlideOut(std::move(callback))); }

// With the defaults the content jumps to x = -500, rests 0.01 s, then travels 490 units to -10 in
// 0.2 s, so the task lasts about 0.21 s.
engine::Task PanelMoveAnimation::SlideIn() {
    // Only x is replaced; the content keeps the height the scene gave it.
    if (engine::RectTransform* rect = ContentRect.Get())
        rect->SetAnchoredPosition({FromPositionX, rect->AnchoredPosition().y});
    co_await WaitRealtime(kSettleSeconds);
    if (engine::RectTransform* rect = ContentRect.Get())
        engine::TweenAnchorPosX(*rect, ToPosititionX, _duration)->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(_duration);
}

// No start position is set here: the content leaves from wherever it stands.
engine::Task PanelMoveAnimation::SlideOut(std::function<void()> callback) {
    if (engine::RectTransform* rect = ContentRect.Get())
        engine::TweenAnchorPosX(*rect, FromPositionX, _duration)->SetUpdate(UpdateType::Unscaled);
    // The wait lies outside the reference test, so a panel without content still gets its
    // callback, after the same 0.2 s.
    co_await WaitRealtime(_duration);
    CloseAtOnce(callback);
}

// ---- popping panel ----------------------------------------------------------------------------------

void PanelScaleAnimation::TransitionIn() { StartTask(Pop()); }

// The callback has already run when this returns, so a caller must expect the panel to close
// during the call.
void PanelScaleAnimation::TransitionOut(std::function<void()> callback) { CloseAtOnce(callback); }

// With a duration of 0.2 s the scale goes from 0.95 to 0.98 in 0.2 s and on to 1 in 0.1 s, about
// 0.31 s with the settling pause.
engine::Task PanelScaleAnimation::Pop() {
    if (engine::GameObject* content = Content.Get())
        content->GetTransform().SetLocalScale({kStartScale, kStartScale, kStartScale});
    co_await WaitRealtime(kSettleSeconds);
    if (engine::GameObject* content = Content.Get())
        engine::TweenScale(content->GetTransform(), kOvershootScale, _duration)
            ->SetEase(Ease::OutBack, kOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
    // Both tweens write the same scale, so the second may start only once the first has had its
    // full time.
    co_await WaitRealtime(_duration);
    if (engine::GameObject* content = Content.Get())
        engine::TweenScale(content->GetTransform(), 1.0f, _duration * 0.5f)
            ->SetEase(Ease::OutQuad)
            ->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(_duration * 0.5);
}

// ---- fading panel -----------------------------------------------------------------------------------

void FadeInAnimation::TransitionIn() { StartTask(FadeIn()); }

void FadeInAnimation::TransitionOut(std::function<void()> callback) { CloseAtOnce(callback); }

// The fade and the banner run side by side: the alpha tween is launched first and not waited for
// until the end.
engine::Task FadeInAnimation::FadeIn() {
    if (engine::CanvasGroup* content = Content.Get()) {
        content->SetAlpha(FromAlpha);
        engine::TweenAlpha(*content, 1.0f, Duration)->SetEase(Ease::OutQuad)->SetUpdate(UpdateType::Unscaled);
    }
    if (Banner) {
        // All axes start at 0.9, but the two tweens drive x alone: 0.9 to 0.97, then to 1.
        Banner->GetTransform().SetLocalScale({kBannerScale, kBannerScale, kBannerScale});
        engine::TweenScaleX(Banner->GetTransform(), kBannerWideScale, kBannerWidenSeconds)
            ->SetEase(Ease::OutBack, kBannerOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
        co_await WaitRealtime(kBannerWidenSeconds);
        // The banner may have been destroyed during the wait, hence the second test; the settling
        // wait runs either way.
        if (Banner)
            engine::TweenScaleX(Banner->GetTransform(), 1.0f, kBannerSettleSeconds)
                ->SetEase(Ease::OutQuad)
                ->SetUpdate(UpdateType::Unscaled);
        co_await WaitRealtime(kBannerSettleSeconds);
    }
    // This comes on top of the banner's steps: the task lasts 0.2 + 0.1 + 0.2 = 0.5 s with a
    // banner and 0.2 s without one, at the default Duration.
    co_await WaitRealtime(Duration);
}

// ---- moving panel -----------------------------------------------------------------------------------

void TranslateAnimation::TransitionIn() { StartTask(Move()); }

void TranslateAnimation::TransitionOut(std::function<void()> callback) { CloseAtOnce(callback); }

engine::Task TranslateAnimation::Move() {
    if (engine::RectTransform* content = Content.Get()) {
        content->SetAnchoredPosition(FromPosition);
        engine::TweenAnchorPos(*content, ToPosition, Duration)
            ->SetEase(Ease::OutBack, EaseOutValue)
            ->SetUpdate(UpdateType::Unscaled);
    }
    // The task's length is set apart from the tween's Duration, so changing one does not change
    // the other; at the defaults both are 0.2 s.
    co_await WaitRealtime(DelayCallback);
}

}  // namespace kvx
