// Progress over game time: the clock's step, the time away, the first launch, the sign-out.
#include "data/dao/Daos.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "framework/GameTime.h"
#include "rules/UserService.h"

#include <algorithm>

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
    if (!TakeOneSecondOf(_currentGameTime, *UserData())) return;
    // The second's work (energy, packs, the day) comes with its groups.
}

void UserService::UpdateFakePlayerProgress() {
    if (!TakeOneSecondOf(_currentGameTime, *UserFakePlayer())) return;
    // The second's work (online attack, steal timer) comes with the simulated players.
}

void UserService::UpdateLaunchEnergyProgress() {
    for (const auto& [launchEnergy, config] : UserLaunchEnergyConfigDict())
        if (!TakeOneSecondOf(_currentGameTime, *config)) continue;  // its countdown comes with launch energy
}

void UserService::UpdateRuntimeProgress() {
    if (!UserRuntime || !TakeOneSecondOf(_currentGameTime, *UserRuntime)) return;
    // The second's work (dungeon countdown, affordable upgrades) comes with its groups.
}

void UserService::UpdatePetProgress() {
    for (const auto& [petId, pet] : UserPetDict())
        if (!TakeOneSecondOf(_currentGameTime, *pet)) continue;  // its timers come with the pets
}

void UserService::UpdateQuestProgress() {
    for (const auto& quest : UserQuestList()) {
        // A quest whose time has run out stands still.
        if (quest->RemainTime() <= 0) continue;
        if (!TakeOneSecondOf(_currentGameTime, *quest)) continue;  // its countdown comes with the quests
    }
}

void UserService::ResumeUpdateGameTime(tavro::DateTime /*signOut*/, tavro::DateTime now, bool /*fromPause*/) {
    _currentDateTime = now;
    UserDataDao::Save(*UserData());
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
    data->SetRemainSecondToNextDay(static_cast<int>(now.SecondsToNextMidnight()));
    UserDataDao::Save(*data);
    return true;
}

void UserService::UpdateSignOutTime(tavro::DateTime signOut) {
    const auto& data = UserData();
    data->SetSignOutTime(signOut);
    data->SetGameTime(tavro::GameTime::CurrentGameTime());
    UserDataDao::Save(*data);
}

int UserService::LowerByElapsed(int /*counter*/, float /*elapsed*/) {  // stub
    engine::Log::Warning("LowerByElapsed is not built yet");
    return 0;
}

int UserService::LowerTimerByElapsed(int /*counter*/, float /*elapsed*/) {  // stub
    engine::Log::Warning("LowerTimerByElapsed is not built yet");
    return 0;
}

bool UserService::IsSameCalendarDate(tavro::DateTime /*a*/, tavro::DateTime /*b*/) {  // stub
    engine::Log::Warning("IsSameCalendarDate is not built yet");
    return false;
}

bool UserService::ApplyNewCalendarDay(tavro::DateTime /*now*/) {  // stub
    engine::Log::Warning("ApplyNewCalendarDay is not built yet");
    return false;
}

}  // namespace kvx
