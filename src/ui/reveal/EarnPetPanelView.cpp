/*
 * Reveals a pet in a timed coroutine and then ends the reward chain it belongs to. Init stores the
 * pet, the pause flag and the callback and starts Reveal, which resets the widgets, plays its
 * steps with waits between them and brings up the confirm button last. The button's handler goes
 * through Close, which ends the pause and then runs the callback or refreshes the star count.
 * Waits and tweens run on real time because the game clock may stand at 0 throughout.
 */
#include "ui/reveal/EarnPetPanelView.h"

#include "data/entities/UserPet.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnStarView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RevealSteps.h"
#include "ui/reveal/RewardChain.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnPetPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(EggAnimator);
    QV_FIELD(BackgroundGlow);
    QV_FIELD(ForegroundGlow);
    QV_FIELD(PetCanvasGroup);
    QV_FIELD(PetAnimator);
    QV_FIELD(EarnPetText);
    QV_FIELD(PetLevelFrame);
    QV_FIELD(LevelBackGlow);
    QV_FIELD(PetLevelText);
    QV_FIELD(LevelFrontGlow);
    QV_FIELD(ConfirmButton);
    QV_METHOD(OnConfirmButtonClick);
}

namespace {

constexpr std::string_view kEarnPetSound = "SFX_earn_pet";

// A tween of the reveal: real time, with `ease`.
void RealTime(const std::shared_ptr<engine::Tweener>& tween, engine::Ease ease) {
    // With a scaled update the tween would stand still while the time scale is 0.
    tween->SetEase(ease)->SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace

int EarnPetPanelView::Level() const { return _userPet ? _userPet->Level() : 1; }

void EarnPetPanelView::Init(int petId, bool pauseGame, Action callback) {
    // A reveal left running by an earlier Init would go on changing the same widgets, so it is
    // stopped before the new one starts.
    StopAllTasks();
    Show();
    auto rules = UserService();
    _userPet = rules ? rules->GetUserPet(petId) : nullptr;
    if (!_userPet) engine::Log::Warning("pet reveal: the player has no pet {}", petId);
    _pauseGame = pauseGame;
    // Time is only stopped here; the stored flag lets Close tell CloseRewardBackdrop whether this
    // chain did it.
    if (pauseGame) GetPlatform().GetClock().SetTimeScale(0);
    _callback = std::move(callback);
    engine::Log::Info("pet reveal: pet {} at level {}", petId, Level());
    if (auto* views = ViewManager(); views && views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    if (PetAnimator) PetAnimator->Init(petId);
    StartTask(Reveal());
}

engine::Task EarnPetPanelView::Reveal() {
    auto* views = ViewManager();
    engine::Ref<GameOverlayView> overlay = views ? views->GameOverlayView : nullptr;
    BeginReveal(overlay.Get(), nullptr, nullptr, ConfirmButton);
    for (const auto& animator : {EggAnimator, BackgroundGlow, ForegroundGlow}) SetShown(animator, false);
    SetShown(PetCanvasGroup, false);
    // Read once, so the caption and the badge branch agree even if the pet's level changes during
    // the waits.
    const int level = Level();
    if (EarnPetText) {
        EarnPetText->GetGameObject().SetActive(false);
        EarnPetText->SetText(std::string(level == 1 ? kNewPetText : kLevelUpText));
    }
    // Frame and glow start at scale 0 and the flash at alpha 0. Below level 2 nothing tweens them
    // up, so they stay unseen, even if an earlier reveal had left the badge showing.
    if (PetLevelFrame) PetLevelFrame->GetTransform().SetLocalScale({0, 0, 0});
    if (LevelBackGlow) LevelBackGlow->GetTransform().SetLocalScale({0, 0, 0});
    if (LevelFrontGlow) LevelFrontGlow->SetColor({1, 1, 1, 0});
    co_await engine::WaitRealtime(kStartSeconds);

    if (EggAnimator) {
        SetShown(EggAnimator, true);
        EggAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    }
    if (auto* sound = SoundManager()) sound->Play(kEarnPetSound);
    co_await engine::WaitRealtime(kEggSeconds);

    for (const auto& glow : {BackgroundGlow, ForegroundGlow}) {
        if (!glow) continue;
        SetShown(glow, true);
        glow->PlayAnimation(TransitionAnimationType::TransitionIn, false);
        glow->AppendAnimation(TransitionAnimationType::Loop, true);
    }
    if (PetCanvasGroup) {
        SetShown(PetCanvasGroup, true);
        // Alpha goes to 0 before the fade so that the pet does not pop up at full strength. The
        // fade takes 0.5 s but the next wait only 0.3 s, so it is still running when the star and
        // the caption arrive.
        PetCanvasGroup->SetAlpha(0);
        engine::TweenAlpha(*PetCanvasGroup, 1, kPetFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    }
    co_await engine::WaitRealtime(kGlowSeconds);

    // The star needs a loaded mode's UI pool and the pet's position; without them it is left out
    // and the reveal goes on.
    if (views && views->ActiveUIPoolManager && PetAnimator) {
        const engine::Vec3 pet = PetAnimator->GetTransform().Position();
        engine::Transform* effects = views->GameOverlayView ? views->GameOverlayView->EffectParent.Get() : nullptr;
        engine::GameObject* spawned = views->ActiveUIPoolManager->SpawnWorldPos(EarnStarView::kTemplateName, effects, pet);
        // The star is spawned at the pet, but its Init gets a point 1.5 higher: a pet at y 2 gives
        // 3.5.
        if (auto* star = spawned ? spawned->GetComponent<EarnStarView>() : nullptr)
            star->Init(pet + engine::Vec3{0, kStarLift, 0}, kStarScale, 0, 2);
    }
    if (EarnPetText) {
        EarnPetText->GetGameObject().SetActive(true);
        if (auto* caption = EarnPetText->GetTransform().As<engine::RectTransform>()) {
            // The tween moves the caption from where it stands, and an earlier reveal leaves it at
            // -165, so the start height has to be set each time.
            caption->SetAnchoredPosition({0, kCaptionStartY});
            engine::TweenAnchorPosY(*caption, kCaptionY, kCaptionSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        }
    }
    if (level >= 2) {
        if (PetLevelText) PetLevelText->SetText(std::to_string(level));
        if (PetLevelFrame) RealTime(engine::TweenScale(PetLevelFrame->GetTransform(), 1, kBadgeSeconds), engine::Ease::Linear);
        if (LevelBackGlow) {
            RealTime(engine::TweenScaleX(LevelBackGlow->GetTransform(), 1, kBadgeSeconds), engine::Ease::Linear);
            RealTime(engine::TweenScaleY(LevelBackGlow->GetTransform(), 1, kBadgeSeconds), engine::Ease::Linear);
        }
        co_await engine::WaitRealtime(kBadgeHoldSeconds);

        // The flash begins halfway through the badge's 0.2 s growth. It is full after 0.05 s and,
        // with the 0.1 s wait below, holds for about another 0.05 s before it fades.
        if (LevelFrontGlow) engine::TweenAlpha(*LevelFrontGlow, 1, kFlashSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        co_await engine::WaitRealtime(kFlashHoldSeconds);

        if (LevelFrontGlow) engine::TweenAlpha(*LevelFrontGlow, 0, kFlashSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        // By now 0.1 + 0.1 = 0.2 s have passed since the glow began to grow, which is the length
        // of that tween, so the two should not pull on the same scale. X goes on from 1 to 2.5
        // while Y drops to 0.
        if (LevelBackGlow) {
            RealTime(engine::TweenScaleX(LevelBackGlow->GetTransform(), kStreakScaleX, kFlashSeconds), engine::Ease::Linear);
            RealTime(engine::TweenScaleY(LevelBackGlow->GetTransform(), 0, kFlashSeconds), engine::Ease::Linear);
        }
    }
    co_await engine::WaitRealtime(kEndSeconds);

    EndReveal(overlay.Get(), ConfirmButton);
}

void EarnPetPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void EarnPetPanelView::Close() {
    // Only a shown reveal ends its chain: the callback runs once.
    const bool shown = IsShowing();
    // The panel is closed before the chain's end runs, so a callback that opens another panel does
    // so after this one has closed.
    BasePanelView::Close();
    if (!shown) return;
    auto* views = ViewManager();
    CloseRewardBackdrop(views, _pauseGame);
    // The map screen's pet tutorial, only while a map screen is up: a chain also ends where none is (a
    // dungeon's chest, an attack's bonus chest).
    if (IMapScreen* map = views ? views->MapScreen() : nullptr) map->CheckStartPetTutorial();
    // A copy is called, not the member: the callback may start a new reveal on this panel, and
    // Init would then replace _callback while it is still running.
    if (auto callback = _callback) {
        callback();
        return;
    }
    ICollectionPanels* panels = views ? views->CollectionPanels() : nullptr;
    // Having no collection panels counts as not shown, so the star count is refreshed in that case
    // too.
    const bool cardSetShown = panels && panels->IsCardSetPanelShowing();
    if (!cardSetShown)
        if (auto rules = UserService()) rules->UpdateDisplayStar();
}

}  // namespace kvx
