// The board generator's dungeon form: a table of walls, a flipper rig, a drain and the ball's spawn points,
// written as one prefab with the controller's references filled in, and the faults of its description.
#include "BoardGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

// A valid table that the fault cases patch. The two flippers differ just in side and in the sign
// of the pivot's x, so the expected rig can be checked as a mirror image. "Gravity" and
// "FlipperForce" are plain values handed on to the controller's view.
Json SmallTable() {
    return Json::parse(R"({
      "dungeon": "Test",
      "materials": {"wall": {"friction": 0.1, "bounciness": 0.3}, "flipper": {"friction": 0.2, "bounciness": 0}},
      "walls": [{"name": "Outline", "material": "wall", "sprite": "wall", "thickness": 0.1,
                 "points": [[-3, -4], [-3, 5], [3, 5], [3, -4]]}],
      "pegs": [{"radius": 0.2, "sprite": "post", "at": [[0, 2]]}],
      "flippers": [
        {"side": "left", "pivot": [-1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "rest": 25,
         "maxMotorTorque": 400, "sprite": "flipper", "material": "flipper", "layer": 9},
        {"side": "right", "pivot": [1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "rest": 25,
         "maxMotorTorque": 400, "sprite": "flipper", "material": "flipper", "layer": 9}],
      "drain": {"x": [-3.2, 3.2], "y": [-6.5, -5.2], "sprite": "drain"},
      "ball": {"initial": [0, 3], "respawn": [2.5, 3], "appear": {"sprite": "ring", "size": [0.8, 0.8],
               "skeleton": "Animations/SkeletonData/Dungeon/BallAppear_SkeletonData"}},
      "viewFields": {"FlipperForce": 50000, "Gravity": -10}
    })");
}

// Returns the first direct child of that name, or null if there is none or the object has no
// children. The pointer is valid as long as the board it points into.
const Out* Child(const Out& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const auto& child : object["children"])
        if (child["name"] == name) return &child;
    return nullptr;
}

// The same lookup for components: the first one of the type, or null, so a test can check for
// presence as well as read fields.
const Out* Component(const Out& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// Follows one table from description to prefab: first the names and the controller's references,
// then each flipper with its pivot, then the drain and the appear effect. The early assertions
// guard the later lookups, because content is null when there are problems.
TEST(DungeonTable, ExpandsTheFlipperRigDrainAndBallWithTheControllersReferences) {
    boardgen::Board board = boardgen::Expand(SmallTable());
    ASSERT_EQ(board.problems, std::vector<std::string>{});
    EXPECT_EQ(board.dungeon, "Test");
    EXPECT_EQ(board.mapId, 0);
    // The table's name "Test" gets the ending "Table", both in the prefab's path and in the root
    // object's name, and so in each reference below.
    EXPECT_EQ(board.prefab, "Prefabs/World/Dungeon/TestTable");
    ASSERT_EQ(boardgen::Files(board).size(), 1u) << "no attack map, no looks";

    const Out& root = board.content["objects"][0];
    EXPECT_EQ(root["name"], "TestTable");
    const Out* view = Component(root, "DungeonControllerView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ((*view)["LeftFlipper"], "TestTable/Flippers/LeftFlipper");
    EXPECT_EQ((*view)["RightFlipper"], "TestTable/Flippers/RightFlipper");
    EXPECT_EQ((*view)["LeftFlipperSprite"], "TestTable/Flippers/LeftFlipper/Sprite");
    EXPECT_EQ((*view)["RightFlipperSprite"], "TestTable/Flippers/RightFlipper/Sprite");
    EXPECT_EQ((*view)["DungeonContainer"], "TestTable/Balls");
    EXPECT_EQ((*view)["DungeonBallAppear"], "TestTable/BallAppear");
    // The description's points have two coordinates; the written ones get a z of 0. Json numbers
    // compare by value, so it does not matter whether 0 was stored as an integer or a float.
    EXPECT_EQ((*view)["BallInitialPosition"], Out::array({0, 3, 0}));
    EXPECT_EQ((*view)["BallRespawnPosition"], Out::array({2.5, 3, 0}));
    EXPECT_EQ((*view)["FlipperForce"], 50000);
    ASSERT_NE(Child(root, "Balls"), nullptr);

    // The bars: dynamic, pointing inwards "rest" degrees down, hinged to their static pivots, motor and
    // limits on, the right one's limits mirrored; bars and pivots on their layer.
    const Out* flippers = Child(root, "Flippers");
    ASSERT_NE(flippers, nullptr);
    // What is expected of one flipper; tipRight tells which way along x its bar points from the
    // pivot.
    struct Side {
        const char* name;
        double rotation;
        Out limits;
        bool tipRight;
    };
    // With "rest" 25 the left bar is turned by -25 and the right one by 25. The "swing" of 50
    // becomes the left joint's upper limit (0 to 50) and, negated, the right joint's lower limit
    // (-50 to 0). Objects of an ordered json compare in key order, so "min" has to be written
    // before "max".
    for (const Side& side : {Side{"LeftFlipper", -25, Out{{"min", 0}, {"max", 50}}, true},
                             Side{"RightFlipper", 25, Out{{"min", -50}, {"max", 0}}, false}}) {
        const Out* bar = Child(*flippers, side.name);
        const Out* pivot = Child(*flippers, std::string(side.name) + "Pivot");
        // A failed assertion leaves the whole test, not just this round of the loop, so the drain
        // and ball checks would not run either.
        ASSERT_TRUE(bar && pivot) << side.name;
        EXPECT_EQ((*bar)["rotation"], side.rotation) << side.name;
        EXPECT_EQ((*bar)["layer"], 9) << side.name;
        EXPECT_EQ((*pivot)["layer"], 9) << side.name;
        // Bar and pivot share one position, which puts the hinge at the bar's own origin; the
        // polygon's points are measured from there.
        EXPECT_EQ((*bar)["position"], (*pivot)["position"]) << side.name;
        // Body type 2 is static and 0 is dynamic: the pivot holds still while the motor turns the
        // bar.
        EXPECT_EQ((*Component(*pivot, "Rigidbody2D"))["bodyType"], 2) << side.name;
        EXPECT_EQ((*Component(*bar, "Rigidbody2D"))["bodyType"], 0) << side.name;
        const Out& joint = *Component(*bar, "HingeJoint2D");
        EXPECT_EQ(joint["connectedBody"], "TestTable/Flippers/" + std::string(side.name) + "Pivot");
        EXPECT_EQ(joint["useMotor"], true);
        EXPECT_EQ(joint["motor"]["maxMotorTorque"], 400);
        EXPECT_EQ(joint["useLimits"], true);
        EXPECT_EQ(joint["limits"], side.limits) << side.name;
        const Out& polygon = *Component(*bar, "PolygonCollider2D");
        // 0.2 is the friction of the "flipper" material; the "wall" material has 0.1, so a mix-up
        // of the two would show.
        EXPECT_EQ(polygon["material"]["friction"], 0.2);
        // Finds the polygon's farthest x on the side the bar points to: the largest for the left
        // flipper, the smallest for the right. Starting from 0, the pivot, is enough because the
        // tip lies beyond it.
        double tip = 0;
        for (const auto& p : polygon["points"])
            tip = side.tipRight ? std::max(tip, p[0].get<double>()) : std::min(tip, p[0].get<double>());
        // The cap reaches a quarter of the width past the length: 1.2 + 0.075 = 1.275. The
        // absolute value lets both sides share the check, and the tolerance absorbs rounding in
        // the polygon's points.
        EXPECT_NEAR(std::abs(tip), 1.2 + 0.3 / 4, 1e-9) << side.name << ": the tip's cap";
        EXPECT_NE(Component(*Child(*bar, "Sprite"), "SpriteRenderer"), nullptr);
    }

    const Out* drain = Child(root, "Drain");
    ASSERT_NE(drain, nullptr);
    // The drain sits at the middle of its ranges: x is (-3.2 + 3.2) / 2 = 0 and y is (-6.5 - 5.2)
    // / 2 = -5.85.
    EXPECT_EQ((*drain)["position"], Out::array({0, -5.85, 0}));
    EXPECT_EQ((*Component(*drain, "BoxCollider2D"))["isTrigger"], true);
    // The size is high minus low: 3.2 + 3.2 = 6.4 and -5.2 + 6.5 = 1.3. This comparison has no
    // tolerance, so a rounding residue such as 1.2999999999999998 would fail.
    EXPECT_EQ((*Component(*drain, "BoxCollider2D"))["size"], Out::array({6.4, 1.3}));
    EXPECT_NE(Component(*drain, "DungeonBottomZone"), nullptr);

    const Out* appear = Child(root, "BallAppear");
    ASSERT_NE(appear, nullptr);
    // The animator, the skeleton and the sprite of the ball's "appear" all sit on this one object,
    // which the controller's view refers to as DungeonBallAppear.
    EXPECT_NE(Component(*appear, "TransitionAnimator"), nullptr);
    EXPECT_EQ((*Component(*appear, "WorldSkeletonComponent"))["skeletonDataPath"],
              "Animations/SkeletonData/Dungeon/BallAppear_SkeletonData");
    EXPECT_NE(Component(*appear, "SpriteRenderer"), nullptr);
}

// Covers sections that belong to a map board, a rig with a missing or doubled side, and bad values
// in the drain, the ball and the name. Each case must report its message and leave the content
// null.
TEST(DungeonTable, ReportsTheMapsSectionsAndAnIncompleteRig) {
    struct Case {
        const char* what;
        const char* patch;  // merged into the small table
        std::string problem;
    };
    // A null in a merge patch removes the key: "drain": null takes the whole drain away, while
    // "appear": null drops just that part of the ball. Arrays are replaced whole, so the flipper
    // cases spell out each bar they need; objects are merged, so the upside-down drain keeps its
    // sprite.
    const std::vector<Case> cases{
        {"slot pockets", R"({"pockets": [{"Index": 1, "x": [-3, 3], "y": [-5, -4.5]}]})",
         "\"pockets\" belongs to a map board, not to a dungeon table"},
        {"buildings", R"({"buildings": []})", "\"buildings\" belongs to a map board, not to a dungeon table"},
        {"a map id as well", R"({"map": 1})", "\"map\" belongs to a map board, not to a dungeon table"},
        {"no right flipper", R"({"flippers": [{"side": "left", "pivot": [-1.5, -4], "length": 1.2, "width": 0.3,
           "swing": 50, "maxMotorTorque": 400, "sprite": "flipper"}]})",
         "\"flippers\" needs a right flipper"},
        {"a side given twice", R"({"flippers": [
           {"side": "left", "pivot": [-1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "maxMotorTorque": 400,
            "sprite": "flipper"},
           {"side": "left", "pivot": [1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "maxMotorTorque": 400,
            "sprite": "flipper"}]})",
         "flippers[1] (left): another flipper has this side"},
        {"a bar wider than long", R"({"flippers": [
           {"side": "left", "pivot": [-1.5, -4], "length": 0.2, "width": 0.3, "swing": 50, "maxMotorTorque": 400,
            "sprite": "flipper"},
           {"side": "right", "pivot": [1.5, -4], "length": 1.2, "width": 0.3, "swing": 50, "maxMotorTorque": 400,
            "sprite": "flipper"}]})",
         "flippers[0] (left): \"length\" and \"width\" must be above 0, the width below the length"},
        {"no drain", R"({"drain": null})", "the table has no \"drain\""},
        {"an upside-down drain", R"({"drain": {"x": [-3, 3], "y": [-5, -6]}})",
         "drain: \"x\" and \"y\" are [low, high] ranges"},
        {"no appear effect", R"({"ball": {"initial": [0, 3], "respawn": [0, 3], "appear": null}})",
         "ball: \"appear\" is missing"},
        {"an unnamed table", R"({"dungeon": ""})", "\"dungeon\" must name the table"},
    };
    for (const Case& c : cases) {
        Json description = SmallTable();
        description.merge_patch(Json::parse(c.patch));
        boardgen::Board board = boardgen::Expand(description);
        // The message must match exactly, but other problems may stand beside it.
        EXPECT_NE(std::find(board.problems.begin(), board.problems.end(), c.problem), board.problems.end())
            << c.what << "; got:\n"
            << testing::PrintToString(board.problems);
        EXPECT_TRUE(board.content.is_null()) << c.what;
    }
}

}  // namespace
