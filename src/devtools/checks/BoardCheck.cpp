/*
 * Checks the board descriptions in the content root's "boards" folder and returns one line of text
 * per mismatch. CheckBoards builds a BoardChecker for a single run, which lists the descriptions,
 * opens the configuration database, expands each description and compares the result with the
 * committed files, the registered component types, the configuration and the skeleton looks. The
 * checks share the problem list, the set of maps seen and the optional database connection;
 * without that connection the configuration checks are left out and the others still run. Sprite
 * names that views compose from numbers are not checked here but appended to the caller's list.
 */
#include "devtools/checks/BoardCheck.h"

#include "BoardGen.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/SQLiteException.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/anim/SkeletonData.h"
#include "framework/Constants.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinNode.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/EarnOnceRewardNodeView.h"
#include "screens/map/buildings/GroupToggleNodeView.h"
#include "screens/map/buildings/MultiplierNodeView.h"
#include "screens/map/buildings/RotateNodeView.h"
#include "screens/map/buildings/SpawnNodeView.h"
#include "screens/map/scenery/Map1Blacksmith.h"
#include "screens/map/scenery/Map1Farm.h"
#include "screens/map/scenery/Map2Digger.h"
#include "screens/map/scenery/Map3Duel.h"
#include "rules/UserService.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoardFolder = "boards";
// Looked for anywhere within the object's name, so "Map2DungeonNode" passes as well.
constexpr const char* kDungeonName = "DungeonNode";
constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY

// What the configuration says of one map.
struct MapConfig {
    std::set<int> nodes;
    std::set<int> dungeonNodes;  // the nodes with a level shown as the dungeon entrance
    std::set<int> pockets;       // slot_index.index of the map
};

// Nullopt means the file could not be opened, while an empty file gives an empty string, so
// callers can tell missing from different. Binary mode keeps line ends as they are, which the
// exact comparison in Check relies on.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An id the database does not know gives three empty sets, not an error. A failing query throws
// SQLiteException, which the caller turns into a problem.
MapConfig ReadMap(tavro::SQLiteConnection& config, int mapId) {
    MapConfig map;
    config.Query(
        "SELECT node_id FROM node WHERE map_id = ?1",
        [&](const auto& row) { map.nodes.insert(static_cast<int>(row.ColumnInt64(0))); }, mapId);
    // A node has a row in node_level for each of its levels, so the join can yield it several
    // times. One level shown as "Dungeon" is enough to make it a dungeon node.
    config.Query(
        "SELECT DISTINCT n.node_id FROM node n JOIN node_level l ON l.node_id = n.node_id "
        "WHERE n.map_id = ?1 AND l.display_type = 'Dungeon'",
        [&](const auto& row) { map.dungeonNodes.insert(static_cast<int>(row.ColumnInt64(0))); }, mapId);
    // The column name is quoted because INDEX is a keyword in SQL.
    config.Query(
        "SELECT \"index\" FROM slot_index WHERE map_id = ?1",
        [&](const auto& row) { map.pockets.insert(static_cast<int>(row.ColumnInt64(0))); }, mapId);
    return map;
}

// Serves one run: Run moves the problem list out at the end. The paths are copied, but the type
// registry and the sprite list belong to the caller and must outlive the checker.
class BoardChecker {
public:
    BoardChecker(const fs::path& root, const fs::path& configFile, const engine::TypeRegistry& types,
                 std::vector<AddressedSprite>* sprites)
        : root_(root), configFile_(configFile), types_(types), sprites_(sprites) {}

    std::vector<std::string> Run() {
        std::vector<fs::path> files;
        std::error_code ec;
        // The error_code overloads keep a missing or unreadable folder from throwing; the loop
        // then ends with the files found so far.
        for (fs::directory_iterator it(root_ / kBoardFolder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
        // Directory order is unspecified, so the files are sorted to give the same report order on
        // every machine.
        std::sort(files.begin(), files.end());
        // Content without board descriptions is no problem. Returning before OpenConfig also means
        // that a missing configuration is not reported when nothing needs it.
        if (files.empty()) return {};
        OpenConfig();
        for (const fs::path& file : files) Check(file);
        // Has to follow the loop, because Check fills the set of maps that this test reads.
        if (config_) CheckEveryMapHasABoard();
        return std::move(problems_);
    }

private:
    // Puts the description's path in front of the message, as in "boards/map3.json: node 301 of
    // map 3 has no building on the board".
    template <class... A>
    void Problem(const std::string& where, fmt::format_string<A...> pattern, A&&... args) {
        problems_.push_back(where + ": " + fmt::format(pattern, std::forward<A>(args)...));
    }

    // On failure config_ stays empty and a single problem is added, instead of one for each board.
    // Run and Check test config_ before any configuration check.
    void OpenConfig() {
        std::error_code ec;
        if (!fs::is_regular_file(configFile_, ec)) {
            problems_.push_back(fmt::format("boards: the configuration {} is missing", configFile_.string()));
            return;
        }
        try {
            // If the constructor throws, the optional is left without a value, which is what the
            // later tests of config_ count on.
            config_.emplace(configFile_.string(), kReadOnly);
        } catch (const tavro::SQLiteException& e) {
            problems_.push_back(fmt::format("boards: cannot read the configuration: {}", e.what()));
        }
    }

    // Goes from the description outward: its own problems, then the files generated from it, then
    // what the code and the configuration expect of it. The order matters, since the later checks
    // read the expanded board and would only repeat or distort errors already found.
    void Check(const fs::path& file) {
        const std::string where = fs::relative(file, root_).generic_string();
        boardgen::Board board = boardgen::ExpandFile(file);
        for (const auto& problem : board.problems) Problem(where, "{}", problem);
        // Noted even when the description has problems, so that such a map is not also reported as
        // having no board.
        if (board.mapId > 0) mapsWithBoards_.insert(board.mapId);
        // Files generated from a faulty description would differ for that reason alone, so nothing
        // further is compared.
        if (!board.problems.empty()) return;
        const bool table = !board.dungeon.empty();
        const std::vector<boardgen::GeneratedFile> generated = boardgen::Files(board);
        for (std::size_t i = 0; i < generated.size(); ++i) {
            const std::string path = generated[i].path + ".json";
            // The word for the message comes from the position in the generated list: 0 is the
            // board, 1 the attack map and anything later a look. In a dungeon table's list each
            // file is called a dungeon table.
            const char* what = table ? "dungeon table" : i == 0 ? "board" : i == 1 ? "attack map" : "look";
            auto committed = ReadText(root_ / path);
            if (!committed)
                Problem(where, "the {} {} is missing (run quorvell_boardgen on the description)", what, path);
            else if (*committed != boardgen::FormatContent(generated[i].content))
                Problem(where, "{} differs from the {} its description gives (run quorvell_boardgen on it)", path,
                        what);
        }
        if (table) return;  // a dungeon table has no map, nodes or slots to fit
        // The daily-spin board has its own pocket count and bumpers, so it gets its own check in
        // place of the map checks below.
        if (board.dailySpin) {
            CheckDailySpin(where, board);
            return;
        }
        CheckKinds(where, board);
        CheckMap5Scenery(where, board);
        if (config_) CheckAgainstConfig(where, board);
        if (config_) CheckKindsAgainstConfig(where, board);
    }

    // ---- the daily-spin board ----

    // What the daily-spin board's code assumes of it: the pockets Index 1 to 5 once each, the three
    // balancing containers, its middle frame and bumper container, a bonus bumper and multiplier bumpers
    // of two Multiplier values at least. The sprites its bumpers compose from their Multiplier are asked
    // of the map atlas.
    void CheckDailySpin(const std::string& where, const boardgen::Board& board) {
        // Counts how many zones carry each index. Indices 1, 2, 2, 3, 4 give two problems: 2 is
        // carried by 2 zones, and the loop further down finds that no zone carries 5.
        std::map<int, int> seen;
        for (int index : board.pocketIndices) ++seen[index];
        for (const auto& [index, count] : seen) {
            if (count > 1) Problem(where, "pocket Index {} is carried by {} zones", index, count);
            if (index < 1 || index > DailySpinPanelView::kSlotCount)
                Problem(where, "pocket Index {} is outside 1 to {}", index, DailySpinPanelView::kSlotCount);
        }
        for (int index = 1; index <= DailySpinPanelView::kSlotCount; ++index)
            if (!seen.contains(index)) Problem(where, "no zone carries pocket Index {}", index);
        if (board.balancingContainers != DailySpinMap::kBalancingGroups)
            Problem(where, "{} balancing containers, not {}", board.balancingContainers, DailySpinMap::kBalancingGroups);
        // The view is expected on the first root object. The key is tested before it is read,
        // because reading a missing key of a const Json with [] is undefined. Without the
        // component, both fields below are reported as unnamed.
        const Json* view = board.content.contains("objects") && !board.content["objects"].empty()
                               ? ComponentOf(board.content["objects"][0], "DailySpinMap")
                               : nullptr;
        for (const char* field : {"MiddleFrame", "NodeContainer"})
            if (!view || Text(*view, field).empty()) Problem(where, "the board view names no {}", field);
        std::set<int> multipliers;
        bool bonus = false;
        for (const auto& bumper : board.bumpers) {
            // A bonus bumper only sets the flag; its Multiplier does not count towards the two
            // different values needed.
            if (bumper.rewardType == static_cast<int>(DailySpinNodeRewardType::Bonus)) {
                bonus = true;
                continue;
            }
            multipliers.insert(bumper.multiplier);
        }
        if (!bonus) Problem(where, "no bumper is a bonus bumper");
        // The set holds distinct values, so bumpers of 2, 2 and 3 pass with a size of 2, while 2,
        // 2 and 2 leave a size of 1 and are reported.
        if (multipliers.size() < 2)
            Problem(where, "the multiplier bumpers have {} Multiplier value(s); the board needs two at least",
                    multipliers.size());
        // Without a list the caller wants no sprite names. Otherwise each multiplier adds two, one
        // per state of the flag, along with the method that asks for them, so that a missing
        // sprite can be traced.
        if (!sprites_) return;
        for (int multiplier : multipliers) {
            sprites_->push_back({"ViewManager.MapAtlas", DailySpinNode::MultiplierSprite(multiplier, true),
                                 "DailySpinNode.ResetNode"});
            sprites_->push_back({"ViewManager.MapAtlas", DailySpinNode::MultiplierSprite(multiplier, false),
                                 "DailySpinNode.CheckEarnReward"});
        }
    }

    // The component of `type` on the root object `o`, or none.
    static const nlohmann::ordered_json* ComponentOf(const nlohmann::ordered_json& o, std::string_view type) {
        if (!o.contains("components")) return nullptr;
        for (const auto& c : o["components"])
            if (c.value("type", "") == type) return &c;
        return nullptr;
    }

    // Finds out what a kind is by creating an instance and casting it, so it needs no list of the
    // valid kinds. The instance is dropped at the end of each round.
    void CheckKinds(const std::string& where, const boardgen::Board& board) {
        std::set<std::string> done;
        for (const auto& b : board.buildings) {
            // Each kind is tested once per board, so a wrong kind used by five buildings is
            // reported only for the first.
            if (!done.insert(b.kind).second) continue;
            const engine::TypeInfo* type = types_.Find(b.kind);
            std::unique_ptr<engine::Component> made = type ? type->create() : nullptr;
            if (!made)
                Problem(where, "building {}: kind \"{}\" is not a registered component type", b.name, b.kind);
            else if (!dynamic_cast<BaseNodeView*>(made.get()))
                Problem(where, "building {}: kind \"{}\" is not a building view (a BaseNodeView)", b.name, b.kind);
        }
    }

    // Compares nodes in both directions: a building whose node the map does not have, and a node
    // of the map without a building. If the map cannot be read, only this check stops, since empty
    // sets would make every building look wrong.
    void CheckAgainstConfig(const std::string& where, const boardgen::Board& board) {
        MapConfig map;
        try {
            map = ReadMap(*config_, board.mapId);
        } catch (const tavro::SQLiteException& e) {
            Problem(where, "cannot read map {} from the configuration: {}", board.mapId, e.what());
            return;
        }
        std::set<int> onBoard;
        for (const auto& b : board.buildings) {
            onBoard.insert(b.nodeId);
            if (!map.nodes.contains(b.nodeId))
                Problem(where, "building {}: node {} is not a node of map {}", b.name, b.nodeId, board.mapId);
        }
        for (int node : map.nodes)
            if (!onBoard.contains(node))
                Problem(where, "node {} of map {} has no building on the board", node, board.mapId);
        for (int dungeon : map.dungeonNodes) {
            // Several buildings may share the node id, and one of them with the right name is
            // enough.
            bool named = false, found = false;
            for (const auto& b : board.buildings)
                if (b.nodeId == dungeon) {
                    found = true;
                    named = named || b.name.find(kDungeonName) != std::string::npos;
                }
            if (found && !named)
                Problem(where, "the dungeon building of node {} needs an object name containing \"{}\"", dungeon,
                        kDungeonName);
            else if (!found && map.nodes.contains(dungeon))
                Problem(where, "the dungeon building (node {}) is not on the board", dungeon);
        }
        if (map.dungeonNodes.empty()) Problem(where, "map {} has no dungeon node in the configuration", board.mapId);

        std::map<int, int> seen;
        for (int index : board.pocketIndices) ++seen[index];
        for (const auto& [index, count] : seen) {
            if (count > 1) Problem(where, "pocket Index {} is carried by {} zones", index, count);
            // An index outside the range is reported for that alone; slot_index is asked only
            // about indices within it.
            if (index < 1 || index > UserService::kSlotCount)
                Problem(where, "pocket Index {} is outside 1 to {}", index, UserService::kSlotCount);
            else if (!map.pockets.contains(index))
                Problem(where, "pocket Index {} is not a pocket of map {} in slot_index", index, board.mapId);
        }
        for (int index = 1; index <= UserService::kSlotCount; ++index)
            if (!seen.contains(index)) Problem(where, "no zone carries pocket Index {}", index);
    }

    // ---- map 5's scenery, as the board's prefab links it ----

    using Json = nlohmann::ordered_json;
    // The objects of a prefab by path ("Map5/Buildings/Node501"), each with its components.
    using Objects = std::map<std::string, const Json*>;

    // Walks the tree depth first and joins the names with "/". An object without a name is left
    // out together with its children. The map stores pointers into the board's content, so the
    // board must stay alive and unchanged while they are used. If two siblings share a name, the
    // later one replaces the earlier.
    static void Collect(const Json& o, const std::string& parent, Objects& out) {
        if (!o.is_object() || !o.contains("name")) return;
        const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        out[path] = &o;
        if (o.contains("children"))
            for (const Json& child : o["children"]) Collect(child, path, out);
    }
    // The component of `type` on object `path`, or none.
    static const Json* ComponentOf(const Objects& objects, const std::string& path, std::string_view type) {
        auto it = objects.find(path);
        if (it == objects.end() || !it->second->contains("components")) return nullptr;
        for (const Json& c : (*it->second)["components"])
            if (c.value("type", "") == type) return &c;
        return nullptr;
    }
    // An absent field and one of another type both give an empty string, so a broken link ends up
    // as a reported problem. Json::value would throw on the wrong type.
    static std::string Text(const Json& c, const char* field) {
        return c.contains(field) && c[field].is_string() ? c[field].get<std::string>() : std::string();
    }
    // As with Text, anything that is not an array counts as having no entries.
    static std::size_t Size(const Json& c, const char* field) {
        return c.contains(field) && c[field].is_array() ? c[field].size() : 0;
    }

    // The links and counts of map 5's scenery: a dungeon building's GuardOnHitCountList has an entry of
    // at least 1 per guardian, a guardian's DungeonNode lists it, a volcano's cooldown bounds are in order,
    // the explorer's path has two waypoints, the explorer and the statue as many drop spots as they drop
    // coins, and a switch and its valkyrie name each other.
    void CheckMap5Scenery(const std::string& where, const boardgen::Board& board) {
        if (!board.content.contains("objects")) return;
        Objects objects;
        // The whole tree is collected before any link is followed, because a link may name an
        // object that comes later in the file.
        for (const Json& root : board.content["objects"]) Collect(root, "", objects);
        for (const auto& [path, o] : objects) {
            for (const Json& c : o->value("components", Json::array())) {
                const std::string type = c.value("type", "");
                if (type == "Map5DungeonNode") {
                    const std::size_t guardians = Size(c, "GuardianList"), entries = Size(c, "GuardOnHitCountList");
                    // Surplus entries are accepted, missing ones are not: three guardians with two
                    // entries are reported, two guardians with three entries pass. The loop below
                    // still asks each surplus entry to be at least 1.
                    if (entries < guardians)
                        Problem(where, "{}: GuardOnHitCountList has {} entries for the {} guardians of its GuardianList",
                                path, entries, guardians);
                    for (std::size_t i = 0; i < entries; ++i)
                        if (!c["GuardOnHitCountList"][i].is_number_integer() || c["GuardOnHitCountList"][i].get<int>() < 1)
                            Problem(where, "{}: GuardOnHitCountList entry {} is below 1", path, i + 1);
                } else if (type == "Map5Guardian") {
                    // The link is checked from the guardian's side: the object it names must be a
                    // dungeon that lists this very path. A link to nothing, to another type or to
                    // a dungeon that does not list it gives the same problem.
                    const std::string dungeon = Text(c, "DungeonNode");
                    const Json* listing = ComponentOf(objects, dungeon, "Map5DungeonNode");
                    bool listed = false;
                    if (listing && listing->contains("GuardianList"))
                        for (const Json& g : (*listing)["GuardianList"]) listed = listed || (g.is_string() && g == path);
                    if (!listed)
                        Problem(where, "{}: its DungeonNode \"{}\" is not a Map5DungeonNode whose GuardianList lists it",
                                path, dungeon);
                } else if (type == "Map5") {
                    std::size_t i = 0;
                    for (const Json& v : c.value("VolcanoConfigList", Json::array())) {
                        ++i;
                        // A bound left out reads as 0, so a volcano with only a MinCooldownPeriod
                        // of 2 is reported, as 2 exceeds 0. Equal bounds pass.
                        const double low = v.value("MinCooldownPeriod", 0.0), high = v.value("MaxCooldownPeriod", 0.0);
                        if (low > high)
                            Problem(where, "{}: volcano {}: MinCooldownPeriod {} exceeds MaxCooldownPeriod {}", path, i,
                                    low, high);
                    }
                } else if (type == "Map5Explorer" || type == "Map5FlameStatue") {
                    if (type == "Map5Explorer") {
                        auto it = objects.find(Text(c, "Path"));
                        // The waypoints are the direct children of the object that Path names. A
                        // path that cannot be found counts as 0 and is reported by the same
                        // message.
                        const std::size_t waypoints =
                            it != objects.end() && it->second->contains("children") ? (*it->second)["children"].size() : 0;
                        if (waypoints < 2)
                            Problem(where, "{}: its Path \"{}\" has {} waypoints; it needs at least 2", path,
                                    Text(c, "Path"), waypoints);
                    }
                    const int drops = c.value("DropCount", 3);
                    // DropCount is 3 when the component does not give it, so two spots are then
                    // too few. A negative count is raised to 0 before the cast, which would
                    // otherwise turn it into a huge unsigned number.
                    if (Size(c, "DropSpotList") < static_cast<std::size_t>(std::max(drops, 0)))
                        Problem(where, "{}: {} drop spots for a DropCount of {}", path, Size(c, "DropSpotList"), drops);
                } else if (type == "Map5ValkyrieTrigger") {
                    // The two must name each other. The first problem covers a switch that names
                    // no valkyrie, the second a valkyrie whose Button leads to another object.
                    const std::string valkyrie = Text(c, "Map5Valkyrie");
                    const Json* named = ComponentOf(objects, valkyrie, "Map5Valkyrie");
                    if (!named)
                        Problem(where, "{}: its Map5Valkyrie \"{}\" is not a Map5Valkyrie", path, valkyrie);
                    else if (Text(*named, "Button") != path)
                        Problem(where, "{}: the Button of its valkyrie {} is \"{}\", not this switch", path, valkyrie,
                                Text(*named, "Button"));
                }
            }
        }
    }

    // What the configuration says of the nodes of a building kind: their levels, trigger counts and the
    // reward types of each level.
    struct KindNode {
        // Stays 0 when the node table has no row for the node, which then fails the trigger count
        // tests.
        int triggerHitCount = 0;
        std::map<int, std::vector<std::string>> rewardTypes;  // by level, every level of the node
    };

    KindNode ReadKindNode(int nodeId) {
        KindNode node;
        config_->Query(
            "SELECT trigger_hit_count FROM node WHERE node_id = ?1",
            [&](const auto& row) { node.triggerHitCount = static_cast<int>(row.ColumnInt64(0)); }, nodeId);
        config_->Query(
            "SELECT level FROM node_level WHERE node_id = ?1",
            [&](const auto& row) { node.rewardTypes[static_cast<int>(row.ColumnInt64(0))]; }, nodeId);
        config_->Query(
            "SELECT level, node_reward_type FROM node_reward WHERE node_id = ?1",
            [&](const auto& row) {
                node.rewardTypes[static_cast<int>(row.ColumnInt64(0))].push_back(row.ColumnText(1));
            },
            nodeId);
        return node;
    }

    // The building kinds (every kind but the plain BaseNodeView) against the configuration and their
    // looks: the blacksmith and the farm on a node of three hits, the multiplier on a node whose every
    // level pays "CoinMultiplier", a reward row for every level, a walker's path for every level, one
    // spot per collectible, each level's skeleton with the kind's looks; and every toggle group's
    // RewardCount between 1 and its size, of toggle buildings only.
    void CheckKindsAgainstConfig(const std::string& where, const boardgen::Board& board) {
        // Points into the board's buildings. It is filled before a building can be skipped, so the
        // toggle group check below can look up plain and unknown kinds too.
        std::map<int, const boardgen::BoardBuilding*> byNode;
        for (const auto& b : board.buildings) {
            byNode[b.nodeId] = &b;
            const engine::TypeInfo* type = types_.Find(b.kind);
            std::unique_ptr<engine::Component> made = type ? type->create() : nullptr;
            const auto* view = dynamic_cast<const BaseNodeView*>(made.get());
            // An unknown kind or one that is not a building view has already been reported by
            // CheckKinds.
            if (!view || b.kind == "BaseNodeView") continue;
            KindNode node;
            try {
                node = ReadKindNode(b.nodeId);
            } catch (const tavro::SQLiteException& e) {
                Problem(where, "building {}: cannot read node {} from the configuration: {}", b.name, b.nodeId,
                        e.what());
                continue;
            }
            CheckKindNode(where, b, *view, node, board.mapId);
        }
        for (std::size_t g = 0; g < board.toggleGroups.size(); ++g) {
            const auto& group = board.toggleGroups[g];
            const int size = static_cast<int>(group.nodeIds.size());
            // A group of two buildings allows a RewardCount of 1 or 2; 0 and 3 are reported.
            if (group.rewardCount < 1 || group.rewardCount > size)
                Problem(where, "toggle group {}: RewardCount {} is outside 1 to its {} buildings", g + 1,
                        group.rewardCount, size);
            for (int nodeId : group.nodeIds) {
                // The lookup is tested with contains first, since [] would insert a null pointer
                // that is then dereferenced. A node without a building leaves made empty, and the
                // cast of a null pointer fails like that of a wrong kind.
                const engine::TypeInfo* type = byNode.contains(nodeId) ? types_.Find(byNode[nodeId]->kind) : nullptr;
                std::unique_ptr<engine::Component> made = type ? type->create() : nullptr;
                if (!dynamic_cast<GroupToggleNodeView*>(made.get()))
                    Problem(where, "toggle group {}: node {} is not a GroupToggleNodeView", g + 1, nodeId);
            }
        }
    }

    // The view is a throwaway instance that is asked mainly for its type. The casts also match
    // classes derived from the named ones, so a new subclass falls under its parent's rules.
    void CheckKindNode(const std::string& where, const boardgen::BoardBuilding& b, const BaseNodeView& view,
                       const KindNode& node, int mapId) {
        const std::string at = fmt::format("building {} ({})", b.name, b.kind);
        // The digger is held to the same three hits as the blacksmith and the farm.
        const bool stages = dynamic_cast<const Map1Blacksmith*>(&view) || dynamic_cast<const Map1Farm*>(&view) ||
                            dynamic_cast<const Map2Digger*>(&view);
        if (stages && node.triggerHitCount != 3)
            Problem(where, "{}: its three stages need a node of trigger count 3; node {} has {}", at, b.nodeId,
                    node.triggerHitCount);
        const bool multiplier = dynamic_cast<const MultiplierNodeView*>(&view) != nullptr;
        for (const auto& [level, types] : node.rewardTypes) {
            // An empty list is a level that node_level has and node_reward does not. For
            // multipliers only the first reward type read for the level is compared.
            if (types.empty())
                Problem(where, "{}: node {} level {} has no reward row", at, b.nodeId, level);
            else if (multiplier && types.front() != NodeRewardType::CoinMultiplier)
                Problem(where, "{}: node {} level {} pays \"{}\", not \"CoinMultiplier\"", at, b.nodeId, level,
                        types.front());
        }
        // Map 3's carts take one hit when loaded, which must complete their count, and ride a moving group.
        if (mapId == 3 && dynamic_cast<const EarnOnceRewardNodeView*>(&view)) {
            if (node.triggerHitCount != 1)
                Problem(where, "{}: a cart's one hit must complete its count; node {} has trigger count {}", at,
                        b.nodeId, node.triggerHitCount);
            if (!b.moving) Problem(where, "{}: a cart rides a moving group; node {} is in none", at, b.nodeId);
        }
        const int levels = static_cast<int>(node.rewardTypes.size());
        // Paths are matched by count alone: a node with three levels needs three paths, and a
        // fourth is reported just as a missing one is.
        if (dynamic_cast<const DropRewardNodeView*>(&view) && b.paths != levels)
            Problem(where, "{}: {} paths for the {} levels of node {}", at, b.paths, levels, b.nodeId);
        if (dynamic_cast<const SpawnNodeView*>(&view) && b.collectibles != b.spawnSpots)
            Problem(where, "{}: {} collectibles for {} spots", at, b.collectibles, b.spawnSpots);
        // The sprite name is made of node and level: node 105 at level 2 asks for "105_2_rotate".
        if (sprites_ && dynamic_cast<const RotateNodeView*>(&view))
            for (const auto& [level, types] : node.rewardTypes)
                sprites_->push_back({"ViewManager.MapAtlas", fmt::format("{}_{}_rotate", b.nodeId, level),
                                     "RotateNodeView.OnNodeLevelChanged"});
        // The animations needed depend on the kind and on whether the building rides a moving
        // group, and they are the same for each of its levels.
        const std::vector<std::string_view> looks = BuildingLooks(view, b.moving);
        for (const auto& [level, types] : node.rewardTypes) {
            // Node 301 of map 3 at level 1 gives
            // "Animations/SkeletonData/Map3/301_1_SkeletonData", to which ".json" is added for the
            // file.
            const std::string path = fmt::format("Animations/SkeletonData/Map{}/{}_{}_SkeletonData", mapId, b.nodeId, level);
            auto text = ReadText(root_ / (path + ".json"));
            // An absent file and one for which Parse returns nothing are both reported as a
            // missing look. The level is then left, as there are no animations to ask about.
            auto data = text ? engine::SkeletonData::Parse(*text, path) : nullptr;
            if (!data) {
                Problem(where, "{}: the look of level {} ({}) is missing", at, level, path);
                continue;
            }
            for (std::string_view look : looks)
                if (!data->HasAnimation(look))
                    Problem(where, "{}: the look of level {} ({}) has no animation \"{}\"", at, level, path, look);
            const auto& aim = data->FindAnimation(NodeAnimationType::State1ToAttack).events;
            // Only a duel whose look has this animation is asked for the event, so a look without
            // the animation gets no second problem about an event it cannot raise.
            if (dynamic_cast<const Map3Duel*>(&view) && data->HasAnimation(NodeAnimationType::State1ToAttack) &&
                std::none_of(aim.begin(), aim.end(), [](const engine::AnimationEvent& e) {
                    return e.name == Map3Duel::kAttackEvent;
                }))
                Problem(where, "{}: the look of level {} ({}) raises no event \"{}\" in \"{}\"", at, level, path,
                        Map3Duel::kAttackEvent, NodeAnimationType::State1ToAttack);
        }
    }

    // Every map of the configuration has its board (and so its attack map).
    void CheckEveryMapHasABoard() {
        // Goes by the map id inside the descriptions and not by file name: any description with
        // map id 4 satisfies map 4, though the message suggests boards/map4.json. A failing query
        // becomes a problem like the others.
        try {
            config_->Query("SELECT map_id FROM map ORDER BY map_id", [&](const auto& row) {
                const int mapId = static_cast<int>(row.ColumnInt64(0));
                if (!mapsWithBoards_.contains(mapId))
                    problems_.push_back(fmt::format("boards: map {} has no board description ({}/map{}.json)", mapId,
                                                    kBoardFolder, mapId));
            });
        } catch (const tavro::SQLiteException& e) {
            problems_.push_back(fmt::format("boards: cannot read the maps of the configuration: {}", e.what()));
        }
    }

    fs::path root_, configFile_;
    // Filled by Check with the positive map ids of the descriptions, read once at the end of Run.
    std::set<int> mapsWithBoards_;
    const engine::TypeRegistry& types_;
    // May be null, in which case no sprite names are gathered. The list is only appended to, so
    // entries the caller already has are kept.
    std::vector<AddressedSprite>* sprites_;
    // Empty until OpenConfig succeeds. CheckKindsAgainstConfig, ReadKindNode and
    // CheckEveryMapHasABoard use it without a test, so they may be called only when it holds a
    // connection.
    std::optional<tavro::SQLiteConnection> config_;
    std::vector<std::string> problems_;
};

}  // namespace

// An empty result means that no mismatch was found or that there are no board descriptions at all.
// The database connection closes with the temporary checker when the call returns.
std::vector<std::string> CheckBoards(const fs::path& contentRoot, const fs::path& configFile,
                                     const engine::TypeRegistry& types, std::vector<AddressedSprite>* sprites) {
    return BoardChecker(contentRoot, configFile, types, sprites).Run();
}

}  // namespace kvx
