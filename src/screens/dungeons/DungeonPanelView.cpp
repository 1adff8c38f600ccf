// The dungeon panel from its Init to the fight: the start card, "GO", the bar, the countdown, the damage
// text, the flippers and the quit question. The result is in DungeonPanelResult.cpp.
#include "screens/dungeons/DungeonPanelView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/StatsType.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace kvx {

// Takes a dungeon fight from opening to live play, then mirrors its state on screen until a result
// or a quit. Init checks the map through Prepare, subscribes to hit points, time and power-up
// stack, and starts the intro. The start button leads through StartFight and the boss intro to
// StartDungeonTransition, which shows "GO" and releases the controls. During play, the change
// handlers redraw and call DecideResult when hit points or time reach zero. _finished is shared by
// all paths and blocks late starts and quits, so it must be set before the dungeon is closed.
QV_DEFINE_COMPONENT(DungeonPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(BossHPProgress);
    QV_FIELD(MilestoneList);
    QV_FIELD(BossRemainTimeText);
    QV_FIELD(BossNameText);
    QV_FIELD(DungeonLevelText);
    QV_FIELD(PowerUpTextContainer);
    QV_FIELD(PowerUpBackground);
    QV_FIELD(PowerUpText);
    QV_FIELD(MiddleText);
    QV_FIELD(DungeonBlock);
    QV_FIELD(StartDungeonContainer);
    QV_FIELD(StartDungeonRect);
    QV_FIELD(StartDungeonIcon);
    QV_FIELD(StartDungeonBossNameText);
    QV_FIELD(StartDungeonLevelText);
    QV_FIELD(FinishDungeonContainer);
    QV_FIELD(FinishDungeonIcon);
    QV_FIELD(FinishDungeonLevelText);
    QV_FIELD(FinishGlowAnimator);
    QV_FIELD(FinishCrownAnimator);
    QV_FIELD(FinishChestAnimator);
    QV_FIELD(FinishDungeonButton);
    QV_FIELD(FinishDungeonButtonText);
    QV_METHOD(OnStartDungeonButtonClick);
    QV_METHOD(OnFinishDungeonButtonClick);
    QV_METHOD(LeftFlipperUp);
    QV_METHOD(LeftFlipperDown);
    QV_METHOD(RightFlipperUp);
    QV_METHOD(RightFlipperDown);
}

namespace {

// The start card's intro (real-time seconds and canvas units).
constexpr double kIntroDelay = 0.1;
constexpr double kIntroSettle = 0.2;
constexpr float kBlockFadeSeconds = 0.3f;
constexpr float kCardInSeconds = 0.4f;
// Counted from the moment the card starts to slide in, so of the 0.8 s the card moves for 0.4 and
// rests for 0.4 before the icon grows.
constexpr double kCardHold = 0.8;
constexpr float kIconGrowScale = 0.95f;
constexpr float kIconGrowSeconds = 0.3f;
constexpr float kIconSettleSeconds = 0.35f;
// Far stronger than the overshoot of 1 used for the other intro moves: the icon has only 0.95 to 1
// left to grow, so a small overshoot would hardly show.
constexpr float kIconSettleOvershoot = 8;
// The card leaving, and the pause after it.
constexpr float kCardOutSeconds = 0.3f;
constexpr float kCardPauseSeconds = 0.2f;
// Game seconds before "GO".
constexpr double kGoDelay = 0.1;

// Labels are optional: one that is not bound is skipped, so callers need no check of their own.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// The dungeon level the map's entrance opens (its building level - 1), or none without an entrance.
std::optional<int> EntranceDungeonLevel(UserService& rules, int mapId) {
    // An entrance at building level 4 gives dungeon level 3. The empty optional keeps "no
    // entrance" apart from a real level 0.
    if (const auto entrance = rules.GetDungeonNode(mapId)) return entrance->Level() - 1;
    return std::nullopt;
}

}  // namespace

// ---- the rules of the panel -------------------------------------------------------------------------------

int DungeonPanelView::ResultCrowns(ResultTrigger trigger, int bossHP, const DungeonConfig& level, int forcedCrown) {
    // The boss's hit points count only when time runs out; a defeat is worth 3 crowns whatever
    // bossHP says, and a forced result ignores it.
    switch (trigger) {
        case ResultTrigger::BossDefeated:
            return 3;
        case ResultTrigger::TimeUp:
            // The second mark is tested first because the marks fall as the crowns rise. With
            // Reward1HP 60 and Reward2HP 30, a boss left at 25 gives 2 crowns, at 45 gives 1 and
            // at 80 gives 0; the other order would give 1 for 25 as well.
            if (bossHP <= level.Reward2HP) return 2;
            if (bossHP <= level.Reward1HP) return 1;
            return 0;
        case ResultTrigger::Forced:
            // A forced 0 is a valid result without crowns, so a bad value has to come back as -1
            // and callers must test for >= 0, not for > 0.
            return forcedCrown >= 0 && forcedCrown <= 3 ? forcedCrown : -1;
    }
    return -1;
}

// Only 1 to 3 crowns map to a chest. Everything else, including 0 crowns and the -1 of
// ResultCrowns, gives chest id 0.
int DungeonPanelView::ResultChestId(int crowns, const DungeonConfig& level) {
    switch (crowns) {
        case 1:
            return level.Reward1ChestId;
        case 2:
            return level.Reward2ChestId;
        case 3:
            return level.Reward3ChestId;
        default:
            return 0;
    }
}

// The flag sits at the mark's share of the bar: a mark of 50 on a boss of 200 lands at 0.25 *
// kBarWidth plus the flag's offset. The casts matter, since integer division would put every mark
// below the total at 0. A total of zero or less places the flag at the bar's start.
engine::Vec2 DungeonPanelView::MilestonePosition(int mark, int totalHP) {
    const float along = totalHP > 0 ? static_cast<float>(mark) / static_cast<float>(totalHP) : 0;
    return {along * kBarWidth + kFlagOffsetX, kFlagY};
}

// ---- Init -------------------------------------------------------------------------------------------------

void DungeonPanelView::Init(int mapId) {
    Show();
    // Init can run again on the same panel. Tasks and subscriptions of the previous run go first,
    // otherwise an old intro could go on and each change would reach the handlers twice.
    StopAllTasks();
    ClearDisposables();
    auto* views = ViewManager();
    // -1 means that no result is forced, which is also the value used when there is no view
    // manager.
    const int forcedCrown = views ? views->ForcedResultCrown : -1;
    LogCall("DungeonPanelView.Init", mapId, forcedCrown);
    _initAt = RealTime();
    // Cleared before Prepare, because a refusal sets _finished again and that must last.
    _finished = _waitingForStart = _startPressed = _finishPressed = false;
    _earnChestInfo = nullptr;
    if (!Prepare(mapId)) return;
    auto rules = UserService();

    const std::string bossName = rules->GetOtherText("BossName", mapId);
    SetText(BossNameText, bossName);
    SetText(StartDungeonBossNameText, bossName);
    const std::string levelText = fmt::format("Level {}", _level->Level);
    SetText(DungeonLevelText, levelText);
    SetText(StartDungeonLevelText, levelText);

    // A stack left from the fight before (of any dungeon) must not carry into this one.
    rules->ResetPowerUp();
    // Each of the three values is handled the same way: subscribe for later changes, then call the
    // handler once by hand to show the present value. The subscribed calls animate; the first bar
    // and stack updates pass false, so the panel opens with the right picture instead of moving
    // towards it.
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userRuntime, UserRuntime::DungeonBossHPProperty,
                                                             [this] { OnBossHPChanged(true); }));
    OnBossHPChanged(false);
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userRuntime, UserRuntime::DungeonRemainTimeProperty,
                                                             [this] { OnRemainTimeChanged(); }));
    OnRemainTimeChanged();
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userPowerUp, UserPowerUp::StackCountProperty,
                                                             [this] { OnStackCountChanged(true); }));
    OnStackCountChanged(false);
    PlaceMilestones();

    // Set after OnStackCountChanged, so the damage text starts hidden whatever alpha was left from
    // before.
    if (PowerUpTextContainer) PowerUpTextContainer->SetAlpha(0);
    SetShown(StartDungeonContainer, true);
    // The dark block stays off until PlayIntroAnimation has made it transparent; shown here, it
    // could appear at its old colour.
    SetShown(DungeonBlock, false);
    SetShown(MiddleText, false);
    SetShown(FinishDungeonContainer, false);

    // Has to come before TrackEntryStats, which reads the map's entry count both for its limit and
    // for the value it reports.
    rules->UpdateDungeonEntryCount(_userMap);
    if (StartDungeonIcon && views) {
        ShowAtlasSprite(StartDungeonIcon.Get(), views->IconAtlas, std::string(kStartIconPrefix) + std::to_string(mapId));
        StartDungeonIcon->SetNativeSize();
    }
    TrackEntryStats();

    // The intro's task is kept so that the start button can stop it. ResultCrowns serves here only
    // as the range check: its hit points argument of 0 is not used for a forced result, and a
    // value such as 5 gives -1 and ends in the warning.
    if (forcedCrown == -1)
        _introTask = StartTask(PlayIntroAnimation());
    else if (ResultCrowns(ResultTrigger::Forced, 0, *_level, forcedCrown) >= 0)
        StartTask(ForcedResultNextFrame(forcedCrown));
    else
        engine::Log::Warning("DungeonPanelView: a forced result of {} crowns is none of 0 to 3; nothing starts",
                             forcedCrown);
    engine::Log::Info("dungeon start: map {} level {} hp {} duration {}", mapId, _level->Level,
                      _userRuntime->DungeonBossTotalHP(), _userRuntime->DungeonRemainTime());
}

// Fills _userMap, _userRuntime, _userPowerUp and _level for the rest of the panel. _level is
// cleared first and set only after every check has passed, so a null _level tells OnBossHPChanged
// and the start button that no fight is ready.
bool DungeonPanelView::Prepare(int mapId) {
    auto rules = UserService();
    _userMap = rules ? rules->GetUserMap(mapId) : nullptr;
    _level = nullptr;
    // The order of the test matters: a map that is not null can only have come from rules, so
    // rules is not null when InitDungeon is called.
    if (!_userMap || !rules->InitDungeon(_userMap)) {
        Refuse(mapId, "it has no dungeon row");
        return false;
    }
    _userRuntime = rules->UserRuntime;
    _userPowerUp = rules->UserPowerUp;
    const auto& level = _userMap->DungeonConfig();
    // The total divides the bar and the flag positions, so a boss without hit points is turned
    // away before either is drawn.
    if (level->TotalHP <= 0) {
        Refuse(mapId, fmt::format("its boss has {} hit points", level->TotalHP));
        return false;
    }
    // The remaining time is checked too, because Init calls OnRemainTimeChanged at once and a 0
    // there would decide the fight as time up before it began.
    if (level->DungeonDuration <= 0 || _userRuntime->DungeonRemainTime() <= 0) {
        Refuse(mapId, fmt::format("it lasts {} s", level->DungeonDuration));
        return false;
    }
    _level = level;
    return true;
}

// Logs the best level it can find: the map's own dungeon row, else the level its entrance would
// open, else "none". Then it marks the panel finished, so the start and close buttons do nothing,
// and closes the dungeon.
void DungeonPanelView::Refuse(int mapId, std::string_view why) {
    auto rules = UserService();
    std::optional<int> level;
    if (_userMap && _userMap->DungeonConfig())
        level = _userMap->DungeonConfig()->Level;
    else if (rules)
        level = EntranceDungeonLevel(*rules, mapId);
    engine::Log::Error("DungeonPanelView: the dungeon of map {} at dungeon level {} cannot start: {}; it closes",
                       mapId, level ? std::to_string(*level) : std::string("none"), why);
    _finished = true;
    if (auto* views = ViewManager()) views->CloseDungeon();
}

void DungeonPanelView::TrackEntryStats() {
    auto rules = UserService();
    // With a limit of 10, for example, counts up to 9 are reported and 10 is not.
    if (!rules || _userMap->DungeonEntryCount() >= kStatsEntryLimit) return;
    // The map id is padded to two digits and the level is not: map 7 at level 3 gives "07" and
    // "3".
    const std::vector<std::string> subStrings{fmt::format("{:02d}", MapId()), std::to_string(_level->Level)};
    const auto& stats = rules->UserStats();
    rules->TrackStats(StatsType::DungeonShootCount, stats ? stats->ShootCount() : 0, subStrings);
    rules->TrackStats(StatsType::DungeonEntryCount, _userMap->DungeonEntryCount(), subStrings);
}

// ---- the bar, the countdown, the damage text ----------------------------------------------------------------

void DungeonPanelView::PlaceMilestones() {
    // The order must match the one in OnBossHPChanged, since index i stands for the same flag in
    // both. The loop stops at the shorter of list and marks, and skips empty slots.
    const int marks[kMilestoneCount] = {_level->Reward1HP, _level->Reward2HP, _level->Reward3HP};
    for (std::size_t i = 0; i < MilestoneList.size() && i < kMilestoneCount; ++i)
        if (MilestoneList[i]) MilestoneList[i]->Rect().SetAnchoredPosition(MilestonePosition(marks[i], _level->TotalHP));
}

void DungeonPanelView::LightMilestone(engine::Image& flag) {
    auto* views = ViewManager();
    auto sprite = views && views->UIAtlas ? views->UIAtlas->GetSprite(kFlagSprite) : nullptr;
    flag.SetSprite(sprite);
    // Without its picture the flag still reads as lit (and so stays lit).
    if (!sprite) flag.spriteName = std::string(kFlagSprite);
}

void DungeonPanelView::OnBossHPChanged(bool animate) {
    if (!_userRuntime || !_level) return;
    const int hp = _userRuntime->DungeonBossHP();
    const int total = _userRuntime->DungeonBossTotalHP();
    const float fraction = total > 0 ? static_cast<float>(hp) / static_cast<float>(total) : 0;
    if (BossHPProgress) {
        // The bar has one tween at a time. A hit during the last one's run replaces it, and the
        // new tween starts from wherever the fill stands, so quick hits do not pull the bar in two
        // directions.
        if (_hpTween) _hpTween->Kill();
        _hpTween = nullptr;
        if (animate)
            _hpTween = engine::TweenFillAmount(*BossHPProgress, fraction, kBarSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        else
            BossHPProgress->SetFillAmount(fraction);
    }
    const int marks[kMilestoneCount] = {_level->Reward1HP, _level->Reward2HP, _level->Reward3HP};
    for (std::size_t i = 0; i < MilestoneList.size() && i < kMilestoneCount; ++i) {
        engine::Image* flag = MilestoneList[i].Get();
        // The sprite's name is the record of whether a flag is lit: only one with "empty" in its
        // name is changed. One big hit can light several flags in the same pass, for example from
        // 80 to 20 with marks at 60 and 30.
        if (flag && hp <= marks[i] && flag->SpriteName().find("empty") != std::string::npos) LightMilestone(*flag);
    }
    // Comes last, so the bar and the flags already show the final hit when the result is decided.
    if (hp == 0) DecideResult(ResultTrigger::BossDefeated);
}

void DungeonPanelView::OnRemainTimeChanged() {
    if (!_userRuntime) return;
    const int remain = _userRuntime->DungeonRemainTime();
    SetText(BossRemainTimeText, Converters::TimerText(remain));
    if (remain == 0) DecideResult(ResultTrigger::TimeUp);
}

void DungeonPanelView::OnStackCountChanged(bool animate) {
    if (!PowerUpTextContainer || !_userPowerUp) return;
    engine::CanvasGroup& group = *PowerUpTextContainer;
    // The text is for double damage only. With another type it disappears at once, and the running
    // fade is stopped because it would go on writing alpha over the 0 set here.
    if (_userPowerUp->PowerUpType() != PowerUpType::DoubleDamage) {
        if (_powerUpFade) _powerUpFade->Kill();
        group.SetAlpha(0);
        return;
    }
    const int stack = _userPowerUp->StackCount();
    const float alpha = group.Alpha();
    // Shown or showing, the text follows every change of the stack.
    if (stack >= 1 && alpha > 0) SetText(PowerUpText, fmt::format("Damage  x{}", stack + 1));
    engine::Transform* background = PowerUpBackground ? &PowerUpBackground->GetTransform() : nullptr;
    // Alpha is the state: 0 is hidden, 1 is shown, and between them a fade is running and neither
    // branch acts. If the stack drops to 0 at alpha 0.5, nothing happens until the fade ends at 1;
    // FadePowerUp then calls back here and the fade out starts. A stack of 1 reads "x2", as the
    // text shows stack + 1.
    if (alpha == 0 && stack >= 1) {
        SetText(PowerUpText, fmt::format("Damage  x{}", stack + 1));
        if (!animate) {
            group.SetAlpha(1);
            return;
        }
        if (background) {
            // A background already at full size, as the instant hide above leaves it, gets a short
            // bounce from the nudge scale with a stronger overshoot. Otherwise it grows from the
            // hidden scale.
            const bool nudge = background->LocalScale().x == 1;
            const float from = nudge ? kPowerUpNudgeScale : kPowerUpHiddenScale;
            background->SetLocalScale({from, from, from});
            engine::TweenScale(*background, 1, kPowerUpSeconds)
                ->SetEase(engine::Ease::OutBack, nudge ? 5.0f : 2.0f)
                ->SetUpdate(engine::UpdateType::Unscaled);
        }
        FadePowerUp(1);
    } else if (alpha == 1 && stack == 0) {
        if (!animate) {
            if (background) background->SetLocalScale({kPowerUpHiddenScale, kPowerUpHiddenScale, kPowerUpHiddenScale});
            group.SetAlpha(0);
            return;
        }
        if (background)
            engine::TweenScale(*background, kPowerUpHiddenScale, kPowerUpSeconds)
                ->SetEase(engine::Ease::InBack, 2)
                ->SetUpdate(engine::UpdateType::Unscaled);
        FadePowerUp(0);
    }
}

// The call on completion lets a change that came mid-fade catch up. It ends by itself: once alpha
// agrees with the stack, OnStackCountChanged starts no new fade.
void DungeonPanelView::FadePowerUp(float alpha) {
    engine::Ref<DungeonPanelView> self(this);
    _powerUpFade = engine::TweenAlpha(*PowerUpTextContainer, alpha, kPowerUpSeconds)
                       ->SetUpdate(engine::UpdateType::Unscaled)
                       ->OnComplete([self] {
                           // A pick-up or a loss during the fade.
                           if (self) self->OnStackCountChanged(true);
                       });
}

// ---- the start card and "GO" ----------------------------------------------------------------------------------

engine::Task DungeonPanelView::PlayIntroAnimation() {
    // The waits count real time and the tweens are unscaled because the game clock is stopped on
    // the next line; anything on game time would hang. Together the waits take 0.1 + 0.2 + 0.8 +
    // 0.3 + 0.35 = 1.75 s before the card accepts a press without the blocker.
    co_await engine::WaitRealtime(kIntroDelay);
    GetPlatform().GetClock().SetTimeScale(0);
    // Besides covering the screen's buttons, the blocker makes Update ignore the arrow keys.
    ShowUIBlocker(true);
    if (DungeonBlock) {
        SetShown(DungeonBlock, true);
        DungeonBlock->SetColor({0, 0, 0, 0});
    }
    // Icon and card get their starting poses before the settle wait, so the moves below begin from
    // a hidden icon and an off-screen card.
    if (StartDungeonIcon) StartDungeonIcon->GetTransform().SetLocalScale({0, 0, 0});
    if (StartDungeonRect) StartDungeonRect->SetAnchoredPosition({0, kOffScreenY});
    co_await engine::WaitRealtime(kIntroSettle);

    if (DungeonBlock)
        engine::TweenAlpha(*DungeonBlock, kBlockAlpha, kBlockFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    if (StartDungeonRect)
        engine::TweenAnchorPosY(*StartDungeonRect, 0, kCardInSeconds)
            ->SetEase(engine::Ease::OutBack, 1)
            ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kCardHold);

    if (StartDungeonIcon)
        engine::TweenScale(StartDungeonIcon->GetTransform(), kIconGrowScale, kIconGrowSeconds)
            ->SetEase(engine::Ease::OutBack, 1)
            ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kIconGrowSeconds);

    if (StartDungeonIcon)
        engine::TweenScale(StartDungeonIcon->GetTransform(), 1, kIconSettleSeconds)
            ->SetEase(engine::Ease::OutBack, kIconSettleOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kIconSettleSeconds);

    ShowUIBlocker(false);
    _waitingForStart = true;
    engine::Log::Info("dungeon start card: waiting after {:.3f} s", RealTime() - _initAt);
}

void DungeonPanelView::OnStartDungeonButtonClick() {
    // A second press must not run the exit twice, as that would start the boss intro twice.
    if (_startPressed || _finished || !_level) return;
    _startPressed = true;
    _waitingForStart = false;
    // The intro may still be running. Left alive, it would later lower the blocker raised just
    // below and set _waitingForStart again.
    _introTask.Stop();
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    ShowUIBlocker(true);
    if (DungeonBlock)
        engine::TweenAlpha(*DungeonBlock, 0, kBlockFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    engine::Ref<DungeonPanelView> self(this);
    // The exit is a chain of completions: the card slides out in 0.3 s, this step waits 0.2 s,
    // then StartFight runs. Each missing part is skipped by going straight to the next step, so
    // the fight starts even without a card.
    auto pause = [self] {
        if (!self) return;
        if (!self->StartDungeonContainer) {
            self->StartFight();
            return;
        }
        // The card is at scale 1 already: a pause.
        engine::TweenScale(self->StartDungeonContainer->GetTransform(), 1, kCardPauseSeconds)
            ->SetUpdate(engine::UpdateType::Unscaled)
            ->OnComplete([self] {
                if (self) self->StartFight();
            });
    };
    if (!StartDungeonRect) {
        pause();
        return;
    }
    engine::TweenAnchorPosY(*StartDungeonRect, kOffScreenY, kCardOutSeconds)
        ->SetEase(engine::Ease::InBack)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete(pause);
}

void DungeonPanelView::StartFight() {
    SetShown(DungeonBlock, false);
    SetShown(StartDungeonContainer, false);
    // Ends the freeze set by the intro. It has to happen before StartDungeonTransition, whose
    // first wait is in game seconds and would not end at scale 0.
    GetPlatform().GetClock().SetTimeScale(1);
    auto* views = ViewManager();
    if (!views || !views->DungeonView) {
        engine::Log::Error("DungeonPanelView: the dungeon has no boss view to start");
        return;
    }
    engine::Ref<DungeonPanelView> self(this);
    views->DungeonView->PlayBossIntroAnimation([self] {
        // The panel can be finished while the boss intro plays, and then "GO" must not follow.
        if (self && !self->_finished) self->StartTask(self->StartDungeonTransition());
    });
}

// Leaves the text visible but parked off screen; the caller has to move it in.
void DungeonPanelView::SetMiddleText(std::string_view text) {
    if (!MiddleText) return;
    SetShown(MiddleText, true);
    MiddleText->SetText(std::string(text));
    MiddleText->Rect().SetAnchoredPosition({0, kOffScreenY});
}

engine::Task DungeonPanelView::StartDungeonTransition() {
    if (auto rules = UserService()) rules->CheckStartTutorial(TutorialId::DungeonStartDialog);
    co_await engine::WaitSeconds(kGoDelay);

    SetMiddleText("GO");
    if (MiddleText)
        engine::TweenAnchorPosY(MiddleText->Rect(), kMiddleTextY, kMiddleTextSeconds)->SetEase(engine::Ease::OutBack, 1);
    // The hold is counted from the start of the move in, so it includes that move.
    co_await engine::WaitRealtime(kMiddleTextHoldSeconds);

    if (MiddleText)
        engine::TweenAnchorPosY(MiddleText->Rect(), kMiddleTextOutY, kMiddleTextSeconds)->SetEase(engine::Ease::InBack, 1);
    co_await engine::WaitRealtime(kMiddleTextSeconds);

    SetShown(MiddleText, false);
    // Play starts only after "GO" has left, and the blocker is lowered after that, so no flipper
    // key works before the dungeon is started.
    if (auto* views = ViewManager(); views && views->DungeonView) views->DungeonView->StartDungeon();
    engine::Log::Info("dungeon go: game time {:.3f}", GameTime());
    ShowUIBlocker(false);
}

// ---- the flippers ---------------------------------------------------------------------------------------

namespace {

DungeonControllerView* Controller(ViewManager* views) { return views ? views->DungeonControllerView.Get() : nullptr; }

}  // namespace

// Only the upward stroke makes a sound; the release is silent. Controller returns null when the
// view is absent, and the stroke then just plays its sound.
void DungeonPanelView::LeftFlipperUp() {
    if (auto* controller = Controller(ViewManager())) controller->LeftFlipperUp();
    if (auto* sound = SoundManager()) sound->Play(kFlipSound);
}

void DungeonPanelView::LeftFlipperDown() {
    if (auto* controller = Controller(ViewManager())) controller->LeftFlipperDown();
}

void DungeonPanelView::RightFlipperUp() {
    if (auto* controller = Controller(ViewManager())) controller->RightFlipperUp();
    if (auto* sound = SoundManager()) sound->Play(kFlipSound);
}

void DungeonPanelView::RightFlipperDown() {
    if (auto* controller = Controller(ViewManager())) controller->RightFlipperDown();
}

void DungeonPanelView::Update() {
    auto* views = ViewManager();
    if (views && views->GameOverlayView && views->GameOverlayView->UIBlocker &&
        views->GameOverlayView->UIBlocker->ActiveInHierarchy())
        return;
    const engine::Input& input = engine::Input::Of(GetPlatform());
    // Pressing a key raises the flipper and letting go lowers it, so a held key keeps it up. The
    // edges are read instead of the held state so that the flip sound plays once for each press.
    if (input.GetKeyDown(engine::Key::Left)) LeftFlipperUp();
    if (input.GetKeyUp(engine::Key::Left)) LeftFlipperDown();
    if (input.GetKeyDown(engine::Key::Right)) RightFlipperUp();
    if (input.GetKeyUp(engine::Key::Right)) RightFlipperDown();
}

// ---- the quit question ------------------------------------------------------------------------------------

void DungeonPanelView::OnCloseButtonClick() {
    // The fight has ended: its result (or the way out) owns the screen.
    if (_finished) return;
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto rules = UserService();
    // The fight is paused before the question opens. The pause is lifted in QuitAnswered on "no",
    // or below when there is no panel to ask with; a new way out of this method must lift it too.
    if (rules) rules->PauseDungeon(true);
    auto* views = ViewManager();
    if (!views || !views->AlertYesNoPanelView) {
        engine::Log::Warning("DungeonPanelView: no question panel to ask whether to quit; the fight goes on");
        if (rules) rules->PauseDungeon(false);
        return;
    }
    engine::Ref<DungeonPanelView> self(this);
    views->AlertYesNoPanelView->Init(
        std::string(kQuitQuestion), true,
        [self] {
            if (self) self->QuitAnswered(true);
        },
        [self] {
            if (self) self->QuitAnswered(false);
        });
}

void DungeonPanelView::QuitAnswered(bool yes) {
    engine::Log::Info("dungeon quit: {}, time {}", yes ? "yes" : "no",
                      _userRuntime ? _userRuntime->DungeonRemainTime() : 0);
    if (!yes) {
        if (auto rules = UserService()) rules->PauseDungeon(false);
        return;
    }
    // No result may follow while the dungeon closes (a ball still in play could finish the boss).
    _finished = true;
    if (auto* views = ViewManager()) views->CloseDungeon();
}

// ---- helpers ------------------------------------------------------------------------------------------------

void DungeonPanelView::ShowUIBlocker(bool shown) {
    auto* views = ViewManager();
    // Without the overlay view this does nothing, so the intro and the start run on unblocked.
    if (!views || !views->GameOverlayView) return;
    if (shown)
        views->GameOverlayView->ShowUIBlocker();
    else
        views->GameOverlayView->HideUIBlocker();
}

// Keeps running while the time scale is 0, which is why the intro's duration is measured with it;
// GameTime stands still then.
double DungeonPanelView::RealTime() const { return GetPlatform().GetClock().UnscaledTime(); }

double DungeonPanelView::GameTime() const { return GetPlatform().GetClock().Time(); }

int DungeonPanelView::MapId() const { return _userMap ? _userMap->MapId() : 0; }

}  // namespace kvx
