// Map 5's part of the board check: a board of map 5's scenery in a temporary content folder, with the
// looks of its buildings, against a small configuration; one fault per case.
#include "devtools/BoardFolder.h"

#include "BoardGen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Map 5 with one level per node: the guardians 501 and 502, the explorer 505, the statue 506, the
// valkyrie 507 and the dungeon building 509.
constexpr const char* kConfig = R"(
  CREATE TABLE map (map_id INTEGER PRIMARY KEY);
  INSERT INTO map VALUES (5);
  CREATE TABLE node (node_id INTEGER PRIMARY KEY, map_id INTEGER, trigger_hit_count INTEGER);
  CREATE TABLE node_level (node_id INTEGER, level INTEGER, display_type TEXT);
  CREATE TABLE node_reward (node_id INTEGER, level INTEGER, node_reward_type TEXT);
  CREATE TABLE slot_index (map_id INTEGER, slot INTEGER, "index" INTEGER);
  INSERT INTO node VALUES (501, 5, 1), (502, 5, 1), (505, 5, 1), (506, 5, 1), (507, 5, 1), (509, 5, 70);
  INSERT INTO node_level SELECT node_id, 1, 'Normal' FROM node;
  UPDATE node_level SET display_type = 'Dungeon' WHERE node_id = 509;
  INSERT INTO node_reward SELECT node_id, level, 'Coin' FROM node_level;
  UPDATE node_reward SET node_reward_type = 'Dungeon' WHERE node_id = 509;
  INSERT INTO slot_index VALUES (5, 1, 2), (5, 2, 4), (5, 3, 1), (5, 4, 5), (5, 5, 3);
)";

// All six buildings share this text, so it has to hold every animation that one of their kinds
// asks for; otherwise the first case, which expects no problem, would fail.
constexpr const char* kLooks = R"({"animations": [
  {"name": "State1", "duration": 1}, {"name": "State2", "duration": 1}, {"name": "State1To2", "duration": 1},
  {"name": "State2Collect", "duration": 1}, {"name": "Inactive", "duration": 1},
  {"name": "State1ToInactive", "duration": 1}, {"name": "InactiveToState1", "duration": 1},
  {"name": "Jump", "duration": 1}, {"name": "Damaged", "duration": 1}]})";

// Several links run both ways and must agree: each guardian names the dungeon building that lists
// it, and the valkyrie's Button names the switch whose Map5Valkyrie names her. An "@" name is a
// path below the view, so "@Switch" appears in the messages as "Map5/Switch". The cases reach the
// scenery by position, the path at 0 and the switch at 1, so that order must stay.
Json Description() {
    Json d = Json::parse(R"({
      "map": 5,
      "view": "Map5",
      "walls": [{"name": "Outline", "points": [[-3, -5], [-3, 4], [3, 4], [3, -5]]}],
      "pockets": [],
      "defaults": {"building": {"collider": {"circle": 0.4}, "sprite": "b", "size": [1, 1]}},
      "buildings": [
        {"NodeId": 501, "kind": "Map5Guardian", "at": [-2, 2], "fields": {"DungeonNode": "@Buildings/DungeonNode509"}},
        {"NodeId": 502, "kind": "Map5Guardian", "at": [0, 2], "fields": {"DungeonNode": "@Buildings/DungeonNode509"}},
        {"NodeId": 505, "kind": "Map5Explorer", "at": [-2, 0], "dropSpots": [[0, 1], [1, 0], [0, -1]],
         "fields": {"Path": "@ExplorerPath"}},
        {"NodeId": 506, "kind": "Map5FlameStatue", "at": [2, 0], "dropSpots": [[0, 1], [1, 0], [0, -1]]},
        {"NodeId": 507, "kind": "Map5Valkyrie", "at": [-2, -2], "fields": {"Button": "@Switch"}},
        {"NodeId": 509, "kind": "Map5DungeonNode", "name": "DungeonNode509", "at": [2, 2],
         "fields": {"GuardianList": ["@Buildings/Node501", "@Buildings/Node502"], "GuardOnHitCountList": [1, 2]}}
      ],
      "viewFields": {"VolcanoConfigList": [{"MinCooldownPeriod": 2, "MaxCooldownPeriod": 4}]},
      "scenery": [
        {"name": "ExplorerPath", "components": [{"type": "WaypointPath"}],
         "children": [{"name": "Waypoint1", "position": [-2, 0, 0]}, {"name": "Waypoint2", "position": [-1, 0, 0]}]},
        {"name": "Switch", "components": [{"type": "Map5ValkyrieTrigger", "Map5Valkyrie": "@Buildings/Node507"}]}
      ]
    })");
    // The middle pocket, i = 3, spans x from -0.5 to 0.5, which centres the row of five between
    // the walls at -3 and 3.
    for (int i = 1; i <= 5; ++i) d["pockets"].push_back({{"Index", i}, {"x", {i - 3.5, i - 2.5}}, {"y", {-5, -4.5}}});
    return d;
}

struct Map5Fixture : boardchecktest::BoardFolder {
    Map5Fixture() : BoardFolder(kConfig) {
        // One look per node is enough, as kConfig gives each node level 1 only.
        for (int node : {501, 502, 505, 506, 507, 509})
            dir.Write("assets/Animations/SkeletonData/Map5/" + std::to_string(node) + "_1_SkeletonData.json", kLooks);
    }
    // Does the whole round for one description: writes it, expands it, writes the generated files
    // and returns the problems found. It returns a value, so it uses EXPECT_TRUE; gtest's ASSERT
    // macros compile only in functions that return void.
    std::vector<std::string> Check(const Json& description) {
        dir.Write("assets/boards/map5.json", description.dump(2));
        boardgen::Board board = boardgen::Expand(description);
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(board.problems.empty()) << board.problems.front();
        for (const boardgen::GeneratedFile& file : boardgen::Files(board))
            dir.Write("assets/" + file.path + ".json", boardgen::FormatContent(file.content));
        // The qualifier is needed: the Check above hides the one it inherits, and a bare Check()
        // would not compile.
        return BoardFolder::Check();
    }
};

// Returns a reference, so edits reach the description that is checked afterwards.
Json& Building(Json& d, int nodeId) {
    for (Json& b : d["buildings"])
        if (b["NodeId"] == nodeId) return b;
    throw std::logic_error("no building");
}

TEST(Map5Check, MapFivesSceneryFitsAndReportsEachBrokenLinkOrCountOnce) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        // A list rather than one text, so that the unchanged board can expect no problem at all.
        std::vector<std::string> problems;
    };
    const std::string at = "boards/map5.json: ";
    // Some cases also show what is not reported. Dropping node 502 from GuardianList leaves two
    // hit counts for one guardian, yet only the broken link is expected: more counts than
    // guardians is no problem, fewer is. Both valkyrie cases expect one message, placed at the
    // switch, even when the field that was changed is the valkyrie's Button. Entries and volcanoes
    // are numbered from 1 in the messages, so the 0 in {1, 0} is entry 2.
    const std::vector<Case> cases{
        {"the scenery as it should be", [](Json&) {}, {}},
        {"fewer hit counts than guardians",
         [](Json& d) { Building(d, 509)["fields"]["GuardOnHitCountList"] = {3}; },
         {at + "Map5/Buildings/DungeonNode509: GuardOnHitCountList has 1 entries for the 2 guardians of its GuardianList"}},
        {"a hit count below 1",
         [](Json& d) { Building(d, 509)["fields"]["GuardOnHitCountList"] = {1, 0}; },
         {at + "Map5/Buildings/DungeonNode509: GuardOnHitCountList entry 2 is below 1"}},
        {"a guardian the dungeon building does not list",
         [](Json& d) { Building(d, 509)["fields"]["GuardianList"].erase(1); },
         {at + "Map5/Buildings/Node502: its DungeonNode \"Map5/Buildings/DungeonNode509\" is not a Map5DungeonNode "
               "whose GuardianList lists it"}},
        {"a volcano resting longer at least than at most",
         [](Json& d) { d["viewFields"]["VolcanoConfigList"][0]["MinCooldownPeriod"] = 5; },
         {at + "Map5: volcano 1: MinCooldownPeriod 5 exceeds MaxCooldownPeriod 4"}},
        {"an explorer's path of one waypoint",
         [](Json& d) { d["scenery"][0]["children"].erase(1); },
         {at + "Map5/Buildings/Node505: its Path \"Map5/ExplorerPath\" has 1 waypoints; it needs at least 2"}},
        {"a statue with fewer drop spots than coins",
         [](Json& d) { Building(d, 506)["dropSpots"].erase(0); },
         {at + "Map5/Buildings/Node506: 2 drop spots for a DropCount of 3"}},
        {"a switch of no valkyrie",
         [](Json& d) { d["scenery"][1]["components"][0]["Map5Valkyrie"] = "@Buildings/Node506"; },
         {at + "Map5/Switch: its Map5Valkyrie \"Map5/Buildings/Node506\" is not a Map5Valkyrie"}},
        {"a valkyrie whose button is another object",
         [](Json& d) { Building(d, 507)["fields"]["Button"] = "@ExplorerPath"; },
         {at + "Map5/Switch: the Button of its valkyrie Map5/Buildings/Node507 is \"Map5/ExplorerPath\", not this "
               "switch"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so files written for one case cannot affect the next.
        Map5Fixture f;
        Json d = Description();
        c.change(d);
        // Compares the complete lists in order, so an extra message fails the case just as a
        // missing one does.
        EXPECT_EQ(f.Check(d), c.problems) << c.what;
    }
}

}  // namespace
