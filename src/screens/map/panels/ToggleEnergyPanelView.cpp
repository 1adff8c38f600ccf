/*
 * Runs the launch-energy sheet, from filling its options to animating it in and out. Init shows
 * the panel, fetches the user data and the two timed rows once, draws the option looks, follows
 * both activation timers and starts the entrance. A timer change redraws its option through
 * UpdateTimedOption, which can also lower the selected energy. An option click goes through
 * SelectOption, which stores the choice and starts the exit; the panel closes at the end of that
 * exit task, after its tweens have had their time.
 */
#include "screens/map/panels/ToggleEnergyPanelView.h"

#include "data/entities/UserData.h"
#include "data/entities/UserLaunchEnergyConfig.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Converters.h"
#include "framework/PropertyWeakSubscription.h"
#include "screens/map/panels/LaunchEnergyExpiry.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(ToggleEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(Blocker);
    QV_FIELD(BottomContainer);
    QV_FIELD(EnergyButtonList);
    QV_FIELD(EnergySelectedList);
    QV_FIELD(Energy2Active);
    QV_FIELD(Energy2Locked);
    QV_FIELD(Energy3Active);
    QV_FIELD(Energy3Locked);
    QV_FIELD(Energy5Active);
    QV_FIELD(Energy5Locked);
    QV_FIELD(Energy10Active);
    QV_FIELD(Energy10Locked);
    QV_FIELD(Energy5RemainTimeText);
    QV_FIELD(Energy10RemainTimeText);
    QV_METHOD(OnEnergy1ButtonClick);
    QV_METHOD(OnEnergy2ButtonClick);
    QV_METHOD(OnEnergy3ButtonClick);
    QV_METHOD(OnEnergy5ButtonClick);
    QV_METHOD(OnEnergy10ButtonClick);
}

namespace {

using engine::Ease;
using engine::UpdateType;

GameOverlayView* Overlay(ViewManager* views) { return views ? views->GameOverlayView.Get() : nullptr; }

}  // namespace

void ToggleEnergyPanelView::Init() {
    Show();
    auto rules = UserService();
    // The rows are fetched at the first opening and kept. _inited is set even when a row came back
    // null, so that option then stays unfollowed at later openings too.
    if (!_inited) {
        _userData = rules->UserData();
        _times5LaunchEnergyConfig = rules->GetUserLaunchEnergyConfig(5);
        _times10LaunchEnergyConfig = rules->GetUserLaunchEnergyConfig(10);
        _inited = true;
    }
    UpdateEnergySelectedList();

    // With one unlocked map options 2 and 3 show their locked look, with two they show the open
    // one. The count is read here and not followed while the sheet is open.
    const bool moreMaps = rules->GetUnlockMapCount() > 1;
    SetShown(Energy2Active, moreMaps);
    SetShown(Energy3Active, moreMaps);
    SetShown(Energy2Locked, !moreMaps);
    SetShown(Energy3Locked, !moreMaps);

    FollowTimedOption(5, _times5LaunchEnergyConfig, &ToggleEnergyPanelView::OnTimes5ActiveRemainTimeChanged);
    FollowTimedOption(10, _times10LaunchEnergyConfig, &ToggleEnergyPanelView::OnTimes10ActiveRemainTimeChanged);
    StartTask(TransitionInAnimation());
}

void ToggleEnergyPanelView::FollowTimedOption(int launchEnergy, const std::shared_ptr<UserLaunchEnergyConfig>& config,
                                              void (ToggleEnergyPanelView::*changed)()) {
    // The configuration check holds both activation rows; without one the option stays as the scene has it.
    if (!config) {
        engine::Log::Warning("launch energy {} has no activation row; the sheet leaves its option as it is", launchEnergy);
        return;
    }
    // The callback holds a bare `this`, so the subscription is handed to the panel's disposables
    // instead of being left to run on its own.
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(config, UserLaunchEnergyConfig::ActiveRemainTimeProperty,
                                                             [this, changed] { (this->*changed)(); }));
    (this->*changed)();
}

// Lights the mark whose option equals the stored launch energy: 5 lights index 3. Without user
// data the value is 0, which matches no option, so the marks go dark. The loop stops at the
// shorter of the two lists.
void ToggleEnergyPanelView::UpdateEnergySelectedList() {
    const int launchEnergy = _userData ? _userData->LaunchEnergy() : 0;
    for (std::size_t k = 0; k < kOptions.size() && k < EnergySelectedList.size(); ++k)
        if (EnergySelectedList[k]) EnergySelectedList[k]->SetActive(launchEnergy == kOptions[k]);
}

void ToggleEnergyPanelView::OnTimes5ActiveRemainTimeChanged() {
    UpdateTimedOption(5, _times5LaunchEnergyConfig, Energy5Active, Energy5Locked, Energy5RemainTimeText);
}

void ToggleEnergyPanelView::OnTimes10ActiveRemainTimeChanged() {
    UpdateTimedOption(10, _times10LaunchEnergyConfig, Energy10Active, Energy10Locked, Energy10RemainTimeText);
}

void ToggleEnergyPanelView::UpdateTimedOption(int launchEnergy, const std::shared_ptr<UserLaunchEnergyConfig>& config,
                                              const engine::Ref<engine::GameObject>& active,
                                              const engine::Ref<engine::GameObject>& locked,
                                              const engine::Ref<engine::Text>& remainTimeText) {
    if (!config) return;
    const int remain = config->ActiveRemainTime();
    SetShown(active, remain > 0);
    SetShown(locked, remain <= 0);
    // The energy is lowered only when the expired option is the selected one. With 10 selected and
    // both timers at 0, the handler of option 5 changes nothing and the handler of option 10
    // lowers it. times5Open tells the rule whether 5 is still a possible fallback; when 5 itself
    // expires it is false.
    if (remain <= 0 && _userData && _userData->LaunchEnergy() == launchEnergy) {
        const bool times5Open = _times5LaunchEnergyConfig && _times5LaunchEnergyConfig->ActiveRemainTime() > 0;
        UserService()->UpdateLaunchEnergy(LoweredLaunchEnergy(launchEnergy == 10, _userData->UserEnergy(), times5Open));
    }
    // The map screen may have lowered it first (it follows the same timers while the ball waits).
    UpdateEnergySelectedList();
    if (remainTimeText) remainTimeText->SetText(Converters::UnitTimerText(remain, true, 2));
}

// The choice is stored before the exit starts, so it does not depend on the animation finishing.
// The marks are not redrawn here; the next timer change or the next Init does that.
void ToggleEnergyPanelView::SelectOption(int launchEnergy) {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    UserService()->UpdateLaunchEnergy(launchEnergy);
    StartTask(TransitionOutAnimation());
}

void ToggleEnergyPanelView::OnEnergy1ButtonClick() { SelectOption(1); }
void ToggleEnergyPanelView::OnEnergy2ButtonClick() { SelectOption(2); }
void ToggleEnergyPanelView::OnEnergy3ButtonClick() { SelectOption(3); }
void ToggleEnergyPanelView::OnEnergy5ButtonClick() { SelectOption(5); }
void ToggleEnergyPanelView::OnEnergy10ButtonClick() { SelectOption(10); }

void ToggleEnergyPanelView::OnCloseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonClose();
    StartTask(TransitionOutAnimation());
}

engine::Task ToggleEnergyPanelView::TransitionInAnimation() {
    // The overlay is kept in a Ref because the task outlives several waits, and it is tested again
    // before the blocker is lifted.
    engine::Ref<GameOverlayView> overlay = Overlay(ViewManager());
    if (overlay) overlay->ShowUIBlocker();
    if (Blocker) {
        Blocker->SetColor({0, 0, 0, 0});
        // The tweens and waits of both transitions run on unscaled time, because the panel stops
        // game time and a scaled animation would stand still.
        engine::TweenAlpha(*Blocker, kBlockerAlpha, kBlockerFadeSeconds)->SetUpdate(UpdateType::Unscaled);
    }
    if (BottomContainer) {
        engine::Transform& sheet = BottomContainer->GetTransform();
        sheet.SetLocalScale({1, 0, 1});
        engine::TweenScaleY(sheet, 1, kSheetOpenSeconds)
            ->SetEase(Ease::OutBack, kSheetOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
    }
    // The buttons are narrowed to nothing before the first wait; otherwise they would show at full
    // width while the sheet opens.
    for (const auto& button : EnergyButtonList)
        if (button) button->GetTransform().SetLocalScale({0, 1, 1});
    co_await engine::WaitRealtime(kButtonsDelaySeconds);

    for (std::size_t k = 0; k < EnergyButtonList.size(); ++k) {
        if (engine::Button* button = EnergyButtonList[k].Get())
            engine::TweenScaleX(button->GetTransform(), 1, kButtonSeconds)
                ->SetEase(Ease::OutBack, 1)
                ->SetUpdate(UpdateType::Unscaled);
        // Five buttons start at 0.4, 0.5, 0.6, 0.7 and 0.8 s. The last gap equals a button's own
        // 0.2 s, so the blocker is lifted at 1.0 s, when the last one has finished. An empty entry
        // still takes its gap, which keeps the rhythm.
        const bool last = k + 1 == EnergyButtonList.size();
        co_await engine::WaitRealtime(last ? kLastButtonGapSeconds : kButtonGapSeconds);
    }
    if (overlay) overlay->HideUIBlocker();
}

engine::Task ToggleEnergyPanelView::TransitionOutAnimation() {
    engine::Ref<GameOverlayView> overlay = Overlay(ViewManager());
    if (overlay) overlay->ShowUIBlocker();
    if (Blocker) engine::TweenAlpha(*Blocker, 0, kExitSeconds)->SetUpdate(UpdateType::Unscaled);
    if (BottomContainer)
        engine::TweenScaleY(BottomContainer->GetTransform(), 0, kExitSeconds)
            ->SetEase(Ease::InBack, kSheetOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
    co_await engine::WaitRealtime(kExitSeconds);

    // The blocker stays up through Close, so no press reaches the sheet between the end of the
    // exit and its closing.
    Close();
    if (overlay) overlay->HideUIBlocker();
}

}  // namespace kvx
