#include "online/IronSourceService.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/RewardedVideoSdk.h"

#include <typeinfo>

namespace tavro {

QV_DEFINE_COMPONENT(IronSourceService) {}

kvx::OrderedMap<std::string, std::string>& ClientIronSourceConfig::ZoneIdDictionary() {
    if (!zoneIdDictionary_) zoneIdDictionary_.emplace();
    return *zoneIdDictionary_;
}

const kvx::OrderedMap<std::string, std::string>& ClientIronSourceConfig::ZoneIdDictionary() const {
    if (!zoneIdDictionary_) zoneIdDictionary_.emplace();
    return *zoneIdDictionary_;
}

void IronSourceService::Init(const IAdsConfig& config) {
    if (initialized_) return;
    config_ = dynamic_cast<const ClientIronSourceConfig&>(config);
    initialized_ = true;
    sdk::RewardedVideoSdk& network = sdk::RewardedVideoSdk::Instance();
    network.SetUserId(config_.UserId);
    network.Init(config_.IronSourceAppKey, {sdk::RewardedVideoSdk::kRewardedVideoUnit});
    SubscribeWhileAlive(network.ShowFailed, [this](const std::string& error) { OnRewardedVideoShowFailed(error); });
    SubscribeWhileAlive(network.Closed, [this] { OnRewardedVideoClosed(); });
    SubscribeWhileAlive(network.Rewarded, [this](const std::string& placement) { OnRewardedVideoRewarded(placement); });
    SubscribeWhileAlive(network.Ended, [this] { OnRewardedVideoEnded(); });
}

void IronSourceService::RequestAds() {
    sdk::RewardedVideoSdk& network = sdk::RewardedVideoSdk::Instance();
    for (const auto& [name, zoneId] : config_.ZoneIdDictionary())
        if (!network.IsRewardedVideoAvailable()) RequestAd(zoneId);
}

void IronSourceService::RequestAd(const std::string&) {}

void IronSourceService::PlayAd(const std::string& zoneKey, std::function<void(bool)> callback) {
    rewardEarned_ = false;
    const std::string* found = config_.ZoneIdDictionary().Find(zoneKey);
    if (!found) {
        if (callback) callback(false);
        return;
    }
    const std::string zoneId = *found;
    // A request still waiting for its video is answered, not forgotten: its caller would wait for ever
    // (with the game's sound paused).
    AnswerPending(false);
    sdk::RewardedVideoSdk& network = sdk::RewardedVideoSdk::Instance();
    if (!network.IsRewardedVideoAvailable()) {
        if (callback) callback(false);
        return;
    }
    pending_ = std::move(callback);
    network.ShowRewardedVideo(zoneId);
}

void IronSourceService::AnswerPending(bool result) {
    if (!pending_) return;
    auto callback = std::move(pending_);
    pending_ = nullptr;
    callback(result);
}

void IronSourceService::OnRewardedVideoShowFailed(const std::string&) { AnswerPending(false); }

void IronSourceService::OnRewardedVideoClosed() { AnswerPending(rewardEarned_); }

void IronSourceService::OnRewardedVideoRewarded(const std::string&) {
    if (pending_) rewardEarned_ = true;
}

void IronSourceService::OnRewardedVideoEnded() {
    if (pending_) rewardEarned_ = true;
}

}  // namespace tavro
