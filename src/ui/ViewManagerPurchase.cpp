// The view manager's real-money purchases: a buy button's start, the store's answers, and the grant of
// a bought product with its reveal and, after a bundle pack's reveal, its follow-up offer.
#include "ui/ViewManager.h"

#include "data/GrantedTransactions.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "sdk/StorePurchaseSdk.h"
#include "ui/reveal/EarnRewardPanelView.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

// "Gem 60, Chest 4 x 1": the rows of a reward group as the grant's log line lists them.
std::string Describe(const std::vector<std::shared_ptr<Reward>>& rewards) {
    std::string text;
    for (const auto& reward : rewards) {
        if (!text.empty()) text += ", ";
        text += reward->RewardType;
        if (reward->RewardReferenceId != 0) text += " " + std::to_string(reward->RewardReferenceId) + " x";
        text += " " + std::to_string(TruncateToInt64(reward->RewardAmount));
    }
    return text.empty() ? "nothing" : text;
}

bool IsOneChest(const std::vector<std::shared_ptr<Reward>>& rewards) {
    return rewards.size() == 1 && rewards.front()->RewardType == RewardType::Chest;
}

}  // namespace

void ViewManager::ConnectPurchases() {
    sdk::StorePurchaseSdk& store = sdk::StorePurchaseSdk::Instance();
    // As the scene events: a view manager on its way out (a game reset) grants nothing.
    purchaseCompleted_ = store.Completed.Subscribe([this](const std::string& sku, const std::string& transaction) {
        if (!GetGameObject().DestroyPending()) OnPurchaseSuccess(sku, transaction);
    });
    purchaseFailed_ = store.Failed.Subscribe([this](const std::string& sku, const std::string& error) {
        if (GetGameObject().DestroyPending()) return;
        engine::Log::Warning("purchase of {} failed: {}; nothing is granted", engine::Log::Outside(sku), engine::Log::Outside(error));
        IsPurchasing = false;
    });
    purchaseCancelled_ = store.Cancelled.Subscribe([this](const std::string& sku) {
        if (GetGameObject().DestroyPending()) return;
        engine::Log::Info("purchase of {} cancelled; nothing is granted", engine::Log::Outside(sku));
        IsPurchasing = false;
    });
    // The store delivers again what it completed and this game has not finished (a kill before the end of
    // the grant's commit).
    store.Open(GetPlatform().Options().dataDir);
}

bool ViewManager::StartPurchase(const std::string& sku) {
    if (IsPurchasing) return false;
    IsPurchasing = true;
    engine::Log::Info("purchase started: {}", engine::Log::Outside(sku));
    sdk::StorePurchaseSdk::Instance().Purchase(sku);
    return true;
}

bool ViewManager::StartPurchase(int storeProductId) {
    std::shared_ptr<StoreProduct> product = UserService()->GetStoreProduct(storeProductId);
    if (!product) {
        engine::Log::Warning("no store product {} to purchase", storeProductId);
        return false;
    }
    return StartPurchase(product->Sku);
}

void ViewManager::OnPurchaseSuccess(const std::string& productId, const std::string& transactionId) {
    auto rules = UserService();
    sdk::StorePurchaseSdk& store = sdk::StorePurchaseSdk::Instance();
    GrantedTransactions granted(rules->Connection(), rules->UnitOfWork());
    std::shared_ptr<StoreProduct> product = rules->GetStoreProductBySku(productId);
    if (!product) {
        // The store sold something the catalogue does not hold: nothing to grant, count or commit.
        engine::Log::Warning("purchase of unknown sku {}: no store product has it; nothing is granted",
                             engine::Log::Outside(productId));
        store.Finish(transactionId);
        IsPurchasing = false;
        return;
    }
    if (granted.Holds(transactionId)) {
        // Delivered again after a kill between the grant's commit and the store's finish.
        engine::Log::Info("purchase of {} was granted before; the store's transaction is finished without a second grant",
                          product->Sku);
        store.Finish(transactionId);
        IsPurchasing = false;
        return;
    }
    const int storeProductId = product->StoreProductId;
    const bool isBundlePack = product->StoreType == StoreType::BundlePack;
    rules->UpdatePurchaseCount(storeProductId);
    // During the initial tutorial the product is granted all the same (it was paid for), but nothing
    // opens on screen, so the tutorial is not disturbed.
    const bool showReveal = rules->IsInitTutorialFinished();

    // The ledger follows what the grant pays as a purchase, not as the operations' own sources.
    CurrencyMoves::SourceGuard asPurchase = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Purchases);
    // The granted group is the one revealed and tested for a single chest.
    const int rewardGroup = rules->GetStoreProductRewardGroup(product);
    const std::vector<std::shared_ptr<Reward>> rewards = rules->EarnRewardGroup(rewardGroup);
    rules->CheckStartIAPSlotRewardQueue(product->IAPSlotRewardQueue);
    rules->CheckIAPUpdateChangeSteal(product);
    if (isBundlePack) rules->OnBundlePackPurchased(storeProductId);

    if (!isBundlePack && IsOneChest(rewards)) {
        std::shared_ptr<ChestInfo> chest = rules->EarnChest(rewards.front()->RewardReferenceId, 0);
        if (showReveal && chest)
            if (auto* panels = CollectionPanels()) panels->ShowEarnChest(chest, 0, false, nullptr, nullptr);
    } else if (showReveal && EarnRewardPanelView) {
        // Its close opens the group's chests (the reveal chain).
        Action followUp = isBundlePack ? WhileAlive([this, storeProductId] { CheckShowFollowUpPack(storeProductId); })
                                       : Action();
        EarnRewardPanelView->Init(rewards, isBundlePack, std::move(followUp));
    } else {
        // No reveal chain opens the group's chests: they are opened now.
        for (const auto& reward : rewards)
            if (reward->RewardType == RewardType::Chest) rules->EarnChest(reward->RewardReferenceId, 0);
    }

    if (product->PurchaseType == PurchaseType::IAP) rules->RecordPaidPrice(product->PurchaseCost);
    granted.Record(transactionId, product->Sku);
    rules->CommitUnitOfWork();
    rules->CommitDatabase();
    engine::Log::Info("purchase granted: {} (store product {}, reward group {}: {}){}", product->Sku, storeProductId,
                      rewardGroup, Describe(rewards), showReveal ? "" : ", not shown during the initial tutorial");
    // Finished only once the grant is in the file: a failed commit leaves it to the store, which delivers it
    // again at the next start, when a later commit has either written the grant with its record or not.
    if (granted.Committed(transactionId))
        store.Finish(transactionId);
    else
        engine::Log::Warning("purchase of {}: the grant is not in the progress file yet; the store keeps the purchase",
                             product->Sku);
    IsPurchasing = false;
}

void ViewManager::CheckShowFollowUpPack(int storeProductId) {
    auto rules = UserService();
    if (rules->IsTutorialStarted(TutorialId::PetStartDialog) || rules->IsTutorialStarted(TutorialId::EarnCardStartDialog))
        return;
    std::shared_ptr<BundlePackConfig> config = rules->GetBundlePackConfig(storeProductId);
    if (!config || config->FollowUpStoreProductId <= 0) {
        if (IMapScreen* map = MapScreen()) map->CheckShowInitPopup();
        return;
    }
    if (auto* panels = CollectionPanels()) panels->OpenFollowUpPack(config->FollowUpStoreProductId);
}

}  // namespace kvx
