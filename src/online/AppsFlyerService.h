#pragma once
// The first install-attribution service: a component on the scene object "AppsFlyerService", started
// with its developer key and the store's application id (settings of the component, set in the scene).

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "sdk/AttributionClient.h"

#include <map>
#include <memory>
#include <string>

namespace kvx {

class AppsFlyerService : public engine::Behaviour {
    QV_COMPONENT(AppsFlyerService)

public:
    std::string DevKey;
    std::string AppId;

    // Logs "init appsflyer" and starts the SDK client with the two settings.
    void Init();
    // Sends the named event with its table of values; nothing before Init.
    void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // The SDK client, or null before Init.
    sdk::AttributionClient* Client() const { return client_.get(); }

private:
    std::unique_ptr<sdk::AttributionClient> client_;
};

}  // namespace kvx
