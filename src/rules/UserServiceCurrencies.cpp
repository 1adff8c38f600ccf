// Currencies and energy.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kvx {

namespace {

// A negative amount is refused with "<verb> <currency> negative amount: <amount>".
template <class Int>
bool RefuseNegative(std::string_view verb, std::string_view currency, Int amount) {
    // Zero is accepted, so a move of 0 still goes through the save and the record. True tells the
    // caller to stop before it touches the balance.
    if (amount >= 0) return false;
    engine::Log::Warning("{} {} negative amount: {}", verb, currency, amount);
    return true;
}

}  // namespace

// --- Tests ---------------------------------------------------------------------------------------------------

bool UserService::CanSpendCurrency(std::string_view currencyType, int amount) {
    // Holding exactly the amount is enough in each of these tests. They read the balance without
    // changing it, so the answer holds only until the next move.
    if (currencyType == CurrencyType::Coin) return CanSpendCoin(amount);
    if (currencyType == CurrencyType::Gem) return CanSpendGem(amount);
    // UserEnergy alone counts here; CanSpendEnergy counts the stack too.
    if (currencyType == CurrencyType::Energy) return UserData()->UserEnergy() >= amount;
    if (currencyType == CurrencyType::Food) return CanSpendFood(amount);
    if (currencyType == CurrencyType::Shield) return CanSpendShield(amount);
    if (currencyType == CurrencyType::MapPiece) return CanSpendMapPiece(amount);
    // A type that matches none of the above counts as not affordable.
    return false;
}

bool UserService::CanSpendCoin(std::int64_t amount) { return UserData()->UserCoin() >= amount; }
bool UserService::CanSpendGem(int amount) { return UserData()->UserGem() >= amount; }
bool UserService::CanSpendFood(int amount) { return UserData()->UserFood() >= amount; }
bool UserService::CanSpendShield(int amount) { return UserData()->UserShield() >= amount; }
bool UserService::CanSpendMapPiece(int amount) { return UserData()->UserMapPiece() >= amount; }

bool UserService::CanSpendEnergy(int amount) {
    const auto& data = UserData();
    // One side is widened to 64 bits first, because the sum of two large int balances could
    // overflow.
    return std::int64_t{data->UserEnergy()} + data->StackEnergy() >= amount;
}

// --- Dispatchers ---------------------------------------------------------------------------------------------

bool UserService::SpendCurrency(std::string_view currencyType, int amount) {
    // Gems are the one currency whose spend reports back. The other branches return true whatever
    // the balance, so true does not prove that the balance covered the amount.
    if (currencyType == CurrencyType::Gem) return SpendGem(amount);
    if (currencyType == CurrencyType::Coin)
        SpendCoin(amount);
    else if (currencyType == CurrencyType::Energy)
        SpendEnergy(amount);
    else if (currencyType == CurrencyType::Food)
        SpendFood(amount);
    else if (currencyType == CurrencyType::Shield)
        SpendShield(amount);
    else if (currencyType == CurrencyType::MapPiece)
        SpendMapPiece(amount);
    return true;
}

// Coins keep the full 64-bit amount, while the other balances are ints and go through
// NarrowEarnAmount first. An unknown type does nothing and logs nothing.
void UserService::EarnCurrency(std::string_view currencyType, std::int64_t amount) {
    if (currencyType == CurrencyType::Coin)
        EarnCoin(amount);
    else if (currencyType == CurrencyType::Gem)
        EarnGem(NarrowEarnAmount(currencyType, amount));
    else if (currencyType == CurrencyType::Energy)
        EarnEnergy(NarrowEarnAmount(currencyType, amount));
    else if (currencyType == CurrencyType::Food)
        EarnFood(NarrowEarnAmount(currencyType, amount));
    else if (currencyType == CurrencyType::Shield)
        EarnShield(NarrowEarnAmount(currencyType, amount));
    else if (currencyType == CurrencyType::MapPiece)
        EarnMapPiece(NarrowEarnAmount(currencyType, amount));
}

// Turns a 64-bit amount into an int without wrapping. 3,000,000,000 becomes 2,147,483,647 with a
// warning. -5,000,000,000 becomes the lowest int, which is still negative; a plain cast could have
// turned it into a positive amount that would be paid.
int UserService::NarrowEarnAmount(std::string_view currencyType, std::int64_t amount) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    if (amount > kMax) {
        engine::Log::Warning("earn {} amount {} is above the 32-bit limit; {} is earned", currencyType, amount, kMax);
        return static_cast<int>(kMax);
    }
    // Below the limit the amount stays negative, and the earn refuses it.
    return static_cast<int>(std::max<std::int64_t>(amount, std::numeric_limits<int>::min()));
}

// --- Spend and earn ------------------------------------------------------------------------------------------

void UserService::SpendCoin(std::int64_t amount) {
    // The lock covers the read, the change, the save and the record, so two coin moves cannot both
    // start from the same old balance.
    std::lock_guard lock(_dataLock);
    if (RefuseNegative("spend", "coin", amount)) return;
    const auto& data = UserData();
    const std::int64_t before = data->UserCoin();
    // The subtraction stops at the limit of the number type and not at zero: spending 150 from 100
    // asks for -50. A caller that must not overdraw has to test with CanSpendCoin first.
    data->SetUserCoin(SaturatingSubtract(before, amount));
    UserDataDao::Save(*data);
    // The move is worked out from the balance read back after the change, so the record agrees
    // with what really happened when the result was held at a limit.
    CurrencyMoveRecord.Record(Balance::Coin, data->UserCoin() - before);
}

void UserService::EarnCoin(std::int64_t amount) {
    std::lock_guard lock(_dataLock);
    if (RefuseNegative("earn", "coin", amount)) return;
    const auto& data = UserData();
    const std::int64_t before = data->UserCoin();
    data->SetUserCoin(SaturatingAdd(before, amount));
    UserDataDao::Save(*data);
    CurrencyMoveRecord.Record(Balance::Coin, data->UserCoin() - before);
}

// Shared body for the int balances that need no cap: `get` and `set` are member pointers that pick
// the column of the player data, and `earn` picks the direction. The pair must name the same
// column as `balance`, or the record would describe another currency. False means a negative
// amount, with nothing changed or saved.
bool UserService::MoveBalance(Balance balance, BalanceGetter get, BalanceSetter set, int amount, bool earn) {
    std::lock_guard lock(_dataLock);
    if (RefuseNegative(earn ? "earn" : "spend", BalanceName(balance), amount)) return false;
    ::kvx::UserData& data = *UserData();
    // Read before the setter runs, because the record below needs the old value to work out the
    // difference.
    const int before = (data.*get)();
    (data.*set)(earn ? SaturatingAdd(before, amount) : SaturatingSubtract(before, amount));
    UserDataDao::Save(data);
    CurrencyMoveRecord.Record(balance, std::int64_t{(data.*get)()} - before);
    return true;
}

// With 30 gems held, a spend of 30 leaves 0 and returns true, and a spend of 31 changes nothing
// and returns false. There is no partial spend.
bool UserService::SpendGem(int amount) {
    // MoveBalance takes _dataLock again on the same thread, so the lock has to be a recursive one.
    std::lock_guard lock(_dataLock);  // the test and the spend as one
    // Gems are never owed: a spend of more than is held is refused whole.
    if (const int held = UserData()->UserGem(); amount >= 0 && amount > held) {
        engine::Log::Warning("spend gem amount {} is above the {} gems held", amount, held);
        return false;
    }
    // A negative amount passes the test above on purpose of its `amount >= 0` part and is refused
    // here, with the usual warning and a false result.
    return MoveBalance(Balance::Gem, &UserDataColumns::UserGem, &UserDataColumns::SetUserGem, amount, false);
}
// The result is dropped, and the balance is not tested here or in MoveBalance. The shield and
// map-piece spends below work the same way.
void UserService::SpendFood(int amount) {
    MoveBalance(Balance::Food, &UserDataColumns::UserFood, &UserDataColumns::SetUserFood, amount, false);
}
void UserService::SpendShield(int amount) {
    MoveBalance(Balance::Shield, &UserDataColumns::UserShield, &UserDataColumns::SetUserShield, amount, false);
}
void UserService::SpendMapPiece(int amount) {
    MoveBalance(Balance::MapPiece, &UserDataColumns::UserMapPiece, &UserDataColumns::SetUserMapPiece, amount, false);
}
void UserService::EarnGem(int amount) {
    MoveBalance(Balance::Gem, &UserDataColumns::UserGem, &UserDataColumns::SetUserGem, amount, true);
}
void UserService::EarnFood(int amount) {
    MoveBalance(Balance::Food, &UserDataColumns::UserFood, &UserDataColumns::SetUserFood, amount, true);
}
void UserService::EarnMapPiece(int amount) {
    MoveBalance(Balance::MapPiece, &UserDataColumns::UserMapPiece, &UserDataColumns::SetUserMapPiece, amount, true);
}

// Shields have a cap, so they do not use MoveBalance. The return value is what was really added:
// with a cap of 5 and 4 held, earning 3 leaves 5 and returns 1. A refused amount returns 0.
int UserService::EarnShield(int amount) {
    std::lock_guard lock(_dataLock);
    if (RefuseNegative("earn", "shield", amount)) return 0;
    const auto& data = UserData();
    const int before = data->UserShield();
    const int cap = MaxShieldCount();
    // The sum is held in the int range before it meets the cap; a wrapped sum would be negative
    // and would slip under the cap.
    const int sum = SaturatingAdd(before, amount);
    data->SetUserShield(cap < sum ? cap : sum);
    UserDataDao::Save(*data);
    const int added = data->UserShield() - before;
    CurrencyMoveRecord.Record(Balance::Shield, added);
    return added;
}

// Returns the change of both parts as negative numbers. With 3 stacked and 10 normal energy, a
// spend of 5 empties the stack, leaves 8, and returns Stack -3 and Energy -2.
EnergyMove UserService::SpendEnergy(int amount) {
    std::lock_guard lock(_dataLock);
    if (RefuseNegative("spend", "energy", amount)) return {};
    const auto& data = UserData();
    EnergyMove move;
    // Stacked energy goes first; a spend the stack covers leaves the recharge timer alone.
    if (data->StackEnergy() > 0) {
        // The stack covers the whole spend, equality included, so the save and the record are done
        // here and the method ends without touching UserEnergy.
        if (data->StackEnergy() >= amount) {
            data->SetStackEnergy(data->StackEnergy() - amount);
            UserDataDao::Save(*data);
            move.Stack = -amount;
            CurrencyMoveRecord.Record(move);
            return move;
        }
        // The stack is read for the remaining amount and for the move before it is cleared;
        // clearing it first would make both of them 0.
        amount -= data->StackEnergy();
        move.Stack = -data->StackEnergy();
        data->SetStackEnergy(0);
    }
    // Skipped for a spend of 0 without a stack, so that such a call does not start the recharge
    // timer.
    if (amount > 0) {
        const int before = data->UserEnergy();
        data->SetUserEnergy(SaturatingSubtract(before, amount));
        move.Energy = data->UserEnergy() - before;
        // A timer that is already running keeps its remaining time; restarting it at each spend
        // would push the next recharge further away.
        if (data->NextEnergyRemainTime() == 0) data->SetNextEnergyRemainTime(Runtime().EnergyRechargeTime());
    }
    UserDataDao::Save(*data);
    CurrencyMoveRecord.Record(move);
    return move;
}

// Fills normal energy up to the cap and stacks the rest. With a cap of 50, 45 held and 2 stacked,
// earning 10 gives 50 and a stack of 7, and the returned move is 5 and 5.
EnergyMove UserService::EarnEnergy(int amount) {
    std::lock_guard lock(_dataLock);
    if (RefuseNegative("earn", "energy", amount)) return {};
    const auto& data = UserData();
    const auto& runtime = Runtime();
    // A copy of both parts taken before either changes; here the type holds balances, not a move.
    const EnergyMove before{data->UserEnergy(), data->StackEnergy()};
    const std::int64_t total = runtime.TotalEnergy();
    const std::int64_t energy = std::int64_t{data->UserEnergy()} + amount;
    // Landing exactly on the cap takes the other branch: the stack gains 0, but the timer is still
    // set to a full period. Below the cap the running timer is left alone.
    if (energy < total) {
        data->SetUserEnergy(static_cast<int>(energy));
    } else {
        // Everything above the cap goes to the stack; at the cap the timer stands at a full period.
        data->SetStackEnergy(TruncateToInt32(static_cast<double>(data->StackEnergy() + energy - total)));
        data->SetUserEnergy(static_cast<int>(total));
        data->SetNextEnergyRemainTime(runtime.EnergyRechargeTime());
    }
    UserDataDao::Save(*data);
    const EnergyMove move{data->UserEnergy() - before.Energy, data->StackEnergy() - before.Stack};
    CurrencyMoveRecord.Record(move);
    return move;
}

// --- Others --------------------------------------------------------------------------------------------------

int UserService::MaxShieldCount() {
    // The config is read on first use and then kept, so a later change of the config value is not
    // seen while the field is non-zero. A configured 0 cannot be told from "not read yet" and is
    // looked up again at each call.
    if (_maxShieldCount == 0) _maxShieldCount = GetGeneralConfigInt(GeneralConfigKey::MaxShieldCount);
    return _maxShieldCount;
}

void UserService::ClearMapPiece() {
    const auto& data = UserData();
    const int before = data->UserMapPiece();
    data->SetUserMapPiece(0);
    UserDataDao::Save(*data);
    // Widened before the minus sign, since the lowest int has no positive counterpart in the int
    // range.
    CurrencyMoveRecord.Record(Balance::MapPiece, -std::int64_t{before});
}

// Adds `count` times the configured amount. With a cap of 50, 42 held and an amount of 5, a count
// of 1 gives 47 and a count of 2 gives 50, not 52. Energy already at or above the cap stays as it
// is.
void UserService::RechargeEnergy(int count) {
    const auto& data = UserData();
    const auto& runtime = Runtime();
    const int add = SaturatingMultiply(count, GetGeneralConfigInt(GeneralConfigKey::EnergyRechargeAmount));
    const int total = runtime.TotalEnergy();
    const int before = data->UserEnergy();
    // A recharge fills up to the cap and never adds to the stack.
    if (std::int64_t{data->UserEnergy()} + add < total)
        data->SetUserEnergy(SaturatingAdd(data->UserEnergy(), add));
    else if (data->UserEnergy() < total)
        data->SetUserEnergy(total);
    // Every call starts a new full period, even when no energy was added.
    data->SetNextEnergyRemainTime(runtime.EnergyRechargeTime());
    UserDataDao::Save(*data);
    // Must be in place before the Record call below, so that this move is listed as a recharge.
    auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Recharge);
    CurrencyMoveRecord.Record(Balance::Energy, std::int64_t{data->UserEnergy()} - before);
}

// --- Shot coin records ---------------------------------------------------------------------------------------

void UserService::ResetCoinRecord() {
    // The tallies and their warning flags are cleared together, so the next round can warn again
    // if it reaches the limit.
    NodeCoinRecordDict.Clear();
    AttackCoinRecord = 0;
    StealCoinRecord = 0;
    CoinRecordSaturated[0] = CoinRecordSaturated[1] = false;
}

// Keeps one record per node and sums into it: 50 and then 70 on the same node leave one record of
// 120.
void UserService::AddNodeCoinRecord(int nodeId, std::int64_t amount) {
    if (NodeCoinRecord* record = NodeCoinRecordDict.Find(nodeId)) {
        record->RewardAmount = SaturatingAdd(record->RewardAmount, amount);
        return;
    }
    NodeCoinRecordDict.TryAdd(nodeId,
                              NodeCoinRecord{.RewardType = std::string(RewardType::Coin), .RewardAmount = amount});
}

namespace {

// `record` + `amount` kept in the int range; the first time it leaves the range `warned` is set and one
// warning names the tally.
void AddToCoinTally(int& record, std::int64_t amount, bool& warned, std::string_view tally) {
    // Added in 64 bits first, so that a sum beyond the int range can be seen before it is cut.
    // 2,147,483,600 plus 100 is kept as 2,147,483,647, and the log stays quiet about it from the
    // second time on.
    const std::int64_t sum = SaturatingAdd<std::int64_t>(record, amount);
    const std::int64_t kept = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (kept != sum && !warned) {
        warned = true;
        engine::Log::Warning("the {} coin record stays at {}: the coins beyond it are not counted", tally, kept);
    }
    record = static_cast<int>(kept);
}

}  // namespace

// Flag 0 belongs to the attack tally and flag 1 to the steal tally. Each call must pass its own
// flag, or one tally's warning would silence the other's.
void UserService::AddAttackCoinRecord(std::int64_t amount) {
    AddToCoinTally(AttackCoinRecord, amount, CoinRecordSaturated[0], "attack");
}
void UserService::AddStealCoinRecord(std::int64_t amount) {
    AddToCoinTally(StealCoinRecord, amount, CoinRecordSaturated[1], "steal");
}
void UserService::ResetSingleShootMaxCoin() { SingleShootMaxCoin = 0; }

// Raises the maximum and never lowers it, so it holds the best ShootEarnCoin seen at these checks
// since the last reset to 0.
void UserService::CheckUpdateShootMaxCoin() {
    if (ShootEarnCoin > SingleShootMaxCoin) SingleShootMaxCoin = ShootEarnCoin;
}

void UserService::ToggleDisableSlotReward() { DisableSlotReward = !DisableSlotReward; }

}  // namespace kvx
