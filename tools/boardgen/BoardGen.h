#pragma once
// The board generator: one compact description per map board (assets/boards/map<n>.json, format in
// kDescriptionFormat) expanded into the board's prefab file (assets/Prefabs/World/Map/Map<n>.json): the
// walls, pegs and dividers with their materials, the slot pockets, the buildings with their bumper
// fields, the moving groups with their paths, the obstacles, the dark cover and the two bottom parts,
// with every reference of the board view filled in. From the same description it also writes the map's
// attack map (assets/Prefabs/World/Map/AttackMap<n>.json: the board's pictures and one attack view per
// building, with its look and the spot of its aim) and, when the description gives the buildings' looks,
// one skeleton file per building and level. The daily-spin board (assets/boards/daily_spin.json) expands
// the same way into Prefabs/World/Map/DailySpinMap.json, with its bumpers and its three balancing layouts
// in place of buildings, and no attack map. A dungeon table's description ("dungeon" in place of "map")
// gives only the table (assets/Prefabs/World/Dungeon/<name>Table.json): its walls and pictures, the
// flipper rig, the drain and the ball's spawn points, with the controller's references filled in. The
// output is committed content; the same description always gives the same text, which the content check
// compares with the committed files.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace boardgen {

// What a description file holds, printed by the tool's --help.
extern const char* const kDescriptionFormat;

// A building of the board, as the cross-checks against the configuration see it.
struct BoardBuilding {
    int nodeId = 0;
    std::string kind;  // the registered type of its view
    std::string name;  // its object's name
    bool moving = false;    // a member of a moving group
    int paths = 0;          // a walker's paths, one per level ("paths")
    int dropSpots = 0;      // a walker's drop spots
    int collectibles = 0;   // a spawn building's collectibles ...
    int spawnSpots = 0;     // ... and their spots, one each
};

// A toggle group of the board (GroupToggleNodeConfigList).
struct BoardToggleGroup {
    std::vector<int> nodeIds;  // its members, in order
    int rewardCount = 0;
};

// A bumper of the daily-spin board (a DailySpinNode), as the board check sees it.
struct BoardBumper {
    std::string name;
    int rewardType = 0;  // DailySpinNodeRewardType: 0 a multiplier bumper, 1 the bonus bumper
    int multiplier = 0;  // a multiplier bumper's Multiplier
};

// A file the generator writes beside the board: its resource path (no extension) and its document.
struct GeneratedFile {
    std::string path;  // "Prefabs/World/Map/AttackMap2", "Animations/SkeletonData/Map2/201_1_SkeletonData"
    nlohmann::ordered_json content;
};

struct Board {
    int mapId = 0;            // a map board's; 0 for a dungeon table and the daily-spin board
    std::string dungeon;      // a dungeon table's name ("Sandbox"); empty for a map board
    // The daily-spin board ("dailySpin": true): Prefabs/World/Map/DailySpinMap, no attack map, no
    // buildings; its bumpers and the number of its balancing containers instead.
    bool dailySpin = false;
    std::vector<BoardBumper> bumpers;
    int balancingContainers = 0;
    std::string prefab;                    // the resource path of the output, "Prefabs/World/Map/Map1"
    std::vector<BoardBuilding> buildings;  // in the board's order
    std::vector<int> pocketIndices;        // the Index of each slot zone, in the description's order
    std::vector<BoardToggleGroup> toggleGroups;
    nlohmann::ordered_json content;        // the prefab document
    // The attack map ("Prefabs/World/Map/AttackMap1"); its views are the buildings, in the board's order.
    GeneratedFile attackMap;
    // The looks of the buildings, one per building and level, in the board's order; none when the
    // description gives no "looks".
    std::vector<GeneratedFile> skeletons;
    std::vector<std::string> problems;     // what is wrong with the description; no content when any
};

// Every file of a board (the board, its attack map, its skeletons), in that order; of a dungeon table
// and of the daily-spin board only the first.
std::vector<GeneratedFile> Files(const Board& board);

// Expands a parsed description.
Board Expand(const nlohmann::json& description);
// Reads (comments allowed) and expands a description file; a file that cannot be read or parsed is a
// problem of the answer.
Board ExpandFile(const std::filesystem::path& file);

// The committed text of a content document: two-space indents, a member or element on one line when it
// fits in 120 columns, numbers with at most four decimals, a final newline.
std::string FormatContent(const nlohmann::ordered_json& document);

}  // namespace boardgen
