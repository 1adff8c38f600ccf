// The board generator's daily-spin form: the board it writes (its bumpers with their fields on their own
// objects, the three balancing layouts, the view's references, no attack map) and the faults of such a
// description.
#include "BoardGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

// The base description for both tests: the first expects no problems from it, the second breaks
// one thing per case. It therefore has to stay valid by itself, and the values checked below (two
// bumpers, three layouts, Ramp at 25 degrees) are tied to this text.
Json SmallSpinBoard() {
    return Json::parse(R"({
      "dailySpin": true,
      "materials": {"bumper": {"friction": 0.1, "bounciness": 0.7}},
      "walls": [{"name": "Outline", "points": [[-3, -4], [-3, 4], [3, 4], [3, -4]]}],
      "pockets": [{"Index": 1, "x": [-3, 0], "y": [-3.5, -3.2], "sprite": "p"}, {"Index": 2, "x": [0, 3], "y": [-3.5, -3.2]}],
      "bumpers": [
        {"name": "Two", "RewardType": "Multiplier", "Multiplier": 2, "at": [-1, 2], "collider": {"circle": 0.3, "material": "bumper"},
         "effector": {"circle": 0.4, "force": 30}, "size": [0.7, 0.7]},
        {"name": "Bonus", "RewardType": "Bonus", "at": [1, 2], "collider": {"circle": 0.3}, "size": [0.7, 0.7],
         "textSize": [0.9, 0.3], "textAt": [0, -0.5]}],
      "balancing": [
        [{"name": "Pin", "at": [0, 0], "collider": {"circle": 0.1}, "sprite": "pin", "size": [0.2, 0.2]}],
        [{"name": "Ramp", "at": [0, 0], "rotation": 25, "collider": {"box": [1, 0.1]}}],
        [{"name": "Diamond", "at": [0, 0], "rotation": 45, "collider": {"box": [0.4, 0.4]}}]],
      "scenery": [{"name": "MiddleFrame", "components": [{"type": "SpriteRenderer", "picture": "Textures/f"}]}],
      "viewFields": {"MiddleFrame": "@MiddleFrame"}
    })");
}

// Looks among direct children and returns the first match, or null when there is no such child or
// no "children" key at all. The key is tested first because operator[] on a const json must not be
// given a missing key. The pointer reaches into the given object, so that has to outlive it.
const Out* Child(const Out& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const auto& child : object["children"])
        if (child["name"] == name) return &child;
    return nullptr;
}

// Keeps the components in written order, so a comparison with its result checks the order as well
// as the types.
std::vector<std::string> Types(const Out& object) {
    std::vector<std::string> types;
    for (const auto& c : object["components"]) types.push_back(c["type"]);
    return types;
}

TEST(BoardGenDailySpin, WritesTheBoardWithItsBumpersLayoutsAndReferencesAndNoAttackMap) {
    boardgen::Board board = boardgen::Expand(SmallSpinBoard());
    // An assertion rather than an expectation: a board with problems has null content, and the
    // lookups below index straight into it.
    ASSERT_EQ(board.problems, std::vector<std::string>{});
    EXPECT_TRUE(board.dailySpin);
    EXPECT_EQ(board.mapId, 0);
    EXPECT_EQ(board.prefab, "Prefabs/World/Map/DailySpinMap");
    ASSERT_EQ(boardgen::Files(board).size(), 1u) << "no attack map, no looks";
    ASSERT_EQ(board.bumpers.size(), 2u);
    EXPECT_EQ(board.bumpers[0].multiplier, 2);
    // The reward type is text in the description and a number on the board: "Bonus" becomes 1 and
    // "Multiplier" becomes 0, as the node's own field shows further down.
    EXPECT_EQ(board.bumpers[1].rewardType, 1);
    EXPECT_EQ(board.balancingContainers, 3);

    const Out& root = board.content["objects"][0];
    EXPECT_EQ(root["name"], "DailySpinMap");
    EXPECT_EQ(Child(root, "Buildings"), nullptr);
    const Out& view = root["components"][0];
    EXPECT_EQ(view["type"], "DailySpinMap");
    EXPECT_EQ(view["NodeContainer"], "DailySpinMap/NodeContainer");
    // References are written as object paths from the root's name, in the order of the
    // description's bumpers.
    EXPECT_EQ(view["DailySpinNodeList"], Out::array({"DailySpinMap/NodeContainer/Two", "DailySpinMap/NodeContainer/Bonus"}));
    // The layouts have no names in the description; they are numbered from 1 by their place in
    // "balancing".
    EXPECT_EQ(view["BalancingContainerList"],
              Out::array({"DailySpinMap/Balancing1", "DailySpinMap/Balancing2", "DailySpinMap/Balancing3"}));
    // The "@MiddleFrame" of "viewFields" has been turned into the path of the scenery object with
    // that name.
    EXPECT_EQ(view["MiddleFrame"], "DailySpinMap/MiddleFrame");
    EXPECT_FALSE(view.contains("NodeViewList"));

    // A bumper carries its body, its bounce field and its view on its own object, so a touch of either counts.
    const Out& two = *Child(*Child(root, "NodeContainer"), "Two");
    // The order matters to the next lines, which use fixed indexes: 1 is the second circle, the
    // one that is a trigger, and 3 is the view.
    EXPECT_EQ(Types(two), (std::vector<std::string>{"CircleCollider2D", "CircleCollider2D", "PointEffector2D", "DailySpinNode"}));
    EXPECT_EQ(two["components"][1]["isTrigger"], true);
    EXPECT_EQ(two["components"][3]["Multiplier"], 2);
    EXPECT_EQ(two["components"][3]["RewardType"], 0);
    // Two has no sprite in its description, so the name comes from the generator; its ending
    // matches the Multiplier of 2.
    EXPECT_EQ((*Child(two, "Sprite"))["components"][0]["spriteName"], "daily_spin_multiplier_active_2");
    const Out& bonus = *Child(*Child(root, "NodeContainer"), "Bonus");
    // Bonus has no effector, so its component list need not be as long as Two's; the view is taken
    // as the last component instead of by index.
    EXPECT_EQ(bonus["components"].back()["BonusTextSprite"], "DailySpinMap/NodeContainer/Bonus/Text");
    EXPECT_EQ((*Child(bonus, "Text"))["components"][0]["spriteName"], "daily_spin_bonus_text");
    // The layouts start inactive; their obstacles are solid.
    const Out& ramps = *Child(root, "Balancing2");
    EXPECT_EQ(ramps["active"], false);
    const Out& ramp = *Child(ramps, "Ramp");
    EXPECT_EQ(ramp["rotation"], 25);
    // The key itself must be absent; a written "isTrigger": false would fail here too.
    EXPECT_FALSE(ramp["components"][0].contains("isTrigger"));
}

// Each case spoils a fresh copy of the small board, then requires its message among the problems
// and no content at all, so a faulty description yields no partial board.
TEST(BoardGenDailySpin, ReportsTheFaultsOfADailySpinDescription) {
    struct Case {
        const char* what;
        // JSON merged into the small board, or null for the case that turns it into a map board.
        const char* patch;
        std::string problem;
    };
    // A merge patch replaces arrays whole and merges objects key by key. A case that patches
    // "bumpers" thus leaves one bumper, which is why its message speaks of bumpers[0], and the
    // "two layouts" case really ends up with 2 lists instead of 3.
    const std::vector<Case> cases{
        {"a map id beside it", R"({"map": 3})", "the daily-spin board has no \"map\""},
        {"dailySpin false", R"({"dailySpin": false})", "\"dailySpin\" is true for the daily-spin board, or left out"},
        {"buildings", R"({"buildings": []})", "unknown section \"buildings\" of a daily-spin board"},
        {"two layouts", R"({"balancing": [[{"at": [0, 0], "collider": {"circle": 0.1}}], [{"at": [0, 0], "collider": {"circle": 0.1}}]]})",
         "\"balancing\" needs 3 lists of obstacles, one per force group; it has 2"},
        {"an unknown reward type", R"({"bumpers": [{"name": "X", "RewardType": "Gem", "at": [0, 0], "collider": {"circle": 0.3}}]})",
         "bumpers[0] (X): \"RewardType\" is \"Multiplier\" or \"Bonus\""},
        {"a multiplier bumper without its Multiplier",
         R"({"bumpers": [{"name": "X", "RewardType": "Multiplier", "at": [0, 0], "collider": {"circle": 0.3}}]})",
         "bumpers[0] (X): \"Multiplier\" is missing"},
        {"a text on a multiplier bumper", R"({"bumpers": [{"name": "X", "RewardType": "Multiplier", "Multiplier": 2, "at": [0, 0],
           "collider": {"circle": 0.3}, "textSize": [1, 1]}]})",
         "bumpers[0] (X): only a bonus bumper has a text"},
        {"an empty layout", R"({"balancing": [[], [{"at": [0, 0], "collider": {"circle": 0.1}}], [{"at": [0, 0], "collider": {"circle": 0.1}}]]})",
         "balancing[0]: a layout is a list of at least one obstacle"},
        {"bumpers on a map board", nullptr, "unknown section \"bumpers\""},
    };
    for (const Case& c : cases) {
        Json description = SmallSpinBoard();
        if (c.patch) {
            description.merge_patch(Json::parse(c.patch));
        } else {
            // Without "dailySpin" and with a map id, the same "bumpers" section is read as part of
            // a map board, where it is unknown.
            description.erase("dailySpin");
            description["map"] = 7;
        }
        boardgen::Board board = boardgen::Expand(description);
        // Searches for the message instead of comparing the whole list, since one change may bring
        // further problems with it; the map board, for instance, still carries "balancing".
        EXPECT_NE(std::find(board.problems.begin(), board.problems.end(), c.problem), board.problems.end())
            << c.what << "; got:\n"
            << testing::PrintToString(board.problems);
        EXPECT_TRUE(board.content.is_null()) << c.what;
    }
}

}  // namespace
