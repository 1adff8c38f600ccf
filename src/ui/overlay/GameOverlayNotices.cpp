// The overlay's three notices: the toast of a simulated player's visit, the map-complete banner with its
// NEXT MAP button, and the pet that runs across the screen when its skill is used. Every wait is real
// time; the toast's fade-in alone runs on game time, so it stands still behind a modal panel.
#include "data/entities/UserData.h"
#include "data/entities/UserPet.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

namespace {

using engine::Ease;
using engine::UpdateType;
using engine::WaitRealtime;

constexpr float kBannerWait = 0.5f;         // before the dimming
constexpr float kBannerDimSeconds = 0.3f;   // the dimming's fade
constexpr float kBannerDimWait = 0.4f;      // then the banner and its sound
constexpr float kBannerInWait = 0.6f;       // then its caption
constexpr float kBannerCaptionWait = 0.8f;  // then NEXT MAP
constexpr float kNextMapCoverDelay = 0.1f;  // the black-out's covered time
constexpr float kNextMapFadeOut = 0.2f;

constexpr float kPetStartX = 600;  // anchored x of the pet: enters right, almost stops, leaves left
constexpr float kPetNearX = 150;
constexpr float kPetFarX = 130;
constexpr float kPetEndX = -600;
constexpr float kPetEnterSeconds = 0.2f;
constexpr float kPetRunInSeconds = 0.25f;
constexpr float kPetStaySeconds = 1.45f;
constexpr float kPetRunOutSeconds = 0.15f;
constexpr float kPetFadeSeconds = 0.3f;

void Dim(engine::Image* background, float alpha, float seconds) {
    if (background) engine::TweenAlpha(*background, alpha, seconds)->SetUpdate(UpdateType::Unscaled);
}

// Resets to transparent black, so the next Dim starts from nothing instead of from the last use's
// dimming.
void ClearDim(engine::Image* background) {
    if (background) background->SetColor({0, 0, 0, 0});
}

}  // namespace

// ---- the history toast ----------------------------------------------------------------------------------

void GameOverlayView::ShowUserHistoryOverlay(const FakePlayer& fakePlayer, const std::string& historyText) {
    auto* views = ViewManager();
    if (UserHistoryPlayerIcon && views && views->IconAtlas)
        UserHistoryPlayerIcon->SetSprite(views->IconAtlas->GetSprite(fakePlayer.Icon));
    if (UserHistoryText) UserHistoryText->SetText(historyText);
    engine::Log::Info("history toast: {}", historyText);
    // A new toast runs its whole sequence: the one still on screen must not hide it halfway.
    userHistoryTask_.Stop();
    userHistoryTask_ = StartTask(UserHistoryTask());
}

// The overlay can disappear during a wait, so it is tested again after each one. The hold is
// counted from the start of the fade-in, so with game time at normal speed the toast is at full
// strength for the hold less the fade.
engine::Task GameOverlayView::UserHistoryTask() {
    co_await WaitRealtime(kHistoryDelay);
    if (!UserHistoryOverlay) co_return;
    UserHistoryOverlay->GetGameObject().SetActive(true);
    engine::TweenAlpha(*UserHistoryOverlay, 1, kHistoryFadeSeconds);  // game time
    co_await WaitRealtime(kHistoryHoldSeconds);
    if (!UserHistoryOverlay) co_return;
    engine::TweenAlpha(*UserHistoryOverlay, 0, kHistoryFadeSeconds)->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(kHistoryFadeSeconds);
    if (UserHistoryOverlay) UserHistoryOverlay->GetGameObject().SetActive(false);
}

// ---- the map-complete banner ----------------------------------------------------------------------------

void GameOverlayView::ShowCompleteMapOverlay(Action completeMapCallback) {
    // Kept in a member because it runs much later, from the NEXT MAP press. Clearing
    // _nextMapPressed arms the button for this banner.
    _completeMapCallback = std::move(completeMapCallback);
    _nextMapPressed = false;
    if (CompleteMapOverlay) CompleteMapOverlay->SetActive(true);
    // The parts are reset and hidden now, because the task shows them one at a time and only after
    // its first wait.
    ClearDim(CompleteMapBackground.Get());
    SetShown(CompleteMapAnimator, false);
    SetShown(CompleteMapBannerText, false);
    SetShown(NextMapButton, false);
    StartTask(CompleteMapTask());
}

// The waits add up, counted from the start: dimming at 0.5 seconds, banner and sound at 0.9,
// caption at 1.5 and NEXT MAP at 2.3.
engine::Task GameOverlayView::CompleteMapTask() {
    co_await WaitRealtime(kBannerWait);
    Dim(CompleteMapBackground.Get(), kBannerDimAlpha, kBannerDimSeconds);
    // This wait is 0.1 seconds longer than the fade, so the banner comes in over a background that
    // is already fully dimmed.
    co_await WaitRealtime(kBannerDimWait);
    if (auto* sound = SoundManager()) sound->Play("SFX_map_finish_banner");
    if (CompleteMapAnimator) {
        SetShown(CompleteMapAnimator, true);
        CompleteMapAnimator->PlayAnimation("TransitionIn", false);
        CompleteMapAnimator->AppendAnimation("Loop", true);
    }
    co_await WaitRealtime(kBannerInWait);
    SetShown(CompleteMapBannerText, true);
    co_await WaitRealtime(kBannerCaptionWait);
    SetShown(NextMapButton, true);
}

void GameOverlayView::OnNextMapButtonClick() {
    // The black-out's callback opens the map selector once; a second press under the cover is ignored.
    if (_nextMapPressed) return;
    _nextMapPressed = true;
    engine::Ref<GameOverlayView> self(this);
    ShowColorTransitionOverlay(
        {0, 0, 0, 1}, kNextMapCoverDelay,
        [self] {
            if (!self) return;
            if (self->CompleteMapOverlay) self->CompleteMapOverlay->SetActive(false);
            // Moved out and cleared before the call, so a callback that shows another banner can
            // store its own callback without this code wiping it afterwards.
            Action callback = std::move(self->_completeMapCallback);
            self->_completeMapCallback = nullptr;
            if (callback) callback();
        },
        kNextMapFadeOut);
}

// ---- the pet active-skill overlay -------------------------------------------------------------------------

void GameOverlayView::ShowPetActiveSkillOverlay(int petId, Action petActiveCallback) {
    _petActiveSkillCallback = std::move(petActiveCallback);
    ClearDim(PetActiveSkillBackground.Get());
    // Only x goes back to the start, because the previous run left it at kPetEndX; y keeps its
    // present value.
    if (PetAnimatorRect) PetAnimatorRect->SetAnchoredPosition({kPetStartX, PetAnimatorRect->AnchoredPosition().y});
    if (PetAnimator) PetAnimator->Init(petId);
    StartTask(PetActiveSkillTask());
}

// In real seconds from the start: the pet runs from 600 to 150 between 0.2 and 0.45, creeps on to
// 130 until 1.9 and reaches -600 at 2.05. The overlay closes and the callback runs at 2.2.
engine::Task GameOverlayView::PetActiveSkillTask() {
    if (PetActiveSkillOverlay) PetActiveSkillOverlay->SetActive(true);
    Dim(PetActiveSkillBackground.Get(), kBannerDimAlpha, kPetFadeSeconds);
    if (PetAnimator) PetAnimator->PlayAnimation("Active", true);
    if (PetBackgroundAnimator) PetBackgroundAnimator->PlayAnimation("TransitionIn", false);
    co_await WaitRealtime(kPetEnterSeconds);
    if (PetAnimator) PetAnimator->PlayAnimation("Active", true);
    if (PetAnimatorRect)
        engine::TweenAnchorPosX(*PetAnimatorRect, kPetNearX, kPetRunInSeconds)
            ->SetEase(Ease::InQuad)
            ->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(kPetRunInSeconds);
    if (PetAnimatorRect)
        engine::TweenAnchorPosX(*PetAnimatorRect, kPetFarX, kPetStaySeconds)
            ->SetEase(Ease::Linear)
            ->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(kPetStaySeconds);
    if (PetAnimatorRect)
        engine::TweenAnchorPosX(*PetAnimatorRect, kPetEndX, kPetRunOutSeconds)
            ->SetEase(Ease::OutQuad)
            ->SetUpdate(UpdateType::Unscaled);
    // The dimming clears while the pet runs out. The wait below lasts as long as the fade, the
    // longer of the two, so the overlay is not switched off halfway through either.
    Dim(PetActiveSkillBackground.Get(), 0, kPetFadeSeconds);
    co_await WaitRealtime(kPetFadeSeconds);
    if (PetActiveSkillOverlay) PetActiveSkillOverlay->SetActive(false);
    // By now the overlay is off and the slot is emptied before the call, so the callback may
    // itself start another pet overlay.
    Action callback = std::move(_petActiveSkillCallback);
    _petActiveSkillCallback = nullptr;
    if (callback) callback();
}

// Runs on the property change subscribed to in Init. The reward panel is opened from the overlay's
// callback, so it appears only after the pet has left.
void GameOverlayView::OnTriggerSkillPetIdChanged() {
    if (!_userData) return;
    // Captured by value below: the reward belongs to the pet whose run was shown, even if the
    // property has changed by then.
    const int petId = _userData->TriggerSkillPetId();
    engine::Ref<GameOverlayView> self(this);
    ShowPetActiveSkillOverlay(petId, [self, petId] {
        if (!self) return;
        auto rules = self->UserService();
        auto* views = self->ViewManager();
        if (!rules || !views) return;
        std::shared_ptr<UserPet> pet = rules->GetUserPet(petId);
        // An unknown pet, or one without level data, ends here: the pet has run, but no reward
        // panel opens.
        if (!pet || !pet->Pet() || !pet->CurrentPetLevel()) return;
        const char* kind = nullptr;
        // Only the three earning skills lead to the reward panel. The default case returns from
        // the whole callback, so kind is set past this point.
        switch (pet->Pet()->ActiveSkillId) {
            case ActiveSkillId::EarnCoin: kind = "Coin"; break;
            case ActiveSkillId::EarnGem: kind = "Gem"; break;
            case ActiveSkillId::EarnEnergy: kind = "Energy"; break;
            default: return;
        }
        if (!views->EarnRewardPanelView) return;
        const int amount = static_cast<int>(pet->CurrentPetLevel()->ActiveSkillAmount);
        // The panel calls back later still, so its callback holds its own Ref to the manager and
        // does not depend on this overlay.
        engine::Ref<::kvx::ViewManager> manager(views);
        views->EarnRewardPanelView->Init(kind, amount, 0, false, [manager] {
            if (!manager) return;
            if (auto* panels = manager->CollectionPanels()) panels->UpdatePetFeedButton();
            if (auto userService = manager->UserService()) userService->CheckStartTutorial(TutorialId::PetFinishDialog);
        });
    });
}

}  // namespace kvx
