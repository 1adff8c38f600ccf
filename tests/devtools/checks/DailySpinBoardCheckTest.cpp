// The board check on the daily-spin board: what its code assumes of the description (five pockets, a bonus
// bumper, two Multiplier values, the middle frame), and the sprites its bumpers compose.
#include "devtools/checks/BoardCheck.h"

#include "devtools/BoardFolder.h"
#include "BoardGen.h"
#include "screens/collections/CollectionsTypes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Runs the board check on a small daily-spin board and compares what it reports. Description()
// gives a board the check accepts, Fixture::Write stores it with the prefab expanded from it, and
// Check() then judges the folder, so Write comes first. One test expects no problem and an exact
// sprite list; the other breaks one assumption per case and looks for its message. The edits reach
// pockets and bumpers by list position, so their order here matters.
Json Description() {
    Json d = Json::parse(R"({
      "dailySpin": true,
      "walls": [{"name": "Outline", "points": [[-3, -4], [-3, 4], [3, 4], [3, -4]]}],
      "pockets": [],
      "bumpers": [
        {"name": "Two", "RewardType": "Multiplier", "Multiplier": 2, "at": [-1, 2], "collider": {"circle": 0.3}, "size": [0.7, 0.7]},
        {"name": "Three", "RewardType": "Multiplier", "Multiplier": 3, "at": [0, 1], "collider": {"circle": 0.3}, "size": [0.7, 0.7]},
        {"name": "Bonus", "RewardType": "Bonus", "at": [1, 2], "collider": {"circle": 0.3}, "size": [0.7, 0.7], "textSize": [0.9, 0.3]}],
      "balancing": [[{"at": [0, 0], "collider": {"circle": 0.1}}], [{"at": [0, 0], "collider": {"circle": 0.1}}],
                    [{"at": [0, 0], "collider": {"circle": 0.1}}]],
      "scenery": [{"name": "MiddleFrame", "components": [{"type": "SpriteRenderer", "picture": "Textures/f"}]}],
      "viewFields": {"MiddleFrame": "@MiddleFrame"}
    })");
    // One-unit pockets side by side: i = 1 spans x from -2.5 to -1.5 and i = 5 from 1.5 to 2.5,
    // within the outline's -3 to 3. Index is the list position plus one.
    for (int i = 1; i <= 5; ++i) d["pockets"].push_back({{"Index", i}, {"x", {i - 3.5, i - 2.5}}, {"y", {-3.5, -3.2}}});
    return d;
}

struct Fixture : boardchecktest::BoardFolder {
    // A configuration without maps: the daily-spin board is none of theirs.
    Fixture() : BoardFolder("CREATE TABLE map (map_id INTEGER PRIMARY KEY);") { kvx::RegisterCollectionsTypes(types); }
    // Content that expands to null leaves only the description on disk, with no prefab beside it.
    void Write(const Json& description) {
        dir.Write("assets/boards/daily_spin.json", description.dump(2));
        boardgen::Board board = boardgen::Expand(description);
        if (!board.content.is_null())
            dir.Write("assets/Prefabs/World/Map/DailySpinMap.json", boardgen::FormatContent(board.content));
    }
};

TEST(DailySpinBoardCheck, AGoodBoardHasNoProblemAndAsksTheSpritesOfItsMultipliers) {
    Fixture f;
    f.Write(Description());
    std::vector<kvx::AddressedSprite> sprites;
    EXPECT_EQ(f.Check(&sprites), std::vector<std::string>{});
    std::vector<std::string> names;
    for (const auto& s : sprites) {
        EXPECT_EQ(s.atlas, "ViewManager.MapAtlas");
        names.push_back(s.sprite);
    }
    // The order counts: bumpers in list order, active before inactive. The bonus bumper asks for
    // no sprite here.
    EXPECT_EQ(names, (std::vector<std::string>{"daily_spin_multiplier_active_2", "daily_spin_multiplier_inactive_2",
                                               "daily_spin_multiplier_active_3", "daily_spin_multiplier_inactive_3"}));
}

TEST(DailySpinBoardCheck, ReportsWhatTheDailySpinNeedsOfItsBoard) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string problem;
    };
    // Position 4 holds pocket 5, and positions 1 and 2 of the bumpers hold "Three" and "Bonus".
    // Setting "Three" to 2 leaves 2 as the single distinct value.
    const std::vector<Case> cases{
        {"a sixth pocket in place of the fifth", [](Json& d) { d["pockets"][4]["Index"] = 6; },
         "boards/daily_spin.json: pocket Index 6 is outside 1 to 5"},
        {"four pockets", [](Json& d) { d["pockets"].erase(4); }, "boards/daily_spin.json: no zone carries pocket Index 5"},
        {"no bonus bumper", [](Json& d) { d["bumpers"].erase(2); }, "boards/daily_spin.json: no bumper is a bonus bumper"},
        {"one Multiplier value", [](Json& d) { d["bumpers"][1]["Multiplier"] = 2; },
         "boards/daily_spin.json: the multiplier bumpers have 1 Multiplier value(s); the board needs two at least"},
        {"no middle frame", [](Json& d) { d.erase("viewFields"); }, "boards/daily_spin.json: the board view names no MiddleFrame"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Json d = Description();
        c.edit(d);
        f.Write(d);
        const std::vector<std::string> problems = f.Check();
        // Looks for the message among all the problems, since one edit may cause several: Index 6
        // in place of 5 also leaves pocket 5 without a zone.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.what << "; got:\n"
            << testing::PrintToString(problems);
    }
}

}  // namespace
