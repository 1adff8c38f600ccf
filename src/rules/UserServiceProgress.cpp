// Progress over game time: the clock's step with the one-second rule, the time away, the first launch
// and the sign-out time.
#include "data/dao/Daos.h"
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
    float last = UserData()->LastUpdateTime();
    if (!TakeOneSecond(_currentGameTime, last)) return;
    UserData()->SetLastUpdateTime(last);
}

void UserService::UpdateFakePlayerProgress() {
    float last = UserFakePlayer()->LastUpdateTime();
    if (!TakeOneSecond(_currentGameTime, last)) return;
    UserFakePlayer()->SetLastUpdateTime(last);
}

void UserService::UpdateLaunchEnergyProgress() {
    for (const auto& [launchEnergy, config] : UserLaunchEnergyConfigDict()) {
        float last = config->LastUpdateTime();
        if (!TakeOneSecond(_currentGameTime, last)) continue;
        config->SetLastUpdateTime(last);
    }
}

void UserService::UpdateRuntimeProgress() {
    if (!UserRuntime) return;
    float last = UserRuntime->LastUpdateTime();
    if (!TakeOneSecond(_currentGameTime, last)) return;
    UserRuntime->SetLastUpdateTime(last);
}

void UserService::UpdatePetProgress() {
    for (const auto& [petId, pet] : UserPetDict()) {
        float last = pet->LastUpdateTime();
        if (!TakeOneSecond(_currentGameTime, last)) continue;
        pet->SetLastUpdateTime(last);
    }
}

void UserService::UpdateQuestProgress() {
    for (const auto& quest : UserQuestList()) {
        // A quest whose time has run out stands still.
        if (quest->RemainTime() <= 0) continue;
        float last = quest->LastUpdateTime();
        if (!TakeOneSecond(_currentGameTime, last)) continue;
        quest->SetLastUpdateTime(last);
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

}  // namespace kvx
