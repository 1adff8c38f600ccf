#pragma once
// The top layer of the main scene, above every mode scene: the top currency bar with the coin and gem
// balances, two full-screen input blockers, the scene transition that covers a mode switch, the colour
// black-out, and the parent of pooled star effects. It lives as long as the main scene and is never
// closed; everything it animates runs on real time, so it plays on while a modal panel holds the time
// scale at 0.
//
// Scene transition: ShowTransitionIn fades the layer in (0.3 s), runs its callback on the covered screen
// and holds it for 1 s before an out may start; an in call while one is pending runs its callback at
// once under the same picture. CheckShowTransitionOut ends the pending one: it polls every 0.3 s until
// the hold is over, then fades out (0.4 s), hides the layer and runs its callback; with nothing pending
// it runs the callback at once. The pending flag clears when the out call arrives.
//
// Colour black-out: ShowColorTransitionOverlay fades a full-screen colour in (0.3 s), runs its callback,
// waits `delay`, fades out and hides. It has its own layer and its own callback, so it runs alongside a
// scene transition and neither replaces the other's callback.
//
// Steal transition (the steal mode's own cover, sharing the scene transition's pending state, so the two
// are never pending at once): ShowStealTransitionIn plays its covering animation ("TransitionIn", then
// "Loop") for 1.5 s, then allows the out and runs its callback in the same moment; an in call while a
// transition is pending runs its callback at once. CheckShowStealTransitionOut fills the target bubble,
// polls every 0.01 s until the out is allowed, plays "TransitionOut", presents the bubble for 4.2 s and
// then blacks the screen out (delay 1): the callback sets the steal mode up under the black at 0.3 s,
// the steal layer goes off at 1.2 s, and the black is gone by 1.5 s. With nothing pending it runs the
// callback at once (there is no cover to lift, and the steal mode must still be set up).
//
// Steal-target refresh: with game time stopped, the old target's card is pushed away and the new one
// drops into its place (about 2.09 s of real time); then the map screen shows the new target and the
// time scale is 1 again. A new target the configuration does not know skips the cards.
//
// Two cases are settled here so no callback is lost and no cover is lifted early: a new scene transition
// that starts while the last one is still going out first ends that out at once (layer hidden, its
// callback run); hiding the currency bar stops a slide-in that is still running.

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/loop/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "rules/InfoRecords.h"
#include "ui/Animators.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseUIView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class UserData;
struct FakePlayer;

class GameOverlayView : public BaseUIView {
    QV_COMPONENT(GameOverlayView)

public:
    using Action = std::function<void()>;

    // Times in seconds of real time, positions in canvas units.
    static constexpr float kCoinCountSeconds = 0.1f;      // coin balance count-up
    static constexpr float kBarShownY = 0;                // anchored y of the shown currency bar
    static constexpr float kBarParkedY = 70;              // anchored y of the bar parked above the screen
    static constexpr float kBarSlideSeconds = 0.15f;      // animated show of the bar
    static constexpr float kCoverFadeSeconds = 0.3f;      // fade-in of the transition and the black-out
    static constexpr float kCoverHoldSeconds = 1.0f;      // covered time after the in-callback, before an out
    static constexpr float kOutPollSeconds = 0.3f;        // an early out call tests again after this
    static constexpr float kUncoverFadeSeconds = 0.4f;    // fade-out of the scene transition
    static constexpr float kDefaultColorDelay = 0.05f;    // black-out: covered time after its callback
    static constexpr float kDefaultColorFadeOut = 0.2f;   // black-out: fade-out time

    // The steal transition and the steal-target refresh: seconds of real time, canvas units.
    static constexpr double kStealCoverSeconds = 1.5;        // covering animation before the out is allowed
    static constexpr double kStealOutPollSeconds = 0.01;     // an early out call tests again after this
    static constexpr double kStealOutAnimationSeconds = 0.2;  // "TransitionOut" before the bubble shows
    static constexpr float kBubbleFadeSeconds = 0.15f;
    static constexpr engine::Vec2 kBubbleStart{-130, 100};
    static constexpr float kBubbleShownY = 140;
    static constexpr float kBubbleRiseSeconds = 0.3f;
    static constexpr float kBubbleRiseOvershoot = 5;
    static constexpr double kBubbleHoldSeconds = 4.2;       // the target is presented
    static constexpr float kStealBlackOutDelay = 1;          // covered time after the set-up
    static constexpr double kStealLayerOffSeconds = 1.2;    // from the start of the black-out
    static constexpr std::string_view kStealTransitionSound = "SFX_steal_transition";
    static constexpr std::string_view kStealTargetRefreshSound = "SFX_steal_target_refresh";

    // The pictures of the scene transition, by resource path.
    static constexpr std::string_view kDefaultPicture = "Textures/splash";
    static constexpr std::string_view kDungeonPicture = "Textures/dungeon_transition";
    static constexpr std::string_view kAttackPicture = "Textures/attack_transition";

    // Set in the main scene.
    engine::Ref<engine::GameObject> UIBlocker;
    engine::Ref<engine::GameObject> LoadingBlocker;
    engine::Ref<engine::RectTransform> TopCurrencyBarRect;
    engine::Ref<engine::Text> TopCoinText;
    engine::Ref<engine::Text> TopGemText;
    engine::Ref<engine::CanvasGroup> TransitionOverlay;
    engine::Ref<engine::Image> TransitionBackground;
    engine::Ref<engine::Text> TransitionLoadingText;
    engine::Ref<engine::CanvasGroup> ColorTransitionOverlay;
    engine::Ref<engine::Image> ColorTransitionBackground;
    engine::Ref<engine::Transform> EffectParent;  // pooled star effects are spawned under it
    // The steal transition: its layer (switched on and off, alpha not animated), covering animation and
    // target bubble (its alpha and anchored position animated).
    engine::Ref<engine::CanvasGroup> StealTransitionOverlay;
    engine::Ref<TransitionAnimator> StealTransitionAnimator;
    engine::Ref<engine::CanvasGroup> StealTargetBubble;
    engine::Ref<engine::Image> StealTargetIcon;
    engine::Ref<engine::Text> StealTargetNameText;
    engine::Ref<engine::Text> StealTargetCoinText;
    // The steal-target refresh: its layer, the old and the new target's cards, the burst on landing.
    engine::Ref<engine::GameObject> RefreshStealTargetOverlay;
    engine::Ref<engine::RectTransform> OldTargetRect;
    engine::Ref<engine::Image> OldTargetIcon;
    engine::Ref<engine::Text> OldTargetNameText;
    engine::Ref<engine::Text> OldTargetCoinText;
    engine::Ref<engine::RectTransform> NewTargetRect;
    engine::Ref<engine::CanvasGroup> NewTargetContainer;
    engine::Ref<engine::Image> NewTargetIcon;
    engine::Ref<engine::Text> NewTargetNameText;
    engine::Ref<engine::Text> NewTargetCoinText;
    engine::Ref<TransitionAnimator> RefreshStealTargetAnimator;

    // The notices (GameOverlayNotices.cpp).
    engine::Ref<engine::CanvasGroup> UserHistoryOverlay;
    engine::Ref<engine::Image> UserHistoryPlayerIcon;
    engine::Ref<engine::Text> UserHistoryText;
    engine::Ref<engine::GameObject> CompleteMapOverlay;
    engine::Ref<engine::Image> CompleteMapBackground;
    engine::Ref<::kvx::TransitionAnimator> CompleteMapAnimator;
    engine::Ref<engine::Text> CompleteMapBannerText;
    engine::Ref<engine::Button> NextMapButton;
    engine::Ref<engine::GameObject> PetActiveSkillOverlay;
    engine::Ref<engine::Image> PetActiveSkillBackground;
    engine::Ref<::kvx::TransitionAnimator> PetBackgroundAnimator;
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::RectTransform> PetAnimatorRect;

    // Activates the overlay, takes the player record (first call), fits the transition picture to wide
    // screens, hides the blocker and the transition, binds the balances and shows them at once.
    void Init();
    void RefreshLanguage() override;

    // Plain switches, not counted: one hide undoes any number of shows.
    void ShowUIBlocker();
    void HideUIBlocker();
    void ShowLoadingBlocker();
    void HideLoadingBlocker();

    // Brings the bar to anchored y 0 (a 0.15-s slide when animated); nothing when it is there already.
    void ShowTopCurrencyBar(bool animate);
    // Parks the bar at anchored y 70 at once; nothing when it is there already.
    void HideTopCurrencyBar();

    // The balance handlers (also called by Init). Animated, the coin label counts from the balance at
    // the last change to the new one; otherwise it is written at once ("n0", digits grouped by ",").
    void OnUserCoinChanged(bool animate);
    // The gem label, plain digits.
    void OnUserGemChanged();

    // Deactivates the scene transition layer at alpha 0.
    void HideTransitionOverlay();
    // Covers the screen with the picture of `screen`; `callback` (may be null) runs once covered, or at
    // once when a transition is pending already.
    void ShowTransitionIn(TransitionScreen screen = TransitionScreen::Default, Action callback = nullptr);
    // Uncovers the screen when a transition is pending and runs `callback` (may be null) afterwards; at
    // once when nothing is pending. The callback is kept either way: the out in progress runs the one
    // given last.
    void CheckShowTransitionOut(Action callback = nullptr);
    // Fades the screen to `color` and back, running `callback` (may be null) while it is covered.
    void ShowColorTransitionOverlay(engine::Color color, float delay = kDefaultColorDelay, Action callback = nullptr,
                                    float fadeOutPeriod = kDefaultColorFadeOut);

    // Covers the screen with the steal transition; `callback` (required) runs once the out is allowed, or
    // at once when a transition is pending already.
    void ShowStealTransitionIn(Action callback);
    // Presents the steal target of `stealMapInfo` and uncovers the steal board; `callback` (may be null)
    // sets the steal mode up under the black-out, or at once when nothing is pending.
    void CheckShowStealTransitionOut(std::shared_ptr<StealMapInfo> stealMapInfo, Action callback);
    // Deactivates the steal transition layer.
    void HideStealTransitionOverlay();
    // Plays the steal-target refresh from the old target's card (picture, name and coin text as the map
    // screen showed them) to the next steal target of the rules.
    void ShowRefreshStealTargetOverlay(std::shared_ptr<const engine::Sprite> oldIcon, std::string oldName,
                                       std::string oldCoin);
    // True while the steal-target refresh plays.
    bool RefreshingStealTarget() const { return refreshTask_.IsRunning(); }
    // ---- notices (GameOverlayNotices.cpp); seconds of real time unless said otherwise -----------------
    static constexpr float kHistoryDelay = 1.5f;        // before the toast fades in
    static constexpr float kHistoryFadeSeconds = 0.5f;  // fade in (game time) and out (real time)
    static constexpr float kHistoryHoldSeconds = 5.0f;
    static constexpr float kBannerDimAlpha = 0.6f;      // the dimming behind the banner and the pet
    // The toast of a simulated player's visit: its picture (icon atlas) and `historyText`; it fades in
    // after 1.5 s in game time (it waits while a modal holds the time scale at 0), holds 5 s and fades out.
    void ShowUserHistoryOverlay(const FakePlayer& fakePlayer, const std::string& historyText);
    // The map-complete banner: dimming, the banner with "SFX_map_finish_banner" at 0.9 s, its caption,
    // and NEXT MAP at 2.3 s, whose press runs `completeMapCallback` behind a black-out.
    void ShowCompleteMapOverlay(Action completeMapCallback);
    void OnNextMapButtonClick();
    // The pet of `petId` runs across the screen playing "Active" (2.2 s), then `petActiveCallback`.
    void ShowPetActiveSkillOverlay(int petId, Action petActiveCallback = nullptr);
    // A pet's instant skill was cast: the pet overlay, then the reveal of what the skill paid ("Coin",
    // "Gem" or "Energy"), whose end refreshes the pet panel's feed button and asks for tutorial 903.
    void OnTriggerSkillPetIdChanged();

    // The resource path of the picture of `screen` (the default one for any other value).
    static std::string_view TransitionPicture(TransitionScreen screen);

private:
    engine::Task TransitionIn();
    engine::Task TransitionOut();
    engine::Task ColorTransition(Action callback, float delay);
    // The end of the scene transition's out: the layer hidden and the held out-callback run.
    void FinishTransitionOut();
    // A scene transition still going out ends now (its callback run), so a new cover is not lifted by
    // its fade. True when that callback left a transition pending.
    bool EndTransitionOutEarly();
    engine::Task StealTransitionIn();
    engine::Task StealTransitionOut();
    engine::Task RefreshStealTarget();
    // The sprite `name` of the view manager's icon atlas, or none.
    std::shared_ptr<const engine::Sprite> IconSprite(const std::string& name);
    // Shows `path` on the transition background, and the loading caption only with the default picture.
    void ShowTransitionPicture(std::string_view path);

    bool _inited = false;
    std::shared_ptr<::kvx::UserData> _userData;
    std::int64_t _oldCoin = 0;
    bool _waitingTransitionOut = false;
    bool _enableTransitionOut = false;
    Action _transitionInCallback;   // the scene transition's (the steal transition shares it)
    Action _transitionOutCallback;  // likewise
    float _fadeOutPeriod = kDefaultColorFadeOut;

    // The scene transition in flight: its in routine, and its out (the polling routine, then the fade)
    // from the out call until the layer is hidden.
    engine::TaskHandle transitionInTask_;
    engine::TaskHandle transitionOutTask_;
    engine::TaskHandle stealTransitionTask_;
    engine::TaskHandle refreshTask_;
    std::weak_ptr<engine::Tweener> transitionOutFade_;
    bool transitionOutRunning_ = false;
    std::weak_ptr<engine::Tweener> barSlide_;

    Action _completeMapCallback;
    Action _petActiveSkillCallback;
    bool _nextMapPressed = false;
    engine::Task UserHistoryTask();
    engine::Task CompleteMapTask();
    engine::Task PetActiveSkillTask();
};

}  // namespace kvx
