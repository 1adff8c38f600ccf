// The board generator's parts of the building kinds: a blade, a walker's paths and drop spots, a spawn
// building's collectibles and spots, and the toggle groups, with the faults of their descriptions.
#include "BoardGen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

// One building per part under test, plus two for the toggle group. The "defaults" supply collider,
// sprite and size to buildings that leave them out. The tests reach buildings by index as well as
// by name, so a new one belongs at the end of the list.
Json KindBoard() {
    return Json::parse(R"({
      "map": 7,
      "pockets": [{"Index": 1, "x": [-3, 3], "y": [-5, -4.5], "sprite": "slot_1"}],
      "defaults": {"building": {"collider": {"circle": 0.4}, "sprite": "b", "size": [1, 1]}},
      "buildings": [
        {"NodeId": 701, "kind": "RotateNodeView", "at": [-1, 2], "blade": {"size": [1.2, 1.2]}, "MaxSpeed": 5},
        {"NodeId": 702, "kind": "Map1Jester", "name": "Jester", "Collider": true, "DropCount": 2,
         "paths": [[[0, 0], [1, 0]], [[0, 1], [1, 1], [1, 2]]], "dropSpots": [[0.5, 0], [-0.5, 0]]},
        {"NodeId": 703, "kind": "SpawnNodeView", "at": [2, 2], "spawnSpots": [[2, 0]],
         "collectibles": [{"collider": {"circle": 0.2}, "sprite": "c", "size": [0.4, 0.4]}]},
        {"NodeId": 704, "kind": "GroupToggleNodeView", "at": [-2, -1]},
        {"NodeId": 705, "kind": "GroupToggleNodeView", "at": [2, -1]}
      ],
      "toggleGroups": [{"nodes": [704, 705], "RewardCount": 1}]
    })");
}

// Refers into the board, which must stay alive as long as the result is used.
const Out& Root(const boardgen::Board& board) { return board.content["objects"][0]; }

// Walks a path of child names separated by slashes, starting below the given object, whose own
// name is not part of the path. Returns null as soon as a step has no match; if siblings share a
// name, the last one wins.
const Out* Find(const Out& object, const std::string& path) {
    const Out* at = &object;
    std::size_t start = 0;
    while (start <= path.size()) {
        // The last name has no slash after it, so find gives npos and the minimum cuts it to the
        // path's length. For "Buildings/Node701" end is 9, then 17; start then becomes 18, past
        // the length, and the loop ends.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        const Out* next = nullptr;
        if (at->contains("children"))
            for (const auto& child : (*at)["children"])
                if (child["name"] == name) next = &child;
        if (!next) return nullptr;
        at = next;
        start = end + 1;
    }
    return at;
}

// Returns a reference, so a missing type is thrown as an error, which the test framework reports
// as a failure. The object must have a "components" list.
const Out& View(const Out& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::logic_error("no " + type);
}

TEST(BoardGenKinds, WritesTheBladeThePathsAndSpotsTheCollectiblesAndTheToggleGroups) {
    boardgen::Board board = boardgen::Expand(KindBoard());
    ASSERT_EQ(board.problems, std::vector<std::string>{});
    const Out& root = Root(board);

    const Out& blade = View(*Find(root, "Buildings/Node701"), "RotateNodeView");
    // A building without a name is called "Node" and its id; the root's name carries the map id,
    // here 7.
    EXPECT_EQ(blade["RotateBlade"], "Map7/Buildings/Node701/Blade");
    EXPECT_EQ(blade["MaxSpeed"], 5);
    // The blade's description gives just a size, so its sprite name is made by the generator and
    // begins with the node's id.
    EXPECT_EQ(View(*Find(root, "Buildings/Node701/Blade"), "SpriteRenderer")["spriteName"], "701_1_rotate");

    const Out& jester = *Find(root, "Buildings/Jester");
    EXPECT_EQ(jester["position"], Out::parse("[0, 0, 0]")) << "on its first path's first waypoint";
    const Out& walker = View(jester, "Map1Jester");
    // The paths stand in the root's "Paths" container, not under the walker, and are named after
    // it with a level counted from 1. The drop spots are the walker's own children.
    EXPECT_EQ(walker["PathList"], Out::parse(R"(["Map7/Paths/JesterLevel1Path", "Map7/Paths/JesterLevel2Path"])"));
    EXPECT_EQ(walker["DropSpotList"], Out::parse(R"(["Map7/Buildings/Jester/DropSpot1", "Map7/Buildings/Jester/DropSpot2"])"));
    // "Collider": true in the description becomes a reference to the building's own object.
    EXPECT_EQ(walker["Collider"], "Map7/Buildings/Jester");
    EXPECT_EQ(walker["DropCount"], 2);
    // The second path has three points, so its last waypoint is number 3.
    ASSERT_NE(Find(root, "Paths/JesterLevel2Path/Waypoint3"), nullptr);

    const Out& spawner = View(*Find(root, "Buildings/Node703"), "SpawnNodeView");
    // Spots and collectibles also stand in containers of the root; the building's name in front
    // tells those of different buildings apart.
    EXPECT_EQ(spawner["SpawnSpotList"], Out::parse(R"(["Map7/SpawnSpots/Node703Spot1"])"));
    EXPECT_EQ(spawner["SpawnNodeChildList"], Out::parse(R"(["Map7/Collectibles/Node703Collectible1"])"));
    const Out& collectible = *Find(root, "Collectibles/Node703Collectible1");
    EXPECT_EQ(collectible["active"], false) << "hidden at home";
    EXPECT_EQ(View(collectible, "CircleCollider2D")["isTrigger"], true);

    // The group's node ids have become paths of their buildings, while RewardCount is passed on as
    // it is.
    EXPECT_EQ(View(root, "MapView")["GroupToggleNodeConfigList"],
              Out::parse(R"([{"NodeViewList": ["Map7/Buildings/Node704", "Map7/Buildings/Node705"], "RewardCount": 1}])"));

    ASSERT_EQ(board.buildings.size(), 5u);
    // The board's summary keeps the description's order: index 1 is the Jester, index 2 the spawn
    // building.
    EXPECT_EQ(board.buildings[1].paths, 2);
    EXPECT_EQ(board.buildings[1].dropSpots, 2);
    EXPECT_EQ(board.buildings[2].collectibles, 1);
    EXPECT_EQ(board.buildings[2].spawnSpots, 1);
    ASSERT_EQ(board.toggleGroups.size(), 1u);
    EXPECT_EQ(board.toggleGroups[0].nodeIds, (std::vector<int>{704, 705}));
}

TEST(BoardGenKinds, ReportsTheFaultsOfTheKindsParts) {
    struct Case {
        const char* what;
        // Edits the parsed description in place, which can reach a single element of a list; a
        // merge patch would have to repeat the whole list.
        std::function<void(Json&)> change;
        std::string problem;
    };
    // The indexes in the messages count from 0. Node 799 is appended after 704 and 705, so it is
    // reported as nodes[2].
    const std::vector<Case> cases{
        {"a walker placed with \"at\"", [](Json& d) { d["buildings"][1]["at"] = Json::parse("[0, 0]"); },
         "buildings[1] (Jester): a walker starts on its first path's first waypoint; drop \"at\""},
        {"a path of one waypoint", [](Json& d) { d["buildings"][1]["paths"][1] = Json::parse("[[0, 0]]"); },
         "buildings[1] (Jester) paths[1]: \"waypoints\" needs a list of at least 2 points"},
        {"a collectible without its collider", [](Json& d) { d["buildings"][2]["collectibles"][0].erase("collider"); },
         "buildings[2] (Node703) collectibles[0]: \"collider\" is missing"},
        {"a group member without a building", [](Json& d) { d["toggleGroups"][0]["nodes"].push_back(799); },
         "toggleGroups[0] nodes[2]: node 799 has no building on the board"},
        {"a blade without a size", [](Json& d) { d["buildings"][0]["blade"].erase("size"); },
         "buildings[0] (Node701) blade: \"size\" is missing"},
    };
    for (const Case& c : cases) {
        Json d = KindBoard();
        c.change(d);
        // Compares the whole list, so each fault must give exactly this one problem; a second
        // message that follows from the first would fail the case.
        EXPECT_EQ(boardgen::Expand(d).problems, std::vector<std::string>{c.problem}) << c.what;
    }
}

}  // namespace
