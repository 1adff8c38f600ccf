// The end of a dungeon fight on the dungeon panel: the crown result, its card, the chest panel, the bonus
// chest and the way back to the map.
//
// The card, from the result on (real time, unscaled tweens; the overlay's blocker up until the button):
//   3 crowns   the ball freezes, the boss plays its defeat; 1.5 s later game time stops;
//   0-2        the ball freezes, the boss stops, game time stops, a black veil and "TIMES UP" drops in
//              (0.3 s), holds 1 s, drops out (0.3 s) and 1 s passes;
//   then       the statistics, a white veil where none is up, the card fades in (0.2 s) with the
//              backdrop and "SFX_dungeon_result_<crowns>_crown"; 0.5 s the glow; 0.35 s the icon; 0.1 s
//              the crowns; 1.5 s the chest (none for 0 crowns or a chest the rules do not know: the
//              button reads "Done"); 1.5 s the button.
// So the button shows 5.45 s after a 3-crown result, 5.95 s after 1 or 2 crowns and 4.45 s after none.
#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/StatsType.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestLook.h"
#include "screens/collections/chests/EarnBonusChestPanelView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonView.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace kvx {

namespace {

constexpr std::string_view kSoundCategory = "Sound";
constexpr float kSoundFadeOut = 0.5f;
constexpr double kDefeatSeconds = 1.5;
constexpr double kTimesUpPause = 1;
constexpr float kVeilSeconds = 0.3f;
constexpr float kCardFadeSeconds = 0.2f;
constexpr double kBackdropSeconds = 0.5;
constexpr double kGlowSeconds = 0.35;
constexpr float kIconStartScale = 0.4f;
constexpr float kIconSeconds = 0.3f;
constexpr float kIconOvershoot = 3;
// The waits do not follow the tweens, they start together with them. The icon grows for 0.3 s but
// is waited on for only 0.1 s, so the crowns appear while it is still growing.
constexpr double kIconPause = 0.1;
constexpr double kCrownSeconds = 1.5;
// Above 1, so the chest shrinks into its place, while the icon starts at 0.4 and grows.
constexpr float kChestStartScale = 4;
constexpr float kChestSeconds = 0.25f;
constexpr float kChestOvershoot = 1.5f;
constexpr double kChestPause = 1.5;
constexpr float kCardOutX = -800;
constexpr float kCardOutSeconds = 0.2f;

// Indexed by the crown count, so the order must stay 0 to 3 and a result may not go beyond 3.
constexpr std::string_view kCrownNames[] = {CrownAnimationType::NoCrown, CrownAnimationType::OneCrown,
                                            CrownAnimationType::TwoCrown, CrownAnimationType::ThreeCrown};

}  // namespace

std::string DungeonPanelView::CrownSpriteName(int crowns) { return fmt::format("dungeon_result_crowns_{}", crowns); }

void DungeonPanelView::DecideResult(ResultTrigger trigger, int forcedCrown) {
    // Callers may ask as often as they like: the first call that finds a result sets _finished,
    // and later ones stop here.
    if (_finished || !_level || !_userRuntime) return;
    const int hp = _userRuntime->DungeonBossHP();
    const int star = ResultCrowns(trigger, hp, *_level, forcedCrown);
    // A negative count means that this trigger does not end the fight yet; nothing has been
    // changed up to this point.
    if (star < 0) return;
    _finished = true;
    _waitingForStart = false;
    // The start card of a forced result has no use any more and must not show behind the chests.
    SetShown(StartDungeonContainer, false);
    _resultAt = RealTime();
    auto rules = UserService();
    const int chestId = ResultChestId(star, *_level);
    // The chest is fetched once, before the animation, and kept in _earnChestInfo. The card, the
    // log line and the later button press all work from this one record. A level without a chest
    // id for this crown count, or missing rules, leaves it null.
    _earnChestInfo = chestId > 0 && rules ? rules->EarnChest(chestId, MapId()) : nullptr;
    if (chestId > 0 && !_earnChestInfo)
        engine::Log::Warning("dungeon result: chest {} of map {} level {} has no chest row; the card shows no chest",
                             chestId, MapId(), _level->Level);
    std::string line = fmt::format("dungeon result: map {} level {} crowns {} hp {} time {} chest ", MapId(),
                                   _level->Level, star, hp, _userRuntime->DungeonRemainTime());
    if (_earnChestInfo)
        line += fmt::format("{} gems {} food {} cards {}", chestId, _earnChestInfo->RewardGem, _earnChestInfo->RewardFood,
                            _earnChestInfo->EarnCardInfoList.size());
    else
        line += "none";
    engine::Log::Info(line);
    StartTask(PlayFinishAnimation(star, _earnChestInfo));
}

engine::Task DungeonPanelView::ForcedResultNextFrame(int crowns) {
    // After the controller's and the boss view's Init, which the scene wiring runs after this one.
    co_await engine::WaitFrame();
    // The result is decided through the usual way, so one that was reached during the waited frame
    // stands and the forced one is dropped.
    DecideResult(ResultTrigger::Forced, crowns);
}

// The chest record is taken by value because the coroutine lives on over many frames; its own copy
// of the pointer keeps the record alive across the waits, whatever happens to the member.
engine::Task DungeonPanelView::PlayFinishAnimation(int star, std::shared_ptr<ChestInfo> chestInfo) {
    ShowUIBlocker(true);
    if (auto* sound = SoundManager()) sound->StopCategory(kSoundCategory, kSoundFadeOut);
    {
        // This scope closes before the first wait, so the raw controller and boss pointers cannot
        // be used after a suspension.
        auto rules = UserService();
        auto* views = ViewManager();
        DungeonControllerView* controller = views ? views->DungeonControllerView.Get() : nullptr;
        DungeonView* boss = views ? views->DungeonView.Get() : nullptr;
        if (rules) rules->CheckCompleteQuestTask(star == 3 ? QuestTaskType::Dungeon3Star : QuestTaskType::DungeonNon3Star);
        // This also cancels a release that is still due, so a ball caught while appearing does not
        // drop into play behind the card.
        if (controller) controller->DisableBall();
        if (star == 3) {
            if (boss) boss->PlayBossDefeatAnimation(nullptr);
        } else {
            if (boss) boss->StopBoss();
            // With game time at 0 a scaled tween or wait would stand still. That is why the tweens
            // below are set to Unscaled and the waits are WaitRealtime; a step added here needs
            // the same.
            GetPlatform().GetClock().SetTimeScale(0);
        }
    }
    if (star == 3) {
        // Game time keeps running during this wait, while the defeat is shown, and stops only
        // afterwards.
        co_await engine::WaitRealtime(kDefeatSeconds);
        GetPlatform().GetClock().SetTimeScale(0);
    } else {
        if (DungeonBlock) {
            SetShown(DungeonBlock, true);
            // Starts fully transparent, so the veil fades in from nothing instead of from the
            // colour it last had.
            DungeonBlock->SetColor({0, 0, 0, 0});
            engine::TweenAlpha(*DungeonBlock, kBlockAlpha, kVeilSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        }
        SetMiddleText("TIMES UP");
        if (MiddleText)
            engine::TweenAnchorPosY(MiddleText->Rect(), kMiddleTextY, kMiddleTextSeconds)
                ->SetEase(engine::Ease::OutBack, 1)
                ->SetUpdate(engine::UpdateType::Unscaled);
        // Counted from the start of the drop-in, so the time the text stands still is shorter than
        // this value by the length of that tween. The pause after the drop-out includes its tween
        // in the same way.
        co_await engine::WaitRealtime(kMiddleTextHoldSeconds);
        if (MiddleText)
            engine::TweenAnchorPosY(MiddleText->Rect(), kMiddleTextOutY, kMiddleTextSeconds)
                ->SetEase(engine::Ease::InBack, 1)
                ->SetUpdate(engine::UpdateType::Unscaled);
        co_await engine::WaitRealtime(kTimesUpPause);
    }

    if (auto rules = UserService(); rules && _userMap->DungeonEntryCount() < kStatsEntryLimit) {
        // Map 3 at level 2 gives "03" and "2"; the map number is padded to two digits, the level
        // is not.
        const std::vector<std::string> subStrings{fmt::format("{:02d}", MapId()), std::to_string(_level->Level)};
        rules->TrackStats(StatsType::DungeonHP, _userRuntime->DungeonBossHP(), subStrings);
        rules->TrackStats(StatsType::DungeonStar, star, subStrings);
    }
    // After "TIMES UP" the black veil is still active and stays as it is, so the white one
    // normally comes only after 3 crowns.
    if (DungeonBlock && !DungeonBlock->GetGameObject().ActiveSelf()) {
        SetShown(DungeonBlock, true);
        DungeonBlock->SetColor({1, 1, 1, 0});
        engine::TweenAlpha(*DungeonBlock, kBlockAlpha, kVeilSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    }

    // The card.
    auto* views = ViewManager();
    if (FinishDungeonContainer) {
        SetShown(FinishDungeonContainer, true);
        FinishDungeonContainer->SetAlpha(0);
        engine::TweenAlpha(*FinishDungeonContainer, 1, kCardFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    }
    if (FinishDungeonIcon && views)
        ShowAtlasSprite(FinishDungeonIcon.Get(), views->IconAtlas,
                        std::string(kResultIconPrefix) + std::to_string(MapId()));
    // Icon, glow, crowns, chest and button all start hidden and are shown one by one after the
    // waits below, so their pictures and texts can be set beforehand without being seen.
    SetShown(FinishDungeonIcon, false);
    if (FinishDungeonLevelText) FinishDungeonLevelText->SetText(fmt::format("Level {}", _level->Level));
    SetShown(FinishGlowAnimator, false);
    SetShown(FinishCrownAnimator, false);
    SetShown(FinishChestAnimator, false);
    SetShown(FinishDungeonButton, false);

    if (views && views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    // The name is built from the crown count, as in "SFX_dungeon_result_2_crown". The fade-out of
    // the other sounds, 0.5 s from the start, is over by now.
    if (auto* sound = SoundManager()) sound->Play(fmt::format("SFX_dungeon_result_{}_crown", star));
    co_await engine::WaitRealtime(kBackdropSeconds);

    if (FinishGlowAnimator) {
        SetShown(FinishGlowAnimator, true);
        FinishGlowAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
        // Queued behind the opening clip, so the loop begins when that one has played.
        FinishGlowAnimator->AppendAnimation(TransitionAnimationType::Loop, true);
    }
    co_await engine::WaitRealtime(kGlowSeconds);

    if (FinishDungeonIcon) {
        SetShown(FinishDungeonIcon, true);
        engine::Transform& icon = FinishDungeonIcon->GetTransform();
        icon.SetLocalScale({kIconStartScale, kIconStartScale, kIconStartScale});
        engine::TweenScale(icon, 1, kIconSeconds)
            ->SetEase(engine::Ease::OutBack, kIconOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    }
    co_await engine::WaitRealtime(kIconPause);

    if (FinishCrownAnimator) {
        SetShown(FinishCrownAnimator, true);
        FinishCrownAnimator->PlayAnimation(kCrownNames[star], false);
        // The crowns are seen through the animator's image: the picture of that many crowns.
        if (auto* crowns = FinishCrownAnimator->GetGameObject().GetComponent<engine::Image>(); crowns && views)
            ShowAtlasSprite(crowns, views->UIAtlas, CrownSpriteName(star));
    }
    // Without a chest record (0 crowns, or a chest the rules do not know) the card shows none.
    const bool chest = star > 0 && chestInfo;
    // The text is set while the button is still hidden, and neither the chest nor its pause
    // follows, which brings the button 1.5 s earlier.
    if (!chest && FinishDungeonButtonText) FinishDungeonButtonText->SetText("Done");
    co_await engine::WaitRealtime(kCrownSeconds);

    if (chest) {
        if (FinishChestAnimator) {
            SetShown(FinishChestAnimator, true);
            LoadChestLook(*FinishChestAnimator, views, chestInfo->IconId);
            FinishChestAnimator->PlayAnimation(ChestAnimationType::Loop, true);
            engine::Transform& box = FinishChestAnimator->GetTransform();
            box.SetLocalScale({kChestStartScale, kChestStartScale, kChestStartScale});
            engine::TweenScale(box, 1, kChestSeconds)
                ->SetEase(engine::Ease::OutBack, kChestOvershoot)
                ->SetUpdate(engine::UpdateType::Unscaled);
        }
        if (FinishDungeonButtonText) FinishDungeonButtonText->SetText("Collect");
        co_await engine::WaitRealtime(kChestPause);
    }

    SetShown(FinishDungeonButton, true);
    // The blocker raised at the start is let go only together with the button, so until now no
    // press could reach the panel underneath.
    ShowUIBlocker(false);
    engine::Log::Info("dungeon result card: button after {:.3f} s", RealTime() - _resultAt);
}

void DungeonPanelView::OnFinishDungeonButtonClick() {
    // Once per result, and only from the shown button: it hides at the first press.
    if (!_finished || _finishPressed || !_level) return;
    // Stops a call that arrives before the card has reached its last step, when the result is
    // already decided but the button is not up.
    if (FinishDungeonButton && !FinishDungeonButton->GetGameObject().ActiveInHierarchy()) return;
    _finishPressed = true;
    SetShown(FinishDungeonButton, false);
    // Without a chest the card stays where it is, and the next step decides whether it has to
    // slide out for a bonus chest or the dungeon closes directly.
    if (!_earnChestInfo) {
        AfterCollectDungeonChest();
        return;
    }
    // The slide and the chest panel both finish later, when this panel may be gone; each callback
    // therefore tests the Ref before using it.
    engine::Ref<DungeonPanelView> self(this);
    FinishContainerTransitionOut([self] {
        if (!self) return;
        auto* views = self->ViewManager();
        if (!views || !views->EarnChestPanelView) {
            engine::Log::Error("DungeonPanelView: no chest panel to open the dungeon's chest in");
            // The player must not be stuck on an empty screen, so a missing chest panel skips to
            // the step that would have followed it.
            self->AfterCollectDungeonChest();
            return;
        }
        views->EarnChestPanelView->Init(self->_earnChestInfo, 0, false, [self] {
            if (self) self->AfterCollectDungeonChest();
        });
    });
}

void DungeonPanelView::FinishContainerTransitionOut(std::function<void()> callback) {
    auto* card = FinishDungeonContainer ? FinishDungeonContainer->GetTransform().As<engine::RectTransform>() : nullptr;
    // With no card to move, the callback runs at once, inside this call, so the chain of panels
    // goes on just the same.
    if (!card) {
        if (callback) callback();
        return;
    }
    engine::TweenAnchorPosX(*card, kCardOutX, kCardOutSeconds)
        ->SetEase(engine::Ease::InBack, 2)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete(std::move(callback));
}

void DungeonPanelView::AfterCollectDungeonChest() {
    auto rules = UserService();
    auto close = CloseDungeonAction();
    const int sequence = _level ? _level->BonusChestSequence : 0;
    std::shared_ptr<ChestInfo> bonus;
    bool fromPet = false;
    // A sequence of 0 or less means that the level offers no bonus chest; the rules are not asked
    // and the dungeon closes.
    if (sequence >= 1 && rules) {
        bonus = rules->CheckEarnChestSequence(sequence);
        if (!bonus) {
            // Asked only when the sequence gave nothing, so one result never brings both chests.
            // fromPet records the source, which decides below whether the pet overlay comes first.
            bonus = rules->GetDungeonBonusChest();
            fromPet = bonus != nullptr;
        }
    }
    if (!bonus) {
        engine::Log::Info("dungeon bonus chest: none");
        close();
        return;
    }
    engine::Log::Info("dungeon bonus chest: {} from {}", bonus->ChestId, fromPet ? "pet" : "sequence");
    engine::Ref<DungeonPanelView> self(this);
    // After a collected chest the card is already at -800, so this second slide moves nothing
    // visible and only takes its 0.2 s.
    FinishContainerTransitionOut([self, bonus, fromPet] {
        if (!self) return;
        auto* views = self->ViewManager();
        auto rules = self->UserService();
        // The overlay is an extra: if any of these is missing, the bonus chest is shown without
        // it. When no pet is found for the skill, the overlay gets id 0.
        if (fromPet && views && views->GameOverlayView && rules) {
            const auto pet = rules->GetUserPetByActiveSkillId(ActiveSkillId::DungeonBonusChestChance);
            views->GameOverlayView->ShowPetActiveSkillOverlay(pet ? pet->PetId() : 0, [self, bonus] {
                if (self) self->ShowBonusChest(bonus);
            });
            return;
        }
        self->ShowBonusChest(bonus);
    });
}

void DungeonPanelView::ShowBonusChest(std::shared_ptr<ChestInfo> bonus) {
    auto* views = ViewManager();
    if (!views) return;
    auto close = CloseDungeonAction();
    if (views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    if (!views->EarnBonusChestPanelView) {
        engine::Log::Error("DungeonPanelView: no bonus chest panel to show the bonus chest in");
        close();
        return;
    }
    // The panel receives the close action as its callback, so leaving the dungeon is now up to the
    // panel.
    views->EarnBonusChestPanelView->Init(std::move(bonus), close);
}

std::function<void()> DungeonPanelView::CloseDungeonAction() {
    // Holds the view manager and not this panel, so the action still works if the panel is
    // destroyed before it is called, and does nothing once the manager itself is gone.
    engine::Ref<::kvx::ViewManager> views(ViewManager());
    return [views] {
        if (views) views->CloseDungeon();
    };
}

}  // namespace kvx
