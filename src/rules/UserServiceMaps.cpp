// Maps and buildings: the player's map and building rows, map experience, pending unlocks, the dungeon
// building's level, upgrades and repairs, building hits and rewards, the frenzy flags and stars.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <algorithm>
#include <set>
#include <string>

namespace kvx {

namespace {
// The highest counts the analytics funnels of stars and repairs still report.
constexpr int kMaxReportedStarCount = 9999;
// This limit is exclusive, so the last repair reported is 999, which fits the three digits used
// for it. The star limit is inclusive and fits four.
constexpr int kReportedRepairCountLimit = 1000;
}  // namespace

// --- Start-up ----------------------------------------------------------------------------------------------

void UserService::InitUserNode() {
    // Creates a row for each configured building that has none and links configuration to all of
    // them, new or loaded. Loaded rows keep their level and damage.
    for (const auto& [nodeId, node] : NodeDict()) {
        const auto userNode = RowOrCreate<UserNodeDao>(UserNodeDict(), nodeId, [&](::kvx::UserNode& row) {
            row.SetNodeId(nodeId);
            row.SetLevel(1);
            row.SetCurrentHitCount(0);
            row.SetNeedRepair(node->InitNeedRepair);
        });
        userNode->SetNode(node);
        // The level row must be linked before the check below, which reads its unlock type to
        // decide whether the charge is cleared.
        UpdateNodeLevel(userNode);
        // Ordinary buildings start every launch of the game uncharged; the dungeon building keeps its charge.
        if (const auto& level = userNode->CurrentNodeLevel(); !level)
            engine::Log::Warning("node {} has no node level {}; its hit count is kept", nodeId, userNode->Level());
        else if (level->UnlockType != UnlockType::MapExp)
            userNode->SetCurrentHitCount(0);
        UserNodeDao::Save(*userNode);
    }
}

// Works in two passes, since completing one map can mark another map's row as pending and that row
// has to exist by then. Building rows must already be set up, because available experience is
// summed from them.
void UserService::InitUserMap() {
    auto& userMaps = UserMapDict();
    for (const auto& [mapId, map] : MapDict()) {
        const auto userMap = RowOrCreate<UserMapDao>(userMaps, mapId, [&](::kvx::UserMap& row) {
            row.SetMapId(mapId);
            row.SetMapExp(0);
            row.SetAvailableMapExp(0);
            row.SetDungeonEntryCount(0);
            // A map that requires no other map is open from the start.
            row.SetIsUnlocked(map->RequireMapId == 0);
            row.SetPendingUnlock(false);
            row.SetMapPieceStatsSent(false);
        });
        userMap->SetMap(map);
        UpdateAvailableExp(userMap);
        UpdateTotalMapExp(userMap);
    }
    // Completed maps are looked at again on each start, so a successor that could not be marked
    // earlier, for instance for lack of pieces, gets another chance.
    for (const auto& [mapId, userMap] : userMaps)
        if (userMap->IsUnlocked() && userMap->Map() && IsMapComplete(*userMap)) UpdatePendingUnlockUserMap(userMap);
}

// --- Lookups -----------------------------------------------------------------------------------------------

std::shared_ptr<::kvx::Node> UserService::GetNode(int nodeId) { return FindRecord(NodeDict(), nodeId); }

// Returns null when the building has no such level. UpdateNodeLevel relies on this: a null next
// level is how the top level is recognised.
std::shared_ptr<::kvx::NodeLevel> UserService::GetNodeLevel(int nodeId, int level) {
    return FirstRow(NodeLevelList(),
                    [&](const ::kvx::NodeLevel& row) { return row.NodeId == nodeId && row.Level == level; });
}

std::vector<std::shared_ptr<::kvx::NodeReward>> UserService::GetNodeRewardList(int nodeId, int level) {
    std::vector<std::shared_ptr<::kvx::NodeReward>> rewards;
    for (const auto& row : NodeRewardList())
        if (row->NodeId == nodeId && row->Level == level) rewards.push_back(row);
    return rewards;
}

std::shared_ptr<::kvx::UserNode> UserService::GetUserNode(int nodeId) { return FindRecord(UserNodeDict(), nodeId); }

std::shared_ptr<::kvx::UserMap> UserService::GetUserMap(int mapId) { return FindRecord(UserMapDict(), mapId); }

// The map is taken from the configuration by id, not from the link stored in the row, so this also
// works for rows that are not linked yet. Rows whose building is no longer configured are left
// out.
std::vector<std::shared_ptr<::kvx::UserNode>> UserService::GetUserNodesOnMap(int mapId) {
    std::vector<std::shared_ptr<::kvx::UserNode>> onMap;
    for (const auto& [nodeId, userNode] : UserNodeDict()) {
        const auto node = GetNode(nodeId);
        if (node && node->MapId == mapId) onMap.push_back(userNode);
    }
    return onMap;
}

// Falls back to a lookup by id when the row has no link yet. Callers still test the result for
// null.
std::shared_ptr<::kvx::Map> UserService::MapOf(const ::kvx::UserMap& userMap) {
    return userMap.Map() ? userMap.Map() : GetMap(userMap.MapId());
}

// Compares two stored sums, so both must be up to date before the call. A damaged building that
// carries experience keeps its map incomplete. A map where both sums are 0 counts as complete.
bool UserService::IsMapComplete(const ::kvx::UserMap& userMap) {
    return userMap.AvailableMapExp() == userMap.TotalMapExp();
}

bool UserService::HasNeedRepairNode(int mapId) { return GetDamagedNodeCount(mapId) > 0; }

// Counts damage on all buildings of the map, including those that cannot be attacked.
int UserService::GetDamagedNodeCount(int mapId) {
    const auto onMap = GetUserNodesOnMap(mapId);
    return static_cast<int>(std::count_if(onMap.begin(), onMap.end(), [](const auto& n) { return n->NeedRepair(); }));
}

// If several successors are pending, the first in table order is returned; a caller that wants the
// others has to ask again after unlocking it.
std::shared_ptr<::kvx::UserMap> UserService::GetPendingUnlockUserMap(int requireMapId) {
    for (const auto& [mapId, userMap] : UserMapDict()) {
        const auto map = MapOf(*userMap);
        if (userMap->PendingUnlock() && map && map->RequireMapId == requireMapId) return userMap;
    }
    return nullptr;
}

// The first ordinary successor found decides the answer, and later ones are not looked at. Event
// maps are passed over.
bool UserService::IsNextMapUnlocked(int requireMapId) {
    for (const auto& [mapId, userMap] : UserMapDict()) {
        const auto map = MapOf(*userMap);
        if (map && map->RequireMapId == requireMapId && map->EventId == 0) return userMap->IsUnlocked();
    }
    return false;
}

int UserService::GetUnlockMapCount() {
    int count = 0;
    for (const auto& [mapId, userMap] : UserMapDict()) {
        const auto map = MapOf(*userMap);
        if (userMap->IsUnlocked() && map && map->EventId == 0) ++count;
    }
    return count;
}

// --- Experience and maps -----------------------------------------------------------------------------------

void UserService::UpdateTotalMapExp(const std::shared_ptr<::kvx::UserMap>& userMap) {
    // The ids are gathered first so that the level table is read once. The total is what the map
    // yields with every building at its top level and intact.
    std::set<int> nodesOnMap;
    for (const auto& [nodeId, node] : NodeDict())
        if (node->MapId == userMap->MapId()) nodesOnMap.insert(nodeId);
    int total = 0;
    for (const auto& row : NodeLevelList())
        if (nodesOnMap.count(row->NodeId)) total = SaturatingAdd(total, row->UnlockExp);
    userMap->SetTotalMapExp(total);
}

// Adds the experience of each level a building has reached. With levels worth 10, 20, 30 and 40, a
// building at level 3 gives 60, or 0 while it is damaged. The sum is set on the row but not saved
// here.
void UserService::UpdateAvailableExp(const std::shared_ptr<::kvx::UserMap>& userMap) {
    int available = 0;
    for (const auto& userNode : GetUserNodesOnMap(userMap->MapId())) {
        if (userNode->NeedRepair()) continue;
        for (const auto& row : NodeLevelList())
            if (row->NodeId == userNode->NodeId() && row->Level <= userNode->Level())
                available = SaturatingAdd(available, row->UnlockExp);
    }
    userMap->SetAvailableMapExp(available);
    engine::Log::Info("available MapExp = " + std::to_string(available) +
                      " , MapExp = " + std::to_string(userMap->MapExp()));
}

// Finds the highest threshold that the experience covers. With thresholds 0, 100 and 250 for
// levels 1 to 3, an experience of 120 gives level 2. Below the lowest threshold there is no
// result, and the caller keeps the old level.
std::optional<int> UserService::DungeonLevelForExp(const ::kvx::UserNode& dungeonNode, int availableMapExp) {
    std::vector<std::shared_ptr<::kvx::NodeLevel>> levels;
    for (const auto& row : NodeLevelList())
        if (row->NodeId == dungeonNode.NodeId()) levels.push_back(row);
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a->UnlockAmount > b->UnlockAmount; });
    for (const auto& row : levels)
        if (row->UnlockAmount <= availableMapExp) return row->Level;
    engine::Log::Warning("dungeon node {} has no level for available MapExp {}; its level {} is kept",
                         dungeonNode.NodeId(), availableMapExp, dungeonNode.Level());
    return std::nullopt;
}

// Brings successor maps and the dungeon building in line with the map's available experience,
// which the caller must have refreshed. Returns true when the dungeon level changed. That can also
// be downwards, as damage lowers the experience.
bool UserService::CheckUpdateMap(const std::shared_ptr<::kvx::UserMap>& userMap) {
    const int mapId = userMap->MapId();
    if (IsMapComplete(*userMap)) {
        const auto map = MapOf(*userMap);
        // The piece count is reported before the successor is marked, since marking spends the
        // pieces. The flag is saved first and limits the report to once per map.
        if (map && map->RequireMapPieceCount >= 1 && !userMap->MapPieceStatsSent()) {
            userMap->SetMapPieceStatsSent(true);
            UserMapDao::Save(*userMap);
            TrackStats(StatsType::MapPieceCount, UserData()->UserMapPiece(), {std::to_string(mapId)});
        }
        UpdatePendingUnlockUserMap(userMap);
    }

    const auto dungeonNode = GetDungeonNode(mapId);
    if (!dungeonNode) return false;
    const int oldLevel = dungeonNode->Level();
    const int newLevel = DungeonLevelForExp(*dungeonNode, userMap->AvailableMapExp()).value_or(oldLevel);
    if (newLevel == oldLevel) {
        // The link is set even when the level is unchanged, so that a freshly loaded map row gets
        // one. Dungeon configurations are looked up one below the building's level: level 2 uses
        // 1.
        userMap->SetDungeonConfig(GetDungeonConfig(mapId, oldLevel - 1));
        return false;
    }

    dungeonNode->SetLevel(newLevel);
    // The first dungeon of the game opens charged, while its tutorial is still to come.
    if (!IsTutorialFinished(TutorialId::DungeonReadyDialog) && oldLevel < newLevel && mapId == 1 && newLevel == 2)
        dungeonNode->SetCurrentHitCount(GetGeneralConfigInt(GeneralConfigKey::InitialDungeonHitCount));
    UserNodeDao::Save(*dungeonNode);
    // The linked level rows still belong to the old level until this call.
    UpdateNodeLevel(dungeonNode);

    const auto& stats = UserStats();
    if (!stats->ShowMapPieceRequirement() && UserData()->CurrentMapId() == 2 && dungeonNode->Level() == 2) {
        stats->SetShowMapPieceRequirement(true);
        UserStatsDao::Save(*stats);
    }
    userMap->SetDungeonConfig(GetDungeonConfig(mapId, newLevel - 1));
    return true;
}

// Marks the successors of a completed map as pending, provided the player holds the pieces that
// the completed map asks for. Completion itself is not tested here; callers do that first.
void UserService::UpdatePendingUnlockUserMap(const std::shared_ptr<::kvx::UserMap>& requireMap) {
    const auto map = MapOf(*requireMap);
    if (!map) {
        engine::Log::Warning("map {} has no map configuration; no successor is unlocked", requireMap->MapId());
        return;
    }
    const auto& data = UserData();
    // Having exactly the required count is enough. With fewer, nothing is marked or spent, and a
    // later call can try again.
    if (data->UserMapPiece() < map->RequireMapPieceCount) return;
    // Only successors not yet pending or unlocked are marked, and the pieces are spent once for them.
    bool marked = false;
    for (const auto& [mapId, userMap] : UserMapDict()) {
        const auto next = MapOf(*userMap);
        if (!next || next->RequireMapId != requireMap->MapId() || next->EventId != 0) continue;
        // This makes repeated calls harmless: once the successors are marked, nothing new is found
        // and no more pieces are spent.
        if (userMap->IsUnlocked() || userMap->PendingUnlock()) continue;
        userMap->SetPendingUnlock(true);
        UserMapDao::Save(*userMap);
        marked = true;
    }
    if (!marked) return;
    auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Maps);
    ClearMapPiece();
}

// Second step of unlocking: a map has to be pending before it opens. For any other map the call
// does nothing.
void UserService::UnlockUserMap(const std::shared_ptr<::kvx::UserMap>& userMap) {
    if (!userMap->PendingUnlock()) return;
    userMap->SetPendingUnlock(false);
    userMap->SetIsUnlocked(true);
    UserMapDao::Save(*userMap);
}

void UserService::UpdateDungeonEntryCount(const std::shared_ptr<::kvx::UserMap>& userMap) {
    userMap->SetDungeonEntryCount(SaturatingAdd(userMap->DungeonEntryCount(), 1));
    UserMapDao::Save(*userMap);
}

// Must follow every change of level, because prices, experience and unlock types are read from
// these links. At the top level the next link becomes null.
void UserService::UpdateNodeLevel(const std::shared_ptr<::kvx::UserNode>& userNode) {
    userNode->SetCurrentNodeLevel(GetNodeLevel(userNode->NodeId(), userNode->Level()));
    userNode->SetNextNodeLevel(GetNodeLevel(userNode->NodeId(), SaturatingAdd(userNode->Level(), 1)));
}

// --- Building actions --------------------------------------------------------------------------------------

int UserService::GetUnlockedMapExpSum() {
    // Adds up earned experience, which damage does not reduce, unlike the available experience
    // that drives the dungeon. Locked maps are left out.
    int sum = 0;
    for (const auto& [mapId, userMap] : UserMapDict())
        if (userMap->IsUnlocked()) sum = SaturatingAdd(sum, userMap->MapExp());
    return sum;
}

// Upgrade and repair call this before they spend anything, so a building without a map costs the
// player nothing.
std::shared_ptr<::kvx::UserMap> UserService::GetUserMapOfNode(const ::kvx::UserNode& userNode) {
    const auto node = GetNode(userNode.NodeId());
    auto userMap = node ? GetUserMap(node->MapId) : nullptr;
    if (!userMap) engine::Log::Warning("node {} stands on no map of the player", userNode.NodeId());
    return userMap;
}

// Buys the next level. False has two meanings: the upgrade was refused, or it went through without
// changing the dungeon's level. True means that the dungeon level changed.
bool UserService::UpgradeUserNode(const std::shared_ptr<::kvx::UserNode>& userNode) {
    const auto next = userNode->NextNodeLevel();
    if (!next) {
        engine::Log::Warning("node {} is at its top level {}; it cannot be upgraded", userNode->NodeId(),
                             userNode->Level());
        return false;
    }
    const auto userMap = GetUserMapOfNode(*userNode);
    if (!userMap) return false;

    {
        auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Upgrades);
        // A refused price (logged there) upgrades nothing and counts for no quest.
        if (!SpendCurrency(next->UnlockType, next->UnlockAmount)) return false;
        CheckCompleteQuestTask(QuestTaskType::UpgradeRepair);
        // Plain addition is enough here, since a next level is known to exist.
        userNode->SetLevel(userNode->Level() + 1);
        UserNodeDao::Save(*userNode);
        EarnStar(1);
    }
    // From here on the current level is the one just bought, and its experience is what gets added
    // below. Going from 2 to 3 adds the experience of level 3.
    UpdateNodeLevel(userNode);

    const auto& current = userNode->CurrentNodeLevel();
    userMap->SetMapExp(SaturatingAdd(userMap->MapExp(), current ? current->UnlockExp : 0));
    UserMapDao::Save(*userMap);
    if (const int starCount = GetUnlockedMapExpSum(); starCount <= kMaxReportedStarCount)
        TrackStats(StatsType::StarCount, UserStats()->SessionCount(), {FormatPadded(starCount, 4)});
    // The sum has to include the new level before CheckUpdateMap compares it with the thresholds.
    UpdateAvailableExp(userMap);
    return CheckUpdateMap(userMap);
}

// Pays for the repair and gives the building's experience back to the map, which can lift the
// dungeon to a higher level. The return value is that of CheckUpdateMap.
bool UserService::RepairUserNode(const std::shared_ptr<::kvx::UserNode>& userNode) {
    const auto userMap = GetUserMapOfNode(*userNode);
    if (!userMap) return false;

    CheckCompleteQuestTask(QuestTaskType::UpgradeRepair);
    // Without a level row there is no price, and the building is repaired at no cost.
    if (const auto& level = userNode->CurrentNodeLevel()) {
        auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Upgrades);
        SpendCoin(level->RepairCoin);
    }
    userNode->SetNeedRepair(false);
    UserNodeDao::Save(*userNode);

    const auto& stats = UserStats();
    stats->SetRepairCount(SaturatingAdd(stats->RepairCount(), 1));
    UserStatsDao::Save(*stats);
    if (stats->RepairCount() < kReportedRepairCountLimit)
        TrackStats(StatsType::NodeRepair, stats->SessionCount(), {FormatPadded(stats->RepairCount(), 3)});
    // Runs after the damage flag is cleared, as damaged buildings are left out of the sum.
    UpdateAvailableExp(userMap);
    return CheckUpdateMap(userMap);
}

// --- Hits and rewards --------------------------------------------------------------------------------------

void UserService::HitUserNode(const std::shared_ptr<::kvx::UserNode>& userNode, int hitCount) {
    userNode->SetCurrentHitCount(SaturatingAdd(userNode->CurrentHitCount(), hitCount));
    UserNodeDao::Save(*userNode);
}

void UserService::ResetUserNodeHitCount(const std::shared_ptr<::kvx::UserNode>& userNode) {
    userNode->SetCurrentHitCount(0);
    UserNodeDao::Save(*userNode);
}

// Buildings shown as a dungeon keep their charge. A building without a level row is reset like an
// ordinary one.
void UserService::CheckResetUserNodeHitCount(const std::shared_ptr<::kvx::UserNode>& userNode) {
    const auto& level = userNode->CurrentNodeLevel();
    if (level && level->DisplayType == NodeDisplayType::Dungeon) return;
    ResetUserNodeHitCount(userNode);
}

// Pays one reward and records it under the given source and building. Null and types not handled
// below pay nothing; coin multipliers go through UpdateNodeMultiplier instead.
void UserService::EarnNodeReward(const std::shared_ptr<::kvx::NodeReward>& nodeReward, std::string_view source) {
    if (!nodeReward) return;
    const std::string& type = nodeReward->NodeRewardType;
    // The fraction is dropped before any multiplier applies: 2.9 counts as 2.
    const int amount = TruncateToInt32(nodeReward->RewardAmount);
    const int nodeId = nodeReward->NodeId;
    auto as = CurrencyMoveRecord.RecordAllAs(source, nodeId);
    // Coins grow with launch energy, multiplier and pet skill, while energy, gems and food are
    // paid as configured.
    if (type == NodeRewardType::Coin) {
        const int coins = GetNodeCoinReward(amount);
        // The building's record and the shot's coins hold the payment by the time it is recorded.
        AddNodeCoinRecord(nodeId, coins);
        AddShootEarnCoin(coins);
        EarnCurrency(CurrencyType::Coin, coins);
    } else if (type == CurrencyType::Energy || type == CurrencyType::Gem || type == CurrencyType::Food) {
        EarnCurrency(type, amount);
    }
}

// Picks one reward from the list, pays it and returns it, so the caller can show what was given.
// An empty list pays nothing and gives null.
std::shared_ptr<::kvx::NodeReward> UserService::EarnNodeReward(
    const std::vector<std::shared_ptr<::kvx::NodeReward>>& nodeRewardList) {
    if (nodeRewardList.empty()) return nullptr;
    auto reward = nodeRewardList.size() == 1 ? nodeRewardList.front() : GetRandomNodeReward(nodeRewardList);
    EarnNodeReward(reward);
    return reward;
}

// Draws by weight. With weights 1, 3 and 6 and a draw of 5, the first step leaves 4, the second
// leaves 1, and the third row is chosen.
std::shared_ptr<::kvx::NodeReward> UserService::GetRandomNodeReward(
    const std::vector<std::shared_ptr<::kvx::NodeReward>>& nodeRewardList) {
    if (nodeRewardList.empty()) return nullptr;
    float total = 0;
    for (const auto& row : nodeRewardList) total += row->Weight;
    float r = total * tavro::SecureRandom::value();
    for (const auto& row : nodeRewardList) {
        if (r <= row->Weight) return row;
        r -= row->Weight;
    }
    // Float rounding can leave a small remainder after the last row; the last row then wins.
    return nodeRewardList.back();
}

int UserService::NodeCoinReward(int coinAmount, int launchEnergy, float coinMultiplier, float skillAmount) {
    // The product is formed in 64 bits, since 50000 coins at 100000 energy would already overflow
    // an int. For 100 coins, 5 energy, a multiplier of 1.5 and a skill of 0.2, the result is 500 *
    // 1.5 * 1.2 = 900.
    const std::int64_t amount = static_cast<std::int64_t>(coinAmount) * launchEnergy;
    return ScaleToInt32(amount, coinMultiplier, 1.0f + skillAmount);
}

int UserService::GetNodeCoinReward(int coinAmount) {
    return NodeCoinReward(coinAmount, UserData()->LaunchEnergy(), Runtime().CoinMultiplier(),
                          GetActiveSkillAmount(ActiveSkillId::NodeCoinBuff));
}

// Multipliers add up instead of multiplying: starting from 1, two rewards of 0.5 give 2. The value
// is held in the runtime record until it is reset.
void UserService::UpdateNodeMultiplier(const std::shared_ptr<::kvx::NodeReward>& nodeReward) {
    if (!nodeReward || nodeReward->NodeRewardType != NodeRewardType::CoinMultiplier) return;
    auto& runtime = Runtime();
    runtime.SetCoinMultiplier(runtime.CoinMultiplier() + nodeReward->RewardAmount);
}

void UserService::ResetMultiplier() { Runtime().SetCoinMultiplier(1); }

void UserService::AddShootEarnCoin(std::int64_t amount) { ShootEarnCoin = SaturatingAdd(ShootEarnCoin, amount); }

void UserService::ResetShootEarnCoin() { ShootEarnCoin = 0; }

// --- Frenzy and stars --------------------------------------------------------------------------------------

void UserService::InitFrenzyMode() {
    // Clears both flags so that the next start counts as a new frenzy.
    auto& runtime = Runtime();
    runtime.SetFrenzyStarted(false);
    runtime.SetFrenzyFinished(false);
}

// The started flag keeps repeated calls from counting the same frenzy twice.
void UserService::StartFrenzyMode() {
    auto& runtime = Runtime();
    if (runtime.FrenzyStarted()) return;
    runtime.SetFrenzyStarted(true);
    const auto& stats = UserStats();
    stats->SetFrenzyCount(SaturatingAdd(stats->FrenzyCount(), 1));
    UserStatsDao::Save(*stats);
}

void UserService::FinishFrenzyMode() {
    auto& runtime = Runtime();
    if (runtime.FrenzyFinished()) return;
    runtime.SetFrenzyFinished(true);
}

void UserService::EarnStar(int star) {
    const auto& data = UserData();
    const int before = data->UserStar();
    data->SetUserStar(SaturatingAdd(before, star));
    UserDataDao::Save(*data);
    // Records what was really credited, which is less than `star` when the balance hits its limit:
    // one below the limit, earning 5 records 1.
    CurrencyMoveRecord.Record(Balance::Star, std::int64_t{data->UserStar()} - before);
}

}  // namespace kvx
