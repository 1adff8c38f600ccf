// The building-kind part of the board check: a board of every kind in a temporary content folder, with
// the looks of every level, against a small configuration; one fault per case.
#include "devtools/checks/BoardCheck.h"

#include "devtools/BoardFolder.h"
#include "BoardGen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Map 1: two levels per node; 101 is the blacksmith's node (3 hits), 102 the multiplier's, 103 the
// dungeon entrance, 104 the walker's, 105 the spawn building's, 106 and 107 a toggle group.
constexpr const char* kConfig = R"(
  CREATE TABLE map (map_id INTEGER PRIMARY KEY);
  INSERT INTO map VALUES (1);
  CREATE TABLE node (node_id INTEGER PRIMARY KEY, map_id INTEGER, trigger_hit_count INTEGER);
  CREATE TABLE node_level (node_id INTEGER, level INTEGER, display_type TEXT);
  CREATE TABLE node_reward (node_id INTEGER, level INTEGER, node_reward_type TEXT);
  CREATE TABLE slot_index (map_id INTEGER, slot INTEGER, "index" INTEGER);
  INSERT INTO node VALUES (101, 1, 3), (102, 1, 1), (103, 1, 30), (104, 1, 1), (105, 1, 1), (106, 1, 1), (107, 1, 2);
  INSERT INTO node_level SELECT node_id, 1, 'Normal' FROM node;
  INSERT INTO node_level SELECT node_id, 2, 'Normal' FROM node;
  UPDATE node_level SET display_type = 'Dungeon' WHERE node_id = 103;
  INSERT INTO node_reward SELECT node_id, level, 'Coin' FROM node_level;
  UPDATE node_reward SET node_reward_type = 'CoinMultiplier' WHERE node_id = 102;
  UPDATE node_reward SET node_reward_type = 'Dungeon' WHERE node_id = 103;
  INSERT INTO slot_index VALUES (1, 1, 2), (1, 2, 4), (1, 3, 1), (1, 4, 5), (1, 5, 3);
)";

// Every look a kind plays.
constexpr const char* kLooks = R"({"animations": [
  {"name": "State1", "duration": 1}, {"name": "State2", "duration": 1}, {"name": "State3", "duration": 1},
  {"name": "State1Base", "duration": 1}, {"name": "State1To2", "duration": 1},
  {"name": "State1To3", "duration": 1}, {"name": "State2To3", "duration": 1},
  {"name": "State2Collect", "duration": 1}, {"name": "State3Collect", "duration": 1},
  {"name": "Move", "duration": 1}, {"name": "MoveBack", "duration": 1},
  {"name": "MoveToInactive", "duration": 1}, {"name": "MoveBackToInactive", "duration": 1},
  {"name": "Inactive", "duration": 1}, {"name": "InactiveToMove", "duration": 1},
  {"name": "Damaged", "duration": 1}]})";

// Every look but `animation`.
std::string LooksWithout(const std::string& animation) {
    // The cut works on plain text, so the entry must match the list letter by letter, spaces
    // included. The quote that closes the name keeps "State2" from matching "State2To3".
    std::string looks = kLooks;
    // The comma after the entry goes with it, which keeps the rest valid JSON. "Damaged", the last
    // entry, has no comma after it and cannot be removed this way.
    const std::string cut = "{\"name\": \"" + animation + "\", \"duration\": 1},";
    // For a name that is not in the list, find gives npos and replace throws std::out_of_range, so
    // a misspelt animation stops the case instead of leaving the look whole.
    looks.replace(looks.find(cut), cut.size(), "");
    return looks;
}

// Parses a new object on each call, so a case may edit its copy freely. Some counts have to agree
// with kConfig: building 104 has one path for each of its two levels, and building 105 has one
// collectible for its one spawn spot.
Json Description() {
    Json d = Json::parse(R"({
      "map": 1,
      "walls": [{"name": "Outline", "points": [[-3, -5], [-3, 4], [3, 4], [3, -5]]}],
      "pockets": [],
      "defaults": {"building": {"collider": {"circle": 0.4}, "sprite": "b", "size": [1, 1]}},
      "buildings": [
        {"NodeId": 101, "kind": "Map1Blacksmith", "at": [-2, 2]},
        {"NodeId": 102, "kind": "MultiplierNodeView", "at": [0, 2]},
        {"NodeId": 103, "kind": "DungeonNodeView", "name": "DungeonNode103", "at": [2, 2]},
        {"NodeId": 104, "kind": "Map1Jester", "Collider": true, "paths": [[[-2, 0], [-1, 0]], [[-2, 0.5], [-1, 0.5]]],
         "dropSpots": [[0.5, 0]]},
        {"NodeId": 105, "kind": "SpawnNodeView", "at": [1, 0], "spawnSpots": [[1, -1]],
         "collectibles": [{"collider": {"circle": 0.2}, "sprite": "c", "size": [0.4, 0.4]}]},
        {"NodeId": 106, "kind": "GroupToggleNodeView", "at": [-1, -2]},
        {"NodeId": 107, "kind": "GroupToggleNodeView", "at": [1, -2]}
      ],
      "toggleGroups": [{"nodes": [106, 107], "RewardCount": 1}]
    })");
    // The pockets stand side by side, each 1 wide: i = 1 spans x from -2.5 to -1.5 and i = 5 from
    // 1.5 to 2.5. nlohmann turns a list of pairs that start with a string into an object, and a
    // list of numbers into an array.
    for (int i = 1; i <= 5; ++i) d["pockets"].push_back({{"Index", i}, {"x", {i - 3.5, i - 2.5}}, {"y", {-5, -4.5}}});
    return d;
}

struct KindFixture : boardchecktest::BoardFolder {
    KindFixture() : BoardFolder(kConfig) {
        // Gives both levels of all seven nodes the full list of animations, so a case only has to
        // overwrite or delete the one look it is about.
        for (int node = 101; node <= 107; ++node)
            for (int level : {1, 2}) WriteLook(node, level, kLooks);
    }
    void WriteLook(int node, int level, const std::string& text) {
        dir.Write("assets/Animations/SkeletonData/Map1/" + std::to_string(node) + "_" + std::to_string(level) +
                      "_SkeletonData.json",
                  text);
    }
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. If the
    // description does not expand, the test is marked as failed and no generated file is written,
    // but the caller still goes on to its Check.
    void Write(const Json& description) {
        dir.Write("assets/boards/map1.json", description.dump(2));
        boardgen::Board board = boardgen::Expand(description);
        ASSERT_TRUE(board.problems.empty()) << board.problems.front();
        for (const boardgen::GeneratedFile& file : boardgen::Files(board))
            dir.Write("assets/" + file.path + ".json", boardgen::FormatContent(file.content));
    }
};

// Hands back a reference into `d`, so what a case assigns or erases through it changes the
// description itself. An id that no building has throws, which fails the test.
Json& Building(Json& d, int nodeId) {
    for (Json& b : d["buildings"])
        if (b["NodeId"] == nodeId) return b;
    throw std::logic_error("no building");
}

TEST(KindCheck, ABoardOfEveryKindHasNoProblemAndAsksForTheBladeOfEveryLevel) {
    KindFixture f;
    Json d = Description();
    Building(d, 102)["kind"] = "RotateNodeView";
    // Changes both levels, as the WHERE clause names none: node 102 is no longer a multiplier
    // here, so its CoinMultiplier rewards go too.
    f.Sql("UPDATE node_reward SET node_reward_type = 'Coin' WHERE node_id = 102");
    f.Write(d);
    std::vector<kvx::AddressedSprite> sprites;
    EXPECT_EQ(f.Check(&sprites), std::vector<std::string>{});
    // An ASSERT, because the lines below index the list. The two sprites come from the two levels
    // of node 102, level 1 first.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].sprite, "102_1_rotate");
    EXPECT_EQ(sprites[1].sprite, "102_2_rotate");
    EXPECT_EQ(sprites[1].atlas, "ViewManager.MapAtlas");
}

// The whole list of problems is compared, so a case must cause its one message and no other. That
// is why a case that gives building 105 another kind also erases its spawn fields.
TEST(KindCheck, ReportsEachFaultOfAKindOnce) {
    struct Case {
        const char* what;
        std::function<void(Json&, KindFixture&)> change;
        std::string problem;
    };
    const std::string at = "boards/map1.json: ";
    // The toggle group has 2 buildings, so a RewardCount of 0 or 3 lies just outside the range at
    // either end. Adding node 101 leaves RewardCount 1 within range, so only the kind of the new
    // member is wrong.
    const std::vector<Case> cases{
        {"a blacksmith on a node of 2 hits",
         [](Json&, KindFixture& f) { f.Sql("UPDATE node SET trigger_hit_count = 2 WHERE node_id = 101"); },
         at + "building Node101 (Map1Blacksmith): its three stages need a node of trigger count 3; node 101 has 2"},
        {"a farm on a node of 1 hit",
         [](Json& d, KindFixture&) { Building(d, 105)["kind"] = "Map1Farm"; Building(d, 105).erase("collectibles");
                                     Building(d, 105).erase("spawnSpots"); },
         at + "building Node105 (Map1Farm): its three stages need a node of trigger count 3; node 105 has 1"},
        {"a multiplier level paying coins",
         [](Json&, KindFixture& f) {
             // Level 1 keeps its CoinMultiplier reward, so the message names level 2 alone.
             f.Sql("UPDATE node_reward SET node_reward_type = 'Coin' WHERE node_id = 102 AND level = 2");
         },
         at + "building Node102 (MultiplierNodeView): node 102 level 2 pays \"Coin\", not \"CoinMultiplier\""},
        {"a level without a reward row",
         [](Json&, KindFixture& f) { f.Sql("DELETE FROM node_reward WHERE node_id = 106 AND level = 1"); },
         at + "building Node106 (GroupToggleNodeView): node 106 level 1 has no reward row"},
        {"a walker without a path for its second level",
         [](Json& d, KindFixture&) { Building(d, 104)["paths"].erase(1); },
         at + "building Node104 (Map1Jester): 1 paths for the 2 levels of node 104"},
        {"two collectibles on one spot",
         [](Json& d, KindFixture&) {
             Building(d, 105)["collectibles"].push_back(Building(d, 105)["collectibles"][0]);
         },
         at + "building Node105 (SpawnNodeView): 2 collectibles for 1 spots"},
        {"a group dealing no reward",
         [](Json& d, KindFixture&) { d["toggleGroups"][0]["RewardCount"] = 0; },
         at + "toggle group 1: RewardCount 0 is outside 1 to its 2 buildings"},
        {"a group dealing more rewards than it has buildings",
         [](Json& d, KindFixture&) { d["toggleGroups"][0]["RewardCount"] = 3; },
         at + "toggle group 1: RewardCount 3 is outside 1 to its 2 buildings"},
        {"a group member that is no toggle building",
         [](Json& d, KindFixture&) { d["toggleGroups"][0]["nodes"].push_back(101); },
         at + "toggle group 1: node 101 is not a GroupToggleNodeView"},
        {"a look without a kind's animation",
         [](Json&, KindFixture& f) {
             // Replaces the look of level 2 only; level 1 keeps the full list and stays silent.
             f.WriteLook(101, 2, LooksWithout("State2To3"));
         },
         at + "building Node101 (Map1Blacksmith): the look of level 2 (Animations/SkeletonData/Map1/101_2_SkeletonData) "
              "has no animation \"State2To3\""},
        {"a flying swing whose look lacks the grown state",
         [](Json& d, KindFixture& f) {
             Building(d, 105)["kind"] = "Map4FlyingSwing";
             Building(d, 105).erase("collectibles");
             Building(d, 105).erase("spawnSpots");
             f.WriteLook(105, 1, LooksWithout("State2"));
         },
         at + "building Node105 (Map4FlyingSwing): the look of level 1 (Animations/SkeletonData/Map1/105_1_SkeletonData) "
              "has no animation \"State2\""},
        {"a level without its look",
         [](Json&, KindFixture& f) {
             // The fixture has already written this look, so it is deleted here. A missing look
             // gives one message, not one for each animation it would have held.
             std::filesystem::remove(f.dir.Path() / "assets/Animations/SkeletonData/Map1/103_1_SkeletonData.json");
         },
         at + "building DungeonNode103 (DungeonNodeView): the look of level 1 "
              "(Animations/SkeletonData/Map1/103_1_SkeletonData) is missing"},
    };
    for (const Case& c : cases) {
        KindFixture f;
        Json d = Description();
        // Must run before Write, which expands the description as it stands at that moment.
        c.change(d, f);
        f.Write(d);
        EXPECT_EQ(f.Check(), std::vector<std::string>{c.problem}) << c.what;
    }
}

}  // namespace
