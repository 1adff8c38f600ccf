/*
 * Drives the overlay's input blockers, its currency bar and the timed covers that hide the screen
 * while a callback changes what is behind them. A cover has two halves: an in call covers the
 * screen and runs its callback, and a later out call waits for _enableTransitionOut, uncovers and
 * runs its own. The scene cover and the steal cover share these flags and both callback slots, so
 * an in call made while either waits for its out joins it. The colour black-out is one call and
 * stands outside this state. Init binds the overlay to the user's data.
 */
#include "ui/overlay/GameOverlayView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Atlas.h"
#include "engine/scene/Resources.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"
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
    QV_FIELD(StealTransitionOverlay);
    QV_FIELD(StealTransitionAnimator);
    QV_FIELD(StealTargetBubble);
    QV_FIELD(StealTargetIcon);
    QV_FIELD(StealTargetNameText);
    QV_FIELD(StealTargetCoinText);
    QV_FIELD(RefreshStealTargetOverlay);
    QV_FIELD(OldTargetRect);
    QV_FIELD(OldTargetIcon);
    QV_FIELD(OldTargetNameText);
    QV_FIELD(OldTargetCoinText);
    QV_FIELD(NewTargetRect);
    QV_FIELD(NewTargetContainer);
    QV_FIELD(NewTargetIcon);
    QV_FIELD(NewTargetNameText);
    QV_FIELD(NewTargetCoinText);
    QV_FIELD(RefreshStealTargetAnimator);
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

// Activates a fading layer at alpha 0.
void ShowLayerTransparent(engine::CanvasGroup* layer) {
    // The alpha is set as well as the active state, so a fade started next begins from nothing
    // whatever the last use left behind.
    if (!layer) return;
    layer->GetGameObject().SetActive(true);
    layer->SetAlpha(0);
}

// A real-time fade of `layer` with the tweening library's default ease; null without a layer.
std::shared_ptr<engine::Tweener> FadeLayer(engine::CanvasGroup* layer, float alpha, float seconds) {
    // Most callers ignore the result; TransitionOut needs it, because its finishing step hangs on
    // the fade's completion.
    if (!layer) return nullptr;
    return engine::TweenAlpha(*layer, alpha, seconds)->SetUpdate(UpdateType::Unscaled);
}

}  // namespace

void GameOverlayView::Init() {
    GetGameObject().SetActive(true);
    // _inited is set only when the rules were there to give the user data, so an Init that comes
    // too early leaves it false and the next one tries again.
    if (!_inited) {
        if (auto rules = UserService()) {
            _userData = rules->UserData();
            _inited = true;
        }
    }
    if (TransitionBackground) CoverWideScreen(TransitionBackground->GetTransform());

    HideUIBlocker();
    HideTransitionOverlay();
    HideStealTransitionOverlay();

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
    // Fills both texts with the current balances and sets _oldCoin, so the next animated change
    // counts from this balance.
    OnUserCoinChanged(false);
    OnUserGemChanged();

    RefreshLanguage();
}

void GameOverlayView::RefreshLanguage() { BaseUIView::RefreshLanguage(); }

// ---- blockers ---------------------------------------------------------------------------------------

void GameOverlayView::ShowUIBlocker() { SetShown(UIBlocker, true); }
void GameOverlayView::HideUIBlocker() { SetShown(UIBlocker, false); }
void GameOverlayView::ShowLoadingBlocker() { SetShown(LoadingBlocker, true); }
void GameOverlayView::HideLoadingBlocker() { SetShown(LoadingBlocker, false); }

// ---- top currency bar -------------------------------------------------------------------------------

void GameOverlayView::ShowTopCurrencyBar(bool animate) {
    engine::RectTransform* bar = TopCurrencyBarRect.Get();
    // The bar's own position records whether it is shown; there is no separate flag. A bar already
    // at kBarShownY is left alone.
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

// Without animation the text jumps to the balance; with it the text counts there in real time.
// _oldCoin takes the new balance at once, before the count has finished: when the balance goes
// 100, 150, 180 in quick succession, the second count starts at 150 even if the text still shows
// less.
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
    // A screen without its own case gets the default picture.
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
    // Compares the characters of the path, not its address. The loading text goes with the default
    // picture alone.
    if (TransitionLoadingText) TransitionLoadingText->GetGameObject().SetActive(path == kDefaultPicture);
}

// Starts a cover or joins one. While a cover waits for its out, the callback runs at once, no new
// fade starts and the earlier cover's callback slot is left as it is. Otherwise the slot and the
// flags are set before the task starts, because TransitionIn reads the slot only after its first
// wait.
void GameOverlayView::ShowTransitionIn(TransitionScreen screen, Action callback) {
    if (_waitingTransitionOut || EndTransitionOutEarly()) {
        if (callback) callback();
        return;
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
    // The hold comes after the callback, so an out requested from inside the callback polls until
    // the hold is over and the new screen has had that time to settle under the cover.
    co_await WaitRealtime(kCoverHoldSeconds);
    _enableTransitionOut = true;
}

void GameOverlayView::CheckShowTransitionOut(Action callback) {
    _transitionOutCallback = std::move(callback);
    if (!_waitingTransitionOut) {
        // Called through a local copy, so a callback that fills the slot again does not replace
        // the function being run.
        if (Action held = _transitionOutCallback) held();
        return;
    }
    // The waiting flag drops when the out is requested, not when the fade ends. From here until
    // FinishTransitionOut, transitionOutRunning_ is what lets a new in call find this out and end
    // it early.
    _waitingTransitionOut = false;
    transitionOutRunning_ = true;
    transitionOutTask_ = StartTask(TransitionOut());
}

// Polls in real time until the cover may lift, then fades it. Without a layer there is no
// completion to wait for, so it finishes directly and the callback still runs.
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

bool GameOverlayView::EndTransitionOutEarly() {
    // The last transition may still be on its way out: its fade would hide a new cover when it ends,
    // and its hold would allow the new one out early. It ends now, its callback run; that callback may
    // have covered the screen itself, and a new cover then joins its transition.
    if (!transitionOutRunning_) return false;
    // An out is in one of two stages: the task while it polls, or the fade once it has started.
    // Both are stopped, and the finish is then done by hand so that the callback is not lost.
    transitionOutTask_.Stop();
    if (auto fade = transitionOutFade_.lock()) fade->Kill();
    FinishTransitionOut();
    return _waitingTransitionOut;
}

// The order matters: the flag, the fade handle and the layer are settled before the callback runs.
// If the callback calls ShowTransitionIn, it finds no running out to end, and the new cover is not
// hidden by this call.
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

// The callback runs at full cover, and `delay` is how long the colour stays after it. With a delay
// of 0.1 and a fade-out of 0.2, the layer is switched off about 0.3 seconds after the callback.
engine::Task GameOverlayView::ColorTransition(Action callback, float delay) {
    FadeLayer(ColorTransitionOverlay.Get(), 1, kCoverFadeSeconds);
    co_await WaitRealtime(kCoverFadeSeconds);
    if (callback) callback();
    co_await WaitRealtime(delay);
    // Read after the callback and the delay, so it is the period of the latest
    // ShowColorTransitionOverlay call. The local copy keeps the fade and the wait below equally
    // long.
    const float fadeOut = _fadeOutPeriod;
    FadeLayer(ColorTransitionOverlay.Get(), 0, fadeOut);
    co_await WaitRealtime(fadeOut);
    if (ColorTransitionOverlay) ColorTransitionOverlay->GetGameObject().SetActive(false);
}

// ---- steal transition ---------------------------------------------------------------------------------

std::shared_ptr<const engine::Sprite> GameOverlayView::IconSprite(const std::string& name) {
    auto* views = ViewManager();
    return views && views->IconAtlas ? views->IconAtlas->GetSprite(name) : nullptr;
}

void GameOverlayView::HideStealTransitionOverlay() {
    if (StealTransitionOverlay) StealTransitionOverlay->GetGameObject().SetActive(false);
}

// Follows the joining rule of ShowTransitionIn on the same flags: a steal cover asked for while a
// scene cover waits for its out only runs its callback, and the other way round.
void GameOverlayView::ShowStealTransitionIn(Action callback) {
    if (_waitingTransitionOut || EndTransitionOutEarly()) {
        if (callback) callback();
        return;
    }
    _transitionInCallback = std::move(callback);
    _waitingTransitionOut = true;
    _enableTransitionOut = false;
    if (StealTransitionOverlay) StealTransitionOverlay->GetGameObject().SetActive(true);
    stealTransitionTask_.Stop();
    stealTransitionTask_ = StartTask(StealTransitionIn());
}

engine::Task GameOverlayView::StealTransitionIn() {
    if (StealTargetBubble) StealTargetBubble->SetAlpha(0);
    if (auto* sound = SoundManager()) sound->Play(kStealTransitionSound);
    if (StealTransitionAnimator) {
        StealTransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
        StealTransitionAnimator->AppendAnimation(TransitionAnimationType::Loop, true);
    }
    co_await WaitRealtime(kStealCoverSeconds);
    // Unlike the scene transition, the out is allowed in the same moment as the callback runs.
    _enableTransitionOut = true;
    if (Action callback = _transitionInCallback) callback();
}

// Fills the bubble while the cover is still up, then starts the out. A missing map info or an
// unknown target clears the three fields, so the last target's data does not show, and the
// transition goes on as usual.
void GameOverlayView::CheckShowStealTransitionOut(std::shared_ptr<StealMapInfo> stealMapInfo, Action callback) {
    if (!_waitingTransitionOut) {
        // No cover to lift; the steal mode is set up all the same.
        if (callback) callback();
        return;
    }
    _waitingTransitionOut = false;
    const auto target = stealMapInfo ? stealMapInfo->TargetPlayer : nullptr;
    if (!target)
        engine::Log::Warning("steal transition: the steal target player {} is not known; the bubble is left empty",
                             stealMapInfo ? stealMapInfo->TargetPlayerId : 0);
    if (StealTargetNameText) StealTargetNameText->SetText(target ? target->Name : "");
    if (StealTargetIcon) StealTargetIcon->SetSprite(target ? IconSprite(target->Icon) : nullptr);
    if (StealTargetCoinText) StealTargetCoinText->SetText(target ? FormatGrouped(stealMapInfo->TargetStealCoin) : "");
    _transitionOutCallback = std::move(callback);
    stealTransitionTask_ = StartTask(StealTransitionOut());
}

// Waits until the out is allowed, plays the out animation, raises the bubble, holds it and then
// blacks the screen out. The out callback runs under the black-out with the bubble already
// transparent, so the change it makes is covered.
engine::Task GameOverlayView::StealTransitionOut() {
    while (!_enableTransitionOut) co_await WaitRealtime(kStealOutPollSeconds);
    if (StealTransitionAnimator) StealTransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionOut, false);
    co_await WaitRealtime(kStealOutAnimationSeconds);

    if (engine::CanvasGroup* bubble = StealTargetBubble.Get()) {
        FadeLayer(bubble, 1, kBubbleFadeSeconds);
        // The cast is unchecked and relies on the bubble being a UI object whose transform is a
        // RectTransform.
        auto& rect = static_cast<engine::RectTransform&>(bubble->GetTransform());
        rect.SetAnchoredPosition(kBubbleStart);
        engine::TweenAnchorPosY(rect, kBubbleShownY, kBubbleRiseSeconds)
            ->SetEase(Ease::OutBack, kBubbleRiseOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
    }
    co_await WaitRealtime(kBubbleHoldSeconds);

    engine::Ref<GameOverlayView> self(this);
    ShowColorTransitionOverlay(
        engine::Color{0, 0, 0, 1}, kStealBlackOutDelay,
        [self] {
            if (!self) return;
            if (self->StealTargetBubble) self->StealTargetBubble->SetAlpha(0);
            if (Action callback = self->_transitionOutCallback) callback();
        },
        kDefaultColorFadeOut);
    // Counted from the start of the black-out, because ShowColorTransitionOverlay returns while
    // its own task runs on.
    co_await WaitRealtime(kStealLayerOffSeconds);
    HideStealTransitionOverlay();
}

// ---- steal-target refresh -----------------------------------------------------------------------------

void GameOverlayView::ShowRefreshStealTargetOverlay(std::shared_ptr<const engine::Sprite> oldIcon, std::string oldName,
                                                    std::string oldCoin) {
    engine::Clock& clock = GetPlatform().GetClock();
    auto* views = ViewManager();
    auto rules = UserService();
    const auto& fakePlayer = rules ? rules->UserFakePlayer() : nullptr;
    const auto target = fakePlayer ? rules->GetFakePlayer(fakePlayer->NextStealPlayerId()) : nullptr;
    // Without a target the animation is skipped but its end result still applies: game time runs
    // and the map updates its steal target.
    if (!target) {
        engine::Log::Warning("steal target refresh: the next steal target player {} is not known; no refresh is played",
                             fakePlayer ? fakePlayer->NextStealPlayerId() : 0);
        clock.SetTimeScale(1);
        if (IMapScreen* map = views ? views->MapScreen() : nullptr) map->UpdateStealTarget();
        return;
    }
    // Game time stands still until the end of RefreshStealTarget, which is why that sequence waits
    // in real time and uses unscaled tweens.
    clock.SetTimeScale(0);
    if (OldTargetIcon) OldTargetIcon->SetSprite(std::move(oldIcon));
    if (OldTargetNameText) OldTargetNameText->SetText(std::move(oldName));
    if (OldTargetCoinText) OldTargetCoinText->SetText(std::move(oldCoin));
    if (NewTargetNameText) NewTargetNameText->SetText(target->Name);
    if (NewTargetIcon) NewTargetIcon->SetSprite(IconSprite(target->Icon));
    if (NewTargetCoinText) NewTargetCoinText->SetText(FormatGrouped(fakePlayer->NextStealCoin()));
    if (IMapScreen* map = views ? views->MapScreen() : nullptr) map->HideStealTarget();
    // An earlier refresh would otherwise reach its end during this one, hide the overlay and set
    // game time running again.
    refreshTask_.Stop();
    refreshTask_ = StartTask(RefreshStealTarget());
}

// The waits add up to 2.09 real seconds. Some tweens run longer than the wait that follows them,
// so neighbouring steps overlap on purpose of timing: changing one wait shifts each step after it.
engine::Task GameOverlayView::RefreshStealTarget() {
    // 1. The new card appears over the old one.
    if (auto* sound = SoundManager()) sound->Play(kStealTargetRefreshSound);
    if (RefreshStealTargetAnimator) RefreshStealTargetAnimator->GetGameObject().SetActive(false);
    SetShown(RefreshStealTargetOverlay, true);
    if (OldTargetRect) OldTargetRect->SetAnchoredPosition({0, -30});
    // The last refresh left this rect at y -30 and scale 0.62, so both are put back before the
    // card appears.
    if (NewTargetRect) {
        NewTargetRect->SetAnchoredPosition({0, -365});
        NewTargetRect->SetLocalScale({1, 1, 1});
    }
    // The pop-in scales the container and the final shrink scales NewTargetRect, so the two never
    // work on the same value.
    if (engine::CanvasGroup* container = NewTargetContainer.Get()) {
        container->SetAlpha(0);
        FadeLayer(container, 1, 0.2f);
        container->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        engine::TweenScale(container->GetTransform(), 0.8f, 0.25f)
            ->SetEase(Ease::OutBack, 7.5f)
            ->SetUpdate(UpdateType::Unscaled);
    }
    co_await WaitRealtime(0.25);
    // 2. It settles to full size.
    if (NewTargetContainer)
        engine::TweenScale(NewTargetContainer->GetTransform(), 1, 0.125f)->SetEase(Ease::Linear)->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(0.5);
    // 3. It rises; 4. the old card is pushed up; 5. the new card drops into its place; 6. and shrinks to
    // the size the map screen shows.
    if (NewTargetRect)
        engine::TweenAnchorPosY(*NewTargetRect, -130, 0.4f)->SetEase(Ease::InOutBack, 2)->SetUpdate(UpdateType::Unscaled);
    // The rise takes 0.4 seconds, so the old card is pushed up during its last 0.1 and both moves
    // end together, 1.15 seconds in.
    co_await WaitRealtime(0.3);
    if (OldTargetRect) engine::TweenAnchorPosY(*OldTargetRect, 60, 0.1f)->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(0.2);
    if (NewTargetRect) engine::TweenAnchorPosY(*NewTargetRect, -30, 0.3f)->SetEase(Ease::OutQuad)->SetUpdate(UpdateType::Unscaled);
    // The drop takes 0.3 seconds, so the shrink starts with 0.1 of it left. The burst follows 1.55
    // seconds in, just as the drop ends.
    co_await WaitRealtime(0.2);
    if (NewTargetRect) engine::TweenScale(*NewTargetRect, 0.62f, 0.12f)->SetEase(Ease::Linear)->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(0.1);
    // 7. The burst on landing.
    if (RefreshStealTargetAnimator) {
        RefreshStealTargetAnimator->GetGameObject().SetActive(true);
        RefreshStealTargetAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    }
    co_await WaitRealtime(0.54);
    // 8. The map screen shows the new target; game time runs again.
    SetShown(RefreshStealTargetOverlay, false);
    auto* views = ViewManager();
    if (IMapScreen* map = views ? views->MapScreen() : nullptr) map->UpdateStealTarget();
    // Pairs with the SetTimeScale(0) in ShowRefreshStealTargetOverlay; an early exit added to this
    // task must set the scale back as well.
    GetPlatform().GetClock().SetTimeScale(1);
}

}  // namespace kvx
