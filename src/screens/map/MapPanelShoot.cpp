// The map screen's shoot controls, automatic shooting, the frenzy display and the dungeon progress text.
#include "screens/map/MapPanelView.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/effects/SlotEarnAnimationView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <cmath>
#include <string>

namespace kvx {

namespace {

// Drives shooting on the map screen, both the normal shoot button and the frenzy one, along with
// the frenzy display. A press launches a ball through the board's controller and arms
// _holdLaunchTime; Update runs that time down and switches automatic shooting on unless a release
// clears it first. Update also runs the frenzy clock and asks the rules to finish the mode when it
// ends. UpdateFrenzyContainer swaps the normal and frenzy containers, and on the way out
// FinishFrenzy pays the coins that UpdateFrenzyCoinText has gathered.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A fading group to `alpha` in `seconds` of real time, deactivated at the end when `hideAtEnd`.
void FadeGroup(engine::CanvasGroup& group, float alpha, float seconds, bool hideAtEnd) {
    // The callback runs after this call has returned, so it keeps a handle it can test instead of
    // the bare reference.
    engine::Ref<engine::CanvasGroup> held(&group);
    engine::TweenAlpha(group, alpha, seconds)->SetUpdate(engine::UpdateType::Unscaled)->OnComplete([held, hideAtEnd] {
        if (held && hideAtEnd) held->GetGameObject().SetActive(false);
    });
}

// `from` faded away and deactivated, `to` activated and faded in, in `seconds` of real time.
void CrossFade(engine::CanvasGroup* from, engine::CanvasGroup* to, float seconds) {
    if (from) FadeGroup(*from, 0, seconds, true);
    if (to) {
        to->GetGameObject().SetActive(true);
        // Starts from zero whatever alpha the group was left with; a group still at 1 would
        // otherwise show no fade.
        to->SetAlpha(0);
        FadeGroup(*to, 1, seconds, false);
    }
}

}  // namespace

// ---- shoot button -----------------------------------------------------------------------------------------------

void MapPanelView::UpdateAutoLaunch(bool autoLaunch) {
    auto* views = ViewManager();
    // The mode is kept in the view manager, not in this panel. Press, release, shot tracking and
    // Init read it back from there.
    if (views) views->SetMapAutoLaunch(autoLaunch);
    // Switching off also drops a hold in progress, so Update cannot switch automatic shooting
    // straight back on.
    if (!autoLaunch) _holdLaunchTime = 0;
    SetShown(LaunchUp, !autoLaunch);
    SetShown(LaunchDown, autoLaunch);
    if (LaunchDownText && views && views->UIAtlas) {
        LaunchDownText->SetSprite(
            views->UIAtlas->GetSprite(autoLaunch ? kLaunchLabelPressed : kLaunchLabelReleased));
        LaunchDownText->SetNativeSize();
    }
}

// Without a view manager presses are ignored, so code after a false result may use the manager
// unchecked. A missing board controller counts as time running.
bool MapPanelView::IgnoresShootPress() {
    auto* views = ViewManager();
    return !views || (views->MapControllerView && views->MapControllerView->IsGameTimeStopped());
}

// Notes in _fromNoAutoLaunch what the release has to do: false when the press came during
// automatic shooting, which the release then ends, true when it was a single shot.
void MapPanelView::OnLaunchButtonDown() {
    // While game time stands still the press does nothing, and neither does its release.
    if (IgnoresShootPress()) {
        _fromNoAutoLaunch = true;
        return;
    }
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    CheckHideLaunchHint();
    auto* views = ViewManager();
    if (views->MapAutoLaunch()) {
        _fromNoAutoLaunch = false;
        return;
    }
    _fromNoAutoLaunch = true;
    // The pressed look is set by hand because automatic shooting is not on yet;
    // UpdateAutoLaunch(true) would also switch the mode.
    SetShown(LaunchUp, false);
    SetShown(LaunchDown, true);
    if (LaunchDownText && views->UIAtlas) {
        LaunchDownText->SetSprite(views->UIAtlas->GetSprite(kLaunchLabelReleased));
        LaunchDownText->SetNativeSize();
    }
    auto rules = UserService();
    MapControllerView* launcher = views->MapControllerView.Get();
    if (!rules || !launcher) return;
    if (rules->CanLaunchBall()) {
        launcher->CheckLaunchMapBall();
        // The hold is armed only for a press that could launch, and only once the first tutorial
        // is finished.
        if (rules->IsInitTutorialFinished()) _holdLaunchTime = kHoldToAutoSeconds;
    } else if (launcher->HasMapBall()) {
        // Lack of energy is reported only while the board has a map ball; otherwise the press has
        // no further effect.
        HandleNotEnoughEnergy();
    }
}

// When the hold ran out during this press, _fromNoAutoLaunch is still true but the mode is now on,
// so neither branch runs and automatic shooting outlives the release. The next press sets the flag
// to false, and its release ends the mode.
void MapPanelView::OnLaunchButtonUp() {
    _holdLaunchTime = 0;
    auto* views = ViewManager();
    if (!_fromNoAutoLaunch) {
        UpdateAutoLaunch(false);
    } else if (views && !views->MapAutoLaunch()) {
        SetShown(LaunchUp, true);
        SetShown(LaunchDown, false);
    }
}

// A refusal has a side effect: automatic shooting is switched off.
bool MapPanelView::CheckCanAccessUI() {
    auto* views = ViewManager();
    if (views && views->MapControllerView && views->MapControllerView->HasMapBall()) return true;
    UpdateAutoLaunch(false);
    return false;
}

// ---- frenzy button ------------------------------------------------------------------------------------------------

void MapPanelView::OnFrenzyLaunchButtonDown() {
    if (IgnoresShootPress()) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    CheckHideLaunchHint();
    auto* views = ViewManager();
    if (views && views->MapControllerView) views->MapControllerView->CheckLaunchFrenzyBall();
    SetShown(FrenzyLaunchUp, false);
    SetShown(FrenzyLaunchDown, true);
}

// Restores the raised look unconditionally, which changes nothing after an ignored press.
void MapPanelView::OnFrenzyLaunchButtonUp() {
    SetShown(FrenzyLaunchUp, true);
    SetShown(FrenzyLaunchDown, false);
}

// ---- countdowns -------------------------------------------------------------------------------------------------

void MapPanelView::SetFrenzyClock(float remain) {
    // Rounded up so the text does not reach zero while time is left: 4.2 seconds count as 5.
    if (FrenzyBarText)
        FrenzyBarText->SetText(Converters::UnitTimerText(static_cast<std::int64_t>(std::ceil(remain)), true, 1) +
                               std::string(kFreeBallsText));
    // With 5 of 20 seconds left the bar is a quarter full; a total of 0 gives an empty bar instead
    // of a division by zero.
    if (FrenzyBar) FrenzyBar->SetFillAmount(_frenzyTotalTime > 0 ? remain / _frenzyTotalTime : 0);
}

// Each countdown runs while its field is above zero and is set to exactly zero when it ends, so
// its closing action happens once.
void MapPanelView::Update() {
    const float dt = GetPlatform().GetClock().DeltaTime();
    if (_holdLaunchTime > 0) {
        _holdLaunchTime -= dt;
        if (_holdLaunchTime <= 0) {
            _holdLaunchTime = 0;
            UpdateAutoLaunch(true);
            auto* views = ViewManager();
            // Asks for a launch in the same frame, so the first automatic shot need not wait for
            // another event.
            if (views && views->MapControllerView) views->MapControllerView->CheckLaunchMapBall();
        }
    }
    if (_hideDungeonCountCountdown > 0) {
        _hideDungeonCountCountdown -= dt;
        if (_hideDungeonCountCountdown <= 0) {
            _hideDungeonCountCountdown = 0;
            // Only the alpha goes down and the object stays active, so ShowDungeonHitCount can
            // simply fade it in again.
            if (DungeonCountContainer)
                engine::TweenAlpha(*DungeonCountContainer, 0, kDungeonCountFadeSeconds)
                    ->SetUpdate(engine::UpdateType::Unscaled);
        }
    }
    // The clock stands still until the rules report the frenzy as started, even though the time is
    // already set.
    if (_userRuntime && _userRuntime->FrenzyStarted() && _frenzyRemainTime > 0) {
        _frenzyRemainTime -= dt;
        if (_frenzyRemainTime > 0) {
            SetFrenzyClock(_frenzyRemainTime);
        } else {
            _frenzyRemainTime = 0;
            if (FrenzyBarText) FrenzyBarText->SetText(std::string(kTimesUpText));
            if (FrenzyBar) FrenzyBar->SetFillAmount(0);
            if (auto rules = UserService()) rules->FinishFrenzyMode();
        }
    }
}

// ---- frenzy display -----------------------------------------------------------------------------------------------

void MapPanelView::UpdateFrenzyContainer(bool isFrenzy, bool animate) {
    auto* views = ViewManager();
    MapView* board = views ? views->MapView.Get() : nullptr;
    // The immediate form only sets the look: no blocker, banner or payout. Init uses it to begin
    // in the normal look.
    if (!animate) {
        if (MapContainer) {
            MapContainer->SetAlpha(isFrenzy ? 0 : 1);
            MapContainer->GetGameObject().SetActive(!isFrenzy);
        }
        if (FrenzyContainer) {
            FrenzyContainer->SetAlpha(isFrenzy ? 1 : 0);
            FrenzyContainer->GetGameObject().SetActive(isFrenzy);
        }
        if (board) board->UpdateFrenzyMode(isFrenzy, 0.01f);
        return;
    }
    // On the way in the blocker is released before returning; on the way out it stays until
    // FinishFrenzy.
    ShowUIBlocker();
    if (isFrenzy) {
        if (auto rules = UserService()) rules->CheckCompleteQuestTask(QuestTaskType::Frenzy);
        CrossFade(MapContainer.Get(), FrenzyContainer.Get(), kFrenzyFadeInSeconds);
        if (board) board->UpdateFrenzyMode(true, kFrenzyBoardSeconds);
        // Each frenzy counts from zero with its coin label hidden, so the first coins fade the
        // label in.
        _frenzyCoin = 0;
        if (FrenzyCoinTextMesh) FrenzyCoinTextMesh->SetText("");
        if (FrenzyCoinContainer) FrenzyCoinContainer->SetAlpha(0);
        if (FrenzyBarText)
            FrenzyBarText->SetText(
                Converters::UnitTimerText(static_cast<std::int64_t>(_frenzyRemainTime), true, 1) +
                std::string(kFreeBallsText));
        if (FrenzyBar) FrenzyBar->SetFillAmount(1);
        HideUIBlocker();
        return;
    }
    CrossFade(FrenzyContainer.Get(), MapContainer.Get(), kFrenzyFadeOutSeconds);
    if (board) board->UpdateFrenzyMode(false, kFrenzyBoardSeconds);
    engine::GameObject* effect = SpawnEffect(kFrenzyCompleteTemplate, views ? views->Depth3.Get() : nullptr);
    engine::Ref<MapPanelView> self(this);
    auto finish = [self] {
        if (self) self->FinishFrenzy();
    };
    // Without the banner the finish runs at once; otherwise the coins would stay unpaid and the
    // blocker up.
    if (auto* banner = effect ? effect->GetComponent<SlotEarnAnimationView>() : nullptr)
        banner->Init(std::string(SlotRewardType::Frenzy), _frenzyCoin, finish);
    else
        finish();
}

void MapPanelView::FinishFrenzy() {
    auto rules = UserService();
    if (rules) {
        const int frenzies = rules->UserStats()->FrenzyCount();
        if (frenzies <= kLastTrackedFrenzy) {
            const std::string count = FormatPadded(frenzies, 3);
            rules->TrackStats("frenzy_shoot_count_{0}", rules->UserStats()->ShootCount(), {count});
            rules->TrackStats("frenzy_coin_{0}", _frenzyCoin, {count});
        }
        if (_frenzyCoin > 0) {
            // Copied because the tally is cleared before the event passes the amount on.
            const std::int64_t coins = _frenzyCoin;
            {
                // The inner block limits the frenzy move source to this one payment.
                auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Frenzy);
                rules->EarnCoin(coins);
            }
            _frenzyCoin = 0;
            FrenzyCoinPaid.Invoke(coins);
        }
    }
    if (auto* sound = SoundManager()) sound->PlayMusic(kMapMusic);
    HideUIBlocker();
}

void MapPanelView::UpdateFrenzyCoinText(int amount) {
    // Uses the multiplier last stored by SlotEarnReward: 50 coins at multiplier 3 add 150. Both
    // steps saturate rather than wrap.
    _frenzyCoin = SaturatingAdd(_frenzyCoin, SaturatingMultiply<std::int64_t>(amount, _slotRewardMultiplier));
    if (FrenzyCoinTextMesh) FrenzyCoinTextMesh->SetText(FormatGrouped(_frenzyCoin));
    // Fades in only from fully hidden, so further coins do not restart the tween once the label is
    // visible.
    if (_frenzyCoin > 0 && FrenzyCoinContainer && FrenzyCoinContainer->Alpha() <= 0)
        engine::TweenAlpha(*FrenzyCoinContainer, 1, kFrenzyCoinFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
}

// ---- dungeon progress -----------------------------------------------------------------------------------------------

void MapPanelView::UpdateDungeonHitCount(float dungeonCountPercentage, bool show) {
    if (DungeonCountText) DungeonCountText->SetText(FormatGeneral(dungeonCountPercentage) + "%");
    if (show) ShowDungeonHitCount();
}

// Needs a dungeon node above level 1. Each call restarts the full display time, so hits in quick
// succession keep the text up.
void MapPanelView::ShowDungeonHitCount() {
    if (!_dungeonNode || _dungeonNode->Level() <= 1) return;
    if (DungeonCountContainer)
        engine::TweenAlpha(*DungeonCountContainer, 1, kDungeonCountFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    _hideDungeonCountCountdown = kDungeonCountShowSeconds;
}

}  // namespace kvx
