// The content invariants of the configuration database, table by table.
#include "devtools/checks/ConfigInvariants.h"

#include "data/Schema.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/TableDesc.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/chests/EarnChestPanelView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace {

using Names = std::vector<std::string_view>;

// These keys are used in two directions by GeneralConfig: a key listed here must have exactly one
// row in general_config, and a row whose key is not listed is reported as unknown. A new key
// therefore has to be added here together with its row, or the check reports the row.
const Names kGeneralConfigKeys{GeneralConfigKey::InitialCoin,
                               GeneralConfigKey::InitialGem,
                               GeneralConfigKey::InitialEnergy,
                               GeneralConfigKey::InitialFood,
                               GeneralConfigKey::TotalEnergy,
                               GeneralConfigKey::UpgradeHintStarCount,
                               GeneralConfigKey::InitialDungeonHitCount,
                               GeneralConfigKey::FBLoginEarnEnergy,
                               GeneralConfigKey::MaxShieldCount,
                               GeneralConfigKey::EnergyRechargeTime,
                               GeneralConfigKey::EnergyRechargeAmount,
                               GeneralConfigKey::FakePlayerOnlineAttackInterval,
                               GeneralConfigKey::FakePlayerOfflineAttackInterval,
                               GeneralConfigKey::FakePlayerStealInterval,
                               GeneralConfigKey::ShowVideoButtonEnergyLessThan,
                               GeneralConfigKey::VideoButtonWatchCount,
                               GeneralConfigKey::PaidVideoButtonWatchCount,
                               GeneralConfigKey::ChangeStealRemainEnergy,
                               GeneralConfigKey::ChangeStealShootCount,
                               GeneralConfigKey::VideoChangeStealWatchCount,
                               GeneralConfigKey::ChangeStealValueType,
                               GeneralConfigKey::Rarity1LowRateGroupIndexCount,
                               GeneralConfigKey::Rarity2LowRateGroupIndexCount,
                               GeneralConfigKey::Rarity3LowRateGroupIndexCount,
                               GeneralConfigKey::Rarity4LowRateGroupIndexCount,
                               GeneralConfigKey::Rarity5LowRateGroupIndexCount,
                               GeneralConfigKey::DailySpinCount,
                               GeneralConfigKey::DailySpinIAPMultiplier,
                               GeneralConfigKey::DailySPinIAPEnergyCount};
// Divisors, caps and counters of the rules: a value below 1 (after truncation) stops a feature or divides by 0.
const Names kAtLeastOneKeys{GeneralConfigKey::TotalEnergy,
                            GeneralConfigKey::MaxShieldCount,
                            GeneralConfigKey::EnergyRechargeTime,
                            GeneralConfigKey::EnergyRechargeAmount,
                            GeneralConfigKey::FakePlayerOnlineAttackInterval,
                            GeneralConfigKey::FakePlayerOfflineAttackInterval,
                            GeneralConfigKey::FakePlayerStealInterval,
                            GeneralConfigKey::ChangeStealShootCount,
                            GeneralConfigKey::VideoChangeStealWatchCount,
                            GeneralConfigKey::Rarity1LowRateGroupIndexCount,
                            GeneralConfigKey::Rarity2LowRateGroupIndexCount,
                            GeneralConfigKey::Rarity3LowRateGroupIndexCount,
                            GeneralConfigKey::Rarity4LowRateGroupIndexCount,
                            GeneralConfigKey::Rarity5LowRateGroupIndexCount};

// The amount-based rewards. DailySpin, DailyDeals and Quests use this list to decide that a reward
// row needs a reward_amount above 0, where a card, chest or pet row is judged by its reference id
// instead.
const Names kCurrencies{CurrencyType::Coin,     CurrencyType::Gem,  CurrencyType::Energy,
                        CurrencyType::MapPiece, CurrencyType::Food, CurrencyType::Shield};
// The types a reward row may have; Rewards and Quests test against it. It is not a superset of
// kCurrencies: map pieces and shields are missing here, so a quest reward of either is reported as
// an unknown type before its amount is looked at.
const Names kRewardTypes{RewardType::Coin,
                         RewardType::Gem,
                         RewardType::Energy,
                         RewardType::Food,
                         RewardType::Chest,
                         RewardType::Pet,
                         RewardType::Card,
                         RewardType::TimesFive,
                         RewardType::TimesFiveAndTen,
                         RewardType::DailySpinEnergy,
                         RewardType::DailySpinIAPEnergy};
// What a queue may deal: every slot reward type but quest experience, which nothing pays.
const Names kPayableSlotRewardTypes{SlotRewardType::Coin,   SlotRewardType::Gem,     SlotRewardType::Energy,
                                    SlotRewardType::Shield, SlotRewardType::Steal,   SlotRewardType::Attack,
                                    SlotRewardType::Frenzy, SlotRewardType::MapPiece};
// Mixes the node reward constants with three currency constants, because a node_reward row may
// carry either kind of name in the same column.
const Names kNodeRewardTypes{NodeRewardType::Coin, NodeRewardType::Dungeon, NodeRewardType::CoinMultiplier,
                             CurrencyType::Gem,    CurrencyType::Energy,    CurrencyType::Food};
// Buildings accepts these three for a level. The Dungeon value also decides which rule set
// applies: a building whose levels all carry it goes to DungeonLevels, the rest go to
// OrdinaryLevels.
const Names kDisplayTypes{NodeDisplayType::Normal, NodeDisplayType::Premium, NodeDisplayType::Dungeon};
// Besides being the allowed store types, several of these pick the extra rules for a product: the
// currency sections in CurrencyFirstReward and OfferCoverage, the packs and the no-energy product
// in Offers, the tiles in StoreTiles.
const Names kStoreTypes{StoreType::Coin,       StoreType::Energy,       StoreType::Gem,
                        StoreType::Chest,      StoreType::ChestSpecial, StoreType::NoEnergy,
                        StoreType::BundlePack, StoreType::FollowUpPack, StoreType::DailySpinIAP};
// Products and daily deals have separate lists because they are paid differently: a product can be
// an in-app purchase but not free or for a video, and a deal the other way round.
const Names kProductPurchaseTypes{PurchaseType::IAP, PurchaseType::Coin, PurchaseType::Gem};
// Applied to both purchase type columns of a deal, the normal one and the paid one.
const Names kDealPurchaseTypes{PurchaseType::Coin, PurchaseType::Gem, PurchaseType::Free, PurchaseType::Video};
// Store gives two of these extra rules: both slots need a Starter pack, and a Map pack must sit in
// slot 1 and name an existing map.
const Names kPackTypes{PackType::Starter, PackType::Map, PackType::Event};
// A quest task of a type outside this list is reported by Quests, so a new task type has to be
// added here along with its rows.
const Names kQuestTaskTypes{QuestTaskType::AttackSuccess, QuestTaskType::AttackFail, QuestTaskType::StealNotPerfect,
                            QuestTaskType::StealPerfect,  QuestTaskType::Frenzy,     QuestTaskType::DungeonNon3Star,
                            QuestTaskType::Dungeon3Star,  QuestTaskType::Shield,     QuestTaskType::UpgradeRepair,
                            QuestTaskType::SlotReward};
// Texts reads this list both ways: each type needs at least one row with English text, and a row
// of another type is unknown.
const Names kNotificationTypes{NotificationTextType::EnergyRefilled, NotificationTextType::EnergyHalfRefilled,
                               NotificationTextType::AttackedSuccess, NotificationTextType::AttackedFail,
                               NotificationTextType::Stolen};
// Unlike the notification types, a type listed here needs no row by itself. Which texts must exist
// is decided in Texts and StoreTiles, through HasText, from the content that shows them.
const Names kOtherTextTypes{OtherTextType::MapName,
                            OtherTextType::BossName,
                            OtherTextType::NodeDescription,
                            OtherTextType::SkillName,
                            OtherTextType::SkillDescription,
                            OtherTextType::PetName,
                            OtherTextType::CardSetName,
                            OtherTextType::CardName,
                            OtherTextType::ChestName,
                            OtherTextType::StoreProductName,
                            OtherTextType::QuestTaskDescription};
// The building a pending attack on map 1 damages first.
constexpr int kFirstAttackedNode = 102;
// The player's low-rate card group (every player's).
constexpr int kPlayerLowRateGroup = 1;
// Rarities of slot rewards end at 4 and those of cards at 5, so the two limits must not be
// swapped. Slots also uses this one to demand a video reward for rarities 1 to 4 at each watch
// count.
constexpr int kMaxSlotRarity = 4;
// Limits the rarity of a card and of an any-map draw, and is the length of the per-rarity count
// array in Chests.
constexpr int kMaxCardRarity = 5;
// A set must hold exactly this many cards; 8 and 10 are both reported. The message in Cards spells
// the number out, so a change here needs one there too.
constexpr int kCardsPerSet = 9;
// Groups are numbered from 1, so 1 to 4 pass. The message in Quests repeats the upper limit as
// text.
constexpr int kQuestTaskGroups = 4;
// The quest slot the first start assigns event 1 to.
constexpr int kFirstQuestEvent = 1;
// Quests wants one server_event row that matches both this type and the event id above; two rows
// that match one half each do not satisfy it.
constexpr int kFirstQuestEventType = 2;

// A linear search with an exact, case-sensitive comparison, so "coin" is not accepted for "Coin".
// An empty value is found only if the list holds an empty name.
bool In(const Names& names, std::string_view value) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// Answers false for an empty container, so a table without rows fails each "there must be a row"
// check built on it. The predicate gets the stored element: a pointer to a row for the lists, an
// (id, row) pair for the dictionaries.
template <class Container, class Pred>
bool Any(const Container& rows, Pred pred) {
    return std::any_of(rows.begin(), rows.end(), pred);
}

// Collects the problems of all tables in one pass over the rows the rules service has loaded. Each
// group method appends to problems_ and carries on, so one broken row does not hide the next. Some
// methods also leave results for later ones: Maps fills mapPlace_, while DailySpin and Chests
// gather the card draws that CardCoverage tests. An object is meant for a single Run.
class InvariantCheck {
public:
    // Both are kept as references, so the service and the connection must outlive the object. The
    // connection is used for the two questions asked directly of the tables: whether a table has
    // rows, and how often a configuration key appears.
    InvariantCheck(UserService& rules, tavro::SQLiteConnection& connection) : r_(rules), c_(connection) {}

    // The order matters in two places. Maps must come before Store, because OfferCoverage and
    // StoreTiles read mapPlace_. DailySpin must come before Chests, because Chests ends with
    // CardCoverage, which has to see the card draws of both. It is also the order in which
    // problems are listed.
    std::vector<std::string> Run() {
        TableRows();
        GeneralConfig();
        Maps();
        Buildings();
        Dungeons();
        Texts();
        Slots();
        // Records the rarities its bonus cards draw through NeedAnyMapCard. If it ran after
        // Chests, those draws would be collected too late and never be tested.
        DailySpin();
        Cards();
        Chests();
        Rewards();
        FakePlayers();
        // Needs mapPlace_ from Maps. Run earlier, OfferCoverage would see no open maps and skip
        // its whole comparison, and StoreTiles would look at a single map count.
        Store();
        DailyDeals();
        Tutorials();
        LaunchEnergies();
        Pets();
        Quests();
        // Moves the list out instead of copying it. The object keeps its other collected state, so
        // a second Run would start from the draws and places of the first.
        return std::move(problems_);
    }

private:
    // The pattern is a fmt::format_string, so fmt can match its placeholders against the arguments
    // at compile time. Problems are collected here and not logged, which leaves the choice of how
    // to report them to the caller.
    template <class... A>
    void Problem(fmt::format_string<A...> pattern, A&&... args) {
        problems_.push_back(fmt::format(pattern, std::forward<A>(args)...));
    }

    // The problems one group of positions lists before it only counts the rest.
    static constexpr std::size_t kShownPerGroup = 20;

    // Positions of a queue-like group: exactly 1..n, each once. Missing positions are one problem per
    // range, and a group lists at most kShownPerGroup problems, then how many more there are.
    void Positions(const std::string& what, std::vector<int> positions) {
        // An empty group is one problem and ends the check, because the code below reads
        // positions.front().
        if (positions.empty()) {
            Problem("{}: no rows", what);
            return;
        }
        // Sorting puts equal positions side by side and lets one pass find both gaps and repeats.
        // The vector is a by-value parameter, so the caller's order is untouched.
        std::sort(positions.begin(), positions.end());
        // Problems are gathered here first and not passed straight on, since the total has to be
        // known before the group's list can be cut short.
        std::vector<std::string> found;
        // Gives only the lowest such position: for -2, 0, 1 the line names -2. The loop skips
        // positions below 1, so they neither count as repeats nor move the expected position.
        if (positions.front() < 1) found.push_back(fmt::format("{}: position {} is below 1", what, positions.front()));
        // Traced for 1, 1, 4: at 1 nothing is missing, but it appears 2 times, and next becomes 2.
        // At 4, which is more than 3, positions 2 to 3 are missing, and next becomes 5. The 64-bit
        // type keeps p + 1 from overflowing when a row holds the largest int.
        std::int64_t next = 1;  // the position a complete group holds next
        for (auto at = positions.begin(); at != positions.end();) {
            // The first element greater than the current one, so [at, end) is the run of equal
            // positions and its length is the number of times the position appears.
            const auto end = std::upper_bound(at, positions.end(), *at);
            const std::int64_t p = *at;
            if (p >= 1) {
                // A gap of exactly one position gets its own wording: for 1, 3 next is 2 when 3 is
                // met, and the line says there is no row at position 2. A wider gap is given as a
                // range by the next line.
                if (p == next + 1) found.push_back(fmt::format("{}: no row at position {}", what, next));
                if (p > next + 1) found.push_back(fmt::format("{}: positions {} to {} missing", what, next, p - 1));
                if (end - at > 1) found.push_back(fmt::format("{}: position {} appears {} times", what, p, end - at));
                next = p + 1;
            }
            // Jumps over the whole run, so a repeated position is reported once however many rows
            // share it.
            at = end;
        }
        // With 23 problems found, 20 are listed and one more line says "3 more problems of its
        // positions (23 in all)". With 20 or fewer, the extra line is left out.
        const std::size_t shown = std::min(found.size(), kShownPerGroup);
        problems_.insert(problems_.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(shown));
        // Written after the shown problems, so that the summary closes the list of its group.
        if (found.size() > shown)
            Problem("{}: {} more problems of its positions ({} in all)", what, found.size() - shown, found.size());
    }
    // Splits the rows by group and checks each group on its own as 1..n. Groups come from the rows
    // themselves, so a group with no rows is not noticed here; the places that need a certain
    // queue or sequence test for it separately.
    template <class Rows, class GroupOf, class PositionOf>
    void PositionsByGroup(const std::string& what, const Rows& rows, GroupOf groupOf, PositionOf positionOf) {
        // An ordered map, so the groups are reported by rising number whatever the order of the
        // rows.
        std::map<int, std::vector<int>> groups;
        for (const auto& row : rows) groups[groupOf(*row)].push_back(positionOf(*row));
        // The group number is appended to the label, as in "chest_sequence 4". The positions are
        // moved out, as the map is dropped right after the loop.
        for (auto& [group, positions] : groups) Positions(fmt::format("{} {}", what, group), std::move(positions));
    }

    // Keeps a missing key apart from a key whose value is 0. GeneralConfig uses this to report a
    // missing key once, and not a second time for being too small.
    std::optional<float> Config(std::string_view key) {
        const auto* row = r_.GeneralConfigDict().Find(std::string(key));
        return row ? std::optional<float>((*row)->Value) : std::nullopt;
    }
    // Truncates towards 0, so 0.9 counts as 0 and fails an "at least 1" test, while 1.9 counts as
    // 1. A missing key reads as 0.
    int ConfigInt(std::string_view key) { return static_cast<int>(std::trunc(Config(key).value_or(0))); }

    bool MapExists(int mapId) { return r_.MapDict().Contains(mapId); }
    bool ChestExists(int chestId) { return r_.ChestDict().Contains(chestId); }
    bool CardExists(int cardId) { return r_.CardDict().Contains(cardId); }
    bool PetExists(int petId) { return r_.PetDict().Contains(petId); }
    // Products are held in a list, not a dictionary, so this walks the list, as do the two group
    // tests below.
    bool ProductExists(int productId) {
        return Any(r_.StoreProductList(), [&](const auto& p) { return p->StoreProductId == productId; });
    }
    // A reward group has no row of its own; it exists as soon as one reward row carries its
    // number. The same holds for the slot reward queues below.
    bool RewardGroupExists(int group) {
        return Any(r_.RewardList(), [&](const auto& row) { return row->RewardGroup == group; });
    }
    bool QueueExists(int queue) {
        return Any(r_.SlotRewardQueueList(), [&](const auto& row) { return row->RewardQueue == queue; });
    }
    // A map with EventId 0 belongs to no event. Checks that demand something "for every map a
    // player passes" run over this list, which leaves event maps out of them.
    std::vector<int> RegularMaps() {
        std::vector<int> maps;
        for (const auto& [id, map] : r_.MapDict())
            if (map->EventId == 0) maps.push_back(id);
        return maps;
    }
    // Answers the rows sorted by level, which its callers rely on: TopLevel and DungeonLevels take
    // the last element as the highest level. It is empty for a building without level rows.
    std::vector<std::shared_ptr<NodeLevel>> LevelsOf(int nodeId) {
        std::vector<std::shared_ptr<NodeLevel>> levels;
        for (const auto& level : r_.NodeLevelList())
            if (level->NodeId == nodeId) levels.push_back(level);
        // Rows that share a level keep their table order, so the result does not vary when a level
        // is repeated.
        std::stable_sort(levels.begin(), levels.end(),
                         [](const auto& a, const auto& b) { return a->Level < b->Level; });
        return levels;
    }
    // A building whose level rows are all shown as the dungeon.
    bool IsDungeonBuilding(int nodeId) {
        // The test for emptiness is needed because all_of is true for an empty range; without it a
        // building with no levels would count as a dungeon. A building with mixed levels is not a
        // dungeon either, and Buildings reports the mixture.
        auto levels = LevelsOf(nodeId);
        return !levels.empty() && std::all_of(levels.begin(), levels.end(),
                                              [](const auto& l) { return l->DisplayType == NodeDisplayType::Dungeon; });
    }
    // Answers 0 for a building without levels, so a loop over the levels below the top does not
    // run.
    int TopLevel(int nodeId) {
        auto levels = LevelsOf(nodeId);
        return levels.empty() ? 0 : levels.back()->Level;
    }
    // The map experience of a complete map: every level row of every building of the map.
    int TotalMapExp(int mapId) {
        // Level rows whose building does not exist are passed over here; Buildings reports them.
        // Dungeon rows are included, but they are required to give 0 experience and then add
        // nothing.
        int total = 0;
        for (const auto& level : r_.NodeLevelList()) {
            const auto* node = r_.NodeDict().Find(level->NodeId);
            if (node && (*node)->MapId == mapId) total += level->UnlockExp;
        }
        return total;
    }

    // ---------------------------------------------------------------------------------------------------------

    void TableRows() {
        // Runs over the list of configuration tables from the schema, so a table added there is
        // covered without a change here. Rows are counted in the database itself, which works the
        // same for each table, however the rules keep it.
        for (const tavro::TableDesc* table : ConfigTables()) {
            if (table->Name() == "event_pack_config") continue;  // no rule reads it
            if (c_.ExecuteScalar("SELECT count(*) FROM " + tavro::QuoteIdentifier(table->Name())) == 0)
                Problem("{}: the table has no rows", table->Name());
        }
    }

    void GeneralConfig() {
        std::map<std::string, std::int64_t> counts;
        // Counts in the table and not in GeneralConfigDict, because a look-up by key answers at
        // most one row and could not show that a key was stored twice.
        c_.Query("SELECT \"key\", count(*) FROM general_config GROUP BY \"key\"",
                 [&](const tavro::SQLiteStatement& row) { counts[row.ColumnText(0)] = row.ColumnInt64(1); });
        // Missing and repeated keys are found from the list, unknown ones from the table below. A
        // key that is stored twice and is also unknown gets only the unknown line.
        for (std::string_view key : kGeneralConfigKeys) {
            auto it = counts.find(std::string(key));
            if (it == counts.end())
                Problem("general_config: key {} is missing", key);
            else if (it->second > 1)
                Problem("general_config: key {} appears {} times", key, it->second);
        }
        for (const auto& [key, n] : counts)
            if (!In(kGeneralConfigKeys, key)) Problem("general_config: unknown key {}", key);
        // The first condition skips a missing key, which was reported above. The value is compared
        // after truncation, so 0.5 is reported although it is above 0.
        for (std::string_view key : kAtLeastOneKeys)
            if (Config(key) && ConfigInt(key) < 1) Problem("general_config: {} must be at least 1", key);
        // For a trigger hit count of 3, initial counts up to 2 pass and 3 is reported: the start
        // value must leave at least one hit to go. A missing key reads as 0 here.
        for (const auto& [id, node] : r_.NodeDict())
            if (node->MapId == 1 && IsDungeonBuilding(id) &&
                ConfigInt(GeneralConfigKey::InitialDungeonHitCount) >= node->TriggerHitCount)
                Problem(
                    "general_config: InitialDungeonHitCount must be below the trigger hit count {} of map 1's "
                    "dungeon building",
                    node->TriggerHitCount);
    }

    void Maps() {
        // Map 1 is where every chain of required maps has to end, so it gets rules of its own: no
        // event, no required map and no map pieces to open it.
        const auto* first = r_.MapDict().Find(1);
        if (!first) {
            Problem("map: there is no map 1");
        } else {
            // The zero requirement also matches the loop below, which leaves map 1 out of the
            // "requires another map" test.
            if ((*first)->EventId != 0 || (*first)->RequireMapId != 0)
                Problem("map: map 1 must be a regular map that requires no map");
            // The count must be exactly 0 here, while for other maps a negative count is all that
            // is refused.
            if ((*first)->RequireMapPieceCount != 0)
                Problem("map: map 1 must require 0 map pieces (the pieces are only dealt from map 2 on)");
            if ((*first)->MaxDamagedNodeCount < 1) Problem("map: map 1's max_damaged_node_count must be at least 1");
        }
        // Here event maps are included: they too must name an existing map other than themselves,
        // and their amounts must be in range.
        for (const auto& [id, map] : r_.MapDict()) {
            if (id != 1 && (map->RequireMapId == id || !MapExists(map->RequireMapId)))
                Problem("map {}: require_map_id {} is not another map", id, map->RequireMapId);
            if (map->RequireMapPieceCount < 0) Problem("map {}: require_map_piece_count is negative", id);
            if (map->StolenBaseCoin < 0) Problem("map {}: stolen_base_coin is negative", id);
            // A share of the coins and not a percentage, so 0.25 passes and 25 is reported. Both
            // ends, 0 and 1, are allowed.
            if (map->StolenPortion < 0 || map->StolenPortion > 1) Problem("map {}: stolen_portion is outside 0..1", id);
            if (map->WatchVideoEarnCoin <= 0 || map->PaidWatchVideoEarnCoin <= 0)
                Problem("map {}: both video coin amounts must be above 0", id);
        }
        // Each regular map opens after the one it requires: its place in that chain from map 1 is the number of
        // maps open when it is first played.
        for (int id : RegularMaps()) {
            // If map 3 requires 2 and 2 requires 1, the walk goes 3, 2, 1 while place rises 1, 2,
            // 3, so map 3 gets place 3. Map 1 gets place 1 without a step. The limit on place ends
            // the walk when maps require each other in a circle, which would otherwise never stop.
            int at = id, place = 1;
            for (; at != 1 && place <= static_cast<int>(r_.MapDict().Count()); ++place) {
                const auto* map = r_.MapDict().Find(at);
                // A required map that does not exist ends the walk with its id still in at. As
                // that id is not 1, the map is reported below and gets no place.
                if (!map) break;
                at = (*map)->RequireMapId;
            }
            // Just the maps that reach map 1 get a place. OfferCoverage ignores the buildings of
            // the others, and the size of mapPlace_ is used as the largest number of open maps.
            if (at == 1)
                mapPlace_[id] = place;
            else
                Problem("map {}: its chain of required maps does not lead to map 1", id);
        }
    }

    void Buildings() {
        // Counters by map id, filled in the loop over the buildings and read in the loop over the
        // maps. Reading with [] gives 0 for a map that has no building of a kind, which is how
        // such a map is noticed.
        std::map<int, int> dungeons, attackable, ordinary, weightless;
        for (const auto& [id, node] : r_.NodeDict()) {
            // Counts dungeon buildings too. The count is compared with steal_node_count below:
            // with 2 buildings of weight 0, drawing 2 could pick exactly those, so 2 is reported
            // and 3 passes.
            if (node->StealWeight == 0) ++weightless[node->MapId];
            if (!MapExists(node->MapId)) Problem("node {}: map {} does not exist", id, node->MapId);
            if (node->TriggerHitCount <= 0) Problem("node {}: trigger_hit_count must be above 0", id);
            if (node->StealWeight < 0) Problem("node {}: steal_weight is negative", id);
            auto levels = LevelsOf(id);
            std::vector<int> numbers;
            for (const auto& level : levels) numbers.push_back(level->Level);
            // Levels must run 1, 2, 3 and so on without gap or repeat. A building with no level
            // rows is reported here as well, and then counts as an ordinary one.
            Positions(fmt::format("node_level of node {}", id), numbers);
            const bool dungeon = IsDungeonBuilding(id);
            // A building that is a dungeon on some levels alone is treated as ordinary from here
            // on, so its dungeon rows may be reported again under the rules for ordinary levels.
            if (!dungeon && Any(levels, [](const auto& l) { return l->DisplayType == NodeDisplayType::Dungeon; }))
                Problem("node {}: only some of its levels are shown as the dungeon", id);
            // A dungeon building is left out of the ordinary and attackable counts even if its
            // can-attack flag is set, so it cannot be the one attackable building its map needs.
            if (dungeon) {
                ++dungeons[node->MapId];
                DungeonLevels(*node, levels);
            } else {
                ++ordinary[node->MapId];
                if (node->CanAttack) ++attackable[node->MapId];
                // Passes the levels already collected and sorted, which saves a second search
                // through the level table.
                OrdinaryLevels(*node, levels);
            }
        }
        for (const auto& [id, map] : r_.MapDict()) {
            // Exactly one is wanted: 0 and 2 are both reported.
            if (dungeons[id] != 1) Problem("map {}: has {} dungeon buildings, not 1", id, dungeons[id]);
            if (ordinary[id] == 0) Problem("map {}: has no ordinary building", id);
            if (attackable[id] == 0) Problem("map {}: has no building that can be attacked", id);
            // A steal board gives its steal weight to steal_node_count buildings drawn at random: with more
            // of them than buildings without weight, every steal target carries some weight.
            if (map->StealNodeCount < 1 || map->StealNodeCount <= weightless[id])
                Problem("map {}: steal_node_count {} must be at least 1 and above its {} buildings whose steal_weight is 0",
                        id, map->StealNodeCount, weightless[id]);
        }
        // The missing building is tested first, as the other conditions read through the pointer.
        // The flag alone is not enough: a dungeon building with it set is refused too.
        const auto* first = r_.NodeDict().Find(kFirstAttackedNode);
        if (!first || (*first)->MapId != 1 || !(*first)->CanAttack || IsDungeonBuilding(kFirstAttackedNode))
            Problem("node: building {} must be an attackable building of map 1", kFirstAttackedNode);

        // The (building, level) pairs that exist. The set is used twice below: a reward must point
        // at one of the pairs, and each pair must have a reward.
        std::set<std::pair<int, int>> levelKeys;
        for (const auto& level : r_.NodeLevelList()) {
            // The pair is still added to the set further down, so rewards of a level whose
            // building is missing do not cause a second line about the level.
            if (!r_.NodeDict().Contains(level->NodeId))
                Problem("node_level {}: node {} does not exist", level->NodeLevelId, level->NodeId);
            if (!In(kDisplayTypes, level->DisplayType))
                Problem("node_level {}: display_type \"{}\" is unknown", level->NodeLevelId, level->DisplayType);
            levelKeys.insert({level->NodeId, level->Level});
        }
        // The pairs that have at least one reward row. A row counts even if its type, weight or
        // amount was reported, so one bad reward does not also appear as a missing one.
        std::set<std::pair<int, int>> rewarded;
        for (const auto& reward : r_.NodeRewardList()) {
            if (!levelKeys.contains({reward->NodeId, reward->Level}))
                Problem("node_reward {}: node {} has no level {}", reward->NodeRewardId, reward->NodeId, reward->Level);
            if (!In(kNodeRewardTypes, reward->NodeRewardType))
                Problem("node_reward {}: node_reward_type \"{}\" is unknown", reward->NodeRewardId,
                        reward->NodeRewardType);
            // Weights decide how likely a reward is drawn, and a row with weight 0 is not accepted
            // as a way to switch it off.
            if (reward->Weight <= 0) Problem("node_reward {}: weight must be above 0", reward->NodeRewardId);
            // A row of type Dungeon is exempt, so its amount may be 0.
            if (reward->NodeRewardType != NodeRewardType::Dungeon && reward->RewardAmount <= 0)
                Problem("node_reward {}: reward_amount must be above 0", reward->NodeRewardId);
            rewarded.insert({reward->NodeId, reward->Level});
        }
        // Covers all level rows, those of dungeon buildings included, and runs last because it
        // needs both sets complete.
        for (const auto& [nodeId, level] : levelKeys)
            if (!rewarded.contains({nodeId, level}))
                Problem("node_reward: node {} level {} has no reward", nodeId, level);
    }

    // Level 1 must be free and each higher level must be bought. Levels outside 1..n were reported
    // by the caller through Positions and are judged here like any level that is not 1.
    void OrdinaryLevels(const Node& node, const std::vector<std::shared_ptr<NodeLevel>>& levels) {
        for (const auto& l : levels) {
            // Level 1 gives no experience either, so a new map starts from 0 map experience, which
            // is also what the first dungeon level must need.
            if (l->Level == 1) {
                if (l->UnlockType != UnlockType::None || l->UnlockExp != 0)
                    Problem("node {} level 1: must have unlock_type \"\" and unlock_exp 0", node.NodeId);
            } else if ((l->UnlockType != UnlockType::Coin && l->UnlockType != UnlockType::Gem) ||
                       l->UnlockAmount <= 0) {
                Problem("node {} level {}: must cost coins or gems", node.NodeId, l->Level);
            }
            // An upgrade may give 0 experience; a negative amount would lower the sum that
            // TotalMapExp offers to the dungeon levels.
            if (l->UnlockExp < 0) Problem("node {} level {}: unlock_exp is negative", node.NodeId, l->Level);
            // Asked of attackable buildings only, as these are the ones an attack can leave in
            // need of repair.
            if (node.CanAttack && l->RepairCoin <= 0)
                Problem("node {} level {}: repair_coin must be above 0", node.NodeId, l->Level);
            if (l->FrenzyCoin < 0) Problem("node {} level {}: frenzy_coin is negative", node.NodeId, l->Level);
        }
    }

    // A dungeon level is reached by map experience and not bought. Its unlock_amount is a total to
    // reach, so the amounts must rise from level to level; they are not added up.
    void DungeonLevels(const Node& node, const std::vector<std::shared_ptr<NodeLevel>>& levels) {
        // Starts below 0 so that the first level's required 0 counts as a rise. For 0, 10, 10 the
        // third level is reported, because 10 is not above the 10 before it.
        int previous = -1;
        for (const auto& l : levels) {
            if (l->UnlockType != UnlockType::MapExp || l->UnlockExp != 0)
                Problem("node {} level {}: a dungeon level must have unlock_type \"MapExp\" and unlock_exp 0",
                        node.NodeId, l->Level);
            if (l->Level == 1 && l->UnlockAmount != 0)
                Problem("node {} level 1: a dungeon's first level must need 0 map experience", node.NodeId);
            if (l->UnlockAmount <= previous)
                Problem("node {} level {}: a dungeon level must need more map experience than the level below",
                        node.NodeId, l->Level);
            // Set even when the level was reported, so the next level is compared with its direct
            // neighbour.
            previous = l->UnlockAmount;
        }
        // All the experience the map can give. If the top level asks for more, even a map with all
        // buildings complete could not open it: with 120 in total, a need of 130 is reported and
        // 120 passes.
        const int total = TotalMapExp(node.MapId);
        if (!levels.empty() && levels.back()->UnlockAmount > total)
            Problem("node {} level {}: needs {} map experience, but map {} holds only {}", node.NodeId,
                    levels.back()->Level, levels.back()->UnlockAmount, node.MapId, total);
    }

    // Checks the fights behind the dungeon buildings: that the levels have a configuration row,
    // that its crown marks are in order, and that the chests it names exist.
    void Dungeons() {
        std::set<int> sequences;
        for (const auto& row : r_.ChestSequenceList()) sequences.insert(row->Sequence);
        for (const auto& [id, node] : r_.NodeDict()) {
            if (!IsDungeonBuilding(id)) continue;
            // Stops below the top level: a dungeon building with 4 levels needs rows for levels 1,
            // 2 and 3. One with a single level needs none.
            for (int level = 1; level < TopLevel(id); ++level)
                if (!Any(r_.DungeonConfigList(),
                         [&](const auto& d) { return d->MapId == node->MapId && d->Level == level; }))
                    Problem("dungeon_config: map {} has no row for dungeon level {}", node->MapId, level);
        }
        for (const auto& d : r_.DungeonConfigList()) {
            const int id = d->DungeonConfigId;
            if (!MapExists(d->MapId)) Problem("dungeon_config {}: map {} does not exist", id, d->MapId);
            // The marks are hit points still left, so they fall as the fight goes on: 100, 60, 30,
            // 0 passes. Equal neighbours are refused, since two crowns would then be won at the
            // same moment.
            if (!(d->TotalHP > d->Reward1HP && d->Reward1HP > d->Reward2HP && d->Reward2HP > d->Reward3HP))
                Problem(
                    "dungeon_config {}: hit points must fall from total_hp through reward_1_hp, reward_2_hp "
                    "to reward_3_hp",
                    id);
            // Three crowns are only won by a defeated boss; the third mark is shown where that happens.
            if (d->Reward3HP != 0) Problem("dungeon_config {}: reward_3_hp must be 0", id);
            // All three chests must exist; 0 is not accepted as "no chest" here, unlike in
            // chest_sequence.
            for (int chest : {d->Reward1ChestId, d->Reward2ChestId, d->Reward3ChestId})
                if (!ChestExists(chest)) Problem("dungeon_config {}: chest {} does not exist", id, chest);
            if (d->DungeonDuration <= 0) Problem("dungeon_config {}: dungeon_duration must be above 0", id);
            // A sequence number of 0 or below is taken as no bonus chest and is not looked up.
            if (d->BonusChestSequence > 0 && !sequences.contains(d->BonusChestSequence))
                Problem("dungeon_config {}: chest sequence {} does not exist", id, d->BonusChestSequence);
        }
        // A tier must have a price above 0 and cover at least some pieces. OfferCoverage later
        // asks the rules for the gem price of a map's pieces, so these rows also feed that check.
        for (const auto& tier : r_.MapPieceGemConfigList())
            if (tier->GemPerMapPiece <= 0 || tier->RemainAmount <= 0)
                Problem("map_piece_gem_config {}: gem_per_map_piece and remain_amount must be above 0",
                        tier->MapPieceGemConfigId);
    }

    // Looks for texts from the side that shows them. A row with an empty English text counts as
    // missing.
    void Texts() {
        // The type and the text must come from the same row, so one row with text is enough even
        // if another row of the type is empty.
        for (std::string_view type : kNotificationTypes)
            if (!Any(r_.NotificationTextList(),
                     [&](const auto& t) { return t->NotificationTextType == type && !t->TextEN.empty(); }))
                Problem("notification_text: no English text for {}", type);
        for (const auto& t : r_.NotificationTextList())
            if (!In(kNotificationTypes, t->NotificationTextType))
                Problem("notification_text: type \"{}\" is unknown", t->NotificationTextType);
        for (const auto& t : r_.OtherTextList())
            if (!In(kOtherTextTypes, t->OtherTextType))
                Problem("other_text {}: type \"{}\" is unknown", t->OtherTextId, t->OtherTextType);
        // The upgrade panel describes every building it lists: those with a level shown "Normal".
        std::set<int> described;
        // The insert sits before HasText on purpose: a building is remembered whether or not it
        // has a text, so one with five "Normal" levels is looked up and reported once.
        for (const auto& level : r_.NodeLevelList())
            if (level->DisplayType == NodeDisplayType::Normal && described.insert(level->NodeId).second &&
                !HasText(OtherTextType::NodeDescription, level->NodeId))
                Problem("other_text: node {} is listed in the upgrade panel but has no NodeDescription text", level->NodeId);
        // The select-map cards and the completion banner name every map of no event.
        for (int mapId : RegularMaps())
            if (!HasText(OtherTextType::MapName, mapId))
                Problem("other_text: map {} has no MapName text for the select-map panel", mapId);
        // The card detail names every card, the chest detail every chest a product (a store tile or a pack)
        // gives at any progress.
        for (const auto& [id, card] : r_.CardDict())
            if (!HasText(OtherTextType::CardName, id)) Problem("other_text: card {} has no CardName text", id);
        // Chests already looked at. A chest sold by several products is reported once, under the
        // first product in the list that gives it.
        std::set<int> named;
        for (const auto& p : r_.StoreProductList()) {
            // The product's own reward group plus those that replace it as more maps open. The set
            // drops a group that is named twice.
            std::set<int> groups{p->RewardGroup};
            for (const auto& o : r_.StoreProductOverrideRewardList())
                if (o->StoreProductId == p->StoreProductId) groups.insert(o->RewardGroup);
            // The type is tested before the reference id is recorded, because for other reward
            // types the id means something else and could equal a chest's id.
            for (const auto& w : r_.RewardList())
                if (groups.contains(w->RewardGroup) && w->RewardType == RewardType::Chest &&
                    named.insert(w->RewardReferenceId).second && !HasText(OtherTextType::ChestName, w->RewardReferenceId))
                    Problem("other_text: chest {} (given by store product {}) has no ChestName text",
                            w->RewardReferenceId, p->StoreProductId);
        }
    }

    // An English text of that type for that reference.
    bool HasText(std::string_view type, int referenceId) {
        // The three conditions must hold in one row. Reference ids are unique only within a type:
        // card 5 and map 5 both have reference 5.
        return Any(r_.OtherTextList(), [&](const auto& t) {
            return t->OtherTextType == type && t->ReferenceId == referenceId && !t->TextEN.empty();
        });
    }

    // The coin amounts the map screen converts on every map: queue rows and video rewards of type "Coin".
    void SlotCoins(std::string_view source, int amount, std::set<std::pair<int, int>>& reported) {
        // The insert comes last in the condition, so a pair is recorded only when its row is
        // missing. The set is shared by all callers, so an amount dealt by many queue rows gives
        // one line per map, naming the first source that asked.
        for (int mapId : RegularMaps())
            if (!Any(r_.MapSlotRewardCoinList(),
                     [&](const auto& c) { return c->MapId == mapId && c->RewardAmount == amount; }) &&
                reported.insert({mapId, amount}).second)
                Problem("map_slot_reward_coin: no row for map {} and amount {} ({})", mapId, amount, source);
    }

    // Follows a reward from slot to queue to row: each slot names its queues, the queues must be
    // complete, and their rows must be payable. The map-piece and quest queues and the video
    // rewards come after that.
    void Slots() {
        for (int slot = 1; slot <= UserService::kSlotCount; ++slot) {
            auto it = std::find_if(r_.SlotConfigList().begin(), r_.SlotConfigList().end(),
                                   [&](const auto& s) { return s->Slot == slot; });
            // A slot without a row is reported and passed over, since the queue columns below are
            // read through the iterator.
            if (it == r_.SlotConfigList().end()) {
                Problem("slot_config: slot {} has no row", slot);
                continue;
            }
            // Which of the four columns applies depends on the player, so all four have to name a
            // queue with rows. A slot that names one missing queue in two columns gives two lines.
            for (int queue : {(*it)->NoFBRewardQueue, (*it)->RewardQueue, (*it)->NoFBStackEnergyRewardQueue,
                              (*it)->StackEnergyRewardQueue})
                if (!QueueExists(queue)) Problem("slot_config: slot {} names queue {}, which has no rows", slot, queue);
            for (int mapId : RegularMaps())
                if (!Any(r_.SlotIndexList(), [&](const auto& s) { return s->MapId == mapId && s->Slot == slot; }))
                    Problem("slot_index: map {} has no row for slot {}", mapId, slot);
        }
        // These queues are named by the code and not by a slot_config row, so nothing above would
        // notice that they are absent.
        for (int queue : {RewardQueue::Tutorial, RewardQueue::DoubleEnergy, RewardQueue::TripleEnergyOrAbove})
            if (!QueueExists(queue)) Problem("slot_reward_queue: queue {} has no rows", queue);
        // A gap in a queue would leave a position with nothing to deal. Each queue is numbered
        // from 1 on its own.
        PositionsByGroup(
            "slot_reward_queue", r_.SlotRewardQueueList(), [](const auto& q) { return q.RewardQueue; },
            [](const auto& q) { return q.Index; });
        TutorialQueue();
        TutorialChainResumes();
        // Lives across both loops, so an amount that a queue and a video reward share is reported
        // for one of them, the queue.
        std::set<std::pair<int, int>> reported;
        // The remaining checks look at single rows. The label with queue and position is built
        // once and also serves as the source that SlotCoins names.
        for (const auto& q : r_.SlotRewardQueueList()) {
            const auto where = fmt::format("slot_reward_queue {} position {}", q->RewardQueue, q->Index);
            if (!In(kPayableSlotRewardTypes, q->SlotRewardType))
                Problem("{}: slot_reward_type \"{}\" is not paid by the map screen", where, q->SlotRewardType);
            if (q->Rarity < 1 || q->Rarity > kMaxSlotRarity) Problem("{}: rarity must be 1 to 4", where);
            if (q->RewardAmount <= 0) Problem("{}: reward_amount must be above 0", where);
            // Just coin rows are converted per map; other types are paid with the amount in the
            // row. With 10 regular maps, each coin amount used in a queue needs 10 rows in
            // map_slot_reward_coin.
            if (q->SlotRewardType == SlotRewardType::Coin) SlotCoins(where, q->RewardAmount, reported);
        }
        // This queue has no group column, so its positions are collected by hand and checked as
        // one run from 1.
        std::vector<int> riders;
        for (const auto& m : r_.MapPieceSlotRewardQueueList()) {
            riders.push_back(m->Index);
            if (m->RequireShootCount < 1 || m->RewardAmount <= 0)
                Problem("map_piece_slot_reward_queue {}: require_shoot_count and reward_amount must be above 0",
                        m->Index);
        }
        Positions("map_piece_slot_reward_queue", riders);
        // Asked through the rules' own look-up instead of the table, and only for position 1.
        if (!r_.GetQuestExpSlotRewardQueue(1)) Problem("quest_exp_slot_reward_queue: no row at position 1");
        // The larger of the two limits covers both kinds of player. With limits 3 and 5 the loops
        // ask for watch counts 1 to 5 in rarities 1 to 4, which is 20 combinations. If both keys
        // are missing, no row is asked for.
        const int watches = std::max(ConfigInt(GeneralConfigKey::VideoButtonWatchCount),
                                     ConfigInt(GeneralConfigKey::PaidVideoButtonWatchCount));
        for (int watch = 1; watch <= watches; ++watch)
            for (int rarity = 1; rarity <= kMaxSlotRarity; ++rarity)
                if (!Any(r_.VideoSlotRewardList(),
                         [&](const auto& v) { return v->WatchCount == watch && v->Rarity == rarity; }))
                    Problem("video_slot_reward: no row for watch count {} and rarity {}", watch, rarity);
        // The loop above finds missing rows; this one judges those that exist, including rows
        // beyond the watch limit.
        for (const auto& v : r_.VideoSlotRewardList()) {
            const auto where = fmt::format("video_slot_reward {}", v->VideoSlotRewardId);
            if (!In(kPayableSlotRewardTypes, v->SlotRewardType))
                Problem("{}: slot_reward_type \"{}\" is not paid by the map screen", where, v->SlotRewardType);
            if (v->RewardAmount <= 0) Problem("{}: reward_amount must be above 0", where);
            if (v->SlotRewardType == SlotRewardType::Coin) SlotCoins(where, v->RewardAmount, reported);
        }
    }

    // The initial tutorial explains an attack, then a steal, then a shield as the tutorial queue deals them:
    // each step waits for the one before.
    void TutorialQueue() {
        // Looks for the three kinds in order, but not side by side: other rows may lie between
        // them.
        std::vector<std::shared_ptr<SlotRewardQueue>> rows;
        for (const auto& q : r_.SlotRewardQueueList())
            if (q->RewardQueue == RewardQueue::Tutorial) rows.push_back(q);
        // The order of the rows in the table says nothing about the order of dealing, so they are
        // sorted by position first.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->Index < b->Index; });
        const std::string_view order[] = {SlotRewardType::Attack, SlotRewardType::Steal, SlotRewardType::Shield};
        // How many kinds have been found so far. For Attack, Shield, Steal, Shield it goes to 1 at
        // the Attack, stays there at the first Shield, reaches 2 at the Steal and 3 at the last
        // Shield, so the queue passes. Attack, Shield, Steal ends at 2 and is reported.
        std::size_t next = 0;
        for (const auto& q : rows)
            if (next < std::size(order) && q->SlotRewardType == order[next]) ++next;
        if (next < std::size(order))
            Problem("slot_reward_queue {}: the initial tutorial needs an Attack, then a Steal, then a Shield row",
                    RewardQueue::Tutorial);
    }

    // A pocket may pay the tutorial queue's attack, steal or shield before the step it explains may start:
    // the rules refuse that step then, and it starts with the next pocket of its kind from the regular
    // queues. So whichever queues a player on map 1 is dealt from at launch energy 1 (a guest or logged
    // in, with or without stacked energy) must deal each of the three kinds among the five slots.
    void TutorialChainResumes() {
        using Column = int (*)(const SlotConfig&);
        // The lambdas capture nothing and so convert to plain function pointers, which lets one
        // table pair each column's name with the way to read it.
        const std::pair<const char*, Column> columns[] = {
            {"no_fb_reward_queue", [](const SlotConfig& c) { return c.NoFBRewardQueue; }},
            {"reward_queue", [](const SlotConfig& c) { return c.RewardQueue; }},
            {"no_fb_stack_energy_reward_queue", [](const SlotConfig& c) { return c.NoFBStackEnergyRewardQueue; }},
            {"stack_energy_reward_queue", [](const SlotConfig& c) { return c.StackEnergyRewardQueue; }},
        };
        for (const auto& [name, column] : columns) {
            // The queues of all slots for one kind of player. A kind of reward needs to appear in
            // just one of them, because any of the slots can then deal it.
            std::set<int> queues;
            for (const auto& c : r_.SlotConfigList()) queues.insert(column(*c));
            for (std::string_view kind : {SlotRewardType::Attack, SlotRewardType::Steal, SlotRewardType::Shield})
                if (!Any(r_.SlotRewardQueueList(),
                         [&](const auto& q) { return queues.contains(q->RewardQueue) && q->SlotRewardType == kind; }))
                    Problem("slot_config {}: the queues of the slots deal no {}, so a tutorial step of it that a "
                            "pocket paid too early never starts again",
                            name, kind);
        }
    }

    // The four tables are numbered lists without groups, so each collects its positions while its
    // rows are checked and then passes them to Positions.
    void DailySpin() {
        std::vector<int> counts, layouts, jackpots, bonuses;
        // The position here is the number of unlocked maps, so the table must have one row for
        // each count from 1 up to its highest.
        for (const auto& s : r_.DailySpinSlotConfigList()) counts.push_back(s->UnlockMapCount);
        Positions("daily_spin_slot_config", counts);
        for (const auto& f : r_.DailySpinForceSequenceList()) {
            layouts.push_back(f->Index);
            if (f->Group < 1 || f->Group > 3) Problem("daily_spin_force_sequence {}: group must be 1 to 3", f->Index);
        }
        Positions("daily_spin_force_sequence", layouts);
        for (const auto& j : r_.DailySpinJackpotConfigList()) {
            jackpots.push_back(j->Index);
            // The jackpot may stand still, so 0 coins per second passes, but a multiplier of 0 is
            // refused.
            if (j->Multiplier <= 0 || j->AddCoinPerSecond < 0)
                Problem("daily_spin_jackpot_config {}: multiplier must be above 0, add_coin_per_second not negative",
                        j->Index);
        }
        Positions("daily_spin_jackpot_config", jackpots);
        for (const auto& b : r_.DailySpinBonusRewardList()) {
            bonuses.push_back(b->Index);
            // For a card the reference id is a rarity, not a card id. The draw is only noted here;
            // CardCoverage tests it at the end of Chests. A card row's amount is not looked at.
            if (b->RewardType == RewardType::Card) {
                NeedAnyMapCard(b->RewardReferenceId, fmt::format("daily_spin_bonus_reward {}", b->Index));
            } else if (b->RewardType != RewardType::DailySpinEnergy && !In(kCurrencies, b->RewardType)) {
                Problem("daily_spin_bonus_reward {}: reward_type \"{}\" is not paid", b->Index, b->RewardType);
            } else if (b->RewardAmount <= 0) {
                Problem("daily_spin_bonus_reward {}: reward_amount must be above 0", b->Index);
            }
        }
        Positions("daily_spin_bonus_reward", bonuses);
    }

    // Draws the content asks for: (map, rarity) for map-bound draws, 0 as the map of any-map draws (which
    // always include map 0 and map 1), each with the first source that asks.
    void NeedMapCard(int mapId, int rarity, const std::string& source) {
        // try_emplace leaves an existing entry alone, so the first source that asked for a map and
        // rarity is the one named if no card is found.
        mapDraws_.try_emplace({mapId, rarity}, source);
    }
    void NeedAnyMapCard(int rarity, const std::string& source) {
        // The rarity may come straight from a content column, as with the daily-spin bonuses, so
        // it is checked here. An invalid one is reported at once and not recorded, or CardCoverage
        // would report it again as a missing card.
        if (rarity < 1 || rarity > kMaxCardRarity)
            Problem("{}: card rarity {} is outside 1 to 5", source, rarity);
        else
            anyDraws_.try_emplace(rarity, source);
    }

    // The map a chest's cards are drawn for: the dungeon's map for the crown chests, 0 for every other chest.
    std::set<int> ChestMaps(int chestId) {
        // A chest can be opened in more than one setting. One that is a crown chest on map 3 and
        // is also sold in the store gives 3 and 0, and its draws must then be possible for both.
        std::set<int> maps;
        for (const auto& d : r_.DungeonConfigList())
            if (d->Reward1ChestId == chestId || d->Reward2ChestId == chestId || d->Reward3ChestId == chestId)
                maps.insert(d->MapId);
        // A chest that nothing names also gets 0, so its contents are still checked.
        if (maps.empty() || ReferencedOutsideDungeons(chestId)) maps.insert(0);
        return maps;
    }
    // Searches the places besides dungeon crowns that can hand out a chest: chest sequences,
    // rewards, quest rewards and pets. A new source of chests has to be added here, or a crown
    // chest it also gives would not be checked with map 0.
    bool ReferencedOutsideDungeons(int chestId) {
        return Any(r_.ChestSequenceList(), [&](const auto& s) { return s->ChestId == chestId; }) ||
               Any(r_.RewardList(),
                   [&](const auto& w) {
                       return w->RewardType == RewardType::Chest && w->RewardReferenceId == chestId;
                   }) ||
               Any(r_.QuestRewardList(),
                   [&](const auto& q) {
                       return q->RewardType == RewardType::Chest && q->RewardReferenceId == chestId;
                   }) ||
               Any(r_.PetDict(), [&](const auto& entry) {
                   const auto& pet = entry.second;
                   // For these two skills the pet level's active_skill_amount holds a chest id.
                   // For other skills it is an ordinary amount that could equal a chest's id by
                   // chance, so those pets are left out.
                   if (pet->ActiveSkillId != ActiveSkillId::AttackBonusChestChance &&
                       pet->ActiveSkillId != ActiveSkillId::DungeonBonusChestChance)
                       return false;
                   return Any(r_.PetLevelList(), [&](const auto& l) {
                       // The column is a float, so it is cut to an int before the comparison, just
                       // as Pets does when it checks that the chest exists.
                       return l->PetId == pet->PetId && static_cast<int>(l->ActiveSkillAmount) == chestId;
                   });
               });
    }

    // Checks the chests themselves and works out which cards their draws need. The needs are
    // gathered over all chests first and tested once at the end.
    void Chests() {
        for (const auto& [id, chest] : r_.ChestDict()) {
            // The minimum and maximum may be equal, which gives a fixed number of cards.
            if (chest->M1MinCount > chest->M1MaxCount || chest->M2MinCount > chest->M2MaxCount ||
                chest->M3MinCount > chest->M3MaxCount)
                Problem("chest {}: a minimum card count is above its maximum", id);
            const bool bonus = r_.BonusCardConfigDict().Contains(id);
            // The chest panel lays every reward of a draw on a tile of its own.
            const int tiles = std::max(chest->M1MinCount, chest->M1MaxCount) +
                              std::max(chest->M2MinCount, chest->M2MaxCount) +
                              std::max(chest->M3MinCount, chest->M3MaxCount) + chest->M4Count + chest->M5Count +
                              chest->P4Count + chest->P5Count + chest->A4Count + chest->A5Count + (bonus ? 1 : 0) +
                              (chest->RewardGem > 0 ? 1 : 0) + (chest->RewardFood > 0 ? 1 : 0);
            if (tiles > static_cast<int>(EarnChestPanelView::kTileCount))
                Problem("chest {}: its largest draw needs {} reward tiles, more than the {} of the chest panel", id,
                        tiles, EarnChestPanelView::kTileCount);
            // Run once for each setting the chest is opened in, so a chest that lacks cards for
            // both settings is reported for both.
            for (int mapId : ChestMaps(id)) {
                const auto source = fmt::format("chest {} opened with map {}", id, mapId);
                // Ordered by rarity: element 0 is rarity 1 and element 4 is rarity 5. The maximum
                // is used for the ranges, because a range of 0..2 may still draw a card.
                const int mapCounts[] = {chest->M1MaxCount, chest->M2MaxCount, chest->M3MaxCount, chest->M4Count,
                                         chest->M5Count};
                // A count of 0 asks for no card, so a map need not have cards of a rarity that its
                // chests do not give.
                for (int rarity = 1; rarity <= kMaxCardRarity; ++rarity)
                    if (mapCounts[rarity - 1] > 0) NeedMapCard(mapId, rarity, source);
                // The P counts draw from map 0 whatever map the chest is opened for; the A counts
                // below draw from any map. So the three kinds of count are recorded differently
                // even for the same rarity.
                if (chest->P4Count > 0) NeedMapCard(0, 4, source);
                if (chest->P5Count > 0) NeedMapCard(0, 5, source);
                if (chest->A4Count > 0) NeedAnyMapCard(4, source);
                if (chest->A5Count > 0) NeedAnyMapCard(5, source);
                if (!bonus) continue;
                // This line is in addition to the draws recorded below: they still ask for map 0
                // cards of rarity 1 to 3 and may be reported as missing too.
                if (mapId == 0)
                    Problem(
                        "bonus_card_config: chest {} is opened with no map; its bonus cards would need map 0 "
                        "cards of rarity 1 to 3",
                        id);
                // After each cycle any of the six outcomes can come.
                for (int rarity = 1; rarity <= 3; ++rarity) NeedMapCard(mapId, rarity, "the bonus card of " + source);
                // Rarities 4 and 5 of the bonus card are drawn from any map, while 1 to 3 above
                // come from the map the chest is opened for.
                for (int rarity = 4; rarity <= 5; ++rarity) NeedAnyMapCard(rarity, "the bonus card of " + source);
            }
        }
        // The opposite direction of the look-up above: a bonus row for a chest that does not exist
        // would never be met in the loop over the chests.
        for (const auto& [id, config] : r_.BonusCardConfigDict())
            if (!ChestExists(id)) Problem("bonus_card_config: chest {} does not exist", id);
        PositionsByGroup(
            "chest_sequence", r_.ChestSequenceList(), [](const auto& s) { return s.Sequence; },
            [](const auto& s) { return s.Index; });
        // Chest 0 is allowed and stands for a position that gives no chest, so the sequence keeps
        // its numbering without a gap.
        for (const auto& s : r_.ChestSequenceList())
            if (s->ChestId != 0 && !ChestExists(s->ChestId))
                Problem("chest_sequence {} position {}: chest {} does not exist", s->Sequence, s->Index, s->ChestId);
        // Must stay the last step here: the loop above is the last place that records draws, and
        // those of the daily spin were recorded earlier in Run.
        CardCoverage();
    }

    // Checks cards and sets against each other. Whether enough cards exist for the draws is a
    // separate question, left to CardCoverage.
    void Cards() {
        for (const auto& [id, card] : r_.CardDict()) {
            const auto* set = r_.CardSetDict().Find(card->CardSetId);
            if (!set)
                Problem("card {}: card set {} does not exist", id, card->CardSetId);
            else if ((*set)->MapId != card->MapId)
                Problem("card {}: its map {} is not its set's map {}", id, card->MapId, (*set)->MapId);
            if (card->Rarity < 1 || card->Rarity > kMaxCardRarity) Problem("card {}: rarity must be 1 to 5", id);
            if (card->CardPoolCap <= 0) Problem("card {}: card_pool_cap must be above 0", id);
        }
        for (const auto& [id, set] : r_.CardSetDict()) {
            // Map 0 is allowed for a set that belongs to no map; the map table has no such row to
            // look up.
            if (set->MapId != 0 && !MapExists(set->MapId))
                Problem("card_set {}: map {} does not exist", id, set->MapId);
            // Counts the cards that name the set, as the set itself holds no list. Repeated ids
            // cannot inflate it, since the dictionary has one entry per id.
            const auto cards = std::count_if(r_.CardDict().begin(), r_.CardDict().end(),
                                             [&](const auto& entry) { return entry.second->CardSetId == id; });
            if (cards != kCardsPerSet) Problem("card_set {}: holds {} cards, not 9", id, cards);
            if (!RewardGroupExists(set->RewardGroup))
                Problem("card_set {}: reward group {} has no rows", id, set->RewardGroup);
        }
    }

    // Answers whether a card of the rarity exists on one of the maps, inside or outside the
    // low-rate group. For lowRate true the card's group must be 1; for false it may be any other
    // number.
    bool HasCard(std::initializer_list<int> maps, int rarity, bool lowRate) {
        return Any(r_.CardDict(), [&](const auto& entry) {
            const auto& card = entry.second;
            return std::find(maps.begin(), maps.end(), card->MapId) != maps.end() && card->Rarity == rarity &&
                   (card->LowRateGroup == kPlayerLowRateGroup) == lowRate;
        });
    }
    // Tests the recorded draws, each of them twice, because a draw can be made from the low-rate
    // group or from the rest and both must have a card. If map 2 has rarity 3 cards in group 1
    // alone, one line says that none is outside it.
    void CardCoverage() {
        for (const auto& [key, source] : mapDraws_)
            for (bool lowRate : {true, false})
                if (!HasCard({key.first}, key.second, lowRate))
                    Problem("card: no card of map {}, rarity {} {} the low-rate group 1 ({} draws one)", key.first,
                            key.second, lowRate ? "in" : "outside", source);
        // An any-map draw is tested against maps 0 and 1 alone. These are in it from the start, so
        // a rarity found only on map 4 would leave a new player's draw empty.
        for (const auto& [rarity, source] : anyDraws_)
            for (bool lowRate : {true, false})
                if (!HasCard({0, 1}, rarity, lowRate))
                    Problem(
                        "card: no card of rarity {} {} the low-rate group 1 on map 0 or 1 ({} draws one of any map)",
                        rarity, lowRate ? "in" : "outside", source);
    }

    // Checks the type alone. What a reward refers to is checked where it is used: chests and pets
    // in Offers, card sets in Cards.
    void Rewards() {
        for (const auto& w : r_.RewardList())
            if (!In(kRewardTypes, w->RewardType))
                Problem("reward {}: reward_type \"{}\" is unknown", w->RewardId, w->RewardType);
    }

    // The computer-run players: where they live, what buildings they have, and the queues by which
    // they attack or are stolen from.
    void FakePlayers() {
        // Counted by the can-attack flag. It gives the upper limit for need_repair_count in the
        // attack queue below.
        std::map<int, int> attackable;
        for (const auto& [id, node] : r_.NodeDict())
            if (node->CanAttack) ++attackable[node->MapId];
        int early = 0;
        // The maps that fake players live on. The steal values below are asked for these and not
        // for all maps.
        std::set<int> playerMaps;
        for (const auto& [id, player] : r_.FakePlayerDict()) {
            if (!MapExists(player->MapId)) Problem("fake_player {}: map {} does not exist", id, player->MapId);
            if (player->MapId <= 3) ++early;
            playerMaps.insert(player->MapId);
        }
        if (early < 2) Problem("fake_player: fewer than 2 players on maps 1 to 3 (the steal target re-roll needs two)");
        for (const auto& l : r_.FakePlayerNodeLevelList()) {
            const auto* player = r_.FakePlayerDict().Find(l->PlayerId);
            const auto* node = r_.NodeDict().Find(l->NodeId);
            // The missing player and the missing building are tested before their maps are
            // compared, since both are read through pointers. All three cases share one line, and
            // the level is looked at only if none applies.
            if (!player || !node || (*node)->MapId != (*player)->MapId)
                Problem("fake_player_node_level {}: node {} is not on the map of player {}", l->FakePlayerNodeLevelId,
                        l->NodeId, l->PlayerId);
            else if (!Any(r_.NodeLevelList(),
                          [&](const auto& nl) { return nl->NodeId == l->NodeId && nl->Level == l->Level; }))
                Problem("fake_player_node_level {}: node {} has no level {}", l->FakePlayerNodeLevelId, l->NodeId,
                        l->Level);
        }
        // Reports a missing player under the caller's label and answers null. The attack queue
        // goes on to use the player's map; the steal queue calls it for the report alone.
        auto player = [&](std::string_view where, int playerId) -> const FakePlayer* {
            const auto* p = r_.FakePlayerDict().Find(playerId);
            if (!p) Problem("{}: player {} does not exist", where, playerId);
            return p ? p->get() : nullptr;
        };
        // The keys of the three queues, gathered while the rows are checked. Each must run from 1
        // without a gap, so that the next index always finds a row.
        std::vector<int> attacks, steals, laterSteals;
        for (const auto& [index, row] : r_.FakePlayerAttackQueueDict()) {
            attacks.push_back(index);
            const auto where = fmt::format("fake_player_attack_queue {}", index);
            // The pointer is tested first, so a row with an unknown player gives one line. A map
            // without attackable buildings reads as 0, and there any need above 0 is reported.
            if (const auto* p = player(where, row->PlayerId); p && row->NeedRepairCount > attackable[p->MapId])
                Problem("{}: need_repair_count {} is above the {} attackable buildings of map {}", where,
                        row->NeedRepairCount, attackable[p->MapId], p->MapId);
        }
        Positions("fake_player_attack_queue", attacks);
        for (const auto& [index, row] : r_.FakePlayerInitStealQueueDict()) {
            steals.push_back(index);
            const auto where = fmt::format("fake_player_init_steal_queue {}", index);
            player(where, row->PlayerId);
            // Two ranges are checked, one for players without a Facebook login and one for the
            // rest. As each minimum is at least 0 and not above its maximum, the maximum cannot be
            // negative either.
            if (row->NoFBStealMinCoin < 0 || row->NoFBStealMinCoin > row->NoFBStealMaxCoin || row->StealMinCoin < 0 ||
                row->StealMinCoin > row->StealMaxCoin)
                Problem("{}: a coin range is not 0 <= min <= max", where);
        }
        Positions("fake_player_init_steal_queue", steals);
        // Value types in use, each with the first source that names it. They are collected from
        // three places: the steal queue, the general configuration and the store products.
        std::map<int, std::string> valueTypes;
        for (const auto& [index, row] : r_.FakePlayerStealQueueDict()) {
            laterSteals.push_back(index);
            valueTypes.try_emplace(row->StealValueType, fmt::format("fake_player_steal_queue {}", index));
        }
        Positions("fake_player_steal_queue", laterSteals);
        // Added whatever its value, so a missing key asks for value type 0 and shows up below as
        // well.
        valueTypes.try_emplace(ConfigInt(GeneralConfigKey::ChangeStealValueType),
                               "general_config ChangeStealValueType");
        // A product whose value is 0 or less does not change the steal value type, so it asks for
        // no row.
        for (const auto& p : r_.StoreProductList())
            if (p->ChangeStealValueType > 0)
                valueTypes.try_emplace(p->ChangeStealValueType, fmt::format("store_product {}", p->StoreProductId));
        // Each type must have a coin range on each map with fake players, as either can meet the
        // other: 3 types and 10 such maps need 30 rows.
        for (const auto& [type, source] : valueTypes)
            for (int mapId : playerMaps)
                if (!Any(r_.StealValueConfigList(),
                         [&](const auto& v) { return v->MapId == mapId && v->StealValueType == type; }))
                    Problem("steal_value_config: no row for map {} and value type {} ({})", mapId, type, source);
        for (const auto& v : r_.StealValueConfigList())
            if (v->StealMinCoin < 0 || v->StealMinCoin > v->StealMaxCoin)
                Problem("steal_value_config {}: the coin range is not 0 <= min <= max", v->StealValueConfigId);
    }

    // The first reward row of a product's group at every progress must be its section's currency.
    void CurrencyFirstReward(const StoreProduct& product, int group) {
        // For these three sections the store type and the reward type are compared as the same
        // name, so a "Gem" product must start with a "Gem" reward. Other sections are left alone.
        if (product.StoreType != StoreType::Coin && product.StoreType != StoreType::Gem &&
            product.StoreType != StoreType::Energy)
            return;
        // The first row in the order of the reward list counts, not the largest. A currency row
        // behind a chest row does not help.
        auto first = std::find_if(r_.RewardList().begin(), r_.RewardList().end(),
                                  [&](const auto& w) { return w->RewardGroup == group; });
        // A group without rows is passed over in silence, because Store reports it just before
        // each call.
        if (first != r_.RewardList().end() &&
            ((*first)->RewardType != product.StoreType || (*first)->RewardAmount <= 0))
            Problem("store_product {}: the first reward of group {} must be {}", product.StoreProductId, group,
                    product.StoreType);
    }

    // The not-enough-currency offer: for every price in coins or gems a player can meet, some product of that
    // currency's section pays at least the whole price first, with as many maps open as when the price is met.
    void OfferCoverage() {
        // The dearest price met so far, with the text that says where it is met. An amount of 0
        // means that no price was found.
        struct Need {
            float amount = 0;
            std::string source;
        };
        // The number of maps that have a place in the chain, and so the largest number of open
        // maps. Prices noted under a higher count are not compared.
        const int maps = static_cast<int>(mapPlace_.size());
        std::map<std::pair<std::string, int>, Need> dearest;  // (currency, maps open) -> dearest price
        // Takes any price and ignores those in other currencies, so callers need not sort out
        // in-app purchases, videos or free deals. A count below 1 is filed under 1. Of equal
        // prices the first is kept.
        auto price = [&](std::string_view currency, int count, float amount, std::string source) {
            if (currency != CurrencyType::Coin && currency != CurrencyType::Gem) return;
            Need& need = dearest[{std::string(currency), std::max(count, 1)}];
            if (amount > need.amount) need = {amount, std::move(source)};
        };
        for (const auto& l : r_.NodeLevelList()) {
            const auto* node = r_.NodeDict().Find(l->NodeId);
            // A building whose map is missing or has no place is skipped, as there is no number of
            // open maps to file its price under.
            if (!node || !mapPlace_.contains((*node)->MapId)) continue;
            const int count = mapPlace_[(*node)->MapId];
            price(l->UnlockType, count, static_cast<float>(l->UnlockAmount),
                  fmt::format("node {} level {}", l->NodeId, l->Level));
            // A repair costs coins whatever the level was bought with, so a level priced in gems
            // can add a price in each currency.
            if ((*node)->CanAttack)
                price(CurrencyType::Coin, count, static_cast<float>(l->RepairCoin),
                      fmt::format("the repair of node {} level {}", l->NodeId, l->Level));
        }
        // The look-up needs no test, because the ids in mapPlace_ were taken from the map
        // dictionary. The gem price assumes that all the pieces are bought.
        for (const auto& [id, place] : mapPlace_)
            if (const int pieces = (*r_.MapDict().Find(id))->RequireMapPieceCount; pieces > 0)
                price(CurrencyType::Gem, place, static_cast<float>(r_.GetMapPiecePurchaseGem(pieces)),
                      fmt::format("the map pieces of map {}", id));
        // Products and deals are filed under count 1, as if met from the start, which is the
        // strictest reading: a product at count 1 must already cover them.
        for (const auto& p : r_.StoreProductList())
            price(p->PurchaseType, 1, p->PurchaseCost, fmt::format("store_product {}", p->StoreProductId));
        for (const auto& d : r_.DailyDealList()) {
            const auto where = fmt::format("daily_deal slot {} position {}", d->Slot, d->Index);
            price(d->PurchaseType, 1, static_cast<float>(d->PurchaseCost), where);
            price(d->PaidPurchaseType, 1, static_cast<float>(d->PaidPurchaseCost), where);
        }
        // The rows carry their own map count, so a card deal that gets dearer with progress is
        // compared at the count where that price applies.
        for (const auto& c : r_.DailyDealCardCoinCostList())
            price(CurrencyType::Coin, c->UnlockMapCount, static_cast<float>(c->CoinCost),
                  fmt::format("the card deal of rarity {}", c->CardRarity));
        // For each currency the dearest price so far is compared with the best offer at the same
        // count. If map 1 asks 500 coins and map 2 at most 300, the need at count 2 is still 500.
        for (std::string_view currency : {CurrencyType::Coin, CurrencyType::Gem}) {
            Need need;  // a price met with fewer maps open is met again later
            for (int count = 1; count <= maps; ++count) {
                if (auto it = dearest.find({std::string(currency), count});
                    it != dearest.end() && it->second.amount > need.amount)
                    need = it->second;
                // The best single purchase, not a sum: two products of 300 do not cover a price of
                // 500.
                float offered = 0;
                for (const auto& p : r_.StoreProductList()) {
                    if (p->StoreType != currency) continue;
                    // The reward group is asked of the rules for this count, so products that pay
                    // more as maps open are judged by what they pay then.
                    const auto rewards = r_.GetRewardList(r_.GetStoreProductRewardGroup(*p, count));
                    // Only the first reward counts, and only if it is the currency. A product that
                    // starts with something else adds nothing here, and CurrencyFirstReward has
                    // reported it.
                    if (!rewards.empty() && rewards.front()->RewardType == currency)
                        offered = std::max(offered, rewards.front()->RewardAmount);
                }
                if (need.amount > offered)
                    Problem("store_product: with {} maps open no {} product pays the {:.0f} of {} (the most is {:.0f})",
                            count, currency, need.amount, need.source, offered);
            }
        }
    }

    // Goes from single rows to whole groups: products, overrides and packs first, then the three
    // checks that need the product table as a whole.
    void Store() {
        // Filled by the first loop and read by the second, which is why original_cost_sku has a
        // loop of its own: a product may name one that stands further down the list.
        std::set<std::string> skus;
        for (const auto& p : r_.StoreProductList()) {
            const int id = p->StoreProductId;
            if (!In(kStoreTypes, p->StoreType))
                Problem("store_product {}: store_type \"{}\" is unknown", id, p->StoreType);
            if (!In(kProductPurchaseTypes, p->PurchaseType))
                Problem("store_product {}: purchase_type \"{}\" is unknown", id, p->PurchaseType);
            if (p->PurchaseCost <= 0) Problem("store_product {}: purchase_cost must be above 0", id);
            // An empty sku is caught before the insert and so never enters the set. Of products
            // that share a sku, the second and later ones are reported.
            if (p->Sku.empty() || !skus.insert(p->Sku).second)
                Problem("store_product {}: sku is empty or repeated", id);
            if (!RewardGroupExists(p->RewardGroup))
                Problem("store_product {}: reward group {} has no rows", id, p->RewardGroup);
            CurrencyFirstReward(*p, p->RewardGroup);
            // Queue 0 means that the product brings no slot rewards of its own.
            if (p->IAPSlotRewardQueue != 0 && !QueueExists(p->IAPSlotRewardQueue))
                Problem("store_product {}: slot reward queue {} has no rows", id, p->IAPSlotRewardQueue);
            if (p->ChangeStealRemainShootCount < 0)
                Problem("store_product {}: change_steal_remain_shoot_count is negative", id);
            // Looks from the product to its pack row; the loop over the packs further down looks
            // the other way.
            if (p->StoreType == StoreType::BundlePack &&
                !Any(r_.BundlePackConfigList(), [&](const auto& b) { return b->StoreProductId == id; }))
                Problem("store_product {}: a bundle pack without a bundle_pack_config row", id);
        }
        for (const auto& p : r_.StoreProductList())
            if (!p->OriginalCostSku.empty() && !skus.contains(p->OriginalCostSku))
                Problem("store_product {}: original_cost_sku {} is no product's sku", p->StoreProductId,
                        p->OriginalCostSku);
        for (const auto& o : r_.StoreProductOverrideRewardList()) {
            const auto where = fmt::format("store_product_override_reward {}", o->StoreProductOverrideRewardId);
            // The product is kept as an iterator because it is needed twice, for its existence and
            // for the currency rule. The second use is guarded by the same comparison.
            auto product = std::find_if(r_.StoreProductList().begin(), r_.StoreProductList().end(),
                                        [&](const auto& p) { return p->StoreProductId == o->StoreProductId; });
            if (product == r_.StoreProductList().end())
                Problem("{}: product {} does not exist", where, o->StoreProductId);
            // An override takes effect from a number of unlocked maps, so one at 1 would replace
            // the product's own group from the start.
            if (o->UnlockMapCount < 2) Problem("{}: unlock_map_count must be at least 2", where);
            if (!RewardGroupExists(o->RewardGroup)) Problem("{}: reward group {} has no rows", where, o->RewardGroup);
            // The override's group is held to the same rule as the product's own, so the first
            // reward stays the section's currency at any progress.
            if (product != r_.StoreProductList().end()) CurrencyFirstReward(**product, o->RewardGroup);
        }
        // Asked per slot, so two Starter packs for slot 1 do not make up for a missing one in slot
        // 2.
        for (int slot : {1, 2})
            if (!Any(r_.BundlePackConfigList(),
                     [&](const auto& b) { return b->Slot == slot && b->PackType == PackType::Starter; }))
                Problem("bundle_pack_config: no \"Starter\" pack for slot {}", slot);
        for (const auto& b : r_.BundlePackConfigList()) {
            const auto where = fmt::format("bundle_pack_config {}", b->StoreProductId);
            if (!ProductExists(b->StoreProductId)) Problem("{}: the product does not exist", where);
            if (!In(kPackTypes, b->PackType)) Problem("{}: pack_type \"{}\" is unknown", where, b->PackType);
            if (b->Slot != 1 && b->Slot != 2) Problem("{}: slot must be 1 or 2", where);
            if (b->Duration <= 0) Problem("{}: duration must be above 0", where);
            // For a Map pack the reference id is a map id. For other pack types it is not looked
            // at.
            if (b->PackType == PackType::Map && (b->Slot != 1 || !MapExists(b->RequireReferenceId)))
                Problem("{}: a map pack must be for slot 1 and name an existing map", where);
            // A pack can lead to one product after a purchase and another without one. 0 or less
            // means that nothing follows.
            for (int followUp : {b->FollowUpStoreProductId, b->NoPurchaseFollowUpStoreProductId})
                if (followUp > 0 && !ProductExists(followUp))
                    Problem("{}: follow-up product {} does not exist", where, followUp);
        }
        for (const auto& e : r_.EventPackConfigList())
            for (int product : {e->StoreProductId, e->RequireStoreProductId})
                if (product > 0 && !ProductExists(product))
                    Problem("event_pack_config {}: product {} does not exist", e->EventPackConfigId, product);
        // These three come last, so the lines about single rows stand before those about the store
        // as a whole.
        OfferCoverage();
        StoreTiles();
        Offers();
    }

    // The pack panels and the energy pop-up: a pack shows the price of the product its original_cost_sku
    // names and the chest its "Chest" reward names; a "Pet" reward names a pet; the energy pop-up offers
    // the first "NoEnergy" product, whose first reward is its energy.
    void Offers() {
        // Both pack types need a product to compare their price with. An unknown sku is reported
        // in Store; here it is the empty one, which Store lets pass.
        for (const auto& p : r_.StoreProductList()) {
            const bool pack = p->StoreType == StoreType::BundlePack || p->StoreType == StoreType::FollowUpPack;
            if (pack && p->OriginalCostSku.empty())
                Problem("store_product {}: a \"{}\" product with an empty original_cost_sku (its panel shows that "
                        "product's price)",
                        p->StoreProductId, p->StoreType);
            if (!pack) continue;
            // Looks at the pack's own reward group; the groups of override rows are not looked at
            // here.
            for (const auto& w : r_.GetRewardList(p->RewardGroup))
                if (w->RewardType == RewardType::Chest && !ChestExists(w->RewardReferenceId))
                    Problem("store_product {}: reward {} names chest {}, which does not exist", p->StoreProductId,
                            w->RewardId, w->RewardReferenceId);
        }
        // Covers all reward rows, whether or not a product uses their group, unlike the chest test
        // above.
        for (const auto& w : r_.RewardList())
            if (w->RewardType == RewardType::Pet && !PetExists(w->RewardReferenceId))
                Problem("reward {}: a \"Pet\" reward naming pet {}, which does not exist", w->RewardId,
                        w->RewardReferenceId);
        // The first in list order is the one checked; further products of this type are ignored.
        auto energy = std::find_if(r_.StoreProductList().begin(), r_.StoreProductList().end(),
                                   [](const auto& p) { return p->StoreType == StoreType::NoEnergy; });
        if (energy == r_.StoreProductList().end()) {
            Problem("store_product: no \"NoEnergy\" product (the out-of-energy pop-up offers it)");
        } else {
            const auto rewards = r_.GetRewardList((*energy)->RewardGroup);
            // The test for an empty list must come first, because front() needs an element.
            if (rewards.empty() || rewards.front()->RewardType != RewardType::Energy)
                Problem("store_product {}: the \"NoEnergy\" product's first reward is not \"Energy\"",
                        (*energy)->StoreProductId);
        }
    }

    // The store's tabs at every count of unlocked maps: a chest tile shows and sells the one chest of its
    // product's group; a product tile shows a reward that is not a prize multiplier, and its coin or gem
    // buy grants no chest (EarnRewardGroup does not open one); every product has its name.
    void StoreTiles() {
        // At least 1, so that the products are still checked once when no map has a place.
        const int maps = std::max(1, static_cast<int>(mapPlace_.size()));
        for (const auto& p : r_.StoreProductList()) {
            const bool chestTile = p->StoreType == StoreType::Chest;
            // Lets through the five sections that have tiles; packs and the special offers are
            // covered by Offers.
            if (!chestTile && p->StoreType != StoreType::Energy && p->StoreType != StoreType::Coin &&
                p->StoreType != StoreType::Gem && p->StoreType != StoreType::ChestSpecial)
                continue;
            const int id = p->StoreProductId;
            if (!HasText(OtherTextType::StoreProductName, id))
                Problem("other_text: store product {} of the store's \"{}\" section has no StoreProductName text", id,
                        p->StoreType);
            // A product often keeps its group over many counts. With group 10 for 1 to 3 maps and
            // group 11 from 4 on, the checks run at counts 1 and 4, and a message names the lowest
            // count at which the group applies.
            std::set<int> seen;
            for (int count = 1; count <= maps; ++count) {
                const int group = r_.GetStoreProductRewardGroup(*p, count);
                if (!seen.insert(group).second) continue;
                const auto rewards = r_.GetRewardList(group);
                if (chestTile) {
                    // The size is tested first, so front() is not called on an empty list. Two
                    // chests in a group are refused as well, because the tile can show just one.
                    if (rewards.size() != 1 || rewards.front()->RewardType != RewardType::Chest ||
                        !ChestExists(rewards.front()->RewardReferenceId))
                        Problem("store_product {}: reward group {} (unlocked maps: {}) is not one \"Chest\" reward "
                                "naming a chest, which its chest tile shows and sells",
                                id, group, count);
                    continue;
                }
                // all_of is true for an empty list, so a group without rows is reported here too.
                // One reward that is not a multiplier is enough to pass.
                if (std::all_of(rewards.begin(), rewards.end(), [](const auto& w) {
                        return w->RewardType == RewardType::TimesFive || w->RewardType == RewardType::TimesFiveAndTen;
                    }))
                    Problem("store_product {}: reward group {} (unlocked maps: {}) holds no reward but a prize "
                            "multiplier for its tile to show",
                            id, group, count);
                // An in-app purchase may contain a chest; a buy in coins or gems may not.
                if (p->PurchaseType != PurchaseType::IAP && Any(rewards, [](const auto& w) { return w->RewardType == RewardType::Chest; }))
                    Problem("store_product {}: priced in {}, its reward group {} holds a \"Chest\" reward, which a buy in "
                            "coins or gems does not grant",
                            id, p->PurchaseType, group);
            }
        }
    }

    // The deals form a grid of slots and positions. The first loop checks the rows that exist and
    // notes the highest position, the second looks for holes, and the last looks for card prices.
    void DailyDeals() {
        int highest = 0;
        std::set<int> coinCardRarities;
        for (const auto& d : r_.DailyDealList()) {
            highest = std::max(highest, d->Index);
            const auto where = fmt::format("daily_deal slot {} position {}", d->Slot, d->Index);
            if (d->Slot < 1 || d->Slot > UserService::kDailyDealSlotCount)
                Problem("{}: slot must be 1 to {}", where, UserService::kDailyDealSlotCount);
            if (!In(kDealPurchaseTypes, d->PurchaseType) || !In(kDealPurchaseTypes, d->PaidPurchaseType))
                Problem("{}: a purchase type is not Coin, Gem, Free or Video", where);
            // For a card deal the reference id is a rarity. One card of it on map 0 is enough, in
            // or outside the low-rate group, which is less than CardCoverage asks of a chest draw.
            if (d->RewardType == RewardType::Card) {
                if (!HasCard({0}, d->RewardReferenceId, true) && !HasCard({0}, d->RewardReferenceId, false))
                    Problem("{}: no card of rarity {} on map 0", where, d->RewardReferenceId);
                // Card deals in coins take their price from a table by map count and rarity, so
                // the rarity is kept for the last loop. Either purchase type can lead there.
                if (d->PurchaseType == PurchaseType::Coin || d->PaidPurchaseType == PurchaseType::Coin)
                    coinCardRarities.insert(d->RewardReferenceId);
            } else if (!In(kCurrencies, d->RewardType)) {
                Problem("{}: reward_type \"{}\" is not paid", where, d->RewardType);
            } else if (d->RewardAmount <= 0) {
                Problem("{}: reward_amount must be above 0", where);
            }
        }
        // All slots must reach the same highest position: if slot 2 has 7 rows and slot 1 has 6,
        // slot 1 is reported for position 7. A position that appears twice is not noticed here.
        for (int slot = 1; slot <= UserService::kDailyDealSlotCount; ++slot)
            for (int index = 1; index <= highest; ++index)
                if (!Any(r_.DailyDealList(), [&](const auto& d) { return d->Slot == slot && d->Index == index; }))
                    Problem("daily_deal: slot {} has no row at position {}", slot, index);
        const int maps = static_cast<int>(RegularMaps().size());
        // Asks for each combination: 10 regular maps and 2 rarities need 20 prices.
        for (int count = 1; count <= maps; ++count)
            for (int rarity : coinCardRarities)
                if (!Any(r_.DailyDealCardCoinCostList(),
                         [&](const auto& c) { return c->UnlockMapCount == count && c->CardRarity == rarity; }))
                    Problem("daily_deal_card_coin_cost: no price for {} unlocked maps and card rarity {}", count,
                            rarity);
    }

    // Compares the steps the code knows with the rows, in both directions, and then follows what
    // each step waits for.
    void Tutorials() {
        for (int id : TutorialId::All) {
            if (!r_.TutorialDict().Contains(id)) Problem("tutorial: step {} has no row", id);
            if (!Any(r_.TutorialTextList(), [&](const auto& t) { return t->TutorialId == id; }))
                Problem("tutorial_text: step {} has no text", id);
        }
        for (const auto& [id, step] : r_.TutorialDict()) {
            if (std::find(TutorialId::All.begin(), TutorialId::All.end(), id) == TutorialId::All.end())
                Problem("tutorial: step {} is not a tutorial step of the game", id);
            // 0 means that the step waits for nothing.
            if (step->RequireTutorialId != 0 && !r_.TutorialDict().Contains(step->RequireTutorialId))
                Problem("tutorial: step {} waits for step {}, which does not exist", id, step->RequireTutorialId);
            // Walk the chain: a step that waits for itself, directly or not, never starts.
            int at = step->RequireTutorialId;
            // The limit on hops ends a walk that enters a circle without the step itself. If 5
            // waits for 6, and 6 and 7 wait for each other, the walk from 5 runs out without a
            // line, while 6 and 7 are each reported from their own walk.
            for (std::size_t hops = 0; at != 0 && hops <= r_.TutorialDict().Count(); ++hops) {
                if (at == id) {
                    Problem("tutorial: step {} waits for itself", id);
                    break;
                }
                const auto* next = r_.TutorialDict().Find(at);
                // A missing step reads as 0 and ends the walk; it is reported where a step names
                // it.
                at = next ? (*next)->RequireTutorialId : 0;
            }
        }
    }

    // Goes from the values the rules offer to the rows, so an extra row for another energy is not
    // reported.
    void LaunchEnergies() {
        for (int energy : UserService::kLaunchEnergies)
            if (!Any(r_.LaunchEnergyConfigList(), [&](const auto& l) { return l->LaunchEnergy == energy; }))
                Problem("launch_energy_config: launch energy {} has no row", energy);
        // Options 5 and 10 open only while a timed activation runs; the launch-energy sheet follows their rows.
        for (int energy : {5, 10})
            for (const auto& l : r_.LaunchEnergyConfigList())
                if (l->LaunchEnergy == energy && !l->RequireActivate)
                    Problem("launch_energy_config: launch energy {} must require an activation (require_activate 1)",
                            energy);
    }

    // Ties the pets to the rest of the content: a skill of its own, a card set that hatches it,
    // levels without gaps, and chests for the skills that open one.
    void Pets() {
        std::map<int, int> skillOwner;
        float rechargeCut = 0;
        for (const auto& [id, pet] : r_.PetDict()) {
            // A range test on the ids, so it relies on the active skills being numbered in a row
            // from the first of these constants to the last.
            if (pet->ActiveSkillId < ActiveSkillId::AttackBonusChestChance ||
                pet->ActiveSkillId > ActiveSkillId::AttackBlockChance)
                Problem("pet {}: active skill {} is not a skill of the game", id, pet->ActiveSkillId);
            else if (auto [it, added] = skillOwner.try_emplace(pet->ActiveSkillId, id); !added)
                Problem("pet {}: active skill {} already belongs to pet {}", id, pet->ActiveSkillId, it->second);
            // 0 or less means no passive skill. Unlike active skills, passive ones may be shared
            // by several pets.
            if (pet->PassiveSkillId > 0 && pet->PassiveSkillId != PassiveSkillId::TotalEnergyAdd &&
                pet->PassiveSkillId != PassiveSkillId::EnergyRechargeBuff)
                Problem("pet {}: passive skill {} is not a skill of the game", id, pet->PassiveSkillId);
            if (pet->MapId != 0 && !MapExists(pet->MapId)) Problem("pet {}: map {} does not exist", id, pet->MapId);
            const auto* set = r_.CardSetDict().Find(pet->CardSetId);
            // The link is followed through the set's reward group: completing the set must pay a
            // "Pet" reward with this pet's id. A set that does not exist is reported by the same
            // line.
            if (!set || !Any(r_.RewardList(), [&](const auto& w) {
                    return w->RewardGroup == (*set)->RewardGroup && w->RewardType == RewardType::Pet &&
                           w->RewardReferenceId == id;
                }))
                Problem("pet {}: card set {} does not hatch it (no \"Pet\" reward in its group)", id, pet->CardSetId);
            std::vector<int> levels;
            const PetLevel* top = nullptr;
            for (const auto& l : r_.PetLevelList())
                if (l->PetId == id) {
                    levels.push_back(l->Level);
                    // Keeps the highest level in any row order. It stays null for a pet without
                    // levels, which Positions reports.
                    if (!top || l->Level > top->Level) top = l.get();
                }
            Positions(fmt::format("pet_level of pet {}", id), levels);
            // Adds up the worst case, with all such pets at their top level at the same time.
            if (top && pet->PassiveSkillId == PassiveSkillId::EnergyRechargeBuff)
                rechargeCut += top->PassiveSkillAmount;
        }
        // The cuts are shares of the recharge time: 0.4 and 0.35 make 0.75 and pass, while 0.5 and
        // 0.5 make 1 and would leave no time at all.
        if (rechargeCut >= 1)
            Problem("pet_level: the recharge cuts of skill 202 at the top levels add up to {} (must stay below 1)",
                    rechargeCut);
        // A separate loop over the level rows, because one whose pet does not exist is never met
        // from the side of the pets.
        for (const auto& l : r_.PetLevelList()) {
            const auto* pet = r_.PetDict().Find(l->PetId);
            if (!pet) {
                Problem("pet_level {}: pet {} does not exist", l->PetLevelId, l->PetId);
            } else if (const int skill = (*pet)->ActiveSkillId;
                       (skill == ActiveSkillId::AttackBonusChestChance || skill == ActiveSkillId::DungeonBonusChestChance) &&
                       !ChestExists(static_cast<int>(l->ActiveSkillAmount))) {
                // The same two skills and the same cut to int as in ReferencedOutsideDungeons, so
                // both read the same chest id from a row.
                Problem("pet_level of pet {} level {}: skill {} opens chest {}, which does not exist", l->PetId, l->Level,
                        skill, static_cast<int>(l->ActiveSkillAmount));
            }
        }
    }

    // The events come first, since tasks and rewards both refer to them.
    void Quests() {
        if (!Any(r_.ServerEventList(),
                 [](const auto& e) { return e->EventId == kFirstQuestEvent && e->EventType == kFirstQuestEventType; }))
            Problem("server_event: event 1 must exist with event_type 2");
        auto eventExists = [&](int eventId) {
            return Any(r_.ServerEventList(), [&](const auto& e) { return e->EventId == eventId; });
        };
        // Each row must have one of the two known event types and last longer than 0; both
        // conditions share one line.
        for (const auto& e : r_.ServerEventList())
            if ((e->EventType != 1 && e->EventType != 2) || e->Duration <= 0)
                Problem("server_event {}: event_type must be 1 or 2 and duration above 0", e->EventId);
        for (const auto& t : r_.QuestTaskList()) {
            const auto where = fmt::format("quest_task {}", t->QuestTaskId);
            if (!eventExists(t->EventId)) Problem("{}: event {} does not exist", where, t->EventId);
            if (t->QuestTaskGroup < 1 || t->QuestTaskGroup > kQuestTaskGroups)
                Problem("{}: group must be 1 to 4", where);
            if (!In(kQuestTaskTypes, t->QuestTaskType)) Problem("{}: type \"{}\" is unknown", where, t->QuestTaskType);
            if (t->EarnExp <= 0) Problem("{}: earn_exp must be above 0", where);
        }
        // Levels are numbered from 1 within an event. An event without quest rewards is not
        // noticed here, as the groups come from the rows.
        PositionsByGroup(
            "quest_reward of event", r_.QuestRewardList(), [](const auto& q) { return q.EventId; },
            [](const auto& q) { return q.Level; });
        for (const auto& q : r_.QuestRewardList()) {
            const auto where = fmt::format("quest_reward {}", q->QuestRewardId);
            if (!eventExists(q->EventId)) Problem("{}: event {} does not exist", where, q->EventId);
            if (q->RequireExp <= 0) Problem("{}: require_exp must be above 0", where);
            // Picks the look-up by the reward's type; types without a reference answer false and
            // go on to the next tests. At most one of the three lines is written per row. Unlike
            // in the daily deals, a card's reference id is a card id here and not a rarity.
            if (q->RewardType == RewardType::Chest  ? !ChestExists(q->RewardReferenceId)
                : q->RewardType == RewardType::Card ? !CardExists(q->RewardReferenceId)
                : q->RewardType == RewardType::Pet  ? !PetExists(q->RewardReferenceId)
                                                    : false)
                Problem("{}: {} {} does not exist", where, q->RewardType, q->RewardReferenceId);
            else if (!In(kRewardTypes, q->RewardType))
                Problem("{}: reward_type \"{}\" is unknown", where, q->RewardType);
            else if (In(kCurrencies, q->RewardType) && q->RewardAmount <= 0)
                Problem("{}: reward_amount must be above 0", where);
        }
    }

    UserService& r_;
    tavro::SQLiteConnection& c_;
    // In the order of Run, and within a method in the order of its rows or numbers, so the same
    // configuration gives the same list each time.
    std::vector<std::string> problems_;
    // Keyed by (map, rarity), with the first source as the value. Map 0 is a real key here: it
    // asks for cards that carry map 0.
    std::map<std::pair<int, int>, std::string> mapDraws_;
    // Holds regular maps whose chain reaches map 1, each with the number of maps open when it is
    // first played. Maps fills it; the price checks read it.
    std::map<int, int> mapPlace_;
    // Keyed by rarity alone, since the draw is not tied to a map. NeedAnyMapCard lets just 1 to 5
    // in.
    std::map<int, std::string> anyDraws_;
};

}  // namespace

// Builds a fresh object per call, so no draws or places are carried over from an earlier check.
// The rules must have their configuration loaded before, as nearly all checks read their lists and
// not the tables.
std::vector<std::string> CheckConfigInvariants(UserService& rules, tavro::SQLiteConnection& connection) {
    return InvariantCheck(rules, connection).Run();
}

}  // namespace kvx
