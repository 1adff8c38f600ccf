#include "ui/overlay/GameOverlayView.h"

#include "data/entities/UserData.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "ui/fit/ScreenFit.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(GameOverlayView) {
    QV_BASE(BaseUIView);
    QV_FIELD(UIBlocker);
    QV_FIELD(LoadingBlocker);
    QV_FIELD(TopCurrencyBarRect);
    QV_FIELD(TopCoinText);
    QV_FIELD(TopGemText);
    QV_FIELD(TransitionOverlay);
    QV_FIELD(TransitionBackground);
    QV_FIELD(TransitionLoadingText);
    QV_FIELD(ColorTransitionOverlay);
    QV_FIELD(ColorTransitionBackground);
    QV_FIELD(EffectParent);
    QV_FIELD(UserHistoryOverlay);
    QV_FIELD(UserHistoryPlayerIcon);
    QV_FIELD(UserHistoryText);
    QV_FIELD(CompleteMapOverlay);
    QV_FIELD(CompleteMapBackground);
    QV_FIELD(CompleteMapAnimator);
    QV_FIELD(CompleteMapBannerText);
    QV_FIELD(NextMapButton);
    QV_FIELD(PetActiveSkillOverlay);
    QV_FIELD(PetActiveSkillBackground);
    QV_FIELD(PetBackgroundAnimator);
    QV_FIELD(PetAnimator);
    QV_FIELD(PetAnimatorRect);
    QV_METHOD(OnNextMapButtonClick);
    QV_METHOD(ShowLoadingBlocker);
    QV_METHOD(HideLoadingBlocker);
}

namespace {

using engine::Ease;
using engine::UpdateType;
using engine::WaitRealtime;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Activates a fading layer at alpha 0.
void ShowLayerTransparent(engine::CanvasGroup* layer) {
    if (!layer) return;
    layer->GetGameObject().SetActive(true);
    layer->SetAlpha(0);
}

// A real-time fade of `layer` with the tweening library's default ease; null without a layer.
std::shared_ptr<engine::Tweener> FadeLayer(engine::CanvasGroup* layer, float alpha, float seconds) {
    if (!layer) return nullptr;
    return engine::TweenAlpha(*layer, alpha, seconds)->SetUpdate(UpdateType::Unscaled);
}

}  // namespace

void GameOverlayView::Init() {
    GetGameObject().SetActive(true);
    if (!_inited) {
        if (auto rules = UserService()) {
            _userData = rules->UserData();
            _inited = true;
        }
    }
    if (TransitionBackground) CoverWideScreen(TransitionBackground->GetTransform());

    HideUIBlocker();
    HideTransitionOverlay();
    // Seam: the steal transition layer is hidden here too, once the overlay has it.

    // A second Init binds afresh rather than twice.
    ClearDisposables();
    if (_userData) {
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(
            _userData, UserData::UserCoinProperty, [this](const bool& animate) { OnUserCoinChanged(animate); }, true));
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userData, UserData::UserGemProperty,
                                                                 [this] { OnUserGemChanged(); }));
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userData, UserData::TriggerSkillPetIdProperty,
                                                                 [this] { OnTriggerSkillPetIdChanged(); }));
    }
    if (NextMapButton) {
        engine::Ref<GameOverlayView> self(this);
        AddDisposable(NextMapButton->Clicked.Subscribe([self] {
            if (self) self->OnNextMapButtonClick();
        }));
    }
    OnUserCoinChanged(false);
    OnUserGemChanged();

    RefreshLanguage();
}

void GameOverlayView::RefreshLanguage() { BaseUIView::RefreshLanguage(); }

// ---- blockers ---------------------------------------------------------------------------------------

void GameOverlayView::ShowUIBlocker() { SetActive(UIBlocker, true); }
void GameOverlayView::HideUIBlocker() { SetActive(UIBlocker, false); }
void GameOverlayView::ShowLoadingBlocker() { SetActive(LoadingBlocker, true); }
void GameOverlayView::HideLoadingBlocker() { SetActive(LoadingBlocker, false); }

// ---- top currency bar -------------------------------------------------------------------------------

void GameOverlayView::ShowTopCurrencyBar(bool animate) {
    engine::RectTransform* bar = TopCurrencyBarRect.Get();
    if (!bar || bar->AnchoredPosition().y == kBarShownY) return;
    if (animate) {
        barSlide_ = engine::TweenAnchorPosY(*bar, kBarShownY, kBarSlideSeconds)
                        ->SetEase(Ease::Linear)
                        ->SetUpdate(UpdateType::Unscaled);
    } else {
        bar->SetAnchoredPosition({0, kBarShownY});
    }
}

void GameOverlayView::HideTopCurrencyBar() {
    // A slide still on its way in would bring the bar back, also one that has not moved it yet.
    if (auto slide = barSlide_.lock()) slide->Kill();
    engine::RectTransform* bar = TopCurrencyBarRect.Get();
    if (!bar || bar->AnchoredPosition().y == kBarParkedY) return;
    bar->SetAnchoredPosition({0, kBarParkedY});
}

void GameOverlayView::OnUserCoinChanged(bool animate) {
    if (!_userData) return;
    const std::int64_t coin = _userData->UserCoin();
    if (!animate) {
        _oldCoin = coin;
        if (TopCoinText) TopCoinText->SetText(FormatGrouped(coin));
        return;
    }
    const std::int64_t from = _oldCoin;  // the start is the balance at the last change, not when it runs
    engine::Ref<engine::Text> label = TopCoinText;
    engine::TweenValue<std::int64_t>(
        *this, [from] { return from; },
        [label](std::int64_t value) {
            if (label) label->SetText(FormatGrouped(value));
        },
        coin, kCoinCountSeconds)
        ->SetEase(Ease::Linear)
        ->SetUpdate(UpdateType::Unscaled);
    _oldCoin = coin;
}

void GameOverlayView::OnUserGemChanged() {
    if (_userData && TopGemText) TopGemText->SetText(std::to_string(_userData->UserGem()));
}

// ---- scene transition -------------------------------------------------------------------------------

std::string_view GameOverlayView::TransitionPicture(TransitionScreen screen) {
    switch (screen) {
        case TransitionScreen::Dungeon: return kDungeonPicture;
        case TransitionScreen::Attack: return kAttackPicture;
        default: return kDefaultPicture;
    }
}

void GameOverlayView::HideTransitionOverlay() {
    if (!TransitionOverlay) return;
    TransitionOverlay->GetGameObject().SetActive(false);
    TransitionOverlay->SetAlpha(0);
}

void GameOverlayView::ShowTransitionPicture(std::string_view path) {
    if (TransitionBackground) {
        // Read each time; a picture that is missing is drawn as a placeholder labelled with its path.
        auto picture = GetPlatform().GetResources().LoadTexture(path);
        TransitionBackground->SetSprite(picture);
        if (!picture) TransitionBackground->spriteName = std::string(path);
    }
    if (TransitionLoadingText) TransitionLoadingText->GetGameObject().SetActive(path == kDefaultPicture);
}

void GameOverlayView::ShowTransitionIn(TransitionScreen screen, Action callback) {
    if (_waitingTransitionOut) {
        if (callback) callback();
        return;
    }
    // The last transition may still be on its way out: its fade would hide this cover when it ends,
    // and its hold would allow this one out early. It ends now, its callback run.
    if (transitionOutRunning_) {
        transitionOutTask_.Stop();
        if (auto fade = transitionOutFade_.lock()) fade->Kill();
        FinishTransitionOut();
        // That callback may have covered the screen itself: this call then joins its transition.
        if (_waitingTransitionOut) {
            if (callback) callback();
            return;
        }
    }
    transitionInTask_.Stop();

    _transitionInCallback = std::move(callback);
    _waitingTransitionOut = true;
    _enableTransitionOut = false;
    ShowLayerTransparent(TransitionOverlay.Get());
    ShowTransitionPicture(TransitionPicture(screen));
    transitionInTask_ = StartTask(TransitionIn());
}

engine::Task GameOverlayView::TransitionIn() {
    FadeLayer(TransitionOverlay.Get(), 1, kCoverFadeSeconds);
    co_await WaitRealtime(kCoverFadeSeconds);
    // The callback held now: the slot is read at the covered moment.
    if (Action callback = _transitionInCallback) callback();
    co_await WaitRealtime(kCoverHoldSeconds);
    _enableTransitionOut = true;
}

void GameOverlayView::CheckShowTransitionOut(Action callback) {
    _transitionOutCallback = std::move(callback);
    if (!_waitingTransitionOut) {
        if (Action held = _transitionOutCallback) held();
        return;
    }
    _waitingTransitionOut = false;
    transitionOutRunning_ = true;
    transitionOutTask_ = StartTask(TransitionOut());
}

engine::Task GameOverlayView::TransitionOut() {
    while (!_enableTransitionOut) co_await WaitRealtime(kOutPollSeconds);
    auto fade = FadeLayer(TransitionOverlay.Get(), 0, kUncoverFadeSeconds);
    if (!fade) {
        FinishTransitionOut();
        co_return;
    }
    engine::Ref<GameOverlayView> self(this);
    fade->OnComplete([self] {
        if (self) self->FinishTransitionOut();
    });
    transitionOutFade_ = fade;
}

void GameOverlayView::FinishTransitionOut() {
    transitionOutRunning_ = false;
    transitionOutFade_.reset();
    HideTransitionOverlay();
    if (Action callback = _transitionOutCallback) callback();
}

// ---- colour black-out -------------------------------------------------------------------------------

void GameOverlayView::ShowColorTransitionOverlay(engine::Color color, float delay, Action callback,
                                                 float fadeOutPeriod) {
    ShowLayerTransparent(ColorTransitionOverlay.Get());
    if (ColorTransitionBackground) ColorTransitionBackground->SetColor(color);
    _fadeOutPeriod = fadeOutPeriod;
    StartTask(ColorTransition(std::move(callback), delay));
}

engine::Task GameOverlayView::ColorTransition(Action callback, float delay) {
    FadeLayer(ColorTransitionOverlay.Get(), 1, kCoverFadeSeconds);
    co_await WaitRealtime(kCoverFadeSeconds);
    if (callback) callback();
    co_await WaitRealtime(delay);
    const float fadeOut = _fadeOutPeriod;
    FadeLayer(ColorTransitionOverlay.Get(), 0, fadeOut);
    co_await WaitRealtime(fadeOut);
    if (ColorTransitionOverlay) ColorTransitionOverlay->GetGameObject().SetActive(false);
}

}  // namespace kvx
