/*
 * Plays rewarded videos through the advert network's SDK singleton and turns its separate events
 * into one answer per request. Init must come first: it copies the configuration that the zone
 * lookups read and subscribes to the events. PlayAd keeps the caller's callback in pending_, the
 * reward events only set rewardEarned_, and the close event hands that flag to the callback, while
 * a failed show answers false. One pending_ and one flag serve all zones, so a single request can
 * be waiting at a time.
 */
#include "online/IronSourceService.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/RewardedVideoSdk.h"

#include <typeinfo>

namespace tavro {

QV_DEFINE_COMPONENT(IronSourceService) {}

namespace {
sdk::RewardedVideoSdk& Network() { return sdk::RewardedVideoSdk::Instance(); }
}  // namespace

kvx::OrderedMap<std::string, std::string>& ClientIronSourceConfig::ZoneIdDictionary() {
    if (!zoneIdDictionary_) zoneIdDictionary_.emplace();
    return *zoneIdDictionary_;
}

// A const caller may be the first to ask, so the member is mutable and an unset map reads as one
// without zones.
const kvx::OrderedMap<std::string, std::string>& ClientIronSourceConfig::ZoneIdDictionary() const {
    if (!zoneIdDictionary_) zoneIdDictionary_.emplace();
    return *zoneIdDictionary_;
}

// Ids are not made unique: zones a -> 7 and b -> 7 give 7, 7.
std::vector<std::string> ClientIronSourceConfig::GetZoneIdArr() const {
    std::vector<std::string> ids;
    for (const auto& [name, zoneId] : ZoneIdDictionary()) ids.push_back(zoneId);
    return ids;
}

void IronSourceService::Init(const IAdsConfig& config) {
    if (initialized_) return;
    // The cast comes before the first SDK call, so a config of another type throws with nothing
    // started and initialized_ still false.
    config_ = dynamic_cast<const ClientIronSourceConfig&>(config);
    sdk::RewardedVideoSdk& network = Network();
    network.SetUserId(config_.UserId);
    network.Init(config_.IronSourceAppKey, {sdk::RewardedVideoSdk::kRewardedVideoUnit});
    network.ShouldTrackNetworkState(true);
    if (config_.IsDebug) {
        network.ValidateIntegration();
        network.SetAdaptersDebug(true);
    }
    // The subscriptions end with this component, which is what lets the handlers capture a bare
    // this.
    SubscribeWhileAlive(network.ShowFailed, [this](const std::string& error) { OnRewardedVideoShowFailed(error); });
    SubscribeWhileAlive(network.Closed, [this] { OnRewardedVideoClosed(); });
    SubscribeWhileAlive(network.Rewarded, [this](const std::string& placement) { OnRewardedVideoRewarded(placement); });
    SubscribeWhileAlive(network.Ended, [this] { OnRewardedVideoEnded(); });
    engine::Application& app = GetPlatform().GetApplication();
    SubscribeWhileAlive(app.Paused, [this] { OnApplicationPause(true); });
    SubscribeWhileAlive(app.Resumed, [this] { OnApplicationPause(false); });
    initialized_ = true;
}

bool IronSourceService::HasAds(const std::string&) { return Network().IsRewardedVideoAvailable(); }

std::optional<std::string> IronSourceService::GetZoneId(const std::string& zoneKey) const {
    const std::string* found = config_.ZoneIdDictionary().Find(zoneKey);
    if (!found) return std::nullopt;
    return *found;
}

void IronSourceService::WarnWhenNoZoneIsNamed(const std::string& zoneKey) const {
    if (!GetZoneId(zoneKey))
        engine::Log::Warning("rewarded video: the default zone key \"{}\" names no zone; every video request will answer false",
                             zoneKey);
}

void IronSourceService::RequestAds() {
    sdk::RewardedVideoSdk& network = Network();
    for (const auto& [name, zoneId] : config_.ZoneIdDictionary())
        if (!network.IsRewardedVideoAvailable()) RequestAd(zoneId);
}

void IronSourceService::RequestAd(const std::string&) {}

void IronSourceService::PlayAd(const std::string& zoneKey, std::function<void(bool)> callback) {
    // Each request starts without a reward, so one earned in an earlier video cannot make this one
    // answer true when it closes.
    rewardEarned_ = false;
    const std::optional<std::string> zoneId = GetZoneId(zoneKey);
    if (!zoneId) {
        if (callback) callback(false);
        return;
    }
    // A request still waiting for its video is answered, not forgotten: its caller would wait for ever
    // (with the game's sound paused).
    AnswerPending(false);
    sdk::RewardedVideoSdk& network = Network();
    if (!network.IsRewardedVideoAvailable()) {
        if (callback) callback(false);
        return;
    }
    // Stored before the show call, so that a failure or close event raised from inside that call
    // already finds the callback it has to answer.
    pending_ = std::move(callback);
    network.ShowRewardedVideo(*zoneId);
}

void IronSourceService::AnswerPending(bool result) {
    if (!pending_) return;
    // The callback is moved out and pending_ emptied before it runs: it may call PlayAd again, and
    // the new request must not be overwritten or answered by this one. The explicit null is needed
    // because a moved-from std::function is left in an unspecified state.
    auto callback = std::move(pending_);
    pending_ = nullptr;
    callback(result);
}

void IronSourceService::OnApplicationPause(bool paused) { Network().OnApplicationPause(paused); }

void IronSourceService::OnRewardedVideoShowFailed(const std::string&) { AnswerPending(false); }

void IronSourceService::OnRewardedVideoClosed() { AnswerPending(rewardEarned_); }

void IronSourceService::OnRewardedVideoRewarded(const std::string&) {
    // A reward reported while no request waits is ignored, so it leaves no flag behind.
    if (pending_) rewardEarned_ = true;
}

void IronSourceService::OnRewardedVideoEnded() {
    if (pending_) rewardEarned_ = true;
}

}  // namespace tavro
