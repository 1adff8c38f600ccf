// Daily deals: the three deal slots, filled each day from one shared cycle, and claiming a deal.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

// Keeps one player row per deal slot and copies the current deal into it, so that a claim reads
// its price and reward from the row and not from the table. All slots follow one DailyDealIndex in
// the player data, which CheckRefreshAllUserDailyDeal moves on before it refills the rows.
// InitUserDailyDeal adds the missing rows and fills them at the present index, leaving existing
// ones alone. PurchaseUserDailyDeal checks the row, charges, gives the reward and then marks the
// slot as purchased.
void UserService::InitUserDailyDeal() {
    for (int slot = 1; slot <= kDailyDealSlotCount; ++slot) {
        if (GetUserDailyDeal(slot)) continue;
        auto row = std::make_shared<::kvx::UserDailyDeal>();
        row->SetSlot(slot);
        row->SetPurchased(false);
        // The row is created before the refresh because the refresh ends in a Save of this same
        // row. If no deal is found, it stays in the list without a price or reward.
        UserDailyDealDao::Create(*row);
        UserDailyDealList().push_back(row);
        RefreshUserDailyDeal(row);
    }
}

std::shared_ptr<::kvx::DailyDeal> UserService::GetDailyDeal(int slot, int index) {
    return FirstRow(DailyDealList(), [&](const auto& d) { return d.Slot == slot && d.Index == index; });
}

std::shared_ptr<::kvx::UserDailyDeal> UserService::GetUserDailyDeal(int slot) {
    return FirstRow(UserDailyDealList(), [&](const auto& d) { return d.Slot() == slot; });
}

void UserService::RefreshUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& userDailyDeal) {
    if (!userDailyDeal) {
        engine::Log::Warning("RefreshUserDailyDeal: no daily deal row");
        return;
    }
    const int index = UserData()->DailyDealIndex();
    const auto deal = GetDailyDeal(userDailyDeal->Slot(), index);
    // Returning before any setter keeps the purchased flag too, so a slot that was already claimed
    // does not open again.
    if (!deal) {
        engine::Log::Warning("no daily deal for slot {} at index {}; the deal stays as it is", userDailyDeal->Slot(),
                             index);
        return;
    }
    // Players who have paid real money once see the paid prices.
    const bool paid = UserStats()->HighestPurchasedIAPValue() > 0;
    // Type and cost must follow the same flag; mixing them could ask for a gem price in coins.
    userDailyDeal->SetCurrentPurchaseType(paid ? deal->PaidPurchaseType : deal->PurchaseType);
    userDailyDeal->SetCurrentPurchaseCost(paid ? deal->PaidPurchaseCost : deal->PurchaseCost);
    if (deal->RewardType == RewardType::Card) {
        // In the table the reference id of a card deal is a rarity. In the player row the
        // same-named field holds the id of the card that was drawn.
        const int rarity = deal->RewardReferenceId;
        const auto card = GetDailyDealCard(rarity);
        userDailyDeal->SetCurrentRewardType(std::string(RewardType::Card));
        // No card to draw: 0, and the deal cannot be claimed.
        userDailyDeal->SetCurrentRewardReferenceId(card ? card->CardId : 0);
        userDailyDeal->SetCurrentRewardAmount(1);
        // Tests the purchase type set above, so it has to come after it. A coin price found for
        // the rarity replaces the table cost; a card sold for anything else keeps that cost.
        if (userDailyDeal->CurrentPurchaseType() == PurchaseType::Coin)
            if (const auto coinCost = GetDailyDealCardCoinCost(rarity))
                userDailyDeal->SetCurrentPurchaseCost(*coinCost);
    } else {
        userDailyDeal->SetCurrentRewardType(deal->RewardType);
        // The reference id is not written here, since the claim reads it for card deals alone.
        userDailyDeal->SetCurrentRewardAmount(deal->RewardAmount);
    }
    userDailyDeal->SetPurchased(false);
    UserDailyDealDao::Save(*userDailyDeal);
}

std::optional<int> UserService::GetDailyDealCardCoinCost(int rarity) {
    // The cost row must match this count exactly; there is no fall back to the nearest lower row.
    const int unlockMapCount = GetUnlockMapCount();
    const auto row = FirstRow(DailyDealCardCoinCostList(), [&](const auto& c) {
        return c.UnlockMapCount == unlockMapCount && c.CardRarity == rarity;
    });
    if (row) return row->CoinCost;
    engine::Log::Warning("no daily deal card coin cost for unlock map count {} and rarity {}; the deal keeps its cost",
                         unlockMapCount, rarity);
    return std::nullopt;
}

void UserService::CheckRefreshAllUserDailyDeal(bool updateRefreshedFlag) {
    const tavro::DateTime today = _currentDateTime.Date();
    // A refresh made with updateRefreshedFlag leaves a mark for its date. The next check uses up
    // the mark: on the same date it returns, so the index does not move twice for one day, and on
    // a later date it goes on to refresh.
    if (_dailyDealRefreshed) {
        _dailyDealRefreshed = false;
        // The midnight countdown has already refreshed for this date; a check for a later date refreshes.
        if (_dailyDealRefreshedDate == today) return;
    }
    const auto& data = UserData();
    // The cycle runs over the positions of the table; an empty one stays at its first.
    const int next = data->DailyDealIndex() + 1;
    // With a highest index of 7, index 6 goes to 7 and 7 goes to 1. An empty table gives a highest
    // of 0, so the index becomes 1.
    data->SetDailyDealIndex(next > HighestIndex(DailyDealList()).value_or(0) ? 1 : next);
    UserDataDao::Save(*data);
    // The new index must be set by now, because each refresh reads it from the player data.
    for (const auto& row : UserDailyDealList()) RefreshUserDailyDeal(row);
    if (updateRefreshedFlag) {
        _dailyDealRefreshed = true;
        _dailyDealRefreshedDate = today;
    }
}

bool UserService::PurchaseUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& userDailyDeal) {
    if (!userDailyDeal) {
        engine::Log::Warning("PurchaseUserDailyDeal: no daily deal row");
        return false;
    }
    if (userDailyDeal->Purchased()) {
        engine::Log::Warning("daily deal slot {} is already purchased", userDailyDeal->Slot());
        return false;
    }
    const bool cardDeal = userDailyDeal->CurrentRewardType() == RewardType::Card;
    // The card is looked up before anything is charged, so a deal that cannot give its card costs
    // nothing.
    const auto userCard = cardDeal ? GetDailyDealUserCard(*userDailyDeal) : nullptr;
    if (cardDeal && !userCard) {
        engine::Log::Warning("daily deal slot {} has no card {} to give", userDailyDeal->Slot(),
                             userDailyDeal->CurrentRewardReferenceId());
        return false;
    }
    const std::string& purchaseType = userDailyDeal->CurrentPurchaseType();
    // Coins and gems are charged here; a deal with any other purchase type goes straight on to the
    // reward.
    if ((purchaseType == PurchaseType::Coin || purchaseType == PurchaseType::Gem) &&
        !SpendCurrency(purchaseType, userDailyDeal->CurrentPurchaseCost()))
        return false;  // refused (logged there): nothing is given
    if (cardDeal) {
        const auto earned = EarnCard(userCard, 1);
        userDailyDeal->SetCardRewardIsNew(earned && earned->IsNew);
    } else {
        EarnCurrency(userDailyDeal->CurrentRewardType(), userDailyDeal->CurrentRewardAmount());
        userDailyDeal->SetCardRewardIsNew(false);
    }
    // Set after the reward has been given and saved with the row. From then on a second claim is
    // turned away at the top until a refresh clears the flag.
    userDailyDeal->SetPurchased(true);
    UserDailyDealDao::Save(*userDailyDeal);
    return true;
}

// Tells whether the slot still has something to give. The price is not looked at, so true does not
// mean that the player can afford it.
bool UserService::CanPurchaseUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& userDailyDeal) {
    if (!userDailyDeal || userDailyDeal->Purchased()) return false;
    return userDailyDeal->CurrentRewardType() != RewardType::Card || GetDailyDealUserCard(*userDailyDeal) != nullptr;
}

// Null when the id is 0, when there is no such player card, or when the player card has no card
// behind it. Both the claim and its test depend on this one answer.
std::shared_ptr<::kvx::UserCard> UserService::GetDailyDealUserCard(const ::kvx::UserDailyDeal& userDailyDeal) {
    const int cardId = userDailyDeal.CurrentRewardReferenceId();
    auto userCard = cardId > 0 ? GetUserCard(cardId) : nullptr;
    return userCard && userCard->Card() ? userCard : nullptr;
}

}  // namespace kvx
