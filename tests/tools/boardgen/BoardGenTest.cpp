// The board generator on small descriptions: what a board expands into, and the faults of a
// description, each reported with its place.
#include "BoardGen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// A board with one of each part.
Json SmallBoard() {
    // The tests below rely on these numbers. Building 702 has no "at" because it belongs to the
    // group Loop and starts on that path's third waypoint, whose 0.3333333 also shows the rounding
    // to four decimals. The obstacle Gust likewise starts on the second waypoint of Track. Pocket
    // 1 has a frenzy sprite and pocket 2 has none, so both cases are there.
    return Json::parse(R"({
      "map": 7,
      "materials": {"wall": {"friction": 0.1, "bounciness": 0.4}},
      "walls": [{"name": "Outline", "material": "wall", "sprite": "wall", "thickness": 0.1,
                 "points": [[-3, -5], [-3, 4], [3, 4]]}],
      "pegs": [{"radius": 0.1, "sprite": "peg", "at": [[0, 0], [1, 0]]}],
      "dividers": [{"x": [0], "bottom": -5, "top": -4, "width": 0.1, "sprite": "divider"}],
      "pockets": [{"Index": 1, "x": [-3, 0], "y": [-5, -4.5], "sprite": "slot_1", "frenzySprite": "slot_f"},
                  {"Index": 2, "x": [0, 3], "y": [-5, -4.5], "sprite": "slot_2"}],
      "buildings": [{"NodeId": 701, "at": [-1, 2], "collider": {"circle": 0.4}, "effector": {"circle": 0.6, "force": 30},
                     "sprite": "b701", "size": [1, 1], "EarnEffectSpot": [0, 0.5], "BounceOnCollision": true,
                     "HorizontalAddForce": 0, "NeedRepairModifyForce": -10},
                    {"NodeId": 702, "name": "DungeonNode702", "collider": {"circle": 0.4}, "sprite": "b702", "size": [1, 1]}],
      "movingGroups": [{"name": "Loop", "NodeMoveDuration": 4, "waypoints": [[0, 1], [2, 1], [2, 0.3333333]],
                        "nodes": [{"NodeId": 702, "InitWaypoint": 3}]}],
      "obstacles": [{"name": "Gust", "collider": {"circle": 0.3}, "sprite": "gust", "size": [0.6, 0.6],
                     "HorizontalAddForce": 100}],
      "movingObstacles": [{"name": "Track", "MoveDuration": 6, "waypoints": [[-1, -2], [1, -2]],
                           "obstacles": [{"name": "Gust", "InitWaypoint": 2}]}]
    })");
}

// Looks through the direct children only and gives the first of that name, or null when there is
// none. The list is checked for first because a const JSON object must not be indexed with an
// absent key. The pointer leads into the given object, so the board has to outlive it.
const nlohmann::ordered_json* Child(const nlohmann::ordered_json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const auto& child : object["children"])
        if (child["name"] == name) return &child;
    return nullptr;
}

// The same search among an object's components, by type: the first match or null. Tests use the
// null to show that a part was left out.
const nlohmann::ordered_json* Component(const nlohmann::ordered_json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// Follows the small board into the content of its prefab: first the summary fields, then the
// references held by the root's view, then the objects those references name.
TEST(BoardGen, ExpandsEveryPartWithTheBoardViewsReferences) {
    boardgen::Board board = boardgen::Expand(SmallBoard());
    // Fatal, because a board with problems has null content and the lookups below would have
    // nothing to read.
    ASSERT_EQ(board.problems, std::vector<std::string>{});
    EXPECT_EQ(board.mapId, 7);
    EXPECT_EQ(board.prefab, "Prefabs/World/Map/Map7");
    EXPECT_EQ(board.pocketIndices, (std::vector<int>{1, 2}));
    ASSERT_EQ(board.buildings.size(), 2u);
    // The description names this building itself; the first one has no name and becomes "Node"
    // with its id, Node701.
    EXPECT_EQ(board.buildings[1].name, "DungeonNode702");
    EXPECT_EQ(board.buildings[1].kind, "BaseNodeView");

    const auto& root = board.content["objects"][0];
    EXPECT_EQ(root["name"], "Map7");
    const auto* view = Component(root, "MapView");
    ASSERT_NE(view, nullptr);
    // References are written as paths that begin with the root's name, in the order of the
    // description's buildings.
    EXPECT_EQ((*view)["NodeViewList"],
              nlohmann::ordered_json::array({"Map7/Buildings/Node701", "Map7/Buildings/DungeonNode702"}));
    EXPECT_EQ((*view)["MapBottomContainer"], "Map7/MapBottomContainer");
    EXPECT_EQ((*view)["OtherBottomContainer"], "Map7/OtherBottomContainer");
    // The group gives only the id 702; the expansion has to turn it into the path of the building
    // with that id, which here has a name of its own.
    EXPECT_EQ((*view)["MovingNodeConfigList"][0]["NodeList"][0]["NodeView"], "Map7/Buildings/DungeonNode702");
    EXPECT_EQ((*view)["MovingNodeConfigList"][0]["NodePath"], "Map7/Paths/LoopPath");
    // The start waypoint is handed on as described, counting from 1, so 2 means the last of
    // Track's two points.
    EXPECT_EQ((*view)["MovingObstacleConfigList"][0]["ObstacleList"][0]["InitWaypoint"], 2);

    // A building: solid collider and view on the object, look, bumper field and spots as children.
    const auto* node = Child(*Child(root, "Buildings"), "Node701");
    ASSERT_NE(node, nullptr);
    // The two numbers of "at" gain a z of 0.
    EXPECT_EQ((*node)["position"], nlohmann::ordered_json::array({-1, 2, 0}));
    // A solid collider is shown by the absence of the member, not by a false value.
    EXPECT_FALSE(Component(*node, "CircleCollider2D")->contains("isTrigger"));
    const auto* nodeView = Component(*node, "BaseNodeView");
    EXPECT_EQ((*nodeView)["NodeId"], 701);
    EXPECT_EQ((*nodeView)["NodeAnimator"], "Map7/Buildings/Node701/Look");
    EXPECT_EQ((*nodeView)["EarnEffectSpot"], "Map7/Buildings/Node701/EarnEffectSpot");
    // A spot the description does not give leaves no member behind, not even an empty reference.
    EXPECT_FALSE(nodeView->contains("EarnStarSpot"));
    // The bumper field sits on a child of its own, so its collider of radius 0.6 stays apart from
    // the solid one of 0.4 on the building.
    const auto* effector = Child(*node, "Effector");
    ASSERT_NE(effector, nullptr);
    EXPECT_EQ((*Component(*effector, "CircleCollider2D"))["usedByEffector"], true);
    EXPECT_EQ((*Component(*effector, "PointEffector2D"))["forceMagnitude"], 30);
    // A member of a moving group starts on its InitWaypoint; an obstacle on a path too.
    EXPECT_EQ((*Child(*Child(root, "Buildings"), "DungeonNode702"))["position"],
              nlohmann::ordered_json::array({2, 0.3333, 0}));
    // Gust has no position in the description: waypoint 2 of Track is [1, -2]. Its collider is a
    // trigger, unlike a building's.
    const auto* gust = Child(*Child(root, "Obstacles"), "Gust");
    EXPECT_EQ((*gust)["position"], nlohmann::ordered_json::array({1, -2, 0}));
    EXPECT_EQ((*Component(*gust, "CircleCollider2D"))["isTrigger"], true);
    // A pocket is a trigger zone with its Index; only pockets with a frenzy look have one.
    const auto* pocket = Child(*Child(root, "Pockets"), "Pocket2");
    EXPECT_EQ((*Component(*pocket, "SlotIndexZone"))["Index"], 2);
    EXPECT_EQ(Child(*Child(root, "OtherBottomContainer"), "FrenzyPocketLook2"), nullptr);
    EXPECT_EQ((*Child(root, "OtherBottomContainer"))["active"], false);
}

// The attack map: the board's pictures and one attack view per building (a moving one at its start),
// each with the building's look and its aim's spot; nothing solid. The looks: one file per level.
TEST(BoardGen, WritesTheAttackMapAndEveryLevelsLookFromTheSameDescription) {
    // Extends the small board with what the attack map and the looks need: a decoration, an aim
    // spot for building 701 only, two levels for 701 and one for 702, and two animations.
    Json d = SmallBoard();
    d["decorations"] = Json::parse(R"([{"name": "Background", "sprite": "bg", "size": [6, 10]}])");
    d["buildings"][0]["AttackSpot"] = {0, 0.25};
    d["buildings"][0]["levels"] = 2;
    d["buildings"][1]["levels"] = 1;
    d["looks"] = Json::parse(
        R"([{"name": "State1", "duration": 1, "loop": true}, {"name": "Damaged", "duration": 0.5, "frames": ["damaged", ""]}])");
    boardgen::Board board = boardgen::Expand(d);
    ASSERT_EQ(board.problems, std::vector<std::string>{});
    EXPECT_EQ(board.attackMap.path, "Prefabs/World/Map/AttackMap7");
    const auto& root = board.attackMap.content["objects"][0];
    EXPECT_EQ(root["name"], "AttackMap7");
    EXPECT_EQ((*Component(root, "AttackMapView"))["AttackMapNodeViewList"],
              nlohmann::ordered_json::array({"AttackMap7/Buildings/Node701", "AttackMap7/Buildings/DungeonNode702"}));
    EXPECT_NE(Child(root, "Background"), nullptr);
    // The board has walls and pockets, so their absence here shows that the attack map leaves them
    // out while it keeps the decoration.
    EXPECT_EQ(Child(root, "Walls"), nullptr);
    EXPECT_EQ(Child(root, "Pockets"), nullptr);
    const auto& buildings = *Child(root, "Buildings");
    const auto* node = Child(buildings, "Node701");
    const auto* view = Component(*node, "AttackMapNodeView");
    EXPECT_EQ((*view)["NodeId"], 701);
    EXPECT_EQ((*view)["NodeAnimator"], "AttackMap7/Buildings/Node701/Look");
    EXPECT_EQ((*view)["AttackSpot"], "AttackMap7/Buildings/Node701/AttackSpot");
    EXPECT_EQ((*Child(*node, "AttackSpot"))["position"], nlohmann::ordered_json::array({0, 0.25, 0}));
    // Building 701 is described with a collider and an effector, and neither may reach the attack
    // map.
    EXPECT_EQ(Component(*node, "CircleCollider2D"), nullptr);
    EXPECT_EQ(Child(*node, "Effector"), nullptr);
    EXPECT_NE(Component(*Child(*node, "Look"), "NodeAnimator"), nullptr);
    const auto* moving = Child(buildings, "DungeonNode702");
    // The attack map uses the same start as the board, the third waypoint of Loop, rounded in the
    // same way.
    EXPECT_EQ((*moving)["position"], nlohmann::ordered_json::array({2, 0.3333, 0}));
    EXPECT_FALSE(Component(*moving, "AttackMapNodeView")->contains("AttackSpot")) << "the aim shows on the building";

    // Every level's look shows that level's sprite in the forms its animations name; an obstacle its own sprite.
    std::vector<std::string> looks;
    // The order is part of the check: buildings as described, each from level 1 up, then the
    // obstacle.
    for (const auto& file : board.skeletons) looks.push_back(file.path);
    EXPECT_EQ(looks, (std::vector<std::string>{"Animations/SkeletonData/Map7/701_1_SkeletonData",
                                               "Animations/SkeletonData/Map7/701_2_SkeletonData",
                                               "Animations/SkeletonData/Map7/702_1_SkeletonData",
                                               "Animations/SkeletonData/Map7/Gust_SkeletonData"}));
    // Entry 1 is building 701 at level 2, so its sprite b701 becomes b701_2. State1 names no
    // frames and gets that sprite alone; the first frame of Damaged adds its form and gives
    // b701_2_damaged. "loop" is written only for the animation that sets it.
    EXPECT_EQ(boardgen::FormatContent(board.skeletons[1].content),
              "{\n  \"atlas\": \"map_atlas\",\n  \"animations\": [\n"
              "    {\"name\": \"State1\", \"duration\": 1, \"loop\": true, \"frames\": [\"b701_2\"]},\n"
              "    {\"name\": \"Damaged\", \"duration\": 0.5, \"frames\": [\"b701_2_damaged\", \"b701_2\"]}\n  ]\n}\n");
    EXPECT_EQ(boardgen::Files(board).size(), 6u) << "the board, the attack map, three looks and the obstacle's";
    EXPECT_TRUE(boardgen::Expand(SmallBoard()).skeletons.empty()) << "without looks the map's generic look stays";
}

// Expands two freshly parsed copies, so the equal text does not come from a shared object. The
// same text is then checked for its line length and its rounding.
TEST(BoardGen, TheSameDescriptionGivesTheSameText) {
    const std::string text = boardgen::FormatContent(boardgen::Expand(SmallBoard()).content);
    EXPECT_EQ(boardgen::FormatContent(boardgen::Expand(SmallBoard()).content), text);
    EXPECT_EQ(text.back(), '\n');
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        // The length leaves out the newline, so a line may hold up to 120 bytes.
        EXPECT_LE(end - start, 120u) << text.substr(start, end - start);
    }
    // Floats are written to four decimals at most, whatever their binary noise.
    EXPECT_NE(text.find("[2, 0.3333, 0]"), std::string::npos);
    // Five 3s in a row would mean that the waypoint's 0.3333333 was written with more than four
    // decimals.
    EXPECT_EQ(text.find("0.33333"), std::string::npos);
}

TEST(BoardGen, FormatKeepsShortValuesOnOneLine) {
    // In this notation a list of pairs that each begin with a text becomes an object, hence the
    // double braces around "c" and "d"; single ones would make an array of two texts. At four
    // decimals -0.00001 rounds to zero and must be written as 0, without a sign.
    nlohmann::ordered_json doc = {{"a", {1, 2.5, -0.00001}}, {"b", {{"c", "d"}}}};
    EXPECT_EQ(boardgen::FormatContent(doc), "{\"a\": [1, 2.5, 0], \"b\": {\"c\": \"d\"}}\n");
}

// Each case patches a fresh small board so that it has a fault, then expects the exact message and
// no content. Places count from 0 here, as in "movingGroups[0]", with the part's name in
// parentheses where it has one, while waypoints count from 1.
TEST(BoardGen, ReportsTheFaultsOfADescriptionWithTheirPlace) {
    struct Case {
        const char* what;
        const char* patch;  // merged into the small board
        std::string problem;
    };
    // A merge patch replaces an array as a whole, so a patch has to repeat the parts of a section
    // it wants to keep. Patches that drop building 702 also empty "movingGroups", since Loop would
    // otherwise name a building that is gone. The last case keeps the group on purpose: 702 then
    // has both an "at" and a start waypoint.
    const std::vector<Case> cases{
        {"an InitWaypoint past its path", R"({"movingGroups": [{"name": "Loop", "NodeMoveDuration": 4,
           "waypoints": [[0, 1], [2, 1]], "nodes": [{"NodeId": 702, "InitWaypoint": 3}]}]})",
         "movingGroups[0] (Loop): node 702: InitWaypoint 3 names no waypoint of its path (1 to 2)"},
        {"an InitWaypoint of 0",
         R"({"movingObstacles": [{"name": "Track", "MoveDuration": 6, "waypoints": [[-1, -2], [1, -2]],
           "obstacles": [{"name": "Gust", "InitWaypoint": 0}]}]})",
         "movingObstacles[0] (Track): obstacle Gust: InitWaypoint 0 names no waypoint of its path (1 to 2)"},
        {"a group naming no building", R"({"movingGroups": [{"name": "Loop", "NodeMoveDuration": 4,
           "waypoints": [[0, 1], [2, 1]], "nodes": [{"NodeId": 799}]}]})",
         "movingGroups[0] (Loop) nodes[0]: node 799 has no building on the board"},
        {"an unknown material", R"({"pegs": [{"radius": 0.1, "material": "rubber", "at": [[0, 0]]}]})",
         "pegs[0]: unknown material \"rubber\""},
        {"a pocket without its Index", R"({"pockets": [{"x": [-3, 3], "y": [-5, -4.5]}]})",
         "pockets[0]: \"Index\" is missing"},
        {"a misspelt member", R"({"buildings": [{"NodeId": 701, "at": [0, 0], "colider": {"circle": 0.4},
           "sprite": "b", "size": [1, 1]}], "movingGroups": []})",
         "buildings[0] (Node701): unknown member \"colider\""},
        {"an unknown section", R"({"bumpers": []})", "unknown section \"bumpers\""},
        {"a dungeon table's section", R"({"flippers": []})",
         "\"flippers\" belongs to a dungeon table (\"dungeon\"), not to a map board"},
        {"levels without looks", R"({"buildings": [{"NodeId": 701, "at": [0, 0], "collider": {"circle": 0.4},
           "sprite": "b", "size": [1, 1], "levels": 3}], "movingGroups": []})",
         "buildings[0] (Node701): \"levels\" needs the description's \"looks\""},
        {"a look listed twice", R"({"looks": [{"name": "State1", "duration": 1}, {"name": "State1", "duration": 1}]})",
         "looks[1]: animation \"State1\" is listed twice"},
        {"a group member placed twice", R"({"buildings": [{"NodeId": 702, "at": [0, 0], "collider": {"circle": 0.4},
           "sprite": "b", "size": [1, 1]}]})",
         "buildings[0] (Node702): a building of a moving group starts on its InitWaypoint; drop \"at\""},
    };
    for (const Case& c : cases) {
        Json description = SmallBoard();
        description.merge_patch(Json::parse(c.patch));
        boardgen::Board board = boardgen::Expand(description);
        // Searches the list instead of comparing it, because one patch can cause further problems:
        // the misspelt "colider" also leaves the building without a "collider". The text found
        // must match in full.
        EXPECT_NE(std::find(board.problems.begin(), board.problems.end(), c.problem), board.problems.end())
            << c.what << "; got:\n"
            << testing::PrintToString(board.problems);
        // A single problem is enough to withhold the content, so a faulty description never yields
        // a half-built board.
        EXPECT_TRUE(board.content.is_null()) << c.what;
    }
}

}  // namespace
