/*
 * Checks the board descriptions under the content root and returns the problems found as lines of
 * text. Each description is expanded again in memory, the result is compared with the committed
 * generated files, and its buildings and pockets are then held against the registered component
 * types and the configuration database. Faults are collected in problems_ instead of stopping the
 * run, so one pass reports on all boards. The check that every map has a board comes last, because
 * it needs the map ids gathered while the boards were checked.
 */
#include "devtools/BoardCheck.h"

#include "BoardGen.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/SQLiteException.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "map/buildings/BaseNodeView.h"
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
constexpr const char* kDungeonName = "DungeonNode";
constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY

// What the configuration says of one map.
struct MapConfig {
    std::set<int> nodes;
    std::set<int> dungeonNodes;  // the nodes with a level shown as the dungeon entrance
    std::set<int> pockets;       // slot_index.index of the map
};

// Binary mode keeps line ends as they are on disk, which the exact comparison in Check depends on.
// A file that cannot be opened gives nullopt, while an empty one gives an empty string, so
// "missing" and "differs" stay separate reports.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs three queries with the map id bound to ?1. A map the configuration does not know gives
// three empty sets rather than an error; a failing query throws to CheckAgainstConfig.
MapConfig ReadMap(tavro::SQLiteConnection& config, int mapId) {
    MapConfig map;
    config.Query(
        "SELECT node_id FROM node WHERE map_id = ?1",
        [&](const auto& row) { map.nodes.insert(static_cast<int>(row.ColumnInt64(0))); }, mapId);
    // A node has a row for each of its levels, so the join can repeat it; one level shown as a
    // dungeon is enough to make the node a dungeon node.
    config.Query(
        "SELECT DISTINCT n.node_id FROM node n JOIN node_level l ON l.node_id = n.node_id "
        "WHERE n.map_id = ?1 AND l.display_type = 'Dungeon'",
        [&](const auto& row) { map.dungeonNodes.insert(static_cast<int>(row.ColumnInt64(0))); }, mapId);
    config.Query(
        "SELECT \"index\" FROM slot_index WHERE map_id = ?1",
        [&](const auto& row) { map.pockets.insert(static_cast<int>(row.ColumnInt64(0))); }, mapId);
    return map;
}

class BoardChecker {
public:
    BoardChecker(const fs::path& root, const fs::path& configFile, const engine::TypeRegistry& types)
        : root_(root), configFile_(configFile), types_(types) {}

    // Meant for one call per checker, since the result is moved out of problems_ at the end. A
    // content root with no board folder, or with no .json file in it, returns no problems and
    // never opens the configuration.
    std::vector<std::string> Run() {
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::directory_iterator it(root_ / kBoardFolder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
        // Directory order is unspecified; sorting makes the reports come out in the same order on
        // each run.
        std::sort(files.begin(), files.end());
        if (files.empty()) return {};
        OpenConfig();
        for (const fs::path& file : files) Check(file);
        // Has to follow the loop above, which fills mapsWithBoards_. Run earlier, it would report
        // each map as lacking a board.
        if (config_) CheckEveryMapHasABoard();
        return std::move(problems_);
    }

private:
    template <class... A>
    void Problem(const std::string& where, fmt::format_string<A...> pattern, A&&... args) {
        problems_.push_back(where + ": " + fmt::format(pattern, std::forward<A>(args)...));
    }

    // Leaves config_ empty on failure after noting one problem. Run and Check test config_, so the
    // comparisons with generated files and the kind checks still take place without a database.
    void OpenConfig() {
        std::error_code ec;
        if (!fs::is_regular_file(configFile_, ec)) {
            problems_.push_back(fmt::format("boards: the configuration {} is missing", configFile_.string()));
            return;
        }
        try {
            // The connection cannot be assigned before the file is known to exist, so the optional
            // is filled in place here.
            config_.emplace(configFile_.string(), kReadOnly);
        } catch (const tavro::SQLiteException& e) {
            problems_.push_back(fmt::format("boards: cannot read the configuration: {}", e.what()));
        }
    }

    void Check(const fs::path& file) {
        const std::string where = fs::relative(file, root_).generic_string();
        boardgen::Board board = boardgen::ExpandFile(file);
        for (const auto& problem : board.problems) Problem(where, "{}", problem);
        // Noted before the early return below, so a map whose description is faulty is not also
        // reported as having no description.
        if (board.mapId > 0) mapsWithBoards_.insert(board.mapId);
        // The generated files and the buildings of a faulty description would only give follow-on
        // reports, so its own problems are the last word.
        if (!board.problems.empty()) return;
        const std::vector<boardgen::GeneratedFile> generated = boardgen::Files(board);
        for (std::size_t i = 0; i < generated.size(); ++i) {
            const std::string path = generated[i].path + ".json";
            // Relies on the order in which boardgen::Files returns its results: the board first,
            // the attack map second, looks after them. The word only serves the message.
            const char* what = i == 0 ? "board" : i == 1 ? "attack map" : "look";
            auto committed = ReadText(root_ / path);
            if (!committed)
                Problem(where, "the {} {} is missing (run quorvell_boardgen on the description)", what, path);
            else if (*committed != boardgen::FormatContent(generated[i].content))
                Problem(where, "{} differs from the {} its description gives (run quorvell_boardgen on it)", path,
                        what);
        }
        CheckKinds(where, board);
        if (config_) CheckAgainstConfig(where, board);
    }

    // Tests a kind by creating a component of it, as the cast to BaseNodeView needs a live object.
    // An unknown kind and a type whose create gives null share the first message.
    void CheckKinds(const std::string& where, const boardgen::Board& board) {
        std::set<std::string> done;
        for (const auto& b : board.buildings) {
            // Buildings often share a kind, so a kind is tried once and the message names the
            // first building that uses it. Ten buildings of one bad kind give one line.
            if (!done.insert(b.kind).second) continue;
            const engine::TypeInfo* type = types_.Find(b.kind);
            std::unique_ptr<engine::Component> made = type ? type->create() : nullptr;
            if (!made)
                Problem(where, "building {}: kind \"{}\" is not a registered component type", b.name, b.kind);
            else if (!dynamic_cast<BaseNodeView*>(made.get()))
                Problem(where, "building {}: kind \"{}\" is not a building view (a BaseNodeView)", b.name, b.kind);
        }
    }

    // Compares in both directions: buildings whose node the map lacks, then nodes of the map that
    // no building stands for. A database error ends the check of this board only, and Run goes on
    // with the next.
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
        // Several buildings may stand on one node, so the whole list is searched and a single
        // fitting object name is enough. A dungeon node with no building is reported here as well
        // as by the loop above.
        for (int dungeon : map.dungeonNodes) {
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

        // Counts the zones per pocket index. For the indices 1, 1, 3 this holds 1 twice and 3
        // once: index 1 is reported as carried by 2 zones, and the last loop reports 2 as carried
        // by none when kSlotCount is at least 2.
        std::map<int, int> seen;
        for (int index : board.pocketIndices) ++seen[index];
        for (const auto& [index, count] : seen) {
            if (count > 1) Problem(where, "pocket Index {} is carried by {} zones", index, count);
            // The range is tested first, so an index outside it is not reported a second time as
            // absent from slot_index.
            if (index < 1 || index > UserService::kSlotCount)
                Problem(where, "pocket Index {} is outside 1 to {}", index, UserService::kSlotCount);
            else if (!map.pockets.contains(index))
                Problem(where, "pocket Index {} is not a pocket of map {} in slot_index", index, board.mapId);
        }
        for (int index = 1; index <= UserService::kSlotCount; ++index)
            if (!seen.contains(index)) Problem(where, "no zone carries pocket Index {}", index);
    }

    // Every map of the configuration has its board (and so its attack map).
    void CheckEveryMapHasABoard() {
        try {
            config_->Query("SELECT map_id FROM map ORDER BY map_id", [&](const auto& row) {
                const int mapId = static_cast<int>(row.ColumnInt64(0));
                // The message spells out the expected path: map 7 without a description is told to
                // have boards/map7.json.
                if (!mapsWithBoards_.contains(mapId))
                    problems_.push_back(fmt::format("boards: map {} has no board description ({}/map{}.json)", mapId,
                                                    kBoardFolder, mapId));
            });
        } catch (const tavro::SQLiteException& e) {
            problems_.push_back(fmt::format("boards: cannot read the maps of the configuration: {}", e.what()));
        }
    }

    fs::path root_, configFile_;
    // Filled by Check and read by CheckEveryMapHasABoard once all boards have been seen.
    std::set<int> mapsWithBoards_;
    // Held by reference, so the registry must outlive the checker; CheckBoards uses the checker
    // within a single call.
    const engine::TypeRegistry& types_;
    // Empty until OpenConfig succeeds, and CheckAgainstConfig dereferences it without a test of
    // its own.
    std::optional<tavro::SQLiteConnection> config_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckBoards(const fs::path& contentRoot, const fs::path& configFile,
                                     const engine::TypeRegistry& types) {
    return BoardChecker(contentRoot, configFile, types).Run();
}

}  // namespace kvx
