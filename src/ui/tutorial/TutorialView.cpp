/*
 * Runs one tutorial step from its entrance to the button that ends it. Init prepares the hidden
 * state and starts the StartTutorial task, which waits and then animates the hand and bubble. Each
 * button handler first asks TakePress, so one press at most takes effect per Init, then sets the
 * time scale back to 1 before it calls the rules or the view manager.
 */
#include "ui/tutorial/TutorialView.h"

#include "engine/Platform.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Ease.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/Constants.h"
#include "framework/ProjectApplicationDetails.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <cmath>

namespace kvx {

QV_DEFINE_COMPONENT(TutorialView) {
    QV_BASE(BaseUIView);
    QV_FIELD(TutorialStartDelay);
    QV_FIELD(PreStartBlocker);
    QV_FIELD(TutorialHand);
    QV_FIELD(TutorialBubble);
    QV_FIELD(TutorialBubbleText);
    QV_FIELD(CheatButtonList);
    QV_METHOD(OnContinueButtonClick);
    QV_METHOD(OnSkipInitTutorialButtonClick);
    QV_METHOD(OnSkipAllTutorialButtonClick);
}

namespace {

// Without application details the cheats count as off.
bool CheatsEnabled() {
    const auto details = ProjectApplicationDetails::CurrentDetails();
    return details && details->EnableCheat;
}

}  // namespace

void TutorialView::PointHandAt(const engine::GameObject& target) {
    auto* views = ViewManager();
    if (!views) return;
    if (TutorialHand) views->UpdateWorldPos(TutorialHand->GetGameObject(), target);
    auto* bubble = TutorialBubble ? TutorialBubble->GetTransform().As<engine::RectTransform>() : nullptr;
    const engine::Camera* camera = engine::Camera::WithTag("MainCamera");
    if (!bubble || !camera) return;
    const float y = camera->WorldToScreenPoint(target.GetTransform().Position()).y;
    // On a screen 1136 high the middle is 568: a target at y 800 is above it, so a bubble at y 300
    // or -300 goes to -300, while a target at 568 or lower puts it at 300. Taking the absolute
    // value makes repeated calls give the same place; x is kept.
    const bool targetAbove = y > static_cast<float>(engine::Screen::Of(GetPlatform()).Height()) / 2;
    const engine::Vec2 at = bubble->AnchoredPosition();
    bubble->SetAnchoredPosition({at.x, (targetAbove ? -1.0f : 1.0f) * std::abs(at.y)});
}

void TutorialView::Init(int tutorialId) {
    _tutorialId = tutorialId;
    _pressed = false;
    if (TutorialBubbleText) {
        auto rules = UserService();
        TutorialBubbleText->SetText(rules ? rules->GetTutorialText(tutorialId) : std::string());
    }
    if (PreStartBlocker) PreStartBlocker->SetActive(true);
    // Only the alpha is 0; StartTutorial fades the same white to full alpha.
    if (TutorialHand) TutorialHand->SetColor({1, 1, 1, 0});
    const bool cheats = CheatsEnabled();
    for (const auto& button : CheatButtonList)
        if (button) button->GetGameObject().SetActive(cheats);
    StartTask(StartTutorial());
}

engine::Task TutorialView::StartTutorial() {
    // A step without a bubble leaves the game running.
    if (TutorialBubble) GetPlatform().GetClock().SetTimeScale(0);
    // With the time scale at 0 a wait in game time would never end; the tweens below are Unscaled
    // for the same reason.
    co_await engine::WaitRealtime(TutorialStartDelay);

    if (PreStartBlocker) PreStartBlocker->SetActive(false);
    if (engine::UISkeletonComponent* hand = TutorialHand.Get()) {
        engine::TweenGraphicColor(*hand, {1, 1, 1, 1}, kHandFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        hand->GetAnimationState()->SetAnimation(0, kHandAnimation, true);
    }
    if (engine::CanvasGroup* bubble = TutorialBubble.Get()) {
        bubble->GetTransform().SetLocalScale({kBubbleStartScale, kBubbleStartScale, kBubbleStartScale});
        engine::TweenScale(bubble->GetTransform(), 1.0f, kBubbleSeconds)
            ->SetEase(engine::Ease::OutBack)
            ->SetUpdate(engine::UpdateType::Unscaled);
        // The start alpha is not set here, so the fade begins from the one the template has.
        engine::TweenAlpha(*bubble, 1.0f, kBubbleSeconds)
            ->SetEase(engine::Ease::OutBack)
            ->SetUpdate(engine::UpdateType::Unscaled);
        if (auto* sound = SoundManager()) sound->Play(kDialogSound);
    }
}

bool TutorialView::TakePress() {
    auto rules = UserService();
    // A refused press leaves _pressed false, so a later press can still count once the step is
    // started.
    if (_pressed || !rules || !rules->IsTutorialStarted(_tutorialId)) return false;
    _pressed = true;
    return true;
}

void TutorialView::OnContinueButtonClick() {
    if (!TakePress()) return;
    // This comes before the rules are called, because a next step started below may stop time
    // again for its own bubble.
    GetPlatform().GetClock().SetTimeScale(1);
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto rules = UserService();
    // TakePress has already established that the rules exist. Finishing makes the overlay destroy
    // this template, which goes only at the end of the frame, so _tutorialId can still be read
    // below.
    rules->CheckFinishTutorial(_tutorialId);
    auto* views = ViewManager();
    IMapScreen* map = views ? views->MapScreen() : nullptr;
    switch (_tutorialId) {
        case TutorialId::LaunchDialog:
            // The next step starts only after the finish above: a finish clears every template on
            // the overlay, so in the reverse order the new one would be removed too.
            rules->CheckStartTutorial(TutorialId::SlotRarityDialog);
            break;
        case TutorialId::SlotRarityDialog:
            // Without a map screen the step still finishes and only the hints are left out.
            if (map) map->CheckShowUIHint(kUIHintDelaySeconds);
            break;
        case TutorialId::AutoShootDialog:
            if (map) {
                map->UpdateLeftMenuButton();
                map->CheckHideLaunchHint();
                map->CheckShowAutoShootHint();
            }
            break;
        default:
            break;
    }
}

void TutorialView::OnSkipInitTutorialButtonClick() {
    if (!TakePress()) return;
    GetPlatform().GetClock().SetTimeScale(1);
    if (auto* views = ViewManager()) views->SkipInitTutorial();
}

void TutorialView::OnSkipAllTutorialButtonClick() {
    if (!TakePress()) return;
    GetPlatform().GetClock().SetTimeScale(1);
    if (auto* views = ViewManager()) views->SkipAllTutorial();
}

}  // namespace kvx
