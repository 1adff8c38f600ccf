#include "online/IronSourceService.h"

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

void IronSourceService::OnRewardedVideoShowFailed(const std::string&) {}

void IronSourceService::OnRewardedVideoClosed() {}

void IronSourceService::OnRewardedVideoRewarded(const std::string&) { rewardEarned_ = true; }

void IronSourceService::OnRewardedVideoEnded() {}

}  // namespace tavro
