// Cards, card sets and bonus cards.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing card rows.
void UserService::InitUserCard() {}

// Start-up step, still empty: creates the missing card-set rows.
void UserService::InitUserCardSet() {}

// Start-up step, still empty: creates the missing card-rarity rows.
void UserService::InitUserCardRarity() {}

// Start-up step, still empty: creates the missing bonus-card rows.
void UserService::InitUserBonusCardConfig() {}

std::shared_ptr<::kvx::Card> UserService::GetCard(int /*cardId*/) {  // stub
    engine::Log::Warning("GetCard is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::CardSet> UserService::GetCardSet(int /*cardSetId*/) {  // stub
    engine::Log::Warning("GetCardSet is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserCard> UserService::GetUserCard(int /*cardId*/) {  // stub
    engine::Log::Warning("GetUserCard is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserCardSet> UserService::GetUserCardSet(int /*cardSetId*/) {  // stub
    engine::Log::Warning("GetUserCardSet is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserCardRarity> UserService::GetUserCardRarity(int /*rarity*/) {  // stub
    engine::Log::Warning("GetUserCardRarity is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::BonusCardConfig> UserService::GetBonusCardConfig(int /*chestId*/) {  // stub
    engine::Log::Warning("GetBonusCardConfig is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserBonusCardConfig> UserService::GetUserBonusCardConfig(int /*chestId*/) {  // stub
    engine::Log::Warning("GetUserBonusCardConfig is not built yet");
    return nullptr;
}

void UserService::RefreshUserCardRarity(const std::shared_ptr<::kvx::UserCardRarity>& /*userCardRarity*/) {  // stub
    engine::Log::Warning("RefreshUserCardRarity is not built yet");
}

std::optional<EarnCardInfo> UserService::EarnCard(int /*rarity*/, int /*mapId*/, bool /*anyCard*/) {  // stub
    engine::Log::Warning("EarnCard is not built yet");
    return std::nullopt;
}

std::optional<EarnCardInfo> UserService::EarnCard(const std::shared_ptr<::kvx::UserCard>& /*userCard*/,
                                                  int /*quantity*/) {  // stub
    engine::Log::Warning("EarnCard is not built yet");
    return std::nullopt;
}

std::optional<EarnCardInfo> UserService::EarnBonusCard(
        const std::shared_ptr<::kvx::UserBonusCardConfig>& /*userBonusCardConfig*/, int /*mapId*/) {  // stub
    engine::Log::Warning("EarnBonusCard is not built yet");
    return std::nullopt;
}

std::vector<std::shared_ptr<::kvx::UserCard>> UserService::GetUserCardList(int /*cardSetId*/) {  // stub
    engine::Log::Warning("GetUserCardList is not built yet");
    return {};
}

int UserService::GetCardSetProgress(int /*cardSetId*/) {  // stub
    engine::Log::Warning("GetCardSetProgress is not built yet");
    return 0;
}

bool UserService::IsCardSetComplete(int /*cardSetId*/) {  // stub
    engine::Log::Warning("IsCardSetComplete is not built yet");
    return false;
}

void UserService::CheckUpdateUserCardSetCompleteByCard(
        const std::vector<std::shared_ptr<::kvx::Card>>& /*cardList*/) {  // stub
    engine::Log::Warning("CheckUpdateUserCardSetCompleteByCard is not built yet");
}

void UserService::CheckUpdateUserCardSetComplete(int /*cardSetId*/) {  // stub
    engine::Log::Warning("CheckUpdateUserCardSetComplete is not built yet");
}

bool UserService::CollectCardSetReward(const std::shared_ptr<::kvx::CardSet>& /*cardSet*/) {  // stub
    engine::Log::Warning("CollectCardSetReward is not built yet");
    return false;
}

std::shared_ptr<::kvx::Card> UserService::GetDailyDealCard(int /*rarity*/) {  // stub
    engine::Log::Warning("GetDailyDealCard is not built yet");
    return nullptr;
}

}  // namespace kvx
