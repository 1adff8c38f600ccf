// Simulated players: attacks on the player, shields and history.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: links the history entries to their simulated players.
void UserService::InitUserHistory() {}

std::shared_ptr<::kvx::UserHistory> UserService::AddUserHistory(int /*historyType*/, int /*playerId*/,
                                                                std::int64_t /*coinAmount*/,
                                                                int /*modifyTime*/) {  // stub
    engine::Log::Warning("AddUserHistory is not built yet");
    return nullptr;
}

void UserService::ApplyFakePlayerAttack(int /*attackCount*/, bool /*isOnline*/, int /*modifyTime*/) {  // stub
    engine::Log::Warning("ApplyFakePlayerAttack is not built yet");
}

void UserService::ApplyFakePlayerSteal(int /*modifyTime*/) {  // stub
    engine::Log::Warning("ApplyFakePlayerSteal is not built yet");
}

bool UserService::HasPendingAttack() {  // stub
    engine::Log::Warning("HasPendingAttack is not built yet");
    return false;
}

std::shared_ptr<::kvx::UserHistory> UserService::InitMapApplyPendingAttackCount(int /*mapId*/) {  // stub
    engine::Log::Warning("InitMapApplyPendingAttackCount is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::FakePlayer> UserService::GetFakePlayer(int /*playerId*/) {  // stub
    engine::Log::Warning("GetFakePlayer is not built yet");
    return nullptr;
}

}  // namespace kvx
