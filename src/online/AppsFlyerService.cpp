/*
 * Starts the attribution SDK client with the component's two settings and forwards named events to
 * it; events that come before Init are dropped, because the client exists only from then on.
 */
#include "online/AppsFlyerService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

QV_DEFINE_COMPONENT(AppsFlyerService) {
    QV_FIELD(DevKey);
    QV_FIELD(AppId);
}

void AppsFlyerService::Init() {
    engine::Log::Info("init appsflyer");
    client_ = std::make_unique<sdk::AttributionClient>(DevKey, AppId);
    client_->Start();
}

void AppsFlyerService::TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    if (!client_) return;
    client_->SendEventWithTable(eventName, values);
}

}  // namespace kvx
