// The board part of the content check: a small board description with its generated prefab in a
// temporary content folder, against a small configuration; one fault per case.
#include "devtools/checks/BoardCheck.h"

#include "devtools/BoardFolder.h"
#include "BoardGen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Map 1 of the configuration: nodes 101 to 103, 103 the dungeon entrance, pockets 1 to 5.
constexpr const char* kConfig = R"(
  CREATE TABLE map (map_id INTEGER PRIMARY KEY);
  INSERT INTO map VALUES (1);
  CREATE TABLE node (node_id INTEGER PRIMARY KEY, map_id INTEGER);
  CREATE TABLE node_level (node_id INTEGER, level INTEGER, display_type TEXT);
  CREATE TABLE slot_index (map_id INTEGER, slot INTEGER, "index" INTEGER);
  INSERT INTO node VALUES (101, 1), (102, 1), (103, 1), (201, 2);
  INSERT INTO node_level VALUES (101, 1, 'Normal'), (102, 1, 'Normal'), (103, 1, 'Dungeon'), (103, 2, 'Dungeon');
  INSERT INTO slot_index VALUES (1, 1, 2), (1, 2, 4), (1, 3, 1), (1, 4, 5), (1, 5, 3), (2, 1, 1);
)";

// Fault-free starting point for the board cases, so a case that alters one thing sees only what
// follows from that change. All three nodes of map 1 are in "buildings"; 102 has no "at" of its
// own and is listed in the moving group instead. Keep the order of "buildings": the cases below
// address them by position, 0 for node 101 and 2 for the dungeon.
Json Description() {
    Json d = Json::parse(R"({
      "map": 1,
      "walls": [{"name": "Outline", "points": [[-3, -5], [-3, 4], [3, 4], [3, -5]]}],
      "pockets": [],
      "defaults": {"building": {"collider": {"circle": 0.4}, "sprite": "b", "size": [1, 1]}},
      "buildings": [{"NodeId": 101, "at": [-1, 2]}, {"NodeId": 102}, {"NodeId": 103, "name": "DungeonNode103", "at": [0, 0]}],
      "movingGroups": [{"name": "Loop", "NodeMoveDuration": 4, "waypoints": [[0, 2], [1, 2], [1, 1]],
                        "nodes": [{"NodeId": 102, "InitWaypoint": 2}]}]
    })");
    // Pocket i spans x from i - 3.5 to i - 2.5, so pocket 1 covers -2.5 to -1.5 and pocket 5
    // covers 1.5 to 2.5: side by side without overlap, inside the outline's -3 to 3. The Index
    // values 1 to 5 match the five slots that slot_index gives map 1.
    for (int i = 1; i <= 5; ++i) d["pockets"].push_back({{"Index", i}, {"x", {i - 3.5, i - 2.5}}, {"y", {-5, -4.5}}});
    return d;
}

// A written fault stays in the folder until something overwrites it, so cases that must not see
// each other's files each build their own Fixture.
struct Fixture : boardchecktest::BoardFolder {
    Fixture() : BoardFolder(kConfig) {}
    // Writes the description and the files it expands to, the board itself as `committed` when given.
    void Write(const Json& description, const std::string* committed = nullptr) {
        dir.Write("assets/boards/map1.json", description.dump(2));
        // The board and its other files come from this one expansion, so without `committed` the
        // folder agrees with the description even when the description itself carries a fault.
        boardgen::Board board = boardgen::Expand(description);
        // `committed` wins over the expansion; a board without content becomes an empty file, and
        // any other goes through FormatContent, whose exact text the check expects to find.
        dir.Write("assets/Prefabs/World/Map/Map1.json", committed ? *committed
                                                        : board.content.is_null()
                                                            ? ""
                                                            : boardgen::FormatContent(board.content));
        if (board.content.is_null()) return;
        const auto files = boardgen::Files(board);
        // Starts at 1 because the board is already written above; writing entry 0 here would
        // replace the text given as `committed`.
        for (std::size_t i = 1; i < files.size(); ++i)
            dir.Write("assets/" + files[i].path + ".json", boardgen::FormatContent(files[i].content));
    }
};

// Baseline for the exact lists below: if the unchanged description gave a problem, that line would
// turn up in the other cases too.
TEST(BoardCheck, AGoodBoardHasNoProblem) {
    Fixture f;
    f.Write(Description());
    EXPECT_EQ(f.Check(), std::vector<std::string>{});
}

// Whole lists are compared, so an extra line, a doubled one or another order fails as well. One
// change can break two rules: node 201 in place of 101 is foreign to map 1 and also leaves 101
// without a building.
TEST(BoardCheck, ReportsEachFaultOfABoardOnce) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::vector<std::string> problems;
    };
    const std::string at = "boards/map1.json: ";
    // The indices are captured by value because the returned function runs after `pockets` has
    // returned. Only Index is overwritten: {1, 2, 2, 4, 5} makes the third zone a second 2, so 2
    // is carried twice and 3 by no zone.
    auto pockets = [](std::vector<int> indices) {
        return [indices](Json& d) {
            for (std::size_t i = 0; i < indices.size(); ++i) d["pockets"][i]["Index"] = indices[i];
        };
    };
    // A building without a "name" is reported as Node and its id, which is why erasing the
    // dungeon's name is enough to lose "DungeonNode". Waypoints count from 1: the path has three,
    // so 4 is the first value past its end.
    const std::vector<Case> cases{
        {"a node of another map",
         [](Json& d) { d["buildings"][0]["NodeId"] = 201; },
         {at + "building Node201: node 201 is not a node of map 1",
          at + "node 101 of map 1 has no building on the board"}},
        {"a node without a building",
         [](Json& d) { d["buildings"].erase(0); },
         {at + "node 101 of map 1 has no building on the board"}},
        {"a pocket Index twice",
         pockets({1, 2, 2, 4, 5}),
         {at + "pocket Index 2 is carried by 2 zones", at + "no zone carries pocket Index 3"}},
        {"a pocket Index past the slots",
         pockets({1, 2, 3, 4, 6}),
         {at + "pocket Index 6 is outside 1 to 5", at + "no zone carries pocket Index 5"}},
        {"the dungeon off the board",
         [](Json& d) { d["buildings"].erase(2); },
         {at + "node 103 of map 1 has no building on the board",
          at + "the dungeon building (node 103) is not on the board"}},
        {"the dungeon under another name",
         [](Json& d) { d["buildings"][2].erase("name"); },
         {at + "the dungeon building of node 103 needs an object name containing \"DungeonNode\""}},
        {"an InitWaypoint outside its path",
         [](Json& d) { d["movingGroups"][0]["nodes"][0]["InitWaypoint"] = 4; },
         {at + "movingGroups[0] (Loop): node 102: InitWaypoint 4 names no waypoint of its path (1 to 3)"}},
        {"a kind that is no building view",
         [](Json& d) { d["buildings"][0]["kind"] = "MapView"; },
         {at + "building Node101: kind \"MapView\" is not a building view (a BaseNodeView)"}},
        {"a kind that is not registered",
         [](Json& d) { d["buildings"][0]["kind"] = "TowerView"; },
         {at + "building Node101: kind \"TowerView\" is not a registered component type"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Json d = Description();
        // The change comes before Write, so the generated prefab follows the faulty description
        // and no line about a differing board joins the expected ones.
        c.change(d);
        f.Write(d);
        EXPECT_EQ(f.Check(), c.problems) << c.what;
    }
}

TEST(BoardCheck, ACommittedBoardThatDiffersFromItsDescriptionIsAProblem) {
    Fixture f;
    const std::string edited = "{\"objects\": []}\n";
    f.Write(Description(), &edited);
    // The edited board has no objects, yet a single line is expected: buildings and pockets are
    // judged by the description, not by the committed prefab.
    EXPECT_EQ(f.Check(),
              std::vector<std::string>{"boards/map1.json: Prefabs/World/Map/Map1.json differs from the board "
                                       "its description gives (run quorvell_boardgen on it)"});
    std::filesystem::remove(f.dir.Path() / "assets/Prefabs/World/Map/Map1.json");
    EXPECT_EQ(f.Check(), std::vector<std::string>{"boards/map1.json: the board Prefabs/World/Map/Map1.json is missing "
                                                  "(run quorvell_boardgen on the description)"});
}

// The attack map and the buildings' looks are compared like the board; a map of the configuration
// without a description has no board at all.
TEST(BoardCheck, TheAttackMapTheLooksAndEveryMapsBoardAreChecked) {
    Json d = Description();
    d["looks"] = Json::parse(R"([{"name": "State1", "duration": 1, "loop": true}, {"name": "Damaged", "duration": 1}])");
    // The second level is what gives node 102 the 102_2 look that is removed below.
    d["defaults"]["building"]["levels"] = 2;
    const std::string at = "boards/map1.json: ";
    {
        Fixture f;
        f.Write(d);
        // The clean result first shows that Write produced a matching attack map and every look,
        // so both later lines come from the two changes that follow.
        EXPECT_EQ(f.Check(), std::vector<std::string>{});
        f.dir.Write("assets/Prefabs/World/Map/AttackMap1.json", "{\"objects\": []}\n");
        std::filesystem::remove(f.dir.Path() / "assets/Animations/SkeletonData/Map1/102_2_SkeletonData.json");
        EXPECT_EQ(f.Check(),
                  (std::vector<std::string>{
                      at + "Prefabs/World/Map/AttackMap1.json differs from the attack map its description gives (run "
                           "quorvell_boardgen on it)",
                      at + "the look Animations/SkeletonData/Map1/102_2_SkeletonData.json is missing (run "
                           "quorvell_boardgen on the description)"}));
    }
    Fixture f;
    f.Write(d);
    // The configuration already has a node and a slot of map 2, and the other cases report nothing
    // about them; only a row in the map table calls for a board.
    f.Sql("INSERT INTO map VALUES (2)");
    EXPECT_EQ(f.Check(), std::vector<std::string>{"boards: map 2 has no board description (boards/map2.json)"});
}

// A dungeon table's description beside the board: its table is compared byte for byte, and it has no map,
// nodes or pockets to fit the configuration.
TEST(BoardCheck, ADungeonTableIsComparedWithItsDescriptionAndFitsNoMap) {
    Fixture f;
    f.Write(Description());
    // "dungeon" takes the place of "map" here, and its value "Test" leads to the prefab name
    // TestTable.
    const Json table = Json::parse(R"({
      "dungeon": "Test",
      "walls": [{"name": "Outline", "points": [[-3, -4], [-3, 5], [3, 5], [3, -4]]}],
      "flippers": [
        {"side": "left", "pivot": [-1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "maxMotorTorque": 400, "sprite": "f"},
        {"side": "right", "pivot": [1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "maxMotorTorque": 400, "sprite": "f"}],
      "drain": {"x": [-3, 3], "y": [-6, -5]},
      "ball": {"initial": [0, 3], "respawn": [1, 3], "appear": {"sprite": "r", "size": [1, 1], "skeleton": "S"}}
    })");
    f.dir.Write("assets/boards/dungeon_test.json", table.dump(2));
    const std::string prefab = "assets/Prefabs/World/Dungeon/TestTable.json";
    // Written by hand, as Fixture::Write covers only the files of map 1, but through the same
    // Expand and FormatContent so that the bytes agree.
    f.dir.Write(prefab, boardgen::FormatContent(boardgen::Expand(table).content));
    EXPECT_EQ(f.Check(), std::vector<std::string>{});
    f.dir.Write(prefab, "{\"objects\": []}\n");
    EXPECT_EQ(f.Check(), std::vector<std::string>{"boards/dungeon_test.json: Prefabs/World/Dungeon/TestTable.json "
                                                  "differs from the dungeon table its description gives (run "
                                                  "quorvell_boardgen on it)"});
}

TEST(BoardCheck, BoardsNeedTheConfiguration) {
    Fixture f;
    f.Write(Description());
    // CheckBoards is called directly to pass a configuration path that does not exist. The board
    // itself is good, and the missing configuration is the only line expected.
    EXPECT_EQ(kvx::CheckBoards(f.dir.Path() / "assets", f.dir.Path() / "none.gamedata", f.types),
              std::vector<std::string>{"boards: the configuration " + (f.dir.Path() / "none.gamedata").string() +
                                       " is missing"});
}

}  // namespace
