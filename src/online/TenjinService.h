#pragma once
// The second install-attribution service: a plain object that receives every game statistic through
// its SDK client. Its API key is the stored setting "attribution_api_key" (empty unless the build sets it);
// the key is handed to the SDK and never logged.

#include "sdk/AttributionClient.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class TenjinService : public sdk::IAttributionService {
public:
    static constexpr std::string_view kApiKeySetting = "attribution_api_key";
    // Device parameters the service is never given.
    static constexpr std::array<std::string_view, 7> kOptOutParams{
        "device_manufacturer", "device_brand", "device_product", "device_model_name",
        "device_cpu",          "carrier",      "timezone"};

    // Keeps the API key of the settings, then Reconnect.
    void Init();
    // Takes the client of the kept API key (the one it has when the key is the same), opts out of the
    // parameters above and connects.
    void Reconnect();
    // An event without and with a value text; nothing before Init.
    void TrackEvent(const std::string& name);
    void TrackEvent(const std::string& name, const std::string& value);

    sdk::AttributionClient* Instance() const override { return _instance.get(); }

private:
    std::string apiKey_;
    std::unique_ptr<sdk::AttributionClient> _instance;
};

}  // namespace kvx
