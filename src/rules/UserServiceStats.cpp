// Analytics events and player statistics.
#include "engine/Log.h"
#include "rules/UserService.h"
#include "sdk/AttributionClient.h"

namespace kvx {

bool UserService::SendStatsEvent(const std::string& name, std::int64_t value) {
    auto service = TenjinService();
    sdk::AttributionClient* client = service ? service->Instance() : nullptr;
    if (!client) {
        engine::Log::Warning("track stats: no analytics client; " + name + " is not sent");
        return false;
    }
    client->SendEvent(name, std::to_string(value));
    return true;
}

}  // namespace kvx
