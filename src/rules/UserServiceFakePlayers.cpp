// Simulated players: attacks on the player, shields and history.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

namespace {

// Simulated attacks and thefts are resolved here against the player's pet, shields and coins, and
// logged in a small ring of history rows that are reused oldest first. An attack fails at once
// when the pet skill or a shield blocks it; otherwise it is stored as a pending row, so the
// history is also the queue of undecided attacks. InitMapApplyPendingAttackCount later works
// through that queue for one map and turns rows into a failure or into a damaged building.
// InitUserHistory has to fill the ring first, because AddUserHistory never adds rows itself.
constexpr std::size_t kHistorySize = 10;

bool IsPendingAttack(const std::shared_ptr<::kvx::UserHistory>& row) {
    return row->HistoryType() == HistoryType::PendingAttack;
}

// The queue rows at or below `position` (the pool of simulated attackers or thieves), in table order.
template <class Row>
std::vector<std::shared_ptr<Row>> RowsUpTo(const RecordMap<int, Row>& queue, int position) {
    // The bound is inclusive and compares table keys, not a count of rows: with keys 1 to 5 and
    // position 3, rows 1, 2 and 3 are returned. The result is empty when no key is low enough, and
    // the callers test for that before they pick from it.
    std::vector<std::shared_ptr<Row>> rows;
    for (const auto& [index, row] : queue)
        if (index <= position) rows.push_back(row);
    return rows;
}

// The buildings of `onMap` that can be attacked (with `intactOnly`, only those not damaged); unlinked rows
// are left out.
std::vector<std::shared_ptr<::kvx::UserNode>> Attackable(std::vector<std::shared_ptr<::kvx::UserNode>> onMap,
                                                         bool intactOnly) {
    // The list was passed by value, so erasing here leaves the caller's list whole. The attack
    // code needs this, as it may filter the same list twice.
    std::erase_if(onMap, [intactOnly](const auto& n) {
        // The test for a missing node must stay first, since the next one reads through that
        // pointer.
        return !n->Node() || !n->Node()->CanAttack || (intactOnly && n->NeedRepair());
    });
    return onMap;
}

}  // namespace

std::shared_ptr<::kvx::FakePlayer> UserService::GetFakePlayer(int playerId) {
    return FindRecord(FakePlayerDict(), playerId);
}

// Tops the ring up to its full size and keeps rows that are already there, so calling it again on
// a full ring changes nothing.
void UserService::InitUserHistory() {
    auto& history = UserHistoryList();
    while (history.size() < kHistorySize) {
        auto row = std::make_shared<::kvx::UserHistory>();
        row->SetPlayerId(0);
        // The minimum time makes unused rows older than any dated event, so they are filled before
        // a real entry is overwritten.
        row->SetHistoryTriggerTime(tavro::DateTime::MinValue());
        UserHistoryDao::Create(*row);
        history.push_back(row);
    }
}

// Overwrites the oldest row and returns it, or null when the ring is empty. The time is shifted by
// `modifyTime` seconds from the current time; a negative value dates the event in the past.
std::shared_ptr<::kvx::UserHistory> UserService::AddUserHistory(int historyType, int playerId, std::int64_t coinAmount,
                                                                int modifyTime) {
    const auto& history = UserHistoryList();
    // The ring reuses its oldest row; of rows with equal times, the first.
    auto oldest = std::min_element(history.begin(), history.end(), [](const auto& a, const auto& b) {
        return a->HistoryTriggerTime() < b->HistoryTriggerTime();
    });
    if (oldest == history.end()) {
        engine::Log::Warning("add history - the history has no rows; player {} event {} is not recorded", playerId,
                             historyType);
        return nullptr;
    }
    // This is the row held by the list, not a copy. A caller that counts pending rows right after
    // this call therefore sees the change.
    const auto& row = *oldest;
    row->SetHistoryType(historyType);
    row->SetPlayerId(playerId);
    row->SetCoinAmount(coinAmount);
    row->SetHistoryTriggerTime(_currentDateTime.AddSeconds(modifyTime));
    UserHistoryDao::Save(*row);
    const std::string time = row->HistoryTriggerTime().ToString();
    switch (historyType) {
        case HistoryType::AttackSuccess:
            engine::Log::Info("add history - player {} attack success, gametime: {}", playerId, time);
            break;
        case HistoryType::AttackFail:
            engine::Log::Info("add history - player {} attack fail, gametime: {}", playerId, time);
            break;
        case HistoryType::PendingAttack:
            engine::Log::Info("add history - player {} pending attack, gametime: {}", playerId, time);
            break;
        case HistoryType::Steal:
            engine::Log::Info("add history - player {} steal {} from you, gametime: {}", playerId, coinAmount, time);
            break;
        default:
            break;
    }
    return row;
}

// Runs each attack through three stages in order: pet skill, shield, then a pending row. No
// building is damaged here. The player's record is saved even when the attacks are skipped.
void UserService::ApplyFakePlayerAttack(int attackCount, bool isOnline, int modifyTime) {
    const auto& fakePlayer = UserFakePlayer();
    const auto map1 = GetMap(1);
    const auto attackers = RowsUpTo(FakePlayerAttackQueueDict(), fakePlayer->AttackQueue());
    if (attackCount > 0 && !map1) {
        engine::Log::Info("fake player attack skipped: map 1 not found");
    } else if (attackCount > 0 && attackers.empty()) {
        engine::Log::Info("fake player attack skipped: no attacker in the attack queue up to {}",
                          fakePlayer->AttackQueue());
    } else if (attackCount > 0) {
        // The pending cap counts map 1's damaged buildings, whatever map the player is on.
        const int damaged = GetDamagedNodeCount(1);
        const auto blockPet = GetUserPetByActiveSkillId(ActiveSkillId::AttackBlockChance);
        const auto& history = UserHistoryList();
        // Counting down puts the oldest attack first. Offline, with 4 attacks and a `modifyTime`
        // of -3600, the offsets are -3600, -2700, -1800 and -900 seconds.
        for (int i = attackCount; i >= 1; --i) {
            const int attacker = (*tavro::SecureRandom::UniformPick(attackers))->PlayerId;
            // The catch-up spreads its attacks over the time away, the first of the loop the oldest.
            const int offset = isOnline ? 0
                                        : TruncateToInt32(static_cast<float>(i) / static_cast<float>(attackCount) *
                                                          static_cast<float>(modifyTime));
            // The pet is tried before the shield so that a block by its skill costs no shield.
            if (blockPet && blockPet->CurrentPetLevel() &&
                tavro::SecureRandom::Chance(blockPet->CurrentPetLevel()->ActiveSkillChance)) {
                AddUserHistory(HistoryType::AttackFail, attacker, 0, offset);
                engine::Log::Info("fake player attack fail! pet skill activated");
                continue;
            }
            if (CanSpendShield(1)) {
                SpendBlockingShield();
                AddUserHistory(HistoryType::AttackFail, attacker, 0, offset);
                engine::Log::Info("fake player attack fail! shield - 1");
                continue;
            }
            const auto pending = static_cast<int>(std::count_if(history.begin(), history.end(), IsPendingAttack));
            // Pending attacks count as damage still to come. With a limit of 3, one damaged
            // building and two pending attacks, the sum is 3 and the rest of the batch is dropped.
            if (damaged + pending >= map1->MaxDamagedNodeCount) {
                engine::Log::Info("not attacking, max damaged node count reached");
                break;
            }
            engine::Log::Info("fake player pending attack count + 1");
            AddUserHistory(HistoryType::PendingAttack, attacker, 0, offset);
        }
    }
    // The online timer restarts even if no attack took place; a catch-up run leaves it as it was.
    if (isOnline)
        fakePlayer->SetOnlineAttackRemainTime(GetGeneralConfigInt(GeneralConfigKey::FakePlayerOnlineAttackInterval));
    UserFakePlayerDao::Save(*fakePlayer);
}

// Both callers ask CanSpendShield first; there is no check here. `as` must stay a named local so
// that it still exists while the shield is spent.
void UserService::SpendBlockingShield() {
    auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Attacked);
    SpendShield(1);
}

// A theft needs at least the map's base coin amount and a steal queue above 0. The steal timer
// restarts on every path, including those where nothing is stolen.
void UserService::ApplyFakePlayerSteal(int modifyTime) {
    const auto& data = UserData();
    const auto& fakePlayer = UserFakePlayer();
    const auto& map = data->CurrentMap();
    if (!map) {
        engine::Log::Info("fake player steal skipped: current map {} not found", data->CurrentMapId());
    } else if (data->UserCoin() >= map->StolenBaseCoin && fakePlayer->StealQueue() > 0) {
        const auto thieves = RowsUpTo(FakePlayerInitStealQueueDict(), fakePlayer->StealQueue());
        if (thieves.empty()) {
            engine::Log::Info("fake player steal skipped: no thief in the initial steal queue up to {}",
                              fakePlayer->StealQueue());
        } else {
            const int thief = (*tavro::SecureRandom::UniformPick(thieves))->PlayerId;
            // A float holds only 24 bits of the coin count, and a portion may be configured above 1: the
            // amount never leaves [0, coins held].
            const std::int64_t coins = data->UserCoin();
            // With 1000 coins, a portion of 0.25 takes 250, a portion of 1.5 is cut to 1000, and a
            // negative one gives 0.
            const std::int64_t amount =
                std::max<std::int64_t>(0, std::min(ScaleToInt64(coins, map->StolenPortion), coins));
            {
                auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Robbed);
                SpendCoin(amount);
            }
            AddUserHistory(HistoryType::Steal, thief, amount, modifyTime);
        }
    }
    fakePlayer->SetStealRemainTime(GetGeneralConfigInt(GeneralConfigKey::FakePlayerStealInterval));
    UserFakePlayerDao::Save(*fakePlayer);
}

bool UserService::HasPendingAttack() {
    const auto& history = UserHistoryList();
    return std::any_of(history.begin(), history.end(), IsPendingAttack);
}

// Settles the pending attacks on the given map and returns the latest one that hit a building.
// Null means that none did: nothing was pending, shields stopped them, or they still wait.
std::shared_ptr<::kvx::UserHistory> UserService::InitMapApplyPendingAttackCount(int mapId) {
    std::vector<std::shared_ptr<::kvx::UserHistory>> pending;
    // The pointers are copied, not the rows, so the type changes below reach the history itself.
    std::copy_if(UserHistoryList().begin(), UserHistoryList().end(), std::back_inserter(pending), IsPendingAttack);
    if (pending.empty()) return nullptr;
    // Oldest first decides who meets the shields: with three pending attacks and two shields, the
    // two oldest fail and the newest goes on to a building.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a->HistoryTriggerTime() < b->HistoryTriggerTime(); });

    std::shared_ptr<::kvx::UserHistory> lastSuccess;
    for (const auto& row : pending) {
        if (CanSpendShield(1)) {
            SpendBlockingShield();
            row->SetHistoryType(HistoryType::AttackFail);
            UserHistoryDao::Save(*row);
            engine::Log::Info("pending attack -> attack fail! shield - 1");
            continue;
        }
        // Read again for each attack, because the one before may have damaged a building and so
        // shortened the intact list.
        const auto onMap = GetUserNodesOnMap(mapId);
        const auto intact = Attackable(onMap, true);
        const auto* pick = tavro::SecureRandom::UniformPick(intact);
        std::shared_ptr<::kvx::UserNode> target = pick ? *pick : nullptr;
        // On map 1 the first attacks go to building 102 while it stands.
        if (const auto first = GetUserNode(102); mapId == 1 && first && !first->NeedRepair()) target = first;
        // With no intact building left, an already damaged one is picked. Its state does not
        // change, but the attack is settled as a success.
        if (!target) {
            const auto attackable = Attackable(onMap, false);
            if (const auto* any = tavro::SecureRandom::UniformPick(attackable)) target = *any;
        }
        if (!target) {
            // Nothing here can be damaged: the attack waits for a map that has a building to hit.
            engine::Log::Info("pending attack stays pending: map {} has no attackable building", mapId);
            continue;
        }
        target->SetNeedRepair(true);
        UserNodeDao::Save(*target);
        row->SetHistoryType(HistoryType::AttackSuccess);
        UserHistoryDao::Save(*row);
        engine::Log::Info("pending attack -> attack success!");
        lastSuccess = row;
    }

    const auto& fakePlayer = UserFakePlayer();
    fakePlayer->SetOnlineAttackRemainTime(GetGeneralConfigInt(GeneralConfigKey::FakePlayerOnlineAttackInterval));
    UserFakePlayerDao::Save(*fakePlayer);
    // Damaged buildings give no available experience, so it is summed again before CheckUpdateMap
    // compares it with the dungeon's thresholds.
    if (const auto userMap = GetUserMap(mapId)) {
        UpdateAvailableExp(userMap);
        CheckUpdateMap(userMap);
    } else {
        engine::Log::Warning("pending attacks: map {} has no player row to refresh", mapId);
    }
    return lastSuccess;
}

}  // namespace kvx
