#include "sdk/RewardedVideoSdk.h"

#include "sdk/Agent.h"
#include "sdk/AnswerLater.h"

namespace sdk {

RewardedVideoSdk& RewardedVideoSdk::Instance() { return AgentInstance<RewardedVideoSdk>(); }

void RewardedVideoSdk::ResetForTests() { ResetAgent<RewardedVideoSdk>(); }

void RewardedVideoSdk::SetUserId(const std::string& userId) {
    userId_ = userId;
    calls_.push_back("user id " + userId);
}

void RewardedVideoSdk::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    appKey_ = appKey;
    initialized_ = true;
    std::string units;
    for (const auto& u : adUnits) units += (units.empty() ? "" : ",") + u;
    calls_.push_back("init " + units);
}

void RewardedVideoSdk::ValidateIntegration() { calls_.push_back("validate integration"); }

bool RewardedVideoSdk::IsRewardedVideoAvailable() {
    calls_.push_back("available?");
    return script_.available;
}

void RewardedVideoSdk::ShowRewardedVideo(const std::string& placement) {
    calls_.push_back("show " + placement);
    // An agent replaced meanwhile (a test reset) raises nothing.
    AnswerLater(script_.latencyFrames, [self = weak_from_this(), outcome = script_.outcome, placement] {
        auto agent = self.lock();
        if (!agent) return;
        switch (outcome) {
            case Outcome::Watched:
                agent->Rewarded.Invoke(placement);
                agent->Ended.Invoke();
                agent->Closed.Invoke();
                break;
            case Outcome::Closed: agent->Closed.Invoke(); break;
            case Outcome::ShowFails: agent->ShowFailed.Invoke("the video could not be shown"); break;
        }
    });
}

}  // namespace sdk
