// Progress over game time: the clock's step, the time away, the first launch, the sign-out.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "framework/Constants.h"
#include "framework/GameTime.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvx {

namespace {
// Holds a step lock for one scope, when it could be taken.
class TryScope {
public:
    explicit TryScope(StepLock& lock) : lock_(lock), held_(lock.TryEnter()) {}
    ~TryScope() {
        if (held_) lock_.Exit();
    }
    TryScope(const TryScope&) = delete;
    TryScope& operator=(const TryScope&) = delete;
    bool Held() const { return held_; }

private:
    StepLock& lock_;
    bool held_;
};

// The one-second rule on a record's own clock; true when it does a second's work in this step.
template <class Record>
bool TakeOneSecondOf(float currentGameTime, Record& record) {
    float last = record.LastUpdateTime();
    if (!UserService::TakeOneSecond(currentGameTime, last)) return false;
    record.SetLastUpdateTime(last);
    return true;
}

// One second off a counter that is running (above 0); false, and no change, when it is not.
template <class Record, class Get, class Set>
bool CountDownOneSecond(Record& record, Get get, Set set) {
    const int value = (record.*get)();
    if (value <= 0) return false;
    (record.*set)(value - 1);
    return true;
}

constexpr int kSecondsPerDay = 86400;

// The record types, apart from the service's accessors of the same names.
using PlayerRecord = ::kvx::UserData;
using FakePlayerRecord = ::kvx::UserFakePlayer;

// A pet's skill or feed cooldown is running.
void UpdatePetIsActive(UserPet& pet) {
    pet.SetIsActive(pet.ActiveSkillRemainTime() > 0 || pet.FeedCooldownRemainTime() > 0);
}
}  // namespace

bool UserService::TakeOneSecond(float currentGameTime, float& lastUpdateTime) {
    const float gap = currentGameTime - lastUpdateTime;
    if (!(gap > 1.0f)) return false;
    // A backlog is dropped, not caught up: a record never does more than one second's work per step.
    if (gap > 2.0f)
        lastUpdateTime = currentGameTime;
    else
        lastUpdateTime += 1.0f;
    return true;
}

double UserService::TimeAwaySeconds(tavro::DateTime signOut, tavro::DateTime now) {
    if (signOut.IsEmpty()) return 0;
    const double seconds = (now - signOut).TotalSeconds();
    return std::clamp(seconds, 0.0, kMaxTimeAwaySeconds);
}

void UserService::UpdateGameProgress(float time, tavro::DateTime now) {
    TryScope step(gameProgressLock);
    if (!step.Held()) return;
    _currentDateTime = now;
    _currentGameTime += time;
    UpdateUserDataProgress();
    if (IsInitTutorialFinished()) UpdateFakePlayerProgress();
    UpdateLaunchEnergyProgress();
    UpdateRuntimeProgress();
    UpdatePetProgress();
    UpdateQuestProgress();
}

void UserService::UpdateUserDataProgress() {
    const auto& data = UserData();
    if (!TakeOneSecondOf(_currentGameTime, *data)) return;
    // Energy recharges on its timer below the cap; at or above the cap the timer stands still.
    if (data->UserEnergy() < Runtime().TotalEnergy() &&
        CountDownOneSecond(*data, &PlayerRecord::NextEnergyRemainTime, &PlayerRecord::SetNextEnergyRemainTime) &&
        data->NextEnergyRemainTime() == 0)
        RechargeEnergy(1);
    // A pack offer that runs out unbought owes its follow-up; the slot is refilled by the map screen.
    if (CountDownOneSecond(*data, &PlayerRecord::Pack1RemainTime, &PlayerRecord::SetPack1RemainTime) &&
        data->Pack1RemainTime() == 0)
        CheckUpdateNoPurchaseFollowUpPack(data->Pack1StoreProductId());
    if (CountDownOneSecond(*data, &PlayerRecord::Pack2RemainTime, &PlayerRecord::SetPack2RemainTime) &&
        data->Pack2RemainTime() == 0)
        CheckUpdateNoPurchaseFollowUpPack(data->Pack2StoreProductId());
    // Midnight during play: new deals, then the rest of the new day's work (free spins, jackpot level,
    // video count), which a resume would otherwise only do for a sign-out before midnight.
    if (CountDownOneSecond(*data, &PlayerRecord::RemainSecondToNextDay, &PlayerRecord::SetRemainSecondToNextDay) &&
        data->RemainSecondToNextDay() == 0) {
        CheckRefreshAllUserDailyDeal(true);
        data->SetRemainSecondToNextDay(kSecondsPerDay);
        ApplyNewCalendarDay(_currentDateTime, true);
    }
    // Nothing is saved here: the counters reach the file with the record's next save.
}

void UserService::UpdateFakePlayerProgress() {
    const auto& fakePlayer = UserFakePlayer();
    if (!TakeOneSecondOf(_currentGameTime, *fakePlayer)) return;
    if (CountDownOneSecond(*fakePlayer, &FakePlayerRecord::OnlineAttackRemainTime,
                           &FakePlayerRecord::SetOnlineAttackRemainTime) &&
        fakePlayer->OnlineAttackRemainTime() == 0)
        ApplyFakePlayerAttack(1, true, 0);
    // The robbery itself happens only in the catch-up after time away.
    CountDownOneSecond(*fakePlayer, &FakePlayerRecord::StealRemainTime, &FakePlayerRecord::SetStealRemainTime);
    if (fakePlayer->OnlineAttackRemainTime() % 10 == 0) UserFakePlayerDao::Save(*fakePlayer);
}

void UserService::UpdateLaunchEnergyProgress() {
    for (const auto& [launchEnergy, config] : UserLaunchEnergyConfigDict()) {
        if (!TakeOneSecondOf(_currentGameTime, *config)) continue;
        CountDownOneSecond(*config, &UserLaunchEnergyConfig::ActiveRemainTime,
                           &UserLaunchEnergyConfig::SetActiveRemainTime);
        // An inactive option (0) is saved every second, as the running ones on every tenth.
        if (config->ActiveRemainTime() % 10 == 0) UserLaunchEnergyConfigDao::Save(*config);
    }
}

void UserService::UpdateRuntimeProgress() {
    if (!TakeOneSecondOf(_currentGameTime, Runtime())) return;
    // Memory only: the dungeon run's countdown, then the count of affordable upgrades.
    UpdateDungeonCountdown();
    UpdateCanUpgradeCount();
}

void UserService::UpdatePetProgress() {
    for (const auto& [petId, pet] : UserPetDict()) {
        if (!TakeOneSecondOf(_currentGameTime, *pet)) continue;
        if (CountDownOneSecond(*pet, &UserPet::ActiveSkillRemainTime, &UserPet::SetActiveSkillRemainTime) &&
            pet->ActiveSkillRemainTime() % 10 == 0)
            UserPetDao::Save(*pet);
        if (CountDownOneSecond(*pet, &UserPet::FeedCooldownRemainTime, &UserPet::SetFeedCooldownRemainTime) &&
            pet->FeedCooldownRemainTime() % 10 == 0)
            UserPetDao::Save(*pet);
        UpdatePetIsActive(*pet);
    }
}

void UserService::UpdateQuestProgress() {
    for (const auto& quest : UserQuestList()) {
        // A quest whose time has run out stands still.
        if (quest->RemainTime() <= 0) continue;
        if (!TakeOneSecondOf(_currentGameTime, *quest)) continue;
        CountDownOneSecond(*quest, &UserQuest::RemainTime, &UserQuest::SetRemainTime);
        if (quest->RemainTime() % 10 == 0) UserQuestDao::Save(*quest);
    }
}

void UserService::ResumeUpdateGameTime(tavro::DateTime signOut, tavro::DateTime now, bool /*fromPause*/) {
    _currentDateTime = now;
    const float elapsed = static_cast<float>(TimeAwaySeconds(signOut, now));
    const auto& data = UserData();

    if (elapsed >= static_cast<float>(NEXT_SESSION_PERIOD)) {
        const auto& stats = UserStats();
        stats->SetSessionCount(SaturatingAdd(stats->SessionCount(), 1));
        UserStatsDao::Save(*stats);
    }
    // A new calendar date (whole dates compared). The free spins and the jackpot level need time to have
    // passed; the video count and the deals do not, so a clock moved back across midnight resets them too.
    const bool newDate = !IsSameCalendarDate(signOut, now);
    if (newDate) ApplyNewCalendarDay(now, elapsed > 0);
    ApplyEnergyTimeAway(elapsed);
    ApplyPackTimeAway(1, elapsed);
    ApplyPackTimeAway(2, elapsed);
    if (newDate) CheckRefreshAllUserDailyDeal(false);
    data->SetRemainSecondToNextDay(SecondsToNextDay(now));
    UserDataDao::Save(*data);

    if (IsInitTutorialFinished()) ApplyFakePlayerTimeAway(elapsed);

    for (const auto& [launchEnergy, config] : UserLaunchEnergyConfigDict()) {
        if (config->ActiveRemainTime() < 1) continue;
        config->SetActiveRemainTime(LowerTimerByElapsed(config->ActiveRemainTime(), elapsed));
        UserLaunchEnergyConfigDao::Save(*config);
    }
    for (const auto& [petId, pet] : UserPetDict()) {
        if (pet->ActiveSkillRemainTime() >= 1) {
            pet->SetActiveSkillRemainTime(LowerTimerByElapsed(pet->ActiveSkillRemainTime(), elapsed));
            UserPetDao::Save(*pet);
        }
        if (pet->FeedCooldownRemainTime() >= 1) {
            pet->SetFeedCooldownRemainTime(LowerTimerByElapsed(pet->FeedCooldownRemainTime(), elapsed));
            UserPetDao::Save(*pet);
        }
        UpdatePetIsActive(*pet);
    }
    for (const auto& quest : UserQuestList()) {
        if (quest->RemainTime() < 1) continue;
        quest->SetRemainTime(LowerTimerByElapsed(quest->RemainTime(), elapsed));
        UserQuestDao::Save(*quest);
    }
    // The dungeon countdown is not lowered for the time away.
}

void UserService::ApplyEnergyTimeAway(float elapsed) {
    const auto& runtime = Runtime();
    const auto& data = UserData();
    const int remain = LowerByElapsed(data->NextEnergyRemainTime(), elapsed);
    if (remain >= 1) {
        data->SetNextEnergyRemainTime(remain);
        return;
    }
    // The timer ran out during the time away, perhaps several periods ago; it counts down whether or not
    // energy is at the cap. The period is at least a second, whatever the runtime record holds.
    const std::int64_t period = std::max(1, runtime.EnergyRechargeTime());
    const std::int64_t overshoot = -static_cast<std::int64_t>(remain);
    // More recharges than the cap holds add nothing: each adds at least one energy and the sum is capped.
    const std::int64_t maxCount = std::max(1, runtime.TotalEnergy());
    RechargeEnergy(static_cast<int>(std::min(overshoot / period + 1, maxCount)));
    if (data->UserEnergy() < runtime.TotalEnergy())
        data->SetNextEnergyRemainTime(static_cast<int>(period - overshoot % period));
}

void UserService::ApplyPackTimeAway(int slot, float elapsed) {
    const auto& data = UserData();
    const int remain = slot == 1 ? data->Pack1RemainTime() : data->Pack2RemainTime();
    if (remain < 1) return;
    const int lowered = LowerTimerByElapsed(remain, elapsed);
    if (slot == 1)
        data->SetPack1RemainTime(lowered);
    else
        data->SetPack2RemainTime(lowered);
    if (lowered > 0) return;
    CheckUpdateNoPurchaseFollowUpPack(slot == 1 ? data->Pack1StoreProductId() : data->Pack2StoreProductId());
    CheckUpdateNextBundlePackConfig(slot);
}

void UserService::ApplyFakePlayerTimeAway(float elapsed) {
    const int interval = GetGeneralConfigInt(GeneralConfigKey::FakePlayerOfflineAttackInterval);
    if (interval <= 0) {
        engine::Log::Warning("FakePlayerOfflineAttackInterval {} is not above 0; no offline attacks", interval);
    } else {
        // At most ten years of seconds, so the count and its back-dating stay within int.
        const std::int64_t attacks = static_cast<std::int64_t>(elapsed) / interval;
        if (attacks >= 1)
            ApplyFakePlayerAttack(static_cast<int>(attacks), false, static_cast<int>(-(attacks * interval)));
    }
    const auto& fakePlayer = UserFakePlayer();
    const int stealRemain = fakePlayer->StealRemainTime();
    const int remain = LowerByElapsed(stealRemain, elapsed);
    if (remain >= 1)
        fakePlayer->SetStealRemainTime(remain);
    else
        ApplyFakePlayerSteal(-stealRemain);  // dated as many seconds before now as the timer had left
}

bool UserService::CheckFirstLaunch(tavro::DateTime now) {
    const auto& data = UserData();
    if (data->Inited()) return false;
    data->SetLaunchTime(now);
    data->SetSignOutTime(now);
    data->SetInited(true);
    engine::SettingsStore& settings = engine::Platform::Current().GetSettings();
    settings.SetFloat("music_volume", 1.0f);
    settings.SetFloat("sound_volume", 1.0f);
    settings.Save();
    data->SetRemainSecondToNextDay(SecondsToNextDay(now));
    UserDataDao::Save(*data);
    return true;
}

void UserService::UpdateSignOutTime(tavro::DateTime signOut) {
    const auto& data = UserData();
    data->SetSignOutTime(signOut);
    data->SetGameTime(tavro::GameTime::CurrentGameTime());
    UserDataDao::Save(*data);
}

int UserService::LowerByElapsed(int counter, float elapsed) {
    return TruncateToInt32(static_cast<float>(counter) - elapsed);
}

int UserService::LowerTimerByElapsed(int counter, float elapsed) {
    return std::max(0, LowerByElapsed(counter, elapsed));
}

bool UserService::IsSameCalendarDate(tavro::DateTime a, tavro::DateTime b) { return a.Date() == b.Date(); }

int UserService::SecondsToNextDay(tavro::DateTime now) {
    return std::clamp(static_cast<int>(std::ceil(now.SecondsToNextMidnight())), 1, kSecondsPerDay);
}

bool UserService::ApplyNewCalendarDay(tavro::DateTime now, bool refillSpins) {
    const tavro::DateTime today = now.Date();
    if (today == _newDayAppliedDate) return false;
    _newDayAppliedDate = today;
    if (refillSpins) {
        RefillDailySpinEnergy();
        IncrementDailySpinJackpotIndex();
    }
    const auto& data = UserData();
    data->SetVideoButtonWatchCount(0);
    UserDataDao::Save(*data);
    return true;
}

}  // namespace kvx
