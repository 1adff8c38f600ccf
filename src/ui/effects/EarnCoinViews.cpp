/*
 * Plays four pooled coin effects, two with an amount and two without. Each Init starts the sound
 * and activates the object, resets what an earlier use may have left behind, and launches its
 * animation. The effect goes back to the pool from the completion of its last step, or at once
 * where there is nothing to animate. Completions hold a handle to the effect, since it may be
 * destroyed while they are pending.
 */
#include "ui/effects/EarnCoinViews.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"
#include "framework/TextFormat.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnCoinTextView) {
    QV_BASE(PooledEffectView);
    QV_FIELD(CanvasGroup);
    QV_FIELD(TransitionAnimator);
    QV_FIELD(CoinText);
}
QV_DEFINE_COMPONENT(EarnCoinText2View) {
    QV_BASE(PooledEffectView);
    QV_FIELD(CanvasGroup);
    QV_FIELD(TransitionAnimator);
    QV_FIELD(CoinText);
}
QV_DEFINE_COMPONENT(EarnCoinView) {
    QV_BASE(PooledEffectView);
    QV_FIELD(TransitionAnimator);
}
QV_DEFINE_COMPONENT(EarnCoin2View) {
    QV_BASE(PooledEffectView);
    QV_FIELD(TransitionAnimator);
}

namespace {

// The start every coin effect shares: its sound and its object active.
template <class Effect>
void Begin(Effect& effect) {
    // A missing sound manager only silences the effect; the rest still plays.
    if (auto* sound = effect.SoundManager()) sound->Play(kCoinSound);
    effect.GetGameObject().SetActive(true);
}

// The amount shown "n0", faded in from transparent in `seconds`, with "TransitionIn" once.
template <class Effect>
void ShowAmount(Effect& effect, int coinAmount, float seconds) {
    if (effect.CanvasGroup) {
        // A reused effect still has the full alpha of its last run, so it is made transparent
        // before the fade.
        effect.CanvasGroup->SetAlpha(0);
        engine::TweenAlpha(*effect.CanvasGroup, 1, seconds);
    }
    if (effect.CoinText) effect.CoinText->SetText(FormatGrouped(coinAmount));
    if (effect.TransitionAnimator)
        effect.TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
}

}  // namespace

void EarnCoinTextView::Init(int coinAmount, std::function<void()> callback) {
    Begin(*this);
    KeepPool();
    _callback = std::move(callback);
    if (!_rectTransform) _rectTransform = &GetTransform();
    ShowAmount(*this, coinAmount, kFadeInSeconds);
    engine::Ref<EarnCoinTextView> self(this);
    // The target is relative to the present height: from y = 100 the text rises to 100 + kRise.
    engine::TweenLocalMoveY(*_rectTransform, _rectTransform->LocalPosition().y + kRise, kRiseSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->OnComplete([self] {
            if (!self) return;
            // The callback is taken out before the effect returns to the pool, because once there
            // it may be initialised again and its `_callback` replaced. It runs last, so it may
            // itself ask for a new effect.
            std::function<void()> callback = std::move(self->_callback);
            self->ReturnToPool();
            if (callback) callback();
        });
}

void EarnCoinText2View::Init(int coinAmount) {
    Begin(*this);
    KeepPool();
    // Here the text's own rectangle rises, not the effect's root; it is looked up once and kept
    // for later uses.
    if (!_rectTransform && CoinText) _rectTransform = dynamic_cast<engine::RectTransform*>(&CoinText->GetTransform());
    ShowAmount(*this, coinAmount, kFadeInSeconds);
    if (!_rectTransform) {
        ReturnToPool();  // no text to rise
        return;
    }
    // The last run left the text at kEndY, so y is put back while x stays as it is.
    _rectTransform->SetAnchoredPosition({_rectTransform->AnchoredPosition().x, kStartY});
    engine::Ref<EarnCoinText2View> self(this);
    engine::TweenAnchorPosY(*_rectTransform, kEndY, kRiseSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->OnComplete([self] {
            if (self) self->ReturnToPool();
        });
}

void EarnCoinView::Init(engine::Vec3 spawnPos) {
    Begin(*this);
    KeepPool();
    GetTransform().SetPosition(spawnPos);
    if (TransitionAnimator) {
        TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
        // The previous run ended by fading to 0; without this a reused coin would stay invisible.
        TransitionAnimator->SetAlpha(1);
    }
    engine::Ref<EarnCoinView> self(this);
    // The target is counted from spawnPos, so where an earlier run ended has no effect on the
    // rise.
    engine::TweenMoveY(GetTransform(), spawnPos.y + kRise, kRiseSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->OnComplete([self] {
            if (!self) return;
            // A coin without a skeleton has nothing to fade.
            if (!self->TransitionAnimator || !self->TransitionAnimator->AnimationState()) {
                self->ReturnToPool();
                return;
            }
            // The coin returns only when this fade is done, so its whole run is kRiseSeconds plus
            // kFadeOutSeconds.
            self->TransitionAnimator->DoFade(0, kFadeOutSeconds, [self] {
                if (self) self->ReturnToPool();
            });
        });
}

void EarnCoin2View::Init() {
    Begin(*this);
    KeepPool();
    engine::Ref<EarnCoin2View> self(this);
    // No tween runs here: the end of the skeleton's animation is what returns the effect, so its
    // length sets how long the effect lasts.
    if (TransitionAnimator)
        TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false, [self] {
            if (self) self->ReturnToPool();
        });
    if (!TransitionAnimator || !TransitionAnimator->AnimationState()) ReturnToPool();  // nothing plays
}

}  // namespace kvx
