// What the map screen puts in front of the player on arrival and after every turn: the map-complete
// banner, a tutorial that has become due, the automatic pack offers, a follow-up pack, the report of an
// attack made while the player was away, and the pulsing hints. The chain shows one popup per call; each
// popup calls it again when it closes.
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/store/FollowUpPackPanelView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/overlay/GameOverlayView.h"

#include <string>

namespace kvx {

std::string MapPanelView::AttackedToastText(const std::string& attacker) { return attacker + " attacked your kingdom!"; }

namespace {

// Takes null, as callers pass whatever their Ref holds, and leaves a panel that is not showing
// alone.
void CloseWhenShown(BasePanelView* panel) {
    if (panel && panel->IsShowing()) panel->Close();
}

bool IsShown(const engine::Ref<TransitionAnimator>& hint) { return hint && hint->GetGameObject().ActiveSelf(); }

// Whether tutorial `id` may start now: the initial tutorial is over and `id` has neither started nor finished.
bool TutorialDue(UserService& rules, int id) {
    return rules.IsInitTutorialFinished() && !rules.IsTutorialStarted(id) && !rules.IsTutorialFinished(id);
}

void HideHint(const engine::Ref<TransitionAnimator>& hint) {
    if (hint) hint->GetGameObject().SetActive(false);
}

// Shows a hint pulsing from alpha 0 to 1 over `tweenPeriod` s.
void ShowHint(const engine::Ref<TransitionAnimator>& hint, float tweenPeriod) {
    if (!hint) return;
    hint->GetGameObject().SetActive(true);
    hint->PlayAnimation("Loop", true);
    // Each call starts again from invisible, so calling it for a visible hint restarts the fade.
    // The IsShown test in CheckShowUIHint spares LaunchHint that.
    hint->SetAlpha(0);
    hint->DoFade(1, tweenPeriod);
}

}  // namespace

// The head of the arrival chain. Each step that takes the screen ends the call, so map completion
// wins over the tutorials, and these win over packs and reports.
void MapPanelView::CheckShowInitPopup() {
    LogCall("MapPanelView.CheckShowInitPopup");
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views) return;
    if (_userData && views->CheckProgressNextMap(_userData->CurrentMapId())) return;
    // While one of these tutorials is under way no popup may open over it.
    if (rules->IsTutorialStarted(TutorialId::PetStartDialog) || rules->IsTutorialStarted(TutorialId::EarnCardStartDialog))
        return;
    if (CheckStartEarnCardTutorial()) return;
    CheckShowNormalPopup();
}

// Can be called again and again: flags in the view manager remember what has been shown, and each
// call opens the first step still open. With both packs running, the first call opens pack 1, the
// second pack 2, and the third goes on to the follow-up pack.
void MapPanelView::CheckShowNormalPopup() {
    LogCall("MapPanelView.CheckShowNormalPopup");
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views || !_userData) return;
    if (_bundlePackConfig1 && !views->Pack1Shown && _userData->Pack1RemainTime() > 0) {
        // Set before the pack opens, because closing it leads back into this method, which would
        // otherwise offer the same pack again.
        views->Pack1Shown = true;
        views->ShowBundlePack(_userData->Pack1StoreProductId(), true);
        return;
    }
    if (_bundlePackConfig2 && !views->Pack2Shown && _userData->Pack2RemainTime() > 0) {
        views->Pack2Shown = true;
        views->ShowBundlePack(_userData->Pack2StoreProductId(), true);
        return;
    }
    // No flag guards this step: the chain gets past it only when the rules answer 0 or less.
    if (const int followUp = rules->GetInitFollowUpPackId(); followUp > 0) {
        if (views->FollowUpPackPanelView) views->FollowUpPackPanelView->Init(followUp);
        return;
    }
    if (_attackHistory) {
        // An attacker the rules do not know gets no toast; the history still opens once.
        if (std::shared_ptr<FakePlayer> attacker = rules->GetFakePlayer(_attackHistory->PlayerId())) {
            // The toast does not end the call; the history can open in the same pass.
            if (views->GameOverlayView)
                views->GameOverlayView->ShowUserHistoryOverlay(*attacker, AttackedToastText(attacker->Name));
        } else {
            engine::Log::Warning("the attack report names player {}, whom the rules do not know; no toast",
                                 _attackHistory->PlayerId());
        }
        if (!views->HistoryShown) {
            // Set before Init, so that the callback's return into this method passes the history
            // by instead of opening it again.
            views->HistoryShown = true;
            engine::Ref<MapPanelView> self(this);
            if (views->HistoryPanelView) {
                views->HistoryPanelView->Init([self] {
                    if (self) self->CheckShowNormalPopup();
                });
                // The rest of the chain waits for the callback. Without a history panel the call
                // runs on to the end instead.
                return;
            }
        }
    }
    // Reached when nothing is left to show. Setting the flags of steps that were skipped too keeps
    // them shut: a pack 2 that only becomes available later does not pop up by itself while its
    // flag is set.
    views->Pack1Shown = views->Pack2Shown = views->HistoryShown = views->EventShown = true;
    rules->UpdateDisplayStar();
    // Hints come last, so they do not start pulsing while a popup of the chain is still due.
    CheckShowUIHint(kUIHintTweenPeriod);
}

void MapPanelView::CheckShowUIHint(float tweenPeriod) {
    LogCall("MapPanelView.CheckShowUIHint", tweenPeriod);
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views) return;
    CheckShowAutoShootHint();
    const bool initFinished = rules->IsInitTutorialFinished();
    // One of these is enough to hide the hint. When none holds and the test below fails as well,
    // the hint keeps its present state.
    if (rules->IsTutorialFinished(TutorialId::DungeonReadyDialog) || !initFinished || views->MapAutoLaunch()) {
        HideHint(UpgradeHint);
    } else if (_userRuntime && _userMap && _userRuntime->CanUpgradeCount() > 0 &&
               _userMap->MapExp() < static_cast<int>(rules->GetGeneralConfig(GeneralConfigKey::UpgradeHintStarCount))) {
        // The configured limit is cut to a whole number: at 5.9 it counts as 5, so with an upgrade
        // available a map experience of 4 shows the hint and 5 does not.
        ShowHint(UpgradeHint, tweenPeriod);
    }
    // The launch hint has a window: it opens when the slot rarity tutorial is finished and closes
    // when the initial tutorial is over.
    if (!rules->IsTutorialFinished(TutorialId::SlotRarityDialog) || initFinished)
        CheckHideLaunchHint();
    else if (!IsShown(LaunchHint))
        ShowHint(LaunchHint, tweenPeriod);
}

void MapPanelView::CheckHideLaunchHint() {
    LogCall("MapPanelView.CheckHideLaunchHint");
    if (IsShown(LaunchHint)) HideHint(LaunchHint);
}

void MapPanelView::CheckShowAutoShootHint() {
    LogCall("MapPanelView.CheckShowAutoShootHint");
    // Sets the state both ways, so it also hides the hint as long as the initial tutorial is not
    // finished.
    if (AutoShootHint) AutoShootHint->SetActive(UserService()->IsInitTutorialFinished());
}

// True only when this call has started the tutorial, which tells CheckShowInitPopup to open
// nothing more.
bool MapPanelView::CheckStartEarnCardTutorial() {
    LogCall("MapPanelView.CheckStartEarnCardTutorial");
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views || !TutorialDue(*rules, TutorialId::EarnCardStartDialog)) return false;
    bool anyCard = false;
    // One unlocked card is enough. Null entries and locked cards do not count, and an empty
    // collection starts nothing.
    for (const auto& [id, card] : rules->UserCardDict()) anyCard = anyCard || (card && card->IsUnlocked());
    if (!anyCard) return false;
    // Auto launch goes off first, so that the map does not keep launching by itself under the
    // tutorial.
    if (views->MapAutoLaunch()) UpdateAutoLaunch(false);
    rules->CheckStartTutorial(TutorialId::EarnCardStartDialog);
    CloseWhenShown(views->StoreProductPanelView.Get());
    // CheckShowInitPopup returns after a started tutorial and never gets to the hint update, so
    // the hints must be hidden here.
    HideHint(LaunchHint);
    HideHint(UpgradeHint);
    return true;
}

bool MapPanelView::CheckStartPetTutorial() {
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views || !TutorialDue(*rules, TutorialId::PetStartDialog)) return false;
    bool anyPet = false;
    // An entry at level 0 does not count as a pet the player has.
    for (const auto& [id, pet] : rules->UserPetDict()) anyPet = anyPet || (pet && pet->Level() > 0);
    if (!anyPet) return false;
    // The store and both card panels are closed before the tutorial starts, so that it does not
    // begin behind them.
    CloseWhenShown(views->StoreProductPanelView.Get());
    CloseWhenShown(views->CardSetPanelView.Get());
    CloseWhenShown(views->CardSetIndexPanelView.Get());
    rules->CheckStartTutorial(TutorialId::PetStartDialog);
    HideHint(LaunchHint);
    HideHint(UpgradeHint);
    return true;
}

void MapPanelView::CheckUpdateStealTarget() {
    auto rules = UserService();
    if (!rules || !rules->UserFakePlayer()) return;
    // The target on screen is already the next one, so there is nothing to refresh.
    if (_currentStealPlayerId == rules->UserFakePlayer()->NextStealPlayerId()) return;
    auto* views = ViewManager();
    if (!views || !views->GameOverlayView) {
        // Without an overlay to play the change, the new target is put in place directly.
        UpdateStealTarget();
        return;
    }
    // Hands over the icon, name and coins still on screen, that is, the old target's, so this must
    // come before UpdateStealTarget replaces them. A missing widget gives a null sprite or an
    // empty text.
    views->GameOverlayView->ShowRefreshStealTargetOverlay(StealTargetIcon ? StealTargetIcon->GetSprite() : nullptr,
                                                          StealTargetNameText ? StealTargetNameText->GetText() : "",
                                                          StealTargetCoinText ? StealTargetCoinText->GetText() : "");
}

}  // namespace kvx
