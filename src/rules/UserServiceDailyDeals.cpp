// Daily deals.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing daily-deal rows.
void UserService::InitUserDailyDeal() {}

std::shared_ptr<::kvx::DailyDeal> UserService::GetDailyDeal(int /*slot*/, int /*index*/) {  // stub
    engine::Log::Warning("GetDailyDeal is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserDailyDeal> UserService::GetUserDailyDeal(int /*slot*/) {  // stub
    engine::Log::Warning("GetUserDailyDeal is not built yet");
    return nullptr;
}

void UserService::RefreshUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& /*userDailyDeal*/) {  // stub
    engine::Log::Warning("RefreshUserDailyDeal is not built yet");
}

std::optional<int> UserService::GetDailyDealCardCoinCost(int /*rarity*/) {  // stub
    engine::Log::Warning("GetDailyDealCardCoinCost is not built yet");
    return std::nullopt;
}

void UserService::CheckRefreshAllUserDailyDeal(bool /*updateRefreshedFlag*/) {  // stub
    engine::Log::Warning("CheckRefreshAllUserDailyDeal is not built yet");
}

bool UserService::PurchaseUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& /*userDailyDeal*/) {  // stub
    engine::Log::Warning("PurchaseUserDailyDeal is not built yet");
    return false;
}

bool UserService::CanPurchaseUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& /*userDailyDeal*/) {  // stub
    engine::Log::Warning("CanPurchaseUserDailyDeal is not built yet");
    return false;
}

}  // namespace kvx
