// Store catalogue and packs: product lookups, reward groups at the player's progress, the
// not-enough-currency offer, purchase counts and the two timed pack slots with their follow-ups.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

namespace {
// Looks up store products and their rewards, counts purchases, and decides which pack occupies
// each of the two timed slots. Configuration lists give the choices, while the player's product
// rows hold purchase and shown counts and UserData holds each slot's product and remaining time.
// CheckUpdateNextBundlePackConfig picks a pack for a free slot and ShowPackInSlot stores the
// choice. Map and Event packs share their shown count with packs of the same type and reference,
// which SyncPackGroupShownCount spreads. InitUserStoreProduct has to run first, because packs
// without a player row are skipped.
bool SharesShownCount(const ::kvx::BundlePackConfig& pack) {
    return pack.PackType == PackType::Map || pack.PackType == PackType::Event;
}
}  // namespace

// Goes through the catalogue so that each product has a player row; the lambda gives a newly
// created row its id and zero counts. UpdatePurchaseCount and the pack methods look rows up
// without creating them.
void UserService::InitUserStoreProduct() {
    for (const auto& product : StoreProductList())
        RowOrCreate<UserStoreProductDao>(UserStoreProductDict(), product->StoreProductId,
                                         [&](::kvx::UserStoreProduct& row) {
                                             row.SetStoreProductId(product->StoreProductId);
                                             row.SetPurchaseCount(0);
                                             row.SetBundleShownCount(0);
                                             row.SetEventPurchaseCount(0);
                                             row.SetPendingFollowUp(false);
                                         });
}

std::shared_ptr<::kvx::StoreProduct> UserService::GetStoreProduct(int storeProductId) {
    return FirstRow(StoreProductList(), [&](const auto& p) { return p.StoreProductId == storeProductId; });
}

std::shared_ptr<::kvx::StoreProduct> UserService::GetStoreProductBySku(std::string_view sku) {
    return FirstRow(StoreProductList(), [&](const auto& p) { return p.Sku == sku; });
}

// Uses the player's current number of unlocked maps. A null product gives group 0 and a warning,
// so callers can pass a lookup result straight in.
int UserService::GetStoreProductRewardGroup(const std::shared_ptr<::kvx::StoreProduct>& storeProduct) {
    if (!storeProduct) {
        engine::Log::Warning("GetStoreProductRewardGroup: no store product");
        return 0;
    }
    return GetStoreProductRewardGroup(*storeProduct, GetUnlockMapCount());
}

// Takes the map count as an argument, so a group can be worked out for a progress other than the
// current one.
int UserService::GetStoreProductRewardGroup(const ::kvx::StoreProduct& storeProduct, int unlockMapCount) {
    // With zero or one unlocked map the product's own group applies, even if an override row for
    // count 1 exists.
    if (unlockMapCount > 1) {
        // The row of the highest count not above the unlocked maps, the first among equals; a row of
        // exactly that count is such a row.
        std::shared_ptr<::kvx::StoreProductOverrideReward> best;
        // With override rows for 3 and 5 maps, a player with 4 gets the row for 3 and a player
        // with 6 the row for 5. A player with 2 finds no row and falls through to the product's
        // own group.
        for (const auto& row : StoreProductOverrideRewardList()) {
            if (row->StoreProductId != storeProduct.StoreProductId || row->UnlockMapCount > unlockMapCount) continue;
            if (!best || row->UnlockMapCount > best->UnlockMapCount) best = row;
        }
        if (best) return best->RewardGroup;
    }
    return storeProduct.RewardGroup;
}

// Answers the first product in catalogue order that covers the amount, not the closest fit, so the
// order of the list decides. For 500 needed and first rewards of 100, 1000 and 600, the product
// with 1000 is returned.
std::shared_ptr<::kvx::StoreProduct> UserService::GetNotEnoughCurrencyStoreProduct(std::string_view currencyType,
                                                                                   int requireAmount) {
    for (const auto& product : StoreProductList()) {
        if (product->StoreType != currencyType) continue;
        // The group is taken at the player's progress, so the amount compared below includes an
        // override reward.
        const int rewardGroup = GetStoreProductRewardGroup(product);
        const auto rewards = GetRewardList(rewardGroup);
        if (rewards.empty()) {
            engine::Log::Warning("store product {} has no reward in reward group {}", product->StoreProductId,
                                 rewardGroup);
            continue;
        }
        // The first reward of the group alone is judged; the wanted currency further down the list
        // does not make a product suitable.
        const auto& first = rewards.front();
        if (first->RewardType == currencyType && first->RewardAmount >= static_cast<float>(requireAmount))
            return product;
    }
    engine::Log::Warning("no store product suitable for {} {}", currencyType, requireAmount);
    return nullptr;
}

std::shared_ptr<::kvx::UserStoreProduct> UserService::GetUserStoreProduct(int storeProductId) {
    return FindRecord(UserStoreProductDict(), storeProductId);
}

void UserService::UpdatePurchaseCount(int storeProductId) {
    const auto row = GetUserStoreProduct(storeProductId);
    if (!row) {
        engine::Log::Warning("UpdatePurchaseCount: store product {} has no player row", storeProductId);
        return;
    }
    row->SetPurchaseCount(row->PurchaseCount() + 1);
    // A pack bought without ever having been offered in a slot counts as shown, with its whole group.
    if (const auto pack = GetBundlePackConfig(storeProductId); pack && row->BundleShownCount() == 0) {
        // The row is set before the group is synchronised, so SyncPackGroupShownCount finds it
        // already equal and leaves it out; the save at the end writes both of its counts at once.
        row->SetBundleShownCount(1);
        if (SharesShownCount(*pack)) SyncPackGroupShownCount(pack, 1);
    }
    UserStoreProductDao::Save(*row);
}

std::shared_ptr<::kvx::BundlePackConfig> UserService::GetBundlePackConfig(int storeProductId) {
    return FirstRow(BundlePackConfigList(), [&](const auto& p) { return p.StoreProductId == storeProductId; });
}

// Zero remaining time makes slot 1 ready for the next map pack in CheckUpdateNextBundlePackConfig.
// Slot 2 stays closed, because its product id is still set. A product that is in neither slot
// leaves the data unsaved.
void UserService::OnBundlePackPurchased(int storeProductId) {
    const auto& data = UserData();
    if (storeProductId == data->Pack1StoreProductId())
        data->SetPack1RemainTime(0);
    else if (storeProductId == data->Pack2StoreProductId())
        data->SetPack2RemainTime(0);
    else
        return;
    // The product stays in its slot; a bought pack owes no no-purchase follow-up.
    UserDataDao::Save(*data);
}

// Fills a slot when it is free and a pack qualifies, otherwise leaves it as it is, so repeated
// calls do no harm to a running pack. Nothing is offered before the initial tutorial is finished.
void UserService::CheckUpdateNextBundlePackConfig(int slot) {
    if (!IsInitTutorialFinished()) return;
    const auto& data = UserData();
    if (slot == 2) {
        // Slot 2 holds its starter pack once in a player's life.
        if (data->Pack2RemainTime() > 0 || data->Pack2StoreProductId() != 0) return;
        const auto starter = GetStarterPack(2);
        const auto row = starter ? GetPackUserStoreProduct(starter) : nullptr;
        // A starter pack that was already bought is not offered, and slot 2 then stays empty.
        if (row && row->PurchaseCount() == 0) ShowPackInSlot(2, starter, row);
        return;
    }
    if (slot != 1) {
        engine::Log::Warning("CheckUpdateNextBundlePackConfig: there is no pack slot {}", slot);
        return;
    }
    if (data->Pack1RemainTime() > 0) return;
    // Id 0 means that the slot has not held a pack yet. ShowPackInSlot writes the id and a
    // purchase keeps it, so after the first offer the starter branch is passed over.
    if (data->Pack1StoreProductId() == 0) {
        // The starter pack first; once it was bought (or when there is none) the map packs follow.
        const auto starter = GetStarterPack(1);
        const auto row = starter ? GetPackUserStoreProduct(starter) : nullptr;
        if (row && row->PurchaseCount() == 0) {
            ShowPackInSlot(1, starter, row);
            return;
        }
    }
    const auto pack = GetNextMapPack();
    if (!pack) return;
    // GetNextMapPack returns a pack only if its player row exists, so this row needs no null test.
    const auto row = GetUserStoreProduct(pack->StoreProductId);
    ShowPackInSlot(1, pack, row);
    // ShowPackInSlot has just raised the count from 0 to 1. Giving the group the same count takes
    // its other packs out of GetNextMapPack, which accepts a count of 0.
    SyncPackGroupShownCount(pack, row->BundleShownCount());
}

// The mark goes on the row of the follow-up product, not on that of the pack that was left
// unbought; GetInitFollowUpPackId later collects it. A follow-up id of zero or less means that the
// pack has none.
void UserService::CheckUpdateNoPurchaseFollowUpPack(int storeProductId) {
    const auto pack = GetBundlePackConfig(storeProductId);
    if (!pack || pack->NoPurchaseFollowUpStoreProductId <= 0) return;
    const auto row = GetUserStoreProduct(pack->NoPurchaseFollowUpStoreProductId);
    if (!row) {
        engine::Log::Warning("follow-up store product {} of pack {} has no player row",
                             pack->NoPurchaseFollowUpStoreProductId, storeProductId);
        return;
    }
    row->SetPendingFollowUp(true);
    UserStoreProductDao::Save(*row);
}

// Hands out one pending follow-up per call, in the order of the dictionary. The mark is cleared
// and saved before the id is returned, so the same mark is not handed out twice; further marks
// wait for later calls. 0 means that none is pending.
int UserService::GetInitFollowUpPackId() {
    for (const auto& [storeProductId, row] : UserStoreProductDict()) {
        if (!row->PendingFollowUp()) continue;
        row->SetPendingFollowUp(false);
        UserStoreProductDao::Save(*row);
        return storeProductId;
    }
    return 0;
}

std::vector<std::shared_ptr<::kvx::EventPackConfig>> UserService::GetEventPackConfig(int eventId) {
    std::vector<std::shared_ptr<::kvx::EventPackConfig>> packs;
    for (const auto& row : EventPackConfigList())
        if (row->EventId == eventId) packs.push_back(row);
    return packs;
}

// Packs belong to one group when both type and required reference match, so the packs of two
// different maps do not affect each other. The given pack is part of its own group.
void UserService::SyncPackGroupShownCount(const std::shared_ptr<::kvx::BundlePackConfig>& pack, int bundleShownCount) {
    for (const auto& other : BundlePackConfigList()) {
        if (other->PackType != pack->PackType || other->RequireReferenceId != pack->RequireReferenceId) continue;
        const auto row = GetPackUserStoreProduct(other);
        // Rows that already hold the count are passed over, which spares a save for each.
        if (!row || row->BundleShownCount() == bundleShownCount) continue;
        row->SetBundleShownCount(bundleShownCount);
        UserStoreProductDao::Save(*row);
    }
}

std::shared_ptr<::kvx::BundlePackConfig> UserService::GetStarterPack(int slot) {
    auto pack = FirstRow(BundlePackConfigList(),
                         [&](const auto& p) { return p.Slot == slot && p.PackType == PackType::Starter; });
    if (!pack) engine::Log::Warning("no Starter pack for pack slot {}", slot);
    return pack;
}

std::shared_ptr<::kvx::BundlePackConfig> UserService::GetNextMapPack() {
    // The list is copied because the sort below would otherwise reorder the shared configuration.
    // The stable sort keeps packs of equal Order in their configured sequence.
    RecordList<::kvx::BundlePackConfig> packs = BundlePackConfigList();
    std::stable_sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) { return a->Order < b->Order; });
    const float highestPaid = UserStats()->HighestPurchasedIAPValue();
    for (const auto& pack : packs) {
        // A pack below the player's highest payment is left out, an equal one stays: after a
        // payment of 9.99, a pack with 4.99 is skipped and one with 9.99 can still come.
        if (pack->Slot != 1 || pack->PackType != PackType::Map || pack->HighestPurchasedIAPValue < highestPaid)
            continue;
        const auto* map = UserMapDict().Find(pack->RequireReferenceId);
        if (!map || !(*map)->IsUnlocked()) continue;
        const auto row = GetPackUserStoreProduct(pack);
        // A pack with a shown count above 0 is not chosen again, whether it was offered itself,
        // bought directly or counted through its group.
        if (row && row->BundleShownCount() == 0) return pack;
    }
    return nullptr;
}

// Raises the shown count and starts the slot's time at the pack's full duration. Both pointers
// must be set, and a slot other than 1 is written as slot 2, so the caller checks the number.
void UserService::ShowPackInSlot(int slot, const std::shared_ptr<::kvx::BundlePackConfig>& pack,
                                 const std::shared_ptr<::kvx::UserStoreProduct>& userStoreProduct) {
    userStoreProduct->SetBundleShownCount(userStoreProduct->BundleShownCount() + 1);
    UserStoreProductDao::Save(*userStoreProduct);
    const auto& data = UserData();
    if (slot == 1) {
        data->SetPack1StoreProductId(pack->StoreProductId);
        data->SetPack1RemainTime(pack->Duration);
    } else {
        data->SetPack2StoreProductId(pack->StoreProductId);
        data->SetPack2RemainTime(pack->Duration);
    }
    UserDataDao::Save(*data);
}

// Adds a warning to GetUserStoreProduct for a pack without a row; the null result still reaches
// the caller, which has to test it.
std::shared_ptr<::kvx::UserStoreProduct> UserService::GetPackUserStoreProduct(
    const std::shared_ptr<::kvx::BundlePackConfig>& pack) {
    auto row = GetUserStoreProduct(pack->StoreProductId);
    if (!row) engine::Log::Warning("pack {} has no player store product row; it is skipped", pack->StoreProductId);
    return row;
}

}  // namespace kvx
