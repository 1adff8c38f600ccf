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

void UserService::TrackStats(std::string_view /*pattern*/, std::int64_t /*value*/,
                             const std::vector<std::string>& /*subStrings*/) {  // stub
    engine::Log::Warning("TrackStats is not built yet");
}

void UserService::MarkFBConnected(bool /*flag*/) {  // stub
    engine::Log::Warning("MarkFBConnected is not built yet");
}

void UserService::MarkFBEnergyEarned() {  // stub
    engine::Log::Warning("MarkFBEnergyEarned is not built yet");
}

void UserService::RecordPaidPrice(float /*price*/) {  // stub
    engine::Log::Warning("RecordPaidPrice is not built yet");
}

void UserService::UpdateAttackCount() {  // stub
    engine::Log::Warning("UpdateAttackCount is not built yet");
}

void UserService::UpdateStealCount() {  // stub
    engine::Log::Warning("UpdateStealCount is not built yet");
}

void UserService::MarkUsedCheat() {  // stub
    engine::Log::Warning("MarkUsedCheat is not built yet");
}

void UserService::CheckUpdateShootAfterFirstAttack() {  // stub
    engine::Log::Warning("CheckUpdateShootAfterFirstAttack is not built yet");
}

void UserService::CheckUpdateShootAfterFirstSteal() {  // stub
    engine::Log::Warning("CheckUpdateShootAfterFirstSteal is not built yet");
}

void UserService::CheckUpdateShootAfterFirstDungeon() {  // stub
    engine::Log::Warning("CheckUpdateShootAfterFirstDungeon is not built yet");
}

void UserService::CheckUpdateNoEnergyAfterFirstAttack() {  // stub
    engine::Log::Warning("CheckUpdateNoEnergyAfterFirstAttack is not built yet");
}

void UserService::CheckUpdateNoEnergyAfterFirstSteal() {  // stub
    engine::Log::Warning("CheckUpdateNoEnergyAfterFirstSteal is not built yet");
}

void UserService::CheckUpdateNoEnergyAfterFirstDungeon() {  // stub
    engine::Log::Warning("CheckUpdateNoEnergyAfterFirstDungeon is not built yet");
}

}  // namespace kvx
