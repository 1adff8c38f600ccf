// The scenery part of the content check: a small board of map 4's scenery kinds in a temporary content
// folder against a small configuration; the names it lists for the content check, and one fault per case.
#include "devtools/SceneryCheck.h"

#include "data/orm/SQLiteConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Statements end with ";", which the Fixture splits on, so none may hold a semicolon inside a
// string. Node 401 has one level while 402 and 404 have two, which is why the good board lists two
// tracks and two tubes.
constexpr const char* kConfig = R"(
  CREATE TABLE node (node_id INTEGER PRIMARY KEY, map_id INTEGER);
  CREATE TABLE node_level (node_id INTEGER, level INTEGER, display_type TEXT);
  INSERT INTO node VALUES (401, 4), (402, 4), (404, 4);
  INSERT INTO node_level VALUES (401, 1, 'Normal'), (402, 1, 'Normal'), (402, 2, 'Normal'), (404, 1, 'Normal'), (404, 2, 'Normal');
)";

// The swing 401, the coaster 402 and the slide 404 with its mouth and exit.
Json Board() {
    // The mouth is child 0 of the slide and the exit child 1. No launch angle is set, so a case
    // that sets one limit leaves the other at its default.
    return Json::parse(R"({"objects": [{"name": "Map4", "children": [{"name": "Buildings", "children": [
      {"name": "Node401", "components": [{"type": "Map4FlyingSwing", "NodeId": 401, "OriginalScale": [1, 1, 1],
        "ActiveScale": [1.5, 1.5, 1], "OriginalBouncingForce": 35, "ActiveBouncingForce": 70}]},
      {"name": "Node402", "components": [{"type": "Map4RollerCoaster", "NodeId": 402}]},
      {"name": "Node404", "components": [{"type": "Map4WaterSlide", "NodeId": 404}], "children": [
        {"name": "Mouth", "components": [{"type": "Map4WaterSlideEntrance"}]},
        {"name": "Exit", "components": [{"type": "Map4WaterSlideExit"}]}]}]}]}]})");
}

// Index 0 is the swing, 1 the coaster and 2 the slide, in the order of Board(). The result refers
// into `board`, so a case edits the board itself and not a copy.
Json& Building(Json& board, int index) { return board["objects"][0]["children"][0]["children"][index]; }

// Each fixture has its own folder, so no case sees the files of another. The constructor makes the
// configuration; Check writes the board over the previous one and runs the check on both.
struct Fixture {
    engine::TempDir dir;
    Fixture() {
        tavro::SQLiteConnection config((dir.Path() / "app.gamedata").string());
        std::string script = kConfig;
        // `end` stops before the semicolon, and the next statement starts after it. Text behind
        // the last semicolon is dropped, here just a line break.
        for (std::size_t start = 0, end; (end = script.find(';', start)) != std::string::npos; start = end + 1)
            config.Execute(script.substr(start, end - start));
    }
    kvx::SceneryCheckResult Check(const Json& board) {
        dir.Write("assets/Prefabs/World/Map/Map4.json", board.dump(2));
        return kvx::CheckScenery(dir.Path() / "assets", dir.Path() / "app.gamedata");
    }
};

TEST(SceneryCheck, AGoodBoardListsTheTracksAndTubesOfEveryLevel) {
    Fixture f;
    const auto result = f.Check(Board());
    EXPECT_EQ(result.problems, std::vector<std::string>{});
    std::vector<std::string> sprites, resources;
    for (const auto& s : result.names.sprites) sprites.push_back(s.atlas + " " + s.sprite);
    for (const auto& r : result.names.resources) {
        std::string line = r.path;
        for (const auto& a : r.animations) line += " " + a;
        resources.push_back(line);
        EXPECT_FALSE(r.genericStandIn) << r.path;
    }
    // One tube sprite for each of the two levels of slide 404. The comparison is exact, so an
    // extra name or another order fails as well.
    EXPECT_EQ(sprites, (std::vector<std::string>{"ViewManager.MapAtlas map_4_tube_1", "ViewManager.MapAtlas map_4_tube_2"}));
    EXPECT_EQ(resources, (std::vector<std::string>{
                             "Animations/SkeletonData/Map4/402_1_track_SkeletonData State1To2 State1",
                             "Animations/SkeletonData/Map4/402_2_track_SkeletonData State1To2 State1",
                         }));
}

TEST(SceneryCheck, ReportsEachFaultOfTheScenery) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string problem;
    };
    const std::string at = "Prefabs/World/Map/Map4.json: Map4/Buildings/";
    // Each edit breaks one rule and leaves the others intact, as the whole problem list is
    // compared. The stray exit is added to the coaster while the slide keeps its own, and erase(0)
    // takes the mouth but not the exit. The swing's scale {1, 1.2, 1} still fails against {1, 1,
    // 1}, because growth in y alone is not enough, and a force of 35 against 35 shows that equal
    // is not above.
    const std::vector<Case> cases = {
        {"an exit outside the slide",
         [](Json& b) { Building(b, 1)["children"] = Json::array({{{"name", "Exit"}, {"components", {{{"type", "Map4WaterSlideExit"}}}}}}); },
         at + "Node402/Exit: the water-slide exit has no Map4WaterSlide among its parents"},
        {"a slide without a mouth", [](Json& b) { Building(b, 2)["children"].erase(0); },
         at + "Node404: the water slide has no entrance (Map4WaterSlideEntrance)"},
        {"a limit below 270", [](Json& b) { Building(b, 2)["components"][0]["MinLaunchAngle"] = 260; },
         at + "Node404: launch angle 260 is outside [270, 450]"},
        {"a limit above 450", [](Json& b) { Building(b, 2)["components"][0]["MaxLaunchAngle"] = 460; },
         at + "Node404: launch angle 460 is outside [270, 450]"},
        {"limits the wrong way round",
         [](Json& b) {
             // Both angles lie inside [270, 450], so the range rule stays quiet and the order of
             // the two is the one fault.
             Building(b, 2)["components"][0]["MinLaunchAngle"] = 400;
             Building(b, 2)["components"][0]["MaxLaunchAngle"] = 320;
         },
         at + "Node404: MinLaunchAngle 400 is above MaxLaunchAngle 320"},
        {"a swing that does not grow", [](Json& b) { Building(b, 0)["components"][0]["ActiveScale"] = {1, 1.2, 1}; },
         at + "Node401: the flying swing's ActiveScale is not above its OriginalScale"},
        {"a swing that does not push harder", [](Json& b) { Building(b, 0)["components"][0]["ActiveBouncingForce"] = 35; },
         at + "Node401: the flying swing's ActiveBouncingForce 35 is not above its OriginalBouncingForce 35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        Json board = Board();
        c.breakIt(board);
        // Comparing with a list of one also catches a fault that is reported twice or that brings
        // a second message with it.
        EXPECT_EQ(f.Check(board).problems, std::vector<std::string>{c.problem});
    }
}

}  // namespace
