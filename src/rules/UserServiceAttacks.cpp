// The player's attacks and steals.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <algorithm>
#include <string_view>

namespace kvx {

namespace {

// The row at the cursor of a looped simulated-player queue. Past the last position the queue starts over:
// the cursor is set back to 1 (written with the record's next save). Null, with a warning, when the queue
// has no row 1 either.
template <class Row, class SetCursor>
std::shared_ptr<Row> LoopedQueueRow(RecordMap<int, Row>& queue, int cursor, SetCursor setCursor,
                                    std::string_view queueName) {
    // A gap in the numbering restarts the queue just as its end does. With rows 1 to 5, a cursor
    // of 6 is set to 1 and row 1 is returned; if row 1 is missing too, the cursor still stays at
    // 1.
    const auto* row = queue.Find(cursor);
    if (!row) {
        setCursor(1);
        row = queue.Find(1);
    }
    if (!row) {
        engine::Log::Warning("fake player {} queue has no row 1", queueName);
        return nullptr;
    }
    return *row;
}

}  // namespace

// Reading can move the cursor: a position without a row is reset to 1 in the player record.
// Nothing is saved here, so the reset lasts only once a later step saves that record.
std::shared_ptr<::kvx::FakePlayerAttackQueue> UserService::GetFakePlayerAttackQueue() {
    const auto& fakePlayer = UserFakePlayer();
    return LoopedQueueRow(
        FakePlayerAttackQueueDict(), fakePlayer->AttackQueue(), [&](int at) { fakePlayer->SetAttackQueue(at); },
        "attack");
}

// Chooses between the scripted queue target and a revenge target. The queue row is fetched first
// and is required even for revenge, because its player id is reported in both cases.
std::shared_ptr<AttackMapInfo> UserService::GetAttackMapInfo() {
    const auto queueRow = GetFakePlayerAttackQueue();
    if (!queueRow) return nullptr;
    // Player ids above 0 mean a revenge choice; 0 means that none was made.
    const bool revenge = _targetAttackPlayerId > 0;
    const int targetId = revenge ? _targetAttackPlayerId : queueRow->PlayerId;
    // A revenge choice is used up by this visit, also when its player is missing.
    _targetAttackPlayerId = 0;
    const auto target = GetFakePlayer(targetId);
    if (!target) {
        engine::Log::Warning("attack target player {} not found", targetId);
        return nullptr;
    }

    auto info = std::make_shared<AttackMapInfo>();
    info->AttackQueuePlayerId = queueRow->PlayerId;
    info->TargetPlayerId = targetId;
    int damaged = 0;
    if (!revenge) {
        engine::Log::Info("get attack info from fake player attack queue");
        info->AttackSuccess = queueRow->AttackSuccess;
        damaged = queueRow->NeedRepairCount;
        _updateAttackQueue = true;
    } else {
        engine::Log::Info("get attack info from revenge target player");
        // Revenge has no scripted outcome, so success is drawn at about even odds. The damaged
        // count also stays 0, and the board is shown without damage.
        info->AttackSuccess = tavro::SecureRandom::value() > 0.5f;
        // A revenge visit does not use up the queue row, so CheckUpdateFakePlayerAttackQueue
        // leaves the cursor where it is.
        _updateAttackQueue = false;
    }
    info->TargetPlayer = target;
    info->MapId = target->MapId;
    engine::Log::Info("attack map info: player id = {}, attack success = {}, need repair count = {}", targetId,
                      FormatBool(info->AttackSuccess), damaged);

    info->UserNodeList = BuildFakePlayerBoard(targetId, info->MapId);
    // The first attackable buildings of the random order are shown damaged.
    for (const auto& node : info->UserNodeList) {
        // With a repair count of 2 and a board of A (not attackable), B, C and D, A is skipped, B
        // and C are damaged and D stays whole. If fewer buildings qualify than the count asks for,
        // the rest of the count is dropped.
        if (damaged <= 0) break;
        if (!node->Node()->CanAttack) continue;
        node->SetNeedRepair(true);
        --damaged;
    }
    return info;
}

void UserService::UpdateTargetAttackPlayerId(int targetAttackPlayerId) { _targetAttackPlayerId = targetAttackPlayerId; }

// Depends on the flag set by the last successful GetAttackMapInfo, so it belongs after that call.
// The cursor may step past the last row here; the wrap to 1 happens at the next read of the queue.
void UserService::CheckUpdateFakePlayerAttackQueue() {
    if (!_updateAttackQueue) return;
    const auto& fakePlayer = UserFakePlayer();
    fakePlayer->SetAttackQueue(SaturatingAdd(fakePlayer->AttackQueue(), 1));
    UserFakePlayerDao::Save(*fakePlayer);
}

// Only reads the stored target and coins, which UpdateFakePlayerStealQueue or ReRollStealTarget
// chose earlier. Repeated calls therefore show the same player until one of those runs, though the
// board is shuffled anew each time.
std::shared_ptr<StealMapInfo> UserService::GetStealMapInfo() {
    const auto& fakePlayer = UserFakePlayer();
    const int targetId = fakePlayer->NextStealPlayerId();
    const auto target = GetFakePlayer(targetId);
    if (!target) {
        engine::Log::Warning("steal target player {} not found", targetId);
        return nullptr;
    }
    auto info = std::make_shared<StealMapInfo>();
    info->TargetPlayerId = targetId;
    info->TargetPlayer = target;
    info->MapId = target->MapId;
    // The skill amount is a fraction added to 1: a stored 1000 coins with an amount of 0.25
    // becomes 1250, and an amount of 0 leaves the coins as they are. The stored value itself is
    // not changed.
    info->TargetStealCoin =
        ScaleToInt64(fakePlayer->NextStealCoin(), GetActiveSkillAmount(ActiveSkillId::StealCoinBuff) + 1.0f);
    engine::Log::Info("steal map info: player id = {}, target steal coin = {}", targetId, info->TargetStealCoin);

    int stealNodeCount = 0;
    if (const auto map = GetMap(info->MapId))
        stealNodeCount = map->StealNodeCount;
    else
        engine::Log::Warning("steal target map {} not found; no building carries a steal weight", info->MapId);
    info->UserNodeList = BuildFakePlayerBoard(targetId, info->MapId);
    int position = 0;
    // Only the first positions of the shuffled board can be stolen from. With a count of 3 and
    // five buildings, positions 0 to 2 take their configured weight and positions 3 and 4 get 0.
    for (const auto& node : info->UserNodeList)
        node->CurrentStealWeight = position++ < stealNodeCount ? node->Node()->StealWeight : 0;
    return info;
}

// Builds fresh display nodes for a simulated player and saves none of them. Both callers treat the
// first entries as a random pick, so the shuffled order must be kept. A map without buildings
// gives an empty board.
std::vector<std::shared_ptr<::kvx::UserNode>> UserService::BuildFakePlayerBoard(int playerId, int mapId) {
    std::vector<std::shared_ptr<::kvx::Node>> buildings;
    for (const auto& [id, node] : NodeDict())
        if (node->MapId == mapId) buildings.push_back(node);
    std::vector<std::shared_ptr<::kvx::UserNode>> board;
    board.reserve(buildings.size());
    for (const auto& node : tavro::SecureRandom::RandomOrder(buildings)) {
        auto userNode = std::make_shared<::kvx::UserNode>();
        userNode->SetNodeId(node->NodeId);
        if (const auto level = GetFakePlayerNodeLevel(playerId, node->NodeId)) {
            userNode->SetLevel(level->Level);
        } else {
            engine::Log::Warning("fake player {} has no level for node {}; level 1 is shown", playerId, node->NodeId);
            userNode->SetLevel(1);
        }
        userNode->SetNeedRepair(false);
        // Callers read CanAttack and StealWeight through this link, so it must be set. The linked
        // row is shared configuration; state for one visit, such as damage or the current weight,
        // belongs on the user node.
        userNode->SetNode(node);
        board.push_back(std::move(userNode));
    }
    return board;
}

std::shared_ptr<::kvx::FakePlayerNodeLevel> UserService::GetFakePlayerNodeLevel(int playerId, int nodeId) {
    return FirstRow(FakePlayerNodeLevelList(),
                    [&](const auto& row) { return row.PlayerId == playerId && row.NodeId == nodeId; });
}

// Moves to the next steal target in two phases: scripted rows first, then the looped queue. With 3
// scripted rows, position 2 becomes 3 and uses row 3. The next call makes it 4 and reads the
// looped queue at its present cursor, so that row is not skipped; only later calls advance the
// looped cursor.
void UserService::UpdateFakePlayerStealQueue() {
    const auto& fakePlayer = UserFakePlayer();
    // The row count doubles as the last position, which relies on the scripted rows being numbered
    // from 1 without gaps.
    const auto scripted = static_cast<int>(FakePlayerInitStealQueueDict().Count());
    if (fakePlayer->InitStealQueue() > scripted)
        fakePlayer->SetStealQueue(SaturatingAdd(fakePlayer->StealQueue(), 1));
    else
        fakePlayer->SetInitStealQueue(fakePlayer->InitStealQueue() + 1);

    // Tested again because the step above may just have passed the last scripted row.
    if (fakePlayer->InitStealQueue() > scripted) {
        // The scripted targets are used up: the looped queue names the value type of a drawn target
        // (without a row 1 the steal target is kept).
        if (const auto row = GetFakePlayerStealQueue()) ReRollStealTarget(row->StealValueType);
    } else if (const auto row = GetFakePlayerInitStealQueue()) {
        fakePlayer->SetNextStealPlayerId(row->PlayerId);
        fakePlayer->SetNextStealCoin(UserStats()->FBConnected()
                                         ? tavro::SecureRandom::Range(row->StealMinCoin, row->StealMaxCoin)
                                         : tavro::SecureRandom::Range(row->NoFBStealMinCoin, row->NoFBStealMaxCoin));
    } else {
        engine::Log::Warning("fake player init steal queue has no row {}; the steal target is kept",
                             fakePlayer->InitStealQueue());
    }
    // Also stores a cursor that the looped lookup has set back to 1.
    UserFakePlayerDao::Save(*fakePlayer);
}

std::shared_ptr<::kvx::FakePlayerInitStealQueue> UserService::GetFakePlayerInitStealQueue() {
    return FindRecord(FakePlayerInitStealQueueDict(), UserFakePlayer()->InitStealQueue());
}

std::shared_ptr<::kvx::FakePlayerStealQueue> UserService::GetFakePlayerStealQueue() {
    const auto& fakePlayer = UserFakePlayer();
    return LoopedQueueRow(
        FakePlayerStealQueueDict(), fakePlayer->StealQueue(), [&](int at) { fakePlayer->SetStealQueue(at); }, "steal");
}

// An empty result means that no row is configured, which keeps it distinct from a drawn amount of
// 0.
std::optional<std::int64_t> UserService::GetStealCoin(int mapId, int stealValueType) {
    const auto row = FirstRow(StealValueConfigList(),
                              [&](const auto& r) { return r.MapId == mapId && r.StealValueType == stealValueType; });
    if (!row) {
        engine::Log::Warning("steal value config not found for map {} and value type {}", mapId, stealValueType);
        return std::nullopt;
    }
    return tavro::SecureRandom::Range(row->StealMinCoin, row->StealMaxCoin);
}

// Changes the record in memory only; the callers save it. False means that the old target and its
// coins are both still in place.
bool UserService::ReRollStealTarget(int stealValueType) {
    const auto& fakePlayer = UserFakePlayer();
    std::optional<int> highestUnlocked;
    for (const auto& [id, userMap] : UserMapDict())
        if (userMap->IsUnlocked()) highestUnlocked = std::max(highestUnlocked.value_or(id), id);
    std::vector<std::shared_ptr<::kvx::FakePlayer>> candidates;
    if (highestUnlocked) {
        // Players up to two maps beyond the highest unlocked one qualify: with map 4 unlocked,
        // maps up to 6. The sum is 64-bit so that it cannot overflow for a very large id. The
        // current target is left out, so a successful re-roll always names a different player.
        const std::int64_t limit = static_cast<std::int64_t>(*highestUnlocked) + 2;
        for (const auto& [id, player] : FakePlayerDict())
            if (player->MapId <= limit && id != fakePlayer->NextStealPlayerId()) candidates.push_back(player);
    }
    const auto* pick = tavro::SecureRandom::UniformPick(candidates);
    // Also reached when no map is unlocked, since the candidate list then stays empty.
    if (!pick) {
        engine::Log::Warning("steal target re-roll: no candidate; player {} is kept", fakePlayer->NextStealPlayerId());
        return false;
    }
    // The target and its coins change together or not at all.
    const auto coin = GetStealCoin((*pick)->MapId, stealValueType);
    if (!coin) {
        engine::Log::Warning("steal target re-roll: no coins for player {}; player {} is kept", (*pick)->PlayerId,
                             fakePlayer->NextStealPlayerId());
        return false;
    }
    fakePlayer->SetNextStealPlayerId((*pick)->PlayerId);
    fakePlayer->SetNextStealCoin(*coin);
    return true;
}

// Counts one shot against a single counter, the bought one if pending, otherwise the low-energy
// one. A bought count of 2 goes to 1 on the first shot and to 0 on the second, which triggers the
// re-roll.
void UserService::CheckShootUpdateChangeSteal() {
    const auto& fakePlayer = UserFakePlayer();
    if (fakePlayer->IAPChangeStealValueType() > 0 && fakePlayer->IAPChangeStealRemainShootCount() > 0) {
        // A bought re-roll is pending; the low-energy counter waits.
        fakePlayer->SetIAPChangeStealRemainShootCount(fakePlayer->IAPChangeStealRemainShootCount() - 1);
        engine::Log::Info("IAPChangeStealRemainShootCount = {}", fakePlayer->IAPChangeStealRemainShootCount());
        if (fakePlayer->IAPChangeStealRemainShootCount() == 0) {
            ReRollStealTarget(fakePlayer->IAPChangeStealValueType());
            fakePlayer->SetIAPChangeStealRemainShootCount(0);
            // The type is cleared only after the re-roll has used it, and even if no target was
            // found. A type of 0 is what lets CheckIAPUpdateChangeSteal accept another purchase.
            fakePlayer->SetIAPChangeStealValueType(0);
        }
    } else {
        if (fakePlayer->ChangeStealRemainShootCount() > 0)
            fakePlayer->SetChangeStealRemainShootCount(fakePlayer->ChangeStealRemainShootCount() - 1);
        engine::Log::Info("ChangeStealRemainShootCount = {}", fakePlayer->ChangeStealRemainShootCount());
        // The counter rests at 0 while energy is above the threshold, so the re-roll comes with
        // the first shot counted here at or below it. The counter then restarts, whether or not a
        // new target was found.
        if (fakePlayer->ChangeStealRemainShootCount() == 0 &&
            UserData()->UserEnergy() <= GetGeneralConfigInt(GeneralConfigKey::ChangeStealRemainEnergy)) {
            ReRollStealTarget(GetGeneralConfigInt(GeneralConfigKey::ChangeStealValueType));
            fakePlayer->SetChangeStealRemainShootCount(GetGeneralConfigInt(GeneralConfigKey::ChangeStealShootCount));
        }
    }
    UserFakePlayerDao::Save(*fakePlayer);
}

void UserService::CheckVideoUpdateChangeSteal() {
    const auto& fakePlayer = UserFakePlayer();
    // A count of 0 or less switches video re-rolls off. After a re-roll the count restarts from
    // the configuration, so a configured 0 ends them.
    if (fakePlayer->VideoChangeStealRemainWatchCount() <= 0) return;
    fakePlayer->SetVideoChangeStealRemainWatchCount(fakePlayer->VideoChangeStealRemainWatchCount() - 1);
    engine::Log::Info("VideoChangeStealRemainWatchCount = {}", fakePlayer->VideoChangeStealRemainWatchCount());
    if (fakePlayer->VideoChangeStealRemainWatchCount() == 0) {
        ReRollStealTarget(GetGeneralConfigInt(GeneralConfigKey::ChangeStealValueType));
        fakePlayer->SetVideoChangeStealRemainWatchCount(
            GetGeneralConfigInt(GeneralConfigKey::VideoChangeStealWatchCount));
    }
    UserFakePlayerDao::Save(*fakePlayer);
}

void UserService::CheckIAPUpdateChangeSteal(const std::shared_ptr<::kvx::StoreProduct>& storeProduct) {
    const auto& fakePlayer = UserFakePlayer();
    // A purchase counts only if it carries a value type above 0 and no earlier one is pending; a
    // pending re-roll is not replaced.
    if (!storeProduct || fakePlayer->IAPChangeStealValueType() != 0 || storeProduct->ChangeStealValueType <= 0) return;
    fakePlayer->SetIAPChangeStealRemainShootCount(storeProduct->ChangeStealRemainShootCount);
    fakePlayer->SetIAPChangeStealValueType(storeProduct->ChangeStealValueType);
    UserFakePlayerDao::Save(*fakePlayer);
    // No shots to wait for: the re-roll happens at once. (A count below 0 counts as none, so the bought
    // re-roll can never stay pending for ever.)
    if (storeProduct->ChangeStealRemainShootCount <= 0) {
        // The shot check takes its bought branch only for a count above 0. Setting 1 makes that
        // call count down to 0, re-roll, clear the pending values and save.
        fakePlayer->SetIAPChangeStealRemainShootCount(1);
        CheckShootUpdateChangeSteal();
    }
}

}  // namespace kvx
