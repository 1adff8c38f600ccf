#pragma once
// What the rules' own operations moved into and out of the balances of the player record, summed by
// balance and by source: the building rewards they paid ("buildings"), the launch energy they spent
// ("launch"), the energy the timer recharged ("recharge"), ... Memory only, never stored. The developer
// scripts' ledger compares these sums with the balances of the player record: a balance that moved by
// more or less than its sources is a fault of the rules or of a caller that writes the record behind
// their back.
//
// The primitive earns and spends of UserService (EarnCoin, SpendEnergy, EarnStar, ClearMapPiece, ...)
// record what they moved themselves, as the balance moved (a split between energy and stack, a capped
// shield, a saturated sum). The source is the one the caller names with a guard, around the earn or spend
// or around an operation that makes several:
//
//   auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
//   rules->EarnCoin(coins);
//
// A move made while no guard names a source is recorded under "other", so the ledger shows it.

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
    // The pieces a map unlock used (UpdatePendingUnlockUserMap, the select-map panel's complete button).
    static constexpr std::string_view Maps = "maps";
    static constexpr std::string_view Videos = "videos";        // WatchVideoEarnCoin, WatchVideoEarnEnergy
    static constexpr std::string_view Developer = "developer";  // the developer scripts' own steps
    static constexpr std::string_view Attack = "attack";        // the attack panel's result
    static constexpr std::string_view Steal = "steal";          // the steal panel's result
    // The daily spin: a ball's pocket coins, and its bonus (currencies, the stars of a new card).
    static constexpr std::string_view DailySpin = "daily_spin";
    static constexpr std::string_view DailySpinBonus = "daily_spin_bonus";
    // A simulated player's attack that a shield blocked (ApplyFakePlayerAttack,
    // InitMapApplyPendingAttackCount), and a simulated thief's coins (ApplyFakePlayerSteal).
    static constexpr std::string_view Attacked = "attacked";
    static constexpr std::string_view Robbed = "robbed";
    // A bought product's grant (ViewManager.OnPurchaseSuccess): its group's currencies and a one-chest
    // product's chest, whatever operation paid them.
    static constexpr std::string_view Purchases = "purchases";
    // A daily deal taken (PurchaseUserDailyDeal): its price, its reward and a new card's stars.
    static constexpr std::string_view DailyDeal = "daily_deal";
    // A store product bought with coins or gems: its price and what it grants (a chest's gems, food and
    // new cards' stars).
    static constexpr std::string_view Store = "store";
    // Map pieces bought for gems (the map-piece pop-up): the gems paid and the pieces granted.
    static constexpr std::string_view MapPieces = "map_pieces";
    // The developer cheat panel's commands: what each moved, whatever operation moved it.
    static constexpr std::string_view Cheats = "cheats";
    // An earn or spend made while no guard named its source.
    static constexpr std::string_view Other = "other";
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

    // Records a move of `amount` of `balance` (its source's sum saturates) under the source of the guard in
    // force, "other" while there is none; 0 is not recorded. The earns and spends of UserService call it,
    // and the few rules and developer steps that write a balance of the player record directly.
    void Record(Balance balance, std::int64_t amount);
    void Record(EnergyMove move);
    // The sources of `balance` by name, with their sums.
    const SourceSums& Sources(Balance balance) const { return sums_[static_cast<std::size_t>(balance)]; }
    std::int64_t Of(Balance balance, std::string_view source) const;
    // Lists a visit that paid `coins` coins; the earn that paid them records the coins.
    void AddVisit(std::string_view source, std::string text, std::int64_t coins);
    const std::vector<VisitMove>& Visits() const { return visits_; }

    // While the returned guard lives, every move is recorded under `source` (and, for the notice, as paid
    // by building `nodeId`). Guards do not nest: an inner one keeps the outer source, so a purchase's grant
    // records as "purchases" what the reward and chest operations it calls would record as their own.
    class SourceGuard {
    public:
        SourceGuard(const SourceGuard&) = delete;
        SourceGuard& operator=(const SourceGuard&) = delete;
        ~SourceGuard();

    private:
        friend class CurrencyMoves;
        SourceGuard(CurrencyMoves& moves, std::string_view source, int nodeId);
        CurrencyMoves& moves_;
        bool owner_;
    };
    [[nodiscard]] SourceGuard RecordAllAs(std::string_view source, int nodeId = 0) {
        return SourceGuard(*this, source, nodeId);
    }

private:
    struct NamedSource {
        std::string source;
        int nodeId = 0;
    };
    std::array<SourceSums, kBalances.size()> sums_;
    std::vector<VisitMove> visits_;
    std::optional<NamedSource> recordAllAs_;
};

}  // namespace kvx
