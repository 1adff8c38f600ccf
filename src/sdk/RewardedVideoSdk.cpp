#include "sdk/RewardedVideoSdk.h"

#include "sdk/Agent.h"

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
    return available_;
}

}  // namespace sdk
