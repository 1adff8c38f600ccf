/*
 * Forwards events to an attribution client that exists once Init has read the key; until then
 * TrackEvent drops them.
 */
#include "online/TenjinService.h"

#include "engine/Platform.h"

namespace kvx {

void TenjinService::Init() {
    apiKey_ = engine::Platform::Current().GetSettings().GetString(kApiKeySetting);
    Reconnect();
}

void TenjinService::Reconnect() {
    // The SDK keeps one instance per key.
    if (!_instance || _instance->Key() != apiKey_) _instance = std::make_unique<sdk::AttributionClient>(apiKey_);
    // The opt-out list goes in before Connect, and again at each Reconnect, even when the client
    // is reused.
    _instance->OptOutParams(std::vector<std::string>(kOptOutParams.begin(), kOptOutParams.end()));
    _instance->Connect();
}

void TenjinService::TrackEvent(const std::string& name) {
    if (_instance) _instance->SendEvent(name);
}

void TenjinService::TrackEvent(const std::string& name, const std::string& value) {
    if (_instance) _instance->SendEvent(name, value);
}

}  // namespace kvx
