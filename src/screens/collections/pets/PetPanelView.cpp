/*
 * Init binds the screen to one UserPet: it drops the previous pet's subscriptions and tasks, fills
 * the widgets, subscribes to the food, equipped pet, skill time and cooldown properties, and
 * starts the intro coroutine. Browsing slides the current pet out and calls Init again for the
 * neighbour, so each pet passes through the same path. The coroutines share the input blocker flag
 * `_blocking` and the tween set `_tweens`, while `_feeding` keeps a second feed or a browse from
 * starting during a feed. Close undoes all of this, at whatever point the animations are.
 */
#include "screens/collections/pets/PetPanelView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/loop/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardSetLook.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/pets/PetSkillLook.h"
#include "screens/map/MapPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(PetPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(TopBarCanvas);
    QV_FIELD(TopBarRect);
    QV_FIELD(LeftTreeRect);
    QV_FIELD(RightTreeRect);
    QV_FIELD(GroundRect);
    QV_FIELD(ForegroundRect);
    QV_FIELD(PetNameBannerRect);
    QV_FIELD(PetNameUnlockedContainer);
    QV_FIELD(PetLevelText);
    QV_FIELD(PetNameText);
    QV_FIELD(PetNameLockedContainer);
    QV_FIELD(GlowCanvasGroup);
    QV_FIELD(PetInfoButton);
    QV_FIELD(PetContainerRect);
    QV_FIELD(PetAnimator);
    QV_FIELD(PetFeedGlow);
    QV_FIELD(EquipButton);
    QV_FIELD(EquippedIcon);
    QV_FIELD(PrevButton);
    QV_FIELD(NextButton);
    QV_FIELD(BackgroundBottomRect);
    QV_FIELD(ForegroundBottomRect);
    QV_FIELD(LockedText);
    QV_FIELD(LockedCardSetIcon);
    QV_FIELD(UnlockedContainer);
    QV_FIELD(PassiveSkillContainer);
    QV_FIELD(PassiveSkillIcon);
    QV_FIELD(PassiveSkillNameText);
    QV_FIELD(PassiveSkillDescriptionText);
    QV_FIELD(ActiveSkillContainer);
    QV_FIELD(ActiveSkillIcon);
    QV_FIELD(ActiveSkillNameText);
    QV_FIELD(ActiveSkillDescriptionText);
    QV_FIELD(ActiveSkillCooldownBlock);
    QV_FIELD(NormalFrame);
    QV_FIELD(ActiveFrame);
    QV_FIELD(ActiveSkillRemainTimeText);
    QV_FIELD(ActiveSkillCover);
    QV_FIELD(CurrentFoodText);
    QV_FIELD(FeedButton);
    QV_FIELD(FeedButtonBackground);
    QV_FIELD(FeedIcon);
    QV_FIELD(FeedButtonText);
    QV_FIELD(CooldownRemainTimeText);
    QV_FIELD(PetInfoContainer);
    QV_FIELD(PetInfoContent);
    QV_FIELD(PetInfoText1);
    QV_FIELD(PetInfoText2);
    QV_FIELD(PetInfoText3);
    QV_FIELD(CardSetButton);
    // Only the click handlers are registered as methods; the property handlers further down are
    // attached by Init through subscriptions.
    QV_METHOD(OnEquipButtonClick);
    QV_METHOD(OnFeedButtonClick);
    QV_METHOD(OnPrevButtonClick);
    QV_METHOD(OnNextButtonClick);
    QV_METHOD(OnPetInfoButtonClick);
    QV_METHOD(OnClosePetInfoButtonClick);
    QV_METHOD(OnCardSetButtonClick);
    QV_METHOD(OnCostumeButtonClick);
}

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr auto kUnscaled = engine::UpdateType::Unscaled;

// Instant skills: coins, gems, energy paid at the cast.
bool IsInstantSkill(int activeSkillId) { return activeSkillId >= 106 && activeSkillId <= 108; }

// The player's rows include pets not owned yet, so having a row is not enough: a level below 1
// means locked.
bool Owned(const UserPet& pet) { return pet.Level() >= 1; }

// The steps of a timed sequence, each a number of real seconds after the one before. Every wait runs to
// the step's planned time, so the frames a wait overruns do not add up over the sequence.
class Schedule {
public:
    explicit Schedule(const engine::Clock& clock) : clock_(clock), at_(clock.UnscaledTime()) {}
    // Moves the plan forward and waits only for what is left of it. If the plan stands at 11.0 and
    // the frame resumes at 11.05, After(0.3) plans 11.3 and waits 0.25. A step whose time has
    // already passed waits 0 rather than a negative time.
    engine::WaitRealtime After(double seconds) {
        at_ += seconds;
        return engine::WaitRealtime(std::max(0.0, at_ - clock_.UnscaledTime()));
    }

private:
    const engine::Clock& clock_;
    double at_;
};

}  // namespace

// Raises the overlay's blocker at most once until Unblock, however often it is called. Browse
// raises it, the Block of the following intro then does nothing, and the single Unblock at the
// intro's end lowers it.
void PetPanelView::Block() {
    if (std::exchange(_blocking, true)) return;
    if (auto* views = ViewManager(); views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
}

void PetPanelView::Unblock() {
    // Does nothing unless this view raised the blocker, so Close can call it at any time without
    // an extra HideUIBlocker.
    if (!std::exchange(_blocking, false)) return;
    if (auto* views = ViewManager(); views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
}

// Has to run before another pet is bound, otherwise the handlers attached for the old pet would
// stay registered beside the new ones.
void PetPanelView::ReleaseSubscriptions() {
    for (const auto& subscription : _subscriptions) RemoveDisposable(subscription);
    _subscriptions.clear();
}

void PetPanelView::Init(int petId) {
    Show();
    LogCall("PetPanelView.Init", petId);
    ReleaseSubscriptions();
    // A new pet's intro replaces whatever the previous one still played.
    StopAllTasks();
    // A feed stopped by StopAllTasks never reaches its own reset, so the flag is cleared here;
    // left set, it would refuse every later feed and browse.
    _feeding = false;
    auto rules = UserService();
    auto* views = ViewManager();
    _userData = rules->UserData();
    // The list is built once and kept over later calls of Init, in the order of UserPetDict. Rows
    // without a pet record are skipped, so code that takes a pet from the list can rely on Pet().
    if (_userPetList.empty())
        for (const auto& [id, userPet] : rules->UserPetDict())
            if (userPet->Pet()) _userPetList.push_back(userPet);
    _currentPet = rules->GetUserPet(petId);
    if (!_currentPet || !_currentPet->Pet()) {
        if (petId != 0) engine::Log::Warning("PetPanelView: no pet {}; the first pet is shown", petId);
        _currentPet = _userPetList.empty() ? nullptr : _userPetList.front();
    }
    // Show has already run at this point, so an empty list has to close the screen again.
    if (!_currentPet) {
        engine::Log::Warning("PetPanelView: the player has no pets to show");
        Close();
        return;
    }
    const Pet& pet = *_currentPet->Pet();
    // Kept for TransitionInAnimation, which uses it to decide whether a locked pet gets an info
    // button; a null map is allowed there.
    _currentMap = rules->GetUserMap(pet.MapId);

    if (PetAnimator) PetAnimator->Init(pet.PetId);
    SetShown(PetFeedGlow, false);
    if (ActiveSkillCover) ActiveSkillCover->SetColor({1, 1, 1, 0});
    SetShown(LockedText, false);
    if (views) ShowAtlasSprite(LockedCardSetIcon.Get(), views->IconAtlas, CardSetSpriteName(pet.CardSetId));

    const bool owned = Owned(*_currentPet);
    SetShown(UnlockedContainer, owned);
    SetShown(PetNameUnlockedContainer, owned);
    SetShown(PetNameLockedContainer, !owned);
    if (!owned) {
        if (PetAnimator) {
            PetAnimator->PlayAnimation(PetAnimationType::Active, true);
            // The widgets are shared by all pets, so this black tint stays on the animator until
            // an owned pet sets it back to white.
            PetAnimator->SetColor(kBlack);
        }
    } else {
        if (PetLevelText) PetLevelText->SetText(std::to_string(_currentPet->Level()));
        // Stands in until TransitionInAnimation sets the name from GetOtherText.
        if (PetNameText) PetNameText->SetText("Pet " + std::to_string(pet.PetId));
        ShowPetSkills(views, *rules, *_currentPet, {ActiveSkillIcon.Get(), ActiveSkillNameText.Get(),
                                                    ActiveSkillDescriptionText.Get()},
                      {PassiveSkillContainer.Get(), PassiveSkillIcon.Get(), PassiveSkillNameText.Get(),
                       PassiveSkillDescriptionText.Get()});
        if (FeedButtonText && _currentPet->CurrentPetLevel())
            FeedButtonText->SetText(std::to_string(_currentPet->CurrentPetLevel()->ActivePetFood));

        using tavro::PropertyWeakSubscription::Subscribe;
        // Each handler is subscribed and then also called directly, so the widgets show the
        // current value at once instead of waiting for the first change. The subscriptions are
        // kept in `_subscriptions` so that the next Init or Close can remove them.
        _subscriptions.push_back(AddDisposable(Subscribe(_userData, UserData::UserFoodProperty, [this] { OnUserFoodChanged(); })));
        OnUserFoodChanged();
        UpdateFeedButton();
        _subscriptions.push_back(
            AddDisposable(Subscribe(_userData, UserData::EquippedPetIdProperty, [this] { OnEquippedPetIdChanged(); })));
        OnEquippedPetIdChanged();
        _subscriptions.push_back(AddDisposable(
            Subscribe(_currentPet, UserPet::ActiveSkillRemainTimeProperty, [this] { OnActiveSkillRemainTimeChanged(); })));
        OnActiveSkillRemainTimeChanged();
        _subscriptions.push_back(AddDisposable(
            Subscribe(_currentPet, UserPet::FeedCooldownRemainTimeProperty, [this] { OnFeedCooldownRemainTimeChanged(); })));
        OnFeedCooldownRemainTimeChanged();

        if (PetAnimator) {
            PetAnimator->SetColor(kWhite);
            // "Active" loops while the skill runs or the cooldown lasts. UpdateFlag uses the same
            // two values to bring back "Idle" once both have reached 0.
            const bool active = _currentPet->ActiveSkillRemainTime() > 0 || _currentPet->FeedCooldownRemainTime() > 0;
            PetAnimator->PlayAnimation(active ? PetAnimationType::Active : PetAnimationType::Idle, true);
        }
    }
    if (GlowCanvasGroup) GlowCanvasGroup->SetAlpha(0);
    SetShown(PetInfoContainer, false);
    const bool afterTutorial = rules->IsTutorialFinished(TutorialId::PetFinishDialog);
    if (PetInfoText1) PetInfoText1->alignment = afterTutorial ? engine::TextAnchor::UpperLeft : engine::TextAnchor::MiddleLeft;
    SetShown(CardSetButton, afterTutorial);
    // Started last because the intro reads `_currentPet` and `_currentMap`, which must already
    // belong to the new pet.
    StartTask(TransitionInAnimation());
}

void PetPanelView::OnUserFoodChanged() {
    // Only the number follows the food here; the colour of the feed button is decided in
    // UpdateFeedButton.
    if (CurrentFoodText && _userData) CurrentFoodText->SetText(std::to_string(_userData->UserFood()));
}

void PetPanelView::OnEquippedPetIdChanged() {
    if (!_userData || !_currentPet) return;
    const bool equipped = _userData->EquippedPetId() == _currentPet->PetId();
    if (EquipButton) EquipButton->SetInteractable(!equipped);
    SetShown(EquippedIcon, equipped);
}

void PetPanelView::OnActiveSkillRemainTimeChanged() {
    if (!_currentPet) return;
    UpdateFlag();
    const int seconds = _currentPet->ActiveSkillRemainTime();
    // The text is emptied at 0 so that no finished timer stays in the skill box.
    if (ActiveSkillRemainTimeText)
        ActiveSkillRemainTimeText->SetText(seconds > 0 ? Converters::UnitTimerText(seconds, true, 2) : "");
}

void PetPanelView::OnFeedCooldownRemainTimeChanged() {
    if (!_currentPet) return;
    UpdateFlag();
    const int cooldown = _currentPet->FeedCooldownRemainTime();
    // The block's own visibility serves as the previous state, so the block and the text colour
    // change only when the cooldown starts or ends, not on every tick in between.
    const bool blockShown = ActiveSkillCooldownBlock && ActiveSkillCooldownBlock->ActiveSelf();
    if (cooldown <= 0 && blockShown) {
        SetShown(ActiveSkillCooldownBlock, false);
        if (ActiveSkillDescriptionText) ActiveSkillDescriptionText->SetColor(kSkillDescriptionColor);
    } else if (cooldown > 0 && !blockShown) {
        SetShown(ActiveSkillCooldownBlock, true);
        if (ActiveSkillDescriptionText) ActiveSkillDescriptionText->SetColor(kWhite);
    }
    if (CooldownRemainTimeText) CooldownRemainTimeText->SetText("Feed again in " + Converters::TimerText(cooldown));
}

// Called from both timer handlers, as either timer can be the last to end. The frames depend on
// the skill time alone, while the return to "Idle" needs both timers at 0.
void PetPanelView::UpdateFlag() {
    if (!_currentPet) return;
    const bool running = _currentPet->ActiveSkillRemainTime() > 0;
    SetShown(ActiveFrame, running);
    SetShown(NormalFrame, !running);
    if (running || _currentPet->FeedCooldownRemainTime() > 0 || !PetAnimator) return;
    auto state = PetAnimator->AnimationState();
    auto current = state ? state->GetCurrent(0) : nullptr;
    // Restarting a loop that already plays would make the pet jerk back to its first frame, so
    // "Idle" is started only when track 0 holds something else or nothing.
    if (!current || current->AnimationName() != PetAnimationType::Idle)
        PetAnimator->PlayAnimation(PetAnimationType::Idle, true);
}

void PetPanelView::UpdateFeedButton() {
    if (!_currentPet) return;
    LogCall("PetPanelView.UpdateFeedButton");
    auto* views = ViewManager();
    // Grey is more than a colour: the background also stops being a raycast target, so it takes no
    // taps itself.
    const auto show = [&](bool green) {
        SetShown(FeedButton, true);
        if (views) ShowAtlasSprite(FeedButtonBackground.Get(), views->UIAtlas, green ? kGreenButton : kGreyButton);
        if (FeedButtonBackground) FeedButtonBackground->SetRaycastTarget(green);
        if (FeedIcon) FeedIcon->SetColor(green ? kWhite : kGreyIcon);
    };
    if (_currentPet->FeedCooldownRemainTime() > 0) {
        // A visible cooldown text means the cooldown look was already applied, so repeated calls
        // stop here.
        if (CooldownRemainTimeText && CooldownRemainTimeText->GetGameObject().ActiveSelf()) return;
        SetShown(CooldownRemainTimeText, true);
        show(false);
        return;
    }
    SetShown(CooldownRemainTimeText, false);
    const auto& level = _currentPet->CurrentPetLevel();
    // A pet without level data has no known food price, so its button stays grey.
    show(level && UserService()->CanSpendFood(level->ActivePetFood));
}

void PetPanelView::OnEquipButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // The button and the equipped icon are not touched here; they follow the EquippedPetId
    // subscription.
    if (_currentPet) UserService()->EquipPet(_currentPet);
}

void PetPanelView::OnFeedButtonClick() {
    // A tap that reaches the button during the cooldown or a feed already running changes nothing.
    if (!_currentPet || _feeding || _currentPet->FeedCooldownRemainTime() > 0) return;
    if (!UserService()->CanCastActiveSkill(_currentPet)) return;
    // Set before the coroutine starts, so that a second tap or a browse is refused from this
    // moment on. Both checks above come first, so a refused tap leaves no state behind.
    _feeding = true;
    StartTask(FeedAnimation());
}

// Plays the glow and the jump under the blocker, casts the skill, and then either ends at once for
// an instant skill or flashes the skill box. The food is spent by the cast and not at the tap, so
// closing the screen during the glow costs nothing.
engine::Task PetPanelView::FeedAnimation() {
    Schedule steps(GetPlatform().GetClock());
    auto rules = UserService();
    if (rules->IsTutorialStarted(TutorialId::PetFeedDialog)) rules->CheckFinishTutorial(TutorialId::PetFeedDialog);
    Block();
    SetShown(FeedButton, false);
    if (PetFeedGlow) {
        SetShown(PetFeedGlow, true);
        engine::Transform& glow = PetFeedGlow->GetTransform();
        glow.SetLocalScale({0.2f, 0.2f, 0.2f});
        _tweens.Add(engine::TweenScale(glow, 1, 0.4f))->SetEase(engine::Ease::OutBack, 2)->SetUpdate(kUnscaled);
    }
    co_await steps.After(1);

    if (PetFeedGlow)
        _tweens.Add(engine::TweenScale(PetFeedGlow->GetTransform(), 0, 0.3f))
            ->SetEase(engine::Ease::InBack, 2)
            ->SetUpdate(kUnscaled);
    co_await steps.After(0.3);

    SetShown(PetFeedGlow, false);
    // Stays 0 without an animator, in which case the cast follows the glow without a pause.
    float jump = 0;
    if (PetAnimator) {
        jump = PetAnimator->GetAnimationLength(PetAnimationType::Jump);
        PetAnimator->PlayAnimation(std::vector<std::string>{std::string(PetAnimationType::Jump),
                                                            std::string(PetAnimationType::Active)},
                                   true);
    }
    co_await steps.After(jump);

    // The blocker comes down before the cast because the instant branch below leaves the coroutine
    // without another Unblock.
    Unblock();
    {
        // The braces keep `as` alive for the cast alone, so currency moves made after it are not
        // recorded as a feed.
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Feed);
        rules->CastActiveSkill(_currentPet);
    }
    engine::Log::Info("pet screen: pet {} fed", _currentPet->PetId());
    if (IsInstantSkill(_currentPet->Pet()->ActiveSkillId)) {
        _feeding = false;
        co_return;
    }
    // One flash takes 0.08 + 0.02 + 0.08 + 0.02 = 0.2 s. The box grows for 0.1 s and the cover
    // fades in during the last 0.02 s of that, then both go back the same way. Two flashes and the
    // 0.5 s pause add up to 0.9 s.
    for (int flash = 0; flash < 2; ++flash) {
        if (ActiveSkillContainer)
            _tweens.Add(engine::TweenScale(ActiveSkillContainer->GetTransform(), 1.03f, 0.1f))
                ->SetEase(engine::Ease::Linear)
                ->SetUpdate(kUnscaled);
        co_await steps.After(0.08);
        if (ActiveSkillCover) _tweens.Add(engine::TweenAlpha(*ActiveSkillCover, 1, 0.02f))->SetUpdate(kUnscaled);
        co_await steps.After(0.02);
        if (ActiveSkillContainer)
            _tweens.Add(engine::TweenScale(ActiveSkillContainer->GetTransform(), 1, 0.1f))
                ->SetEase(engine::Ease::Linear)
                ->SetUpdate(kUnscaled);
        co_await steps.After(0.08);
        if (ActiveSkillCover) _tweens.Add(engine::TweenAlpha(*ActiveSkillCover, 0, 0.02f))->SetUpdate(kUnscaled);
        co_await steps.After(0.02);
    }
    co_await steps.After(0.5);
    _feeding = false;
    // FeedAnimation hid the button at its start, so this call is what brings it back, grey if the
    // cast began a cooldown.
    UpdateFeedButton();
}

// Has two openings, the full stage zoom and the short slide used when browsing, which join at the
// drop of the name banner. Positions are set before the matching tween starts, so each opening
// begins from the same place whatever ran before. Init must have set the current pet.
engine::Task PetPanelView::TransitionInAnimation() {
    Schedule steps(GetPlatform().GetClock());
    const bool owned = _currentPet && Owned(*_currentPet);
    Block();
    // The order is -20 + 7 = -13 during the intro and -20 + 3 = -17 from its end.
    if (TopBarCanvas) TopBarCanvas->sortingOrder = kIntroTopBarOrder;
    if (PetNameBannerRect) PetNameBannerRect->SetAnchoredPosition({PetNameBannerRect->AnchoredPosition().x, 80});
    if (owned && PetNameText)
        PetNameText->SetText(UserService()->GetOtherText(OtherTextType::PetName, _currentPet->PetId()));
    SetShown(ForegroundBottomRect, false);
    SetShown(BackgroundBottomRect, false);
    SetShown(EquipButton, owned);
    // The container's x tells the two openings apart: Browse leaves it at 480 or -480, and
    // otherwise it rests at 0. After "next" it stands at -480, so the new pet is placed at 480 and
    // slides left to 0.
    const float x = PetContainerRect ? PetContainerRect->AnchoredPosition().x : 0;
    if (x != 0) {
        // Browsing: the new pet slides in from the side opposite to where the last one went.
        PetContainerRect->SetAnchoredPosition({x < 0 ? kSlideDistance : -kSlideDistance, PetContainerRect->AnchoredPosition().y});
        _tweens.Add(engine::TweenAnchorPosX(*PetContainerRect, 0, 0.15f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
        co_await steps.After(0.2);
    } else {
        SetShown(PetInfoButton, false);
        SetShown(PetContainerRect, false);
        SetShown(PrevButton, false);
        SetShown(NextButton, false);
        if (TopBarRect) TopBarRect->SetAnchoredPosition({TopBarRect->AnchoredPosition().x, 73});
        co_await steps.After(0.5);

        if (TopBarRect) _tweens.Add(engine::TweenAnchorPosY(*TopBarRect, 0, 0.3f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
        engine::Camera* camera = engine::Camera::Main();
        // A 3:4 screen has an aspect of 0.75 and takes the wide tree position; a 9:16 screen, at
        // about 0.56, keeps the position of the scene.
        if (camera && camera->Aspect() > kWideAspect) {
            if (LeftTreeRect) LeftTreeRect->SetAnchoredPosition(kWideTreePosition);
            if (RightTreeRect) RightTreeRect->SetAnchoredPosition(kWideTreePosition);
        }
        for (auto* tree : {LeftTreeRect.Get(), RightTreeRect.Get()})
            if (tree) tree->SetLocalScale({1.5f, 1.5f, 1.5f});
        if (GroundRect) {
            GroundRect->SetLocalScale({0.8f, 0.8f, 0.8f});
            GroundRect->SetAnchoredPosition({0, -500});
        }
        if (ForegroundRect) {
            ForegroundRect->SetLocalScale({1.7f, 1.7f, 1.7f});
            ForegroundRect->SetAnchoredPosition({0, -260});
        }
        co_await steps.After(0.3);

        for (auto* tree : {LeftTreeRect.Get(), RightTreeRect.Get()})
            if (tree) _tweens.Add(engine::TweenScale(*tree, 1, 0.66f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
        if (GroundRect) {
            _tweens.Add(engine::TweenScale(*GroundRect, 1, 0.4f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
            _tweens.Add(engine::TweenAnchorPosY(*GroundRect, -490, 0.4f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
        }
        if (ForegroundRect) {
            _tweens.Add(engine::TweenScale(*ForegroundRect, 1, 0.83f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
            _tweens.Add(engine::TweenAnchorPosY(*ForegroundRect, -460, 0.83f))->SetEase(engine::Ease::Linear)->SetUpdate(kUnscaled);
        }
        // Outlasts the longest of the zoom tweens, 0.83 s, so the stage is at rest before the
        // banner drops.
        co_await steps.After(1.1);
    }

    // The info button is hidden in one case only: the pet is not owned and its map exists but is
    // still locked.
    const bool infoShown = owned || !_currentMap || _currentMap->IsUnlocked();
    SetShown(PetInfoButton, infoShown);
    if (PetNameBannerRect)
        _tweens.Add(engine::TweenAnchorPosY(*PetNameBannerRect, -62, 0.2f))->SetEase(engine::Ease::OutBack, 1.5f)->SetUpdate(kUnscaled);
    co_await steps.After(0.2);

    if (GlowCanvasGroup) _tweens.Add(engine::TweenAlpha(*GlowCanvasGroup, 1, 0.1f))->SetUpdate(kUnscaled);
    // The full opening hid the container and both arrows; this and RefreshPrevNextButton bring
    // them back, while after a slide the container is already visible.
    SetShown(PetContainerRect, true);
    RefreshPrevNextButton();
    co_await steps.After(0.1);

    // Both lower panels were hidden at the start. They are placed below at -500 in the same step
    // that activates them, so they do not appear at their resting place before rising to 0.
    for (auto* bottom : {ForegroundBottomRect.Get(), BackgroundBottomRect.Get()}) {
        if (!bottom) continue;
        bottom->GetGameObject().SetActive(true);
        bottom->SetAnchoredPosition({bottom->AnchoredPosition().x, -500});
    }
    if (ForegroundBottomRect)
        _tweens.Add(engine::TweenAnchorPosY(*ForegroundBottomRect, 0, 0.2f))->SetEase(engine::Ease::OutBack, 1)->SetUpdate(kUnscaled);
    if (BackgroundBottomRect)
        _tweens.Add(engine::TweenAnchorPosY(*BackgroundBottomRect, 0, 0.2f))->SetEase(engine::Ease::OutQuad)->SetUpdate(kUnscaled);
    co_await steps.After(0.5);

    if (TopBarCanvas) TopBarCanvas->sortingOrder = kTopBarOrder;
    SetShown(LockedText, !owned);
    Unblock();
    // Comes after Unblock because the info page raises and lowers the blocker itself; in the other
    // order this Unblock could lower it under the page's animation.
    if (!UserService()->IsTutorialFinished(TutorialId::PetFinishDialog)) StartTask(ShowPetInfoContainerAnimation());
}

// Finds the current pet by pointer, so the list and GetUserPet have to hand out the same objects.
// With three pets and the first one shown, i is 0 and last is 2: there is no previous pet and the
// next is entry 1. A pet not in the list gives -1, which hides both arrows.
void PetPanelView::RefreshPrevNextButton() {
    const auto it = std::find(_userPetList.begin(), _userPetList.end(), _currentPet);
    const auto i = it == _userPetList.end() ? -1 : static_cast<long>(it - _userPetList.begin());
    // The size is made signed before the subtraction, so an empty list gives -1 instead of
    // wrapping to a huge number.
    const long last = static_cast<long>(_userPetList.size()) - 1;
    _prevPet = i > 0 ? _userPetList[i - 1] : nullptr;
    _nextPet = i >= 0 && i < last ? _userPetList[i + 1] : nullptr;
    SetShown(PrevButton, _prevPet != nullptr);
    SetShown(NextButton, _nextPet != nullptr);
}

// Slides the current pet out and binds `pet` when the slide completes. The blocker raised here is
// left up on purpose: the intro started by Init lowers it. A null neighbour or a running feed
// makes the call do nothing.
void PetPanelView::Browse(const std::shared_ptr<UserPet>& pet, float slideTo) {
    if (!pet || _feeding) return;
    Block();
    if (PetNameBannerRect)
        _tweens.Add(engine::TweenAnchorPosY(*PetNameBannerRect, 80, 0.15f))->SetEase(engine::Ease::InBack, 1)->SetUpdate(kUnscaled);
    if (ForegroundBottomRect)
        _tweens.Add(engine::TweenAnchorPosY(*ForegroundBottomRect, -500, 0.15f))->SetEase(engine::Ease::InBack)->SetUpdate(kUnscaled);
    if (BackgroundBottomRect)
        _tweens.Add(engine::TweenAnchorPosY(*BackgroundBottomRect, -500, 0.15f))->SetEase(engine::Ease::InQuad)->SetUpdate(kUnscaled);
    if (GlowCanvasGroup) _tweens.Add(engine::TweenAlpha(*GlowCanvasGroup, 0, 0.1f))->SetUpdate(kUnscaled);
    SetShown(LockedText, false);
    // The id is copied because `pet` refers to `_prevPet` or `_nextPet` itself, and
    // RefreshPrevNextButton overwrites both.
    const int petId = pet->PetId();
    engine::Ref<PetPanelView> self(this);
    const auto next = [self, petId] {
        // The screen may have been destroyed or closed by the time the slide ends; without this
        // test Init would open it again.
        if (!self || !self->IsShowing()) return;
        self->Init(petId);
        // The arrows stay visible while browsing, so they are updated at once rather than only
        // when the intro reaches its own refresh.
        self->RefreshPrevNextButton();
    };
    // With no container there is no slide whose completion could call `next`, so the switch
    // happens immediately.
    if (!PetContainerRect) {
        next();
        return;
    }
    _tweens.Add(engine::TweenAnchorPosX(*PetContainerRect, slideTo, 0.15f))
        ->SetEase(engine::Ease::Linear)
        ->SetUpdate(kUnscaled)
        ->OnComplete(next);
}

// The sign gives the direction: the previous pet is reached by sliding right to 480, the next one
// by sliding left to -480.
void PetPanelView::OnPrevButtonClick() { Browse(_prevPet, kSlideDistance); }

void PetPanelView::OnNextButtonClick() { Browse(_nextPet, -kSlideDistance); }

void PetPanelView::OnPetInfoButtonClick() {
    if (!_currentPet) return;
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    StartTask(ShowPetInfoContainerAnimation());
}

void PetPanelView::FillPetInfo() {
    if (!_currentPet) return;
    auto rules = UserService();
    const Pet& pet = *_currentPet->Pet();
    const std::string setName = rules->GetOtherText(OtherTextType::CardSetName, pet.CardSetId);
    const std::string petName = rules->GetOtherText(OtherTextType::PetName, pet.PetId);
    std::string line1;
    std::string line2;
    std::string line3;
    // A pet with a map id of 0 or less belongs to no single boss, so its lines speak of any boss;
    // a positive id also selects the boss name.
    if (pet.MapId <= 0) {
        line1 = "Open Chests for cards";
        line2 = "Fight ANY dungeon boss to complete the [CARDSETNAME] set.";
        line3 = "Upgrade [PETNAME] with more [CARDSETNAME] sets";
    } else {
        line1 = ReplaceAll("Fight the [BOSSNAME] for Chest Rewards.", "[BOSSNAME]",
                           rules->GetOtherText(OtherTextType::BossName, pet.MapId));
        line2 = "Complete the [CARDSETNAME] set to hatch the egg.";
        line3 = "Upgrade the [PETNAME] by completing more [CARDSETNAME] sets.";
    }
    line2 = ReplaceAll(line2, "[CARDSETNAME]", setName);
    line3 = ReplaceAll(ReplaceAll(line3, "[CARDSETNAME]", setName), "[PETNAME]", petName);
    if (PetInfoText1) PetInfoText1->SetText(line1);
    if (PetInfoText2) PetInfoText2->SetText(line2);
    if (PetInfoText3) PetInfoText3->SetText(line3);
}

// Pops the page in from 0.95 to 0.98 with an overshoot, then settles it at 1. The blocker covers
// the first 0.2 s only and comes down as the last 0.1 s tween starts.
engine::Task PetPanelView::ShowPetInfoContainerAnimation() {
    Schedule steps(GetPlatform().GetClock());
    // The page opened by the intro shows the same lines as the one the info button opens.
    FillPetInfo();
    Block();
    SetShown(PetInfoContainer, true);
    if (PetInfoContent) {
        engine::Transform& content = PetInfoContent->GetTransform();
        content.SetLocalScale({0.95f, 0.95f, 0.95f});
        _tweens.Add(engine::TweenScale(content, 0.98f, 0.2f))->SetEase(engine::Ease::OutBack, 5)->SetUpdate(kUnscaled);
    }
    co_await steps.After(0.2);
    if (PetInfoContent)
        _tweens.Add(engine::TweenScale(PetInfoContent->GetTransform(), 1, 0.1f))->SetEase(engine::Ease::OutQuad)->SetUpdate(kUnscaled);
    Unblock();
}

void PetPanelView::OnClosePetInfoButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    SetShown(PetInfoContainer, false);
    // The result is kept for Close, which uses it to decide whether the map screen checks its card
    // tutorial. Each closing of the info page overwrites it.
    _afterPetTutorial = UserService()->CheckStartTutorial(TutorialId::PetFeedDialog);
}

void PetPanelView::OnCardSetButtonClick() {
    if (!_currentPet) return;
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    // The card set id is read before Close, and the pet screen is closed before the card set panel
    // opens, so this screen's blocker and subscriptions are gone by then.
    const int cardSetId = _currentPet->Pet()->CardSetId;
    auto* views = ViewManager();
    Close();
    if (views && views->CardSetPanelView) views->CardSetPanelView->Init(UserService()->GetCardSet(cardSetId));
}

void PetPanelView::OnCostumeButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
}

// May be called in the middle of any animation, so it lowers the blocker, kills the tweens and
// clears the feed flag itself instead of relying on a coroutine to reach its end. Killing the
// tweens also stops a slide begun by Browse from carrying on after the screen is closed.
void PetPanelView::Close() {
    Unblock();
    _tweens.KillAll();
    _feeding = false;
    ReleaseSubscriptions();
    BaseStopTimePanelView::Close();
    if (!_afterPetTutorial) return;
    // Runs after the base class has closed the panel, so the map screen checks its tutorial with
    // the pet screen already gone.
    if (auto* views = ViewManager(); views && views->MapPanelView) views->MapPanelView->CheckStartEarnCardTutorial();
}

}  // namespace kvx
