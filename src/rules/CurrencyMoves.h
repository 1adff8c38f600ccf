#pragma once
// What the rules' own operations moved into and out of the balances of the player record, summed by
// balance and by source: the building rewards they paid ("buildings"), the launch energy they spent
// ("launch"), the energy the timer recharged ("recharge"), ... Memory only, never stored. The developer
// scripts' ledger compares these sums with the balances of the player record: a balance that moved by
// more or less than its sources is a fault of the rules or of a caller that writes the record behind
// their back.
//
// Each operation records the amount it paid or spent, as it computed it (the coins a building reward
// pays are the coins it also adds to the building's coin record and the shot's coins); only where a
// balance rule splits an amount (energy above the cap goes to the stack, a spend takes the stack first)
// does it record the split the balance rule reports.

#include "data/entities/UserData.h"
#include "engine/core/Event.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The balances of the player record a ledger follows.
enum class Balance { Coin, Gem, Energy, StackEnergy, Shield, MapPiece, Star, Food };

inline constexpr std::array<Balance, 8> kBalances{Balance::Coin,   Balance::Gem,      Balance::Energy,
                                                  Balance::StackEnergy, Balance::Shield, Balance::MapPiece,
                                                  Balance::Star,   Balance::Food};

// The balance of a plain currency type: "Coin", "Gem", "Food", "Shield", "MapPiece"; none for another
// type (energy is split between two balances).
std::optional<Balance> BalanceOfCurrency(std::string_view currencyType);
// "coin", "gem", "energy", "stack energy", "shield", "map piece", "star", "food".
std::string_view BalanceName(Balance balance);
// The balance as the player record holds it now.
std::int64_t BalanceOf(const UserData& data, Balance balance);

// The sources the rules record moves under.
struct MoveSource {
    static constexpr std::string_view Buildings = "buildings";  // EarnNodeReward of a paying building
    // EarnNodeReward of the other building kinds, kept apart.
    static constexpr std::string_view Blades = "blades";              // a blade's full turn
    static constexpr std::string_view Toggles = "toggles";            // a toggle group member switched on
    static constexpr std::string_view Collectibles = "collectibles";  // a collectible of a spawn building
    // The coins a walker dropped, collected by a ball (EarnCoin; not the shot's coins).
    static constexpr std::string_view DroppedCoins = "dropped_coins";
    // Map 5: a guardian switched on, and the valkyrie's boosted seconds.
    static constexpr std::string_view Guardians = "guardians";
    static constexpr std::string_view Valkyrie = "valkyrie";
    static constexpr std::string_view Launch = "launch";        // LaunchBall
    static constexpr std::string_view Recharge = "recharge";    // RechargeEnergy
    static constexpr std::string_view Chests = "chests";        // EarnChest: gems, food, stars of new cards
    static constexpr std::string_view Upgrades = "upgrades";    // UpgradeUserNode, RepairUserNode: prices, stars
    static constexpr std::string_view Rewards = "rewards";      // EarnRewardGroup: currencies, a pet's star
    // The map screen's pockets: the coins, gems and map pieces it pays, the energy and shields its
    // effects grant.
    static constexpr std::string_view Slots = "slots";
    static constexpr std::string_view Frenzy = "frenzy";        // the coins of a frenzy, paid at its end
    static constexpr std::string_view Social = "social";        // MarkFBEnergyEarned
    static constexpr std::string_view Maps = "maps";            // UpdatePendingUnlockUserMap: the pieces used
    static constexpr std::string_view Videos = "videos";        // WatchVideoEarnCoin, WatchVideoEarnEnergy
    static constexpr std::string_view Developer = "developer";  // the developer scripts' own steps
    static constexpr std::string_view Attack = "attack";        // the attack panel's result
    static constexpr std::string_view Steal = "steal";          // the steal panel's result
    // A bought product's grant (ViewManager.OnPurchaseSuccess): its group's currencies and a one-chest
    // product's chest, whatever operation paid them.
    static constexpr std::string_view Purchases = "purchases";
    // A daily deal taken (PurchaseUserDailyDeal): its price, its reward and a new card's stars.
    static constexpr std::string_view DailyDeal = "daily_deal";
    // A store product bought with coins or gems: its price and what it grants (a chest's gems, food and
    // new cards' stars).
    static constexpr std::string_view Store = "store";
};

// A visit of a simulated player's map that paid coins: its source ("attack"), what happened ("Brienne (2)
// won") and the coins paid.
struct VisitMove {
    std::string Source;
    std::string Text;
    std::int64_t Coins = 0;
};

// What an energy earn or spend moved: into (positive) or out of (negative) the energy and the stack.
struct EnergyMove {
    int Energy = 0;
    int Stack = 0;
};

// One recorded move, as the Moved notice hands it on: `nodeId` is the building that paid it, 0 for none.
struct CurrencyMove {
    Balance balance = Balance::Coin;
    std::string_view source;
    std::int64_t amount = 0;
    int nodeId = 0;
};

class CurrencyMoves {
public:
    using SourceSums = std::map<std::string, std::int64_t, std::less<>>;

    // Raised for every move that is recorded, after its sum has grown (the developer scripts' ledger lists
    // the payments of the buildings with the coin multiplier in force).
    engine::Event<const CurrencyMove&> Moved;

    // Adds `amount` (saturating) to the sum of `source` for `balance`; 0 is not recorded.
    void Add(Balance balance, std::string_view source, std::int64_t amount, int nodeId = 0);
    void Add(std::string_view source, EnergyMove move);
    // The sources of `balance` by name, with their sums.
    const SourceSums& Sources(Balance balance) const { return sums_[static_cast<std::size_t>(balance)]; }
    std::int64_t Of(Balance balance, std::string_view source) const;
    // A visit that paid `coins` coins: recorded as a coin move of its source and listed.
    void AddVisit(std::string_view source, std::string text, std::int64_t coins);
    const std::vector<VisitMove>& Visits() const { return visits_; }

    // While the returned guard lives, every move is recorded under `source`, whichever source the
    // operation that made it names (a purchase's grant pays through the reward and chest operations).
    // Guards do not nest: an inner one keeps the outer source.
    class SourceGuard {
    public:
        SourceGuard(const SourceGuard&) = delete;
        SourceGuard& operator=(const SourceGuard&) = delete;
        ~SourceGuard();

    private:
        friend class CurrencyMoves;
        SourceGuard(CurrencyMoves& moves, std::string_view source);
        CurrencyMoves& moves_;
        bool owner_;
    };
    [[nodiscard]] SourceGuard RecordAllAs(std::string_view source) { return SourceGuard(*this, source); }

private:
    std::array<SourceSums, kBalances.size()> sums_;
    std::vector<VisitMove> visits_;
    std::optional<std::string> recordAllAs_;
};

}  // namespace kvx
