#pragma once
// Local stand-in of the rewarded-video advert network's SDK: one agent per process that takes the user
// id and the application key, checks its integration, tells whether a video is ready (scripted) and
// raises the four rewarded-video events when a test says so. Every call is recorded; nothing leaves the
// machine.

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class RewardedVideoSdk {
public:
    static inline const std::string kRewardedVideoUnit = "rewardedVideo";

    static RewardedVideoSdk& Instance();
    static void ResetForTests();

    // Rewarded-video events: show failed (error text), closed, rewarded (placement name), ended.
    engine::Event<const std::string&> ShowFailed;
    engine::Event<> Closed;
    engine::Event<const std::string&> Rewarded;
    engine::Event<> Ended;

    void SetUserId(const std::string& userId);
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    void ValidateIntegration();
    // Whether a rewarded video is ready; scripted with SetAvailable (false at first).
    bool IsRewardedVideoAvailable();
    void SetAvailable(bool available) { available_ = available; }

    bool IsInitialized() const { return initialized_; }
    const std::string& UserId() const { return userId_; }
    const std::string& AppKey() const { return appKey_; }
    // "user id ...", "init rewardedVideo", "validate integration", "available?", in call order. The app
    // key is not recorded.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::string userId_;
    std::string appKey_;
    bool initialized_ = false;
    bool available_ = false;
    std::vector<std::string> calls_;
};

}  // namespace sdk
