// Store catalogue and packs.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing store-product rows.
void UserService::InitUserStoreProduct() {}

std::shared_ptr<::kvx::StoreProduct> UserService::GetStoreProduct(int /*storeProductId*/) {  // stub
    engine::Log::Warning("GetStoreProduct is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::StoreProduct> UserService::GetStoreProductBySku(std::string_view /*sku*/) {  // stub
    engine::Log::Warning("GetStoreProductBySku is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::StoreProduct> UserService::GetNotEnoughCurrencyStoreProduct(std::string_view /*currencyType*/,
                                                                                   int /*requireAmount*/) {  // stub
    engine::Log::Warning("GetNotEnoughCurrencyStoreProduct is not built yet");
    return nullptr;
}

int UserService::GetStoreProductRewardGroup(const std::shared_ptr<::kvx::StoreProduct>& /*storeProduct*/) {  // stub
    engine::Log::Warning("GetStoreProductRewardGroup is not built yet");
    return 0;
}

std::shared_ptr<::kvx::UserStoreProduct> UserService::GetUserStoreProduct(int /*storeProductId*/) {  // stub
    engine::Log::Warning("GetUserStoreProduct is not built yet");
    return nullptr;
}

void UserService::UpdatePurchaseCount(int /*storeProductId*/) {  // stub
    engine::Log::Warning("UpdatePurchaseCount is not built yet");
}

std::shared_ptr<::kvx::BundlePackConfig> UserService::GetBundlePackConfig(int /*storeProductId*/) {  // stub
    engine::Log::Warning("GetBundlePackConfig is not built yet");
    return nullptr;
}

void UserService::OnBundlePackPurchased(int /*storeProductId*/) {  // stub
    engine::Log::Warning("OnBundlePackPurchased is not built yet");
}

void UserService::CheckUpdateNextBundlePackConfig(int /*slot*/) {  // stub
    engine::Log::Warning("CheckUpdateNextBundlePackConfig is not built yet");
}

void UserService::CheckUpdateNoPurchaseFollowUpPack(int /*storeProductId*/) {  // stub
    engine::Log::Warning("CheckUpdateNoPurchaseFollowUpPack is not built yet");
}

int UserService::GetInitFollowUpPackId() {  // stub
    engine::Log::Warning("GetInitFollowUpPackId is not built yet");
    return 0;
}

std::vector<std::shared_ptr<::kvx::EventPackConfig>> UserService::GetEventPackConfig(int /*eventId*/) {  // stub
    engine::Log::Warning("GetEventPackConfig is not built yet");
    return {};
}

void UserService::SyncPackGroupShownCount(const std::shared_ptr<::kvx::BundlePackConfig>& /*pack*/,
                                          int /*bundleShownCount*/) {  // stub
    engine::Log::Warning("SyncPackGroupShownCount is not built yet");
}

}  // namespace kvx
