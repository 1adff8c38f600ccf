#pragma once
// The rewarded-video advert service of the framework: its configuration record and the scene component
// that implements it over the advert network's SDK: initialisation (once), whether a video is ready, the
// availability walk over the configured zones, and playing a rewarded video for a zone. The network's
// events and the application's pause reach the component on the main thread; an event that arrives
// after the component has gone touches nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "framework/OrderedMap.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro {

// The configuration of an advert service.
class IAdsConfig {
public:
    virtual ~IAdsConfig() = default;
};

class ClientIronSourceConfig : public IAdsConfig {
public:
    // The user id given to the advert network: the device's unique identifier.
    std::string UserId;
    std::string AppVersion;
    // The advert network's application key.
    std::string IronSourceAppKey;
    // Initialisation then validates the integration and turns the adapters' debug output on.
    bool IsDebug = false;

    // Zone name -> zone id; made empty on first use.
    kvx::OrderedMap<std::string, std::string>& ZoneIdDictionary();
    const kvx::OrderedMap<std::string, std::string>& ZoneIdDictionary() const;
    // The zone ids, in the order of the zones.
    std::vector<std::string> GetZoneIdArr() const;

private:
    mutable std::optional<kvx::OrderedMap<std::string, std::string>> zoneIdDictionary_;
};

class IAdsService {
public:
    virtual ~IAdsService() = default;
    // Initialises once (later calls do nothing). `config` must be a ClientIronSourceConfig
    // (std::bad_cast otherwise).
    virtual void Init(const IAdsConfig& config) = 0;
    // Whether the network has a rewarded video ready; the zone key is not consulted.
    virtual bool HasAds(const std::string& zoneKey) = 0;
    // Plays a rewarded video in the zone named `zoneKey`. `callback` gets false at once when no zone has
    // that name or no video is ready, false when the video fails to show, and, when it closes, true if
    // the player watched it through (rewarded or ended). It is called exactly once per request: a request
    // still waiting when the next one goes on is answered false first.
    virtual void PlayAd(const std::string& zoneKey, std::function<void(bool)> callback) = 0;
    // Asks the network, zone by zone, whether a rewarded video is available; changes nothing.
    virtual void RequestAds() = 0;
};

class IronSourceService : public engine::Behaviour, public IAdsService {
    QV_COMPONENT(IronSourceService)

public:
    void Init(const IAdsConfig& config) override;
    bool HasAds(const std::string& zoneKey) override;
    void PlayAd(const std::string& zoneKey, std::function<void(bool)> callback) override;
    void RequestAds() override;

    // The warning of a zone key that names no configured zone (every request for it answers false):
    // "rewarded video: the default zone key "K" names no zone; every video request will answer false".
    // Start-up checks the default zone key with it once.
    void WarnWhenNoZoneIsNamed(const std::string& zoneKey) const;

    bool IsInitialized() const { return initialized_; }
    const ClientIronSourceConfig& Config() const { return config_; }

private:
    // The zone id stored under `zoneKey`; none when no zone has that name.
    std::optional<std::string> GetZoneId(const std::string& zoneKey) const;
    // A zone without a video: the network loads on its own, so nothing is asked.
    void RequestAd(const std::string& zoneId);
    void OnApplicationPause(bool paused);
    void OnRewardedVideoShowFailed(const std::string& error);
    void OnRewardedVideoClosed();
    void OnRewardedVideoRewarded(const std::string& placement);
    void OnRewardedVideoEnded();

    // Ends the pending request (when there is one) with `result`.
    void AnswerPending(bool result);

    ClientIronSourceConfig config_;
    bool initialized_ = false;
    bool rewardEarned_ = false;
    // The callback of the video being shown; empty while none is.
    std::function<void(bool)> pending_;
};

}  // namespace tavro
