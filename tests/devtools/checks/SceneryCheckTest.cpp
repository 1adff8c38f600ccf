// The scenery parts of the content check, each in a temporary content folder against a small
// configuration, one fault per case: the board check of boards of maps 2 and 3 with their scenery and the
// looks of every level; the scenery check of a small board of map 4's scenery kinds, and the names it
// lists for the content check.
#include "devtools/BoardFolder.h"

#include "devtools/checks/SceneryCheck.h"

#include "BoardGen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Maps 2 and 3, one level per node: ships 201 and 202, the digger 203 (3 hits), the dungeon 209; the
// cart 301 (1 hit), the cowboy 302, the duellists 304 and 305, the dungeon 309.
constexpr const char* kConfig = R"(
  CREATE TABLE map (map_id INTEGER PRIMARY KEY);
  INSERT INTO map VALUES (2), (3);
  CREATE TABLE node (node_id INTEGER PRIMARY KEY, map_id INTEGER, trigger_hit_count INTEGER);
  CREATE TABLE node_level (node_id INTEGER, level INTEGER, display_type TEXT);
  CREATE TABLE node_reward (node_id INTEGER, level INTEGER, node_reward_type TEXT);
  CREATE TABLE slot_index (map_id INTEGER, slot INTEGER, "index" INTEGER);
  INSERT INTO node VALUES (201, 2, 1), (202, 2, 1), (203, 2, 3), (209, 2, 30),
                          (301, 3, 1), (302, 3, 1), (304, 3, 1), (305, 3, 1), (309, 3, 30);
  INSERT INTO node_level SELECT node_id, 1, 'Normal' FROM node;
  UPDATE node_level SET display_type = 'Dungeon' WHERE node_id IN (209, 309);
  INSERT INTO node_reward SELECT node_id, level, 'Coin' FROM node_level;
  UPDATE node_reward SET node_reward_type = 'Dungeon' WHERE node_id IN (209, 309);
  INSERT INTO slot_index SELECT map_id, k, k FROM map CROSS JOIN (SELECT 1 AS k UNION SELECT 2 UNION SELECT 3
                                                               UNION SELECT 4 UNION SELECT 5);
)";

// Shared by all nodes of both maps, so it holds what each of their kinds needs. Two cases cut
// pieces out of it by exact text: the "Fire" entry with the comma after it, and the "events" part
// of "State1ToAttack". Changing the spacing or the event time of 0.3 here means changing those
// cases as well.
constexpr const char* kLooks = R"({"animations": [
  {"name": "State1", "duration": 1}, {"name": "State2", "duration": 1}, {"name": "State3", "duration": 1},
  {"name": "State1To2", "duration": 1}, {"name": "State2To3", "duration": 1}, {"name": "State2Collect", "duration": 1},
  {"name": "State3Collect", "duration": 1}, {"name": "Fire", "duration": 1},
  {"name": "Move", "duration": 1}, {"name": "MoveBack", "duration": 1},
  {"name": "MoveWithReward", "duration": 1}, {"name": "MoveBackWithReward", "duration": 1},
  {"name": "MoveToInactive", "duration": 1}, {"name": "MoveBackToInactive", "duration": 1},
  {"name": "Inactive", "duration": 1}, {"name": "InactiveToMove", "duration": 1},
  {"name": "State1ToAttack", "duration": 0.5, "events": [{"name": "attack", "time": 0.3}]},
  {"name": "Attack", "duration": 1}, {"name": "AttackToState1", "duration": 1},
  {"name": "State1ToInactive", "duration": 1}, {"name": "InactiveToState1", "duration": 1},
  {"name": "Damaged", "duration": 1}]})";

// Holds what the boards of both maps share. It has no buildings yet; Map2 and Map3 each add their
// own along with the view.
Json Board(int map) {
    Json d = Json::parse(R"({
      "walls": [{"name": "Outline", "points": [[-3, -5], [-3, 4], [3, 4], [3, -5]]}],
      "pockets": [],
      "defaults": {"building": {"collider": {"circle": 0.3}, "sprite": "b", "size": [1, 1]}}
    })");
    // Write takes the number in the file name from this field, so map 2 ends up in map2.json.
    d["map"] = map;
    // Here i = 2 spans x from -1.5 to -0.5. The Index values 1 to 5 match the five slot_index rows
    // that kConfig inserts for each map.
    for (int i = 1; i <= 5; ++i) d["pockets"].push_back({{"Index", i}, {"x", {i - 3.5, i - 2.5}}, {"y", {-5, -4.5}}});
    return d;
}

Json Map2() {
    Json d = Board(2);
    d["view"] = "Map2";
    // The two ships have no "at"; their places come from the waypoints in "pirates", matched by
    // NodeId. A case that takes a ship off its route therefore has to give the building a place of
    // its own.
    d["buildings"] = Json::parse(R"([
      {"NodeId": 201, "kind": "Map2Pirate", "ShootSpot": [0, 0.1]},
      {"NodeId": 202, "kind": "Map2Pirate"},
      {"NodeId": 203, "kind": "Map2Digger", "at": [-2, 0]},
      {"NodeId": 209, "name": "DungeonNode209", "kind": "DungeonNodeView", "at": [0, 0]}])");
    // The cases and the messages use positions in this list: pirates[0] is node 201 and pirates[1]
    // is node 202.
    d["pirates"] = Json::parse(R"([
      {"NodeId": 201, "waypoints": [[1, 2], [2, 2]], "NodeMoveDuration": 3, "PreFireDuration": 0.5, "FireInterval": 0.5,
       "FireCount": 2, "WaitDuration": 1},
      {"NodeId": 202, "waypoints": [[-1, 2], [-2, 2]], "NodeMoveDuration": 3, "PreFireDuration": 0.5, "FireInterval": 0.5,
       "FireCount": 2, "WaitDuration": 1}])");
    return d;
}

Json Map3() {
    Json d = Board(3);
    d["view"] = "Map3";
    d["CartRewardInterval"] = 1;
    // The order counts, since messages name positions such as buildings[1] for node 302 and
    // buildings[2] for node 304. The cowboy's path has 3 waypoints, one more than CowInitIndex 2,
    // the least that passes. Nodes 304 and 305 name each other as AttackTarget, and each has 3
    // drop spots for a DropCount of 3.
    d["buildings"] = Json::parse(R"([
      {"NodeId": 301, "kind": "EarnOnceRewardNodeView"},
      {"NodeId": 302, "kind": "Map3Cowboy", "collider": {"capsule": [0.35, 0.6], "offset": [0, 0.2]}, "Collider": true,
       "Cow": "Cow", "CowInitIndex": 2, "paths": [[[-1, 2], [0, 2.2], [1, 2]]], "dropSpots": [[0, -0.5]]},
      {"NodeId": 304, "kind": "Map3Duel", "at": [2, 1], "FireSpot": [-0.3, 0], "AttackTarget": 305,
       "dropSpots": [[0, -0.5], [0.3, -0.5], [-0.3, -0.5]]},
      {"NodeId": 305, "kind": "Map3Duel", "at": [-2, 1], "FireSpot": [0.3, 0], "AttackTarget": 304,
       "dropSpots": [[0, -0.5], [0.3, -0.5], [-0.3, -0.5]]},
      {"NodeId": 309, "name": "DungeonNode309", "kind": "DungeonNodeView", "at": [0, 0]}])");
    // Cart 301 has no "at" among the buildings because it gets its place from this group.
    d["movingGroups"] = Json::parse(R"([{"name": "Carousel", "NodeMoveDuration": 4, "waypoints": [[-1, -2], [1, -2]],
                                         "nodes": [{"NodeId": 301}]}])");
    // The name has to equal the "Cow" field of building 302, which refers to this obstacle.
    d["obstacles"] = Json::parse(R"([{"name": "Cow", "at": [0, 2], "collider": {"circle": 0.2}, "sprite": "c",
                                      "size": [0.5, 0.5]}])");
    return d;
}

struct SceneryFixture : boardchecktest::BoardFolder {
    SceneryFixture() : BoardFolder(kConfig) {
        // The ids are listed one by one because they have gaps; each needs one look, for its only
        // level.
        for (int node : {201, 202, 203, 209, 301, 302, 304, 305, 309}) WriteLook(node, kLooks);
    }
    void WriteLook(int node, const std::string& text) {
        // The hundreds of the node id give the map folder by integer division: 203 / 100 is 2 and
        // 309 / 100 is 3. An id outside this scheme would land in the wrong folder.
        dir.Write(fmt::format("assets/Animations/SkeletonData/Map{}/{}_1_SkeletonData.json", node / 100, node), text);
    }
    // Writes the description and, when it expands, what it gives.
    void Write(const Json& description) {
        // The description is written before it is expanded, so the check finds it even when it is
        // faulty. get<int> turns the JSON value into a plain number for the file name.
        dir.Write(fmt::format("assets/boards/map{}.json", description["map"].get<int>()), description.dump(2));
        // Problems found while expanding are not asserted here, as many cases break the
        // description on purpose and expect the check to report it.
        boardgen::Board board = boardgen::Expand(description);
        for (const boardgen::GeneratedFile& file : boardgen::Files(board))
            if (!file.content.is_null()) dir.Write("assets/" + file.path + ".json", boardgen::FormatContent(file.content));
    }
};

// Gives a reference into the description, so a case can assign or erase fields in place. Both maps
// use it, because each id exists in only one of them.
Json& Building(Json& d, int nodeId) {
    for (Json& b : d["buildings"])
        if (b["NodeId"] == nodeId) return b;
    throw std::logic_error("no building");
}

// Unlike a comparison of whole lists, a faulty case only needs its message to be among those
// reported, so a fault may bring others with it. Only the case without a fault demands an empty
// list.
TEST(SceneryCheck, ReportsEachFaultOfTheScenery) {
    struct Case {
        const char* what;
        // Each case receives both boards and the fixture, and leaves unnamed what it does not
        // touch.
        std::function<void(Json& map2, Json& map3, SceneryFixture&)> change;
        std::string problem;
    };
    const std::string at2 = "boards/map2.json: ", at3 = "boards/map3.json: ";
    // Some cases sit right on a limit. Erasing the cowboy's third waypoint leaves 2, which is not
    // more than the cow's start of 2. Erasing one of 305's drop spots leaves 2 for a DropCount of
    // 3. When 305 aims at 302, the message is about 304, whose target no longer names it back.
    const std::vector<Case> cases{
        {"no fault", [](Json&, Json&, SceneryFixture&) {}, ""},
        {"a single ship",
         [](Json& d, Json&, SceneryFixture&) {
             // Leaves 201 as the only ship. Node 202 loses its route, so the next two lines make
             // it an ordinary reward building with a place of its own.
             d["pirates"].erase(1);
             Building(d, 202)["kind"] = "RewardNodeView";
             Building(d, 202)["at"] = {1, 1};
         },
         at2 + "a Map2 board needs at least two ships in \"pirates\" (one to aim at another); it has 1"},
        {"a route of one waypoint",
         [](Json& d, Json&, SceneryFixture&) { d["pirates"][0]["waypoints"].erase(1); },
         at2 + "pirates[0] (node 201): \"waypoints\" needs a list of at least 2 points"},
        {"a ship firing nothing", [](Json& d, Json&, SceneryFixture&) { d["pirates"][1]["FireCount"] = 0; },
         at2 + "pirates[1] (node 202): \"FireCount\" must be 1 or more"},
        {"a digger of 2 hits",
         [](Json&, Json&, SceneryFixture& f) { f.Sql("UPDATE node SET trigger_hit_count = 2 WHERE node_id = 203"); },
         at2 + "building Node203 (Map2Digger): its three stages need a node of trigger count 3; node 203 has 2"},
        {"a cart of 2 hits",
         [](Json&, Json&, SceneryFixture& f) { f.Sql("UPDATE node SET trigger_hit_count = 2 WHERE node_id = 301"); },
         at3 + "building Node301 (EarnOnceRewardNodeView): a cart's one hit must complete its count; node 301 has "
               "trigger count 2"},
        {"a cart off the moving paths",
         [](Json&, Json& d, SceneryFixture&) {
             d.erase("movingGroups");
             // Without the group the cart has no place, so it gets one here; what remains wrong is
             // that it rides nothing.
             Building(d, 301)["at"] = {1, -2};
         },
         at3 + "building Node301 (EarnOnceRewardNodeView): a cart rides a moving group; node 301 is in none"},
        {"a cow path no longer than the cow's start",
         [](Json&, Json& d, SceneryFixture&) { Building(d, 302)["paths"][0].erase(2); },
         at3 + "buildings[1] (Node302): the path of level 1 has 2 waypoints, not more than the cow's start 2"},
        {"a duellist without an opponent",
         [](Json&, Json& d, SceneryFixture&) {
             Building(d, 304).erase("AttackTarget");
             Building(d, 305).erase("AttackTarget");
             // Node 305 stops being a duellist, so that 304 is the only one left without an
             // opponent.
             Building(d, 305)["kind"] = "RewardNodeView";
         },
         at3 + "duellist 304: \"AttackTarget\" is missing"},
        {"a duellist aiming at itself",
         [](Json&, Json& d, SceneryFixture&) {
             Building(d, 304)["AttackTarget"] = 304;
             // Node 305 must turn away from 304 as well, but the case looks only for the message
             // about 304.
             Building(d, 305)["AttackTarget"] = 305;
         },
         at3 + "buildings[2] (Node304): \"AttackTarget\" names the building itself"},
        {"a duellist not named back",
         [](Json&, Json& d, SceneryFixture&) { Building(d, 305)["AttackTarget"] = 302; },
         at3 + "duellist 304: its AttackTarget 305 does not name it back"},
        {"a duellist with fewer drop spots than coins",
         [](Json&, Json& d, SceneryFixture&) { Building(d, 305)["dropSpots"].erase(0); },
         at3 + "duellist 305: 2 drop spots for its DropCount 3"},
        {"an aim without its attack event",
         [](Json&, Json&, SceneryFixture& f) {
             std::string looks = kLooks;
             // The cut starts at the comma before "events", so "State1ToAttack" keeps its name and
             // duration and the JSON stays valid. Only the event is gone, which tells this fault
             // apart from a missing animation.
             const std::string cut = ", \"events\": [{\"name\": \"attack\", \"time\": 0.3}]";
             looks.replace(looks.find(cut), cut.size(), "");
             // Only the look of 305 changes; 304 still has its event, so the message can name 305
             // alone.
             f.WriteLook(305, looks);
         },
         at3 + "building Node305 (Map3Duel): the look of level 1 (Animations/SkeletonData/Map3/305_1_SkeletonData) "
               "raises no event \"attack\" in \"State1ToAttack\""},
        {"a ship's look without \"Fire\"",
         [](Json&, Json&, SceneryFixture& f) {
             std::string looks = kLooks;
             // Takes the comma after the entry too, or the list would hold two commas in a row and
             // no longer parse.
             const std::string cut = "{\"name\": \"Fire\", \"duration\": 1},";
             looks.replace(looks.find(cut), cut.size(), "");
             f.WriteLook(202, looks);
         },
         at2 + "building Node202 (Map2Pirate): the look of level 1 (Animations/SkeletonData/Map2/202_1_SkeletonData) "
               "has no animation \"Fire\""},
    };
    for (const Case& c : cases) {
        SceneryFixture f;
        Json map2 = Map2(), map3 = Map3();
        // The change comes before both writes, since Write saves and expands the boards as they
        // are when it is called.
        c.change(map2, map3, f);
        f.Write(map2);
        f.Write(map3);
        // One check covers both maps, so the board a case leaves alone is present and correct
        // while the other is faulty.
        std::vector<std::string> problems = f.Check();
        // If the expected message is missing, the failure shows the first problem that was
        // reported; the test for an empty list keeps front() from being called when there is none.
        if (c.problem.empty())
            EXPECT_EQ(problems, std::vector<std::string>{}) << c.what;
        else
            EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
                << c.what << ": " << (problems.empty() ? std::string("no problem") : problems.front());
    }
}

// Nodes 402 and 404 have two levels and 401 has one. The names expected from the good board depend
// on these rows: a third level for 402 would call for a third track.
constexpr const char* kMap4Config = R"(
  CREATE TABLE node (node_id INTEGER PRIMARY KEY, map_id INTEGER);
  CREATE TABLE node_level (node_id INTEGER, level INTEGER, display_type TEXT);
  INSERT INTO node VALUES (401, 4), (402, 4), (404, 4);
  INSERT INTO node_level VALUES (401, 1, 'Normal'), (402, 1, 'Normal'), (402, 2, 'Normal'), (404, 1, 'Normal'), (404, 2, 'Normal');
)";

// Map 4: the swing 401, the coaster 402 and the slide 404 with its mouth and exit.
Json Map4Board() {
    // This is the finished board file, not a description, so nothing is expanded. The mouth and
    // the exit are children of the slide, because an exit must have a Map4WaterSlide among its
    // parents. The slide sets no launch angles; the cases add them one at a time.
    return Json::parse(R"({"objects": [{"name": "Map4", "children": [{"name": "Buildings", "children": [
      {"name": "Node401", "components": [{"type": "Map4FlyingSwing", "NodeId": 401, "OriginalScale": [1, 1, 1],
        "ActiveScale": [1.5, 1.5, 1], "OriginalBouncingForce": 35, "ActiveBouncingForce": 70}]},
      {"name": "Node402", "components": [{"type": "Map4RollerCoaster", "NodeId": 402}]},
      {"name": "Node404", "components": [{"type": "Map4WaterSlide", "NodeId": 404}], "children": [
        {"name": "Mouth", "components": [{"type": "Map4WaterSlideEntrance"}]},
        {"name": "Exit", "components": [{"type": "Map4WaterSlideExit"}]}]}]}]}]})");
}

// Goes by position, not by node id: 0 is the swing 401, 1 the coaster 402 and 2 the slide 404. An
// index past the end would not fail, as nlohmann fills the array with nulls up to it.
Json& Map4Building(Json& board, int index) { return board["objects"][0]["children"][0]["children"][index]; }

struct Map4Fixture : boardchecktest::BoardFolder {
    Map4Fixture() : BoardFolder(kMap4Config) {}
    // Runs the scenery check directly instead of the whole board check, and returns both the
    // problems and the names it collects. The board is saved under assets first, and its path
    // below that folder opens each message.
    kvx::SceneryCheckResult CheckMap4(const Json& board) {
        dir.Write("assets/Prefabs/World/Map/Map4.json", board.dump(2));
        return kvx::CheckScenery(dir.Path() / "assets", dir.Path() / "app.gamedata");
    }
};

// The track files it expects are written neither here nor by Map4Fixture, so the check is expected
// to list their names without calling them missing.
TEST(SceneryCheck, AGoodBoardListsTheTracksAndTubesOfEveryLevel) {
    Map4Fixture f;
    const auto result = f.CheckMap4(Map4Board());
    EXPECT_EQ(result.problems, std::vector<std::string>{});
    std::vector<std::string> sprites, resources;
    // Joins atlas and sprite into one text, so the whole list can be compared with plain strings.
    for (const auto& s : result.names.sprites) sprites.push_back(s.atlas + " " + s.sprite);
    for (const auto& r : result.names.resources) {
        std::string line = r.path;
        // Appends the animations in the order they are listed, so "State1To2 State1" would not
        // match the same two the other way round.
        for (const auto& a : r.animations) line += " " + a;
        resources.push_back(line);
        EXPECT_FALSE(r.genericStandIn) << r.path;
    }
    // The order is part of the expectation: the tube of level 1 comes before that of level 2, and
    // the tracks below follow the same rule. The swing adds no name to either list.
    EXPECT_EQ(sprites, (std::vector<std::string>{"ViewManager.MapAtlas map_4_tube_1", "ViewManager.MapAtlas map_4_tube_2"}));
    EXPECT_EQ(resources, (std::vector<std::string>{
                             "Animations/SkeletonData/Map4/402_1_track_SkeletonData State1To2 State1",
                             "Animations/SkeletonData/Map4/402_2_track_SkeletonData State1To2 State1",
                         }));
}

TEST(SceneryCheck, ReportsEachFaultOfMap4Scenery) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string problem;
    };
    const std::string at = "Prefabs/World/Map/Map4.json: Map4/Buildings/";
    // Each change leaves the rest of the board correct. The stray exit goes under the coaster
    // while the slide keeps its own, so only the stray one is reported. An ActiveScale of {1, 1.2,
    // 1} fails although y grows, since x stays at 1. An ActiveBouncingForce of 35 fails because it
    // only equals the original.
    const std::vector<Case> cases = {
        {"an exit outside the slide",
         [](Json& b) { Map4Building(b, 1)["children"] = Json::array({{{"name", "Exit"}, {"components", {{{"type", "Map4WaterSlideExit"}}}}}}); },
         at + "Node402/Exit: the water-slide exit has no Map4WaterSlide among its parents"},
        {"a slide without a mouth", [](Json& b) { Map4Building(b, 2)["children"].erase(0); },
         at + "Node404: the water slide has no entrance (Map4WaterSlideEntrance)"},
        {"a limit below 270", [](Json& b) { Map4Building(b, 2)["components"][0]["MinLaunchAngle"] = 260; },
         at + "Node404: launch angle 260 is outside [270, 450]"},
        {"a limit above 450", [](Json& b) { Map4Building(b, 2)["components"][0]["MaxLaunchAngle"] = 460; },
         at + "Node404: launch angle 460 is outside [270, 450]"},
        {"limits the wrong way round",
         [](Json& b) {
             // Both 400 and 320 lie within [270, 450], so neither limit is wrong by itself and
             // only their order is reported.
             Map4Building(b, 2)["components"][0]["MinLaunchAngle"] = 400;
             Map4Building(b, 2)["components"][0]["MaxLaunchAngle"] = 320;
         },
         at + "Node404: MinLaunchAngle 400 is above MaxLaunchAngle 320"},
        {"a swing that does not grow", [](Json& b) { Map4Building(b, 0)["components"][0]["ActiveScale"] = {1, 1.2, 1}; },
         at + "Node401: the flying swing's ActiveScale is not above its OriginalScale"},
        {"a swing that does not push harder", [](Json& b) { Map4Building(b, 0)["components"][0]["ActiveBouncingForce"] = 35; },
         at + "Node401: the flying swing's ActiveBouncingForce 35 is not above its OriginalBouncingForce 35"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to any failure in this round of the loop, not only to the
        // comparison at its end.
        SCOPED_TRACE(c.what);
        Map4Fixture f;
        Json board = Map4Board();
        c.breakIt(board);
        // The list must hold this one message and nothing else, so a change that breaks a second
        // rule would fail the case.
        EXPECT_EQ(f.CheckMap4(board).problems, std::vector<std::string>{c.problem});
    }
}

}  // namespace
