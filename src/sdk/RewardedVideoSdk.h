#pragma once
// Local stand-in of the rewarded-video advert network's SDK: one agent per process that takes the user
// id and the application key, checks its integration, tells whether a video is ready and shows one, all
// as scripted: a shown video raises the rewarded-video events of the scripted outcome on the main thread,
// frames later. Every call is recorded; nothing leaves the machine.

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class RewardedVideoSdk : public std::enable_shared_from_this<RewardedVideoSdk> {
public:
    static inline const std::string kRewardedVideoUnit = "rewardedVideo";

    // What a shown video does: the player watches it through (rewarded, ended, closed), closes it early
    // (closed), or it cannot be shown (show failed).
    enum class Outcome { Watched, Closed, ShowFails };
    struct Script {
        bool available = false;
        Outcome outcome = Outcome::Watched;
        int latencyFrames = 1;
    };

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
    Script& Scripted() { return script_; }

    // Whether a rewarded video is ready (scripted; false at first).
    bool IsRewardedVideoAvailable();
    // Shows the video of `placement`; its events follow the script's outcome.
    void ShowRewardedVideo(const std::string& placement);

    bool IsInitialized() const { return initialized_; }
    const std::string& UserId() const { return userId_; }
    const std::string& AppKey() const { return appKey_; }
    // "user id ...", "init rewardedVideo", "validate integration", "available?", "show <placement>", in call
    // order. The app key is not recorded.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::string userId_;
    std::string appKey_;
    bool initialized_ = false;
    Script script_;
    std::vector<std::string> calls_;
};

}  // namespace sdk
