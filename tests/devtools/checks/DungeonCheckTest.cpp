// The dungeon rules of the content check on a copy of the shipped dungeon content (the sandbox scene Dungeon_4, the
// dungeon prefabs and skeletons, the audio catalogue and the physics layers; no atlas pages, which are
// drawn at build time): each case breaks one thing the dungeon frame relies on and must add exactly its
// problems to those of the unbroken copy.
#include "devtools/addressed/AddressedContent.h"
#include "devtools/checks/ContentCheck.h"
#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonsTypes.h"
#include "support/AssetFile.h"
#include "support/TempDir.h"
#include "ui/UiTypes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a small content folder around one dungeon scene, damages it and compares the problems the
// content check then finds with those of an undamaged folder. DungeonContent copies the files when
// constructed; Patch, Remove and Edit change them on disk, and Problems() runs the check on
// whatever is there at that moment, so the damage has to come first. Each test takes its `clean`
// set once and builds a new folder for each case, which keeps one case's damage out of the next.
// The clean folder may have problems of its own; the tests only require that none touches the
// rules they are about.
class DungeonContent {
public:
    // With `scene` ("Dungeon_1", the flying boss, "Dungeon_2", the tentacle boss, "Dungeon_3", the booth
    // fight, or "Dungeon_4", the colour boss) as the one dungeon scene; kSandbox: the frame tests' sandbox
    // scene in the place of "Dungeon_4".
    static constexpr const char* kSandbox = "sandbox";
    // Takes everything but the scene from the same places whichever scene is asked for, so two
    // folders built with the same argument start out alike. That is what makes a clean set
    // comparable with a damaged one.
    explicit DungeonContent(std::string scene = kSandbox) {
        // Only the direct entries of the two folders are listed, and each is copied under the same
        // relative path, because the content refers to its files by these paths.
        for (const char* folder : {"Prefabs/World/Dungeon", "Animations/SkeletonData/Dungeon"})
            for (const auto& entry : fs::directory_iterator(testing_support::kAssetDir / folder))
                Copy(fs::path(folder) / entry.path().filename());
        for (const char* file : {"audio/AudioCatalogue.json", "settings/physics2d.json"}) Copy(file);
        // Compares the text, not the pointer, as `scene` is a std::string. The name is then
        // changed to "Dungeon_4", so the scene list below names the file that was just written and
        // not "sandbox".
        if (scene == kSandbox) {
            scene = "Dungeon_4";
            Write("scenes/Dungeon_4.json", testing_support::ReadSandboxScene());
        } else {
            Copy("scenes/" + scene + ".json");
        }
        // One skeleton for each of the colours 1 to 3. They lie outside the two folders copied
        // above, so they need copying by name, and they are copied for the other scenes too.
        for (int color = 1; color <= 3; ++color)
            Copy(fmt::format("Animations/SkeletonData/Map4/dungeon_4_buff_{}_SkeletonData.json", color));
        // Doubled braces print as single ones and {0} is used twice, so "Dungeon_2" gives
        // {"Dungeon_2": "scenes/Dungeon_2.json"}. Listing one scene keeps the check from looking
        // for scenes that were not copied.
        Write("scenes/scenes.json", fmt::format(R"({{"{0}": "scenes/{0}.json"}})", scene));
    }

    // Replaces the first `from` of the file `path` (below the content root) by `to`.
    void Patch(const std::string& path, const std::string& from, const std::string& to) {
        // Works on the raw text, so `from` must match the file's spacing and line breaks exactly.
        // As the first match alone is replaced, a case that aims at a later record has to quote
        // something that does not occur earlier.
        std::string text = Read(path);
        const auto at = text.find(from);
        // A failed ASSERT leaves Patch, not the test that called it: the file stays as it was, the
        // case goes on, and its comparison will usually fail as well. This message is the one that
        // tells why.
        ASSERT_NE(at, std::string::npos) << path << " has no " << from;
        text.replace(at, from.size(), to);
        Write(path, text);
    }
    // Gives no sign when the file does not exist, as fs::remove merely returns false then. A
    // mistyped path shows up only as a missing expected problem.
    void Remove(const std::string& path) { fs::remove(dir_.Path() / path); }
    // Changes the JSON file `path` (below the content root) as `edit` does.
    void Edit(const std::string& path, const std::function<void(nlohmann::json&)>& edit) {
        // Writing the parsed document back sorts the object keys and lays the text out anew with
        // an indent of 2. A Patch after an Edit of the same file would have to quote that new
        // layout.
        nlohmann::json json = nlohmann::json::parse(Read(path));
        edit(json);
        Write(path, json.dump(2));
    }

    // Runs the whole content check on the folder as it stands. The result is a set, so equal
    // messages count once and their order does not matter, and it is sorted, which the set
    // differences below depend on.
    std::set<std::string> Problems() const {
        kvx::AddressedContent addressed;
        // The files that the dungeon code loads by name are handed to the check as well. Without
        // them a missing file that no scene or prefab mentions would go unnoticed, such as the box
        // skeleton of colour 2 in the last test.
        kvx::AddAddressedByDungeons(addressed);
        const auto result = kvx::CheckContent(
            dir_.Path(),
            [](engine::TypeRegistry& types) {
                // The UI types are registered along with the dungeon types, for the check reads
                // the components of the copied scenes and prefabs through this registry.
                kvx::RegisterUiTypes(types);
                kvx::RegisterDungeonsTypes(types);
            },
            addressed);
        // The atlas pages are drawn at build time, not copied: their absence is no dungeon rule.
        std::set<std::string> problems;
        for (const auto& problem : result.Problems)
            if (problem.find("has no sprite sheet Atlases/") == std::string::npos) problems.insert(problem);
        return problems;
    }

private:
    void Copy(const fs::path& path) { Write(path.generic_string(), testing_support::ReadAssetFile(path.generic_string()).value()); }
    std::string Read(const std::string& path) const {
        // Binary, so that line breaks arrive unchanged and the multi-line patches can match. A
        // file that cannot be opened reads as an empty string, which Patch reports as a missing
        // `from` and Edit's parse rejects with an exception.
        std::ifstream in(dir_.Path() / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& path, const std::string& text) {
        // The folder starts without subfolders, so the parents are made on demand; existing ones
        // are left as they are.
        fs::create_directories((dir_.Path() / path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next Read or check.
        std::ofstream(dir_.Path() / path, std::ios::binary | std::ios::trunc) << text;
    }

    engine::TempDir dir_;
};

// The problems that breaking the copy of `scene` as `breakIt` does adds to `clean`, those of the unbroken copy.
std::set<std::string> AddedProblems(const std::string& scene, const std::set<std::string>& clean,
                                    const std::function<void(DungeonContent&)>& breakIt) {
    // Must be built from the same scene as `clean`, or the differences between the two scenes
    // would show up as added problems.
    DungeonContent content(scene);
    breakIt(content);
    const std::set<std::string> found = content.Problems();
    std::set<std::string> added;
    // Keeps what is in `found` but not in `clean`; both have to be sorted, as sets are. A clean
    // problem that the damage makes disappear is not noticed, while one whose wording changes
    // counts as added.
    std::set_difference(found.begin(), found.end(), clean.begin(), clean.end(), std::inserter(added, added.end()));
    return added;
}

constexpr const char* kBall = "Prefabs/World/Dungeon/DungeonBall.json";
// The sandbox scene holds this table at WorldRoot/SandboxTable, so damage to the prefab can be
// reported twice: once under the prefab's path and once under the scene's.
constexpr const char* kTable = "Prefabs/World/Dungeon/SandboxTable.json";
constexpr const char* kScene = "scenes/Dungeon_4.json";

TEST(DungeonCheck, EachRuleOfTheDungeonFrameAddsItsProblem) {
    // The default argument stands for the sandbox scene, which the loop below uses for its cases
    // too.
    const std::set<std::string> clean = DungeonContent().Problems();
    // The search is case-sensitive: it catches phrases such as "the ball has no collider" but not
    // the "Ball" in a path like DungeonBall.json. Other problems of the clean folder are allowed
    // here.
    for (const auto& problem : clean)
        EXPECT_EQ(problem.find("ball"), std::string::npos) << "the unbroken copy: " << problem;

    struct Case {
        const char* what;
        std::function<void(DungeonContent&)> breakIt;
        // The complete set of added problems. One further message fails the case just as a missing
        // one does.
        std::set<std::string> problems;
    };
    const std::string ballWhere = std::string(kBall) + ": DungeonBall: ";
    // Each break quotes text whose first match is the wanted place, and replaces it so that the
    // file still parses. Where a rule looks at both the prefab and the scene, or where one fault
    // trips two rules, the case lists every resulting message. A drain that is no trigger, for
    // example, is named itself and also leaves the scene with 0 valid drains instead of one.
    const std::vector<Case> cases{
        {"a ball without its trail",
         [](DungeonContent& c) { c.Patch(kBall, R"({"type": "TrailRenderer", "time": 0.3})", R"({"type": "Camera"})"); },
         {ballWhere + "the ball has no TrailRenderer on a child"}},
        {"a ball without its collider and body",
         [](DungeonContent& c) {
             // Both components go in one case, and each gives its own message. The patterns
             // include the trailing comma, so the component list stays valid JSON.
             c.Patch(kBall, R"({"type": "CircleCollider2D", "radius": 0.18, "material": {"friction": 0.1, "bounciness": 0.2}},)", "");
             c.Patch(kBall, R"({"type": "Rigidbody2D", "bodyType": 0, "mass": 1, "angularDrag": 0.05, "bullet": true},)", "");
         },
         {ballWhere + "the ball has no collider", ballWhere + "the ball has no Rigidbody2D"}},
        {"a ball view without its buff",
         [](DungeonContent& c) { c.Patch(kBall, R"(, "BallBuff": "DungeonBall/Buff")", ""); },
         {ballWhere + "DungeonBall's BallBuff is not set"}},
        {"a buff without a colour",
         [](DungeonContent& c) {
             // Renaming the animation has the same effect as removing it: the skeleton still
             // loads, but the name the ball view plays is gone.
             c.Patch("Animations/SkeletonData/Dungeon/BallBuff_SkeletonData.json", "\"ColorLoop2\"", "\"ColorLoopTwo\"");
         },
         {ballWhere + "the buff's skeleton has no animation \"ColorLoop2\" (played by DungeonBall.OnPowerUpChanged)"}},
        {"a scene pool without the plain impact",
         [](DungeonContent& c) { c.Patch(kScene, "\"WorldRoot/WorldPool/Templates/DungeonBallImpact\",", ""); },
         {"scenes/Dungeon_4.json: dungeon pool \"Dungeon4Pool\" has no template \"DungeonBallImpact\" (spawned by "
          "RefBossTakeDamage.Hit)"}},
        {"an impact that cannot play a 3-damage hit",
         [](DungeonContent& c) {
             // The plain and the power-up impact share this skeleton, so one renamed animation is
             // reported for both pool templates.
             c.Patch("Animations/SkeletonData/Dungeon/BallImpact_SkeletonData.json", "\"TransitionIn2\"", "\"Big\"");
         },
         {"scenes/Dungeon_4.json: dungeon pool \"Dungeon4Pool\": template \"DungeonBallImpact\" (spawned by "
          "RefBossTakeDamage.Hit): skeleton \"Animations/SkeletonData/Dungeon/BallImpact_SkeletonData\" has no animation "
          "\"TransitionIn2\"",
          "scenes/Dungeon_4.json: dungeon pool \"Dungeon4Pool\": template \"DungeonBallPowerUpImpact\" (spawned by "
          "RefBossTakeDamage.Hit): skeleton \"Animations/SkeletonData/Dungeon/BallImpact_SkeletonData\" has no animation "
          "\"TransitionIn2\""}},
        {"a controller without its ball's container",
         [](DungeonContent& c) { c.Patch(kTable, "\"DungeonContainer\": \"SandboxTable/Balls\",", ""); },
         {"scenes/Dungeon_4.json: WorldRoot/SandboxTable DungeonControllerView: field \"DungeonContainer\" is not set "
          "(used by DungeonControllerView.Init)"}},
        {"a flipper joint without its motor",
         [](DungeonContent& c) { c.Patch(kTable, "\"useMotor\": true", "\"useMotor\": false"); },
         {std::string(kTable) + ": SandboxTable/Flippers/LeftFlipper HingeJoint2D (LeftFlipper of the "
                                "DungeonControllerView): the motor and the limits must be on",
          std::string(kScene) + ": WorldRoot/SandboxTable/Flippers/LeftFlipper HingeJoint2D (LeftFlipper of the "
                                "DungeonControllerView): the motor and the limits must be on"}},
        {"two boss views",
         [](DungeonContent& c) { c.Patch(kScene, "\"type\": \"RefBossTakeDamage\"", "\"type\": \"DungeonView\"}, {\"type\": \"RefBossTakeDamage\""); },
         {"scenes/Dungeon_4.json: a dungeon scene needs one DungeonView (the boss), not 2"}},
        {"a drain that is no trigger",
         [](DungeonContent& c) { c.Patch(kTable, "\"isTrigger\": true", "\"isTrigger\": false"); },
         {std::string(kScene) + ": WorldRoot/SandboxTable/Drain DungeonBottomZone: the drain is no trigger",
          std::string(kScene) + ": a dungeon scene needs one DungeonBottomZone on a trigger, not 0"}},
        {"a relay naming no boss",
         [](DungeonContent& c) {
             // Drops the reference and keeps the component, so the relay is still found but leads
             // to no boss. The first relay in the file with this text is the one on Post1, as the
             // expected message shows.
             c.Patch(kScene, "\"type\": \"RefObstacleTakeDamage\", \"DungeonView\": \"WorldRoot/DungeonBoard\",",
                     "\"type\": \"RefObstacleTakeDamage\",");
         },
         {"scenes/Dungeon_4.json: WorldRoot/DungeonBoard/Post1 RefObstacleTakeDamage names no DungeonView"}},
        {"a solid object named like the ball",
         [](DungeonContent& c) { c.Patch(kScene, "\"name\": \"Post1\"", "\"name\": \"PostBall\""); },
         {"scenes/Dungeon_4.json: WorldRoot/DungeonBoard/PostBall has a collider and a name with \"Ball\" in it: the "
          "dungeon's contacts would take it for the ball"}},
        {"an appear effect without its skeleton file",
         [](DungeonContent& c) { c.Remove("Animations/SkeletonData/Dungeon/BallAppear_SkeletonData.json"); },
         {std::string(kTable) + ": SandboxTable/BallAppear: skeleton data "
                                "\"Animations/SkeletonData/Dungeon/BallAppear_SkeletonData\" has no file of its own",
          std::string(kScene) + ": WorldRoot/SandboxTable/BallAppear: skeleton data "
                                "\"Animations/SkeletonData/Dungeon/BallAppear_SkeletonData\" has no file of its own",
          "scenes/Dungeon_4.json: WorldRoot/SandboxTable DungeonControllerView: field \"DungeonBallAppear\" names "
          "WorldRoot/SandboxTable/BallAppear, which has no skeleton data"}},
        {"a sound the frame plays",
         [](DungeonContent& c) { c.Patch("audio/AudioCatalogue.json", "\"SFX_flip\"", "\"SFX_flop\""); },
         {"audio id \"SFX_flip\" (played by DungeonPanelView.Update) is not in audio/AudioCatalogue.json"}},
        {"no layer file",
         [](DungeonContent& c) { c.Remove("settings/physics2d.json"); },
         {"settings/physics2d.json is missing: every layer would meet every other"}},
        {"a layer the file does not name",
         [](DungeonContent& c) { c.Patch(kScene, "\"name\": \"Post2\",", "\"name\": \"Post2\", \"layer\": 12,"); },
         {"scenes/Dungeon_4.json: WorldRoot/DungeonBoard/Post2 is on layer 12, which settings/physics2d.json does not "
          "name"}},
        {"a layer pair that cannot be read",
         [](DungeonContent& c) { c.Patch("settings/physics2d.json", "[\"DungeonFlipper\", \"Default\"]", "[\"Flipper\", \"Default\"]"); },
         {"settings/physics2d.json: cannot read the layer pair [\"Flipper\",\"Default\"]"}},
        {"flippers on a layer the ball ignores",
         [](DungeonContent& c) {
             // The listed pairs are those that do not meet. Swapping "Default" for "DungeonBall"
             // therefore makes the ball pass through the flippers, while both layer names stay
             // readable, unlike in the case before.
             c.Patch("settings/physics2d.json", "[\"DungeonFlipper\", \"Default\"]", "[\"DungeonFlipper\", \"DungeonBall\"]");
         },
         {}},  // both bars, in the table and in the scene: checked below
    };
    // Does the work of AddedProblems in place, with the damaged folder built from the default
    // scene.
    for (const Case& c : cases) {
        DungeonContent content;
        c.breakIt(content);
        const std::set<std::string> found = content.Problems();
        std::set<std::string> added;
        std::set_difference(found.begin(), found.end(), clean.begin(), clean.end(), std::inserter(added, added.end()));
        // The case is picked out by its `what` text, so the two strings have to stay equal. If
        // they differed, the case would fall through to the comparison with its empty set and
        // fail.
        if (std::string(c.what) == "flippers on a layer the ball ignores") {
            // Two flippers, each reported for the table prefab and again for the scene: 2 x 2 = 4
            // messages. One is compared in full below; the count covers the rest.
            EXPECT_EQ(added.size(), 4u) << testing::PrintToString(added);
            EXPECT_TRUE(added.contains(std::string(kScene) + ": WorldRoot/SandboxTable/Flippers/LeftFlipper: the "
                                                             "ball's layer 8 (DungeonBall) does not meet its layer 9 "
                                                             "(DungeonFlipper)"))
                << testing::PrintToString(added);
            continue;
        }
        EXPECT_EQ(added, c.problems) << c.what;
    }
}

// The flying boss's scene: each case breaks one record or template and adds exactly its problems.
TEST(DungeonCheck, EachFaultOfTheFlyingBossScenesIsNamed) {
    // The start shared by the messages of the boss's own rules: file, object path, component.
    const std::string where = "scenes/Dungeon_1.json: WorldRoot/DungeonBoard Dungeon1";
    const std::set<std::string> clean = DungeonContent("Dungeon_1").Problems();
    // "Dungeon1" does not match the scene's path, which is spelled "Dungeon_1", so a general
    // problem that merely names the scene file does not fail this check.
    for (const auto& problem : clean) EXPECT_EQ(problem.find("Dungeon1"), std::string::npos) << problem;
    struct Case {
        const char* what;
        std::function<void(DungeonContent&)> breakIt;
        std::set<std::string> problems;
    };
    const std::string scene = "scenes/Dungeon_1.json";
    // The lambdas capture `scene` by reference, which works because they run inside this test,
    // while it still exists. The quoted values also select the level: the first "Speed" of 1.0
    // belongs to level 1, as its message says.
    const Case cases[] = {
        {"a level-1 Speed of 0", [&](DungeonContent& c) { c.Patch(scene, "\"Speed\": 1.0,", "\"Speed\": 0,"); },
         {where + ", level 1: Speed: 0 is not above 0"}},
        {"waits the wrong way round",
         [&](DungeonContent& c) { c.Patch(scene, "\"MinWaitTime\": 2.0,", "\"MinWaitTime\": 5.0,"); },
         {where + ", level 1: MinWaitTime: 5 is above MaxWaitTime 3.5"}},
        {"an unknown ease", [&](DungeonContent& c) { c.Patch(scene, "\"InOutSine\"", "\"Wobbly\""); },
         {where + ", level 1: EaseType: \"Wobbly\" is no ease"}},
        {"level 3 without boss spots",
         [&](DungeonContent& c) {
             // A null reference is reported as no path at all, a different message from a path
             // with too few distinct positions, which the next case provokes.
             c.Patch(scene, "\"BossSpotList\": \"WorldRoot/DungeonBoard/Paths/Level3BossSpots\"", "\"BossSpotList\": null");
         },
         {where + ", level 3: BossSpotList: no path"}},
        {"level 2 with every spot on one position",
         [&](DungeonContent& c) {
             // Three spots are moved onto the position of the remaining one, (-1.8, 1.7). The path
             // still has all its spots but only 1 distinct position, and level 2 needs 2, so the
             // rule must compare positions and not count points.
             c.Patch(scene, "[-0.65, 2.55, 0]", "[-1.8, 1.7, 0]");
             c.Patch(scene, "[0.65, 2.55, 0]", "[-1.8, 1.7, 0]");
             c.Patch(scene, "[1.8, 1.7, 0]", "[-1.8, 1.7, 0]");
         },
         {where + ", level 2: BossSpotList: 1 distinct positions, level 2 needs 2"}},
        {"a stop without its fire path",
         [&](DungeonContent& c) { c.Patch(scene, "\"WorldRoot/DungeonBoard/Paths/Level3Fire4\"", "null"); },
         {where + ", level 3: FireSpotList: no fire path for spot 4"}},
        {"no pick-up spots",
         [&](DungeonContent& c) {
             // The value names the level's own path object, so this text can only match the level
             // 1 record, wherever that stands in the file.
             c.Patch(scene, "\"PowerUpSpotList\": \"WorldRoot/DungeonBoard/Paths/Level1PowerUpSpots\"", "\"PowerUpSpotList\": null");
         },
         {where + ", level 1: PowerUpSpotList: no path"}},
        {"a pool without the rocks",
         [&](DungeonContent& c) { c.Patch(scene, "\"WorldRoot/WorldPool/Templates/Dungeon1Fire\",", ""); },
         {where + ": the world pool \"Dungeon1Pool\" has no template \"Dungeon1Fire\""}},
        {"a pick-up skeleton without its warning",
         [&](DungeonContent& c) {
             // The pick-up is reached through the boss's world pool, so the message carries the
             // boss's prefix followed by the template's path.
             c.Patch("Animations/SkeletonData/Dungeon/PowerUp_SkeletonData.json", "\"Loop2\"", "\"Loop3\"");
         },
         {where + ": WorldRoot/WorldPool/Templates/DungeonPowerUp: skeleton "
                  "\"Animations/SkeletonData/Dungeon/PowerUp_SkeletonData\" has no animation \"Loop2\""}},
        {"a boss skeleton falling back to the stand-in",
         [&](DungeonContent& c) { c.Remove("Animations/SkeletonData/Dungeon/Boss1_SkeletonData.json"); },
         {where + ": WorldRoot/DungeonBoard/Boss/Skeleton has no skeleton data of its own",
          scene + ": WorldRoot/DungeonBoard/Boss/Skeleton: skeleton data "
                  "\"Animations/SkeletonData/Dungeon/Boss1_SkeletonData\" has no file of its own"}},
    };
    // An exact comparison, so a fault in one level must not cause messages for the others.
    for (const Case& c : cases) EXPECT_EQ(AddedProblems("Dungeon_1", clean, c.breakIt), c.problems) << c.what;
}

// The booth fight's scene: each case breaks one record or skeleton and adds exactly its problems (none
// where the fight needs nothing of what it lacks).
TEST(DungeonCheck, EachFaultOfTheBoothFightIsNamed) {
    const std::string scene = "scenes/Dungeon_3.json";
    // Ends in "level " so that the cases can append the number, as in where + "3: no record".
    const std::string where = scene + ": WorldRoot/DungeonBoard Dungeon3, level ";
    const std::string booths = "Animations/SkeletonData/Dungeon/Booth_SkeletonData";
    const std::string bomb = "Animations/SkeletonData/Dungeon/Bomb_SkeletonData";
    const std::set<std::string> clean = DungeonContent("Dungeon_3").Problems();
    for (const auto& problem : clean) {
        // The comma restricts this to messages about level records, which begin with "Dungeon3,
        // level". Names such as "Dungeon3Pool" do not match.
        EXPECT_EQ(problem.find("Dungeon3,"), std::string::npos) << problem;
        // The "B" covers the booth and the bomb skeleton alike, the two files that the later cases
        // damage.
        EXPECT_EQ(problem.find("SkeletonData/Dungeon/B"), std::string::npos) << problem;
    }
    // Changes the scene's level records (the Dungeon3's LevelBossConfigList) as `edit` does.
    auto boss = [scene](std::function<void(nlohmann::json&)> edit) {
        // Returns a break that runs later, after `boss` has returned. `scene` and `edit` are
        // therefore captured by value; a reference to the parameter `edit` would dangle by then.
        return [scene, edit](DungeonContent& c) {
            // Goes through the parsed JSON and not through Patch, because the cases name records
            // by position, such as the second enemy of level 1, which a first text match cannot
            // express.
            c.Edit(scene, [&](nlohmann::json& json) {
                // A std::function, so that the lambda can call itself for the children. The walk
                // covers the whole tree, so the cases do not depend on where in the scene the
                // Dungeon3 component sits.
                std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& object) {
                    // Asked with contains first, as operator[] on a non-const object would add a
                    // null entry for a missing key and so change the scene beyond the intended
                    // edit.
                    if (object.contains("components"))
                        for (auto& component : object["components"])
                            if (component["type"] == "Dungeon3") edit(component["LevelBossConfigList"]);
                    if (object.contains("children"))
                        for (auto& child : object["children"]) visit(child);
                };
                for (auto& object : json["objects"]) visit(object);
            });
        };
    };
    // Builds the messages expected for an enemy with too many bombs: one per booth, as its start
    // points are checked at each of the 4 booths. Kind 1 has 1 start point, the others 2.
    // startPoints(1, 2, 3) gives "level 1 booth 1: enemy 2: BombCount 3 is above its 2 start
    // points" and the same for booths 2 to 4.
    auto startPoints = [&](int level, int kind, int count) {
        std::set<std::string> problems;
        for (int booth = 1; booth <= 4; ++booth)
            problems.insert(fmt::format("{}{} booth {}: enemy {}: BombCount {} is above its {} start points", where,
                                        level, booth, kind, count, kind == 1 ? 1 : 2));
        return problems;
    };
    struct Case {
        const char* what;
        std::function<void(DungeonContent&)> breakIt;
        // An empty set means here that the change must add no problem at all.
        std::set<std::string> problems;
    };
    // Positions in the JSON count from 0 and the messages from 1: erasing levels[2] removes level
    // 3, and EnemyConfigList[2] of levels[1] is enemy 3 of level 2. The EnemyCount case sets the
    // first entry to 3, which with the other entries gives 5 enemies for 4 booths. Removing the
    // bomb skeleton gives four messages, as the file is missed by the loaded resource, the prefab,
    // the scene object and the pool template.
    const Case cases[] = {
        {"level 3 without its record", boss([](nlohmann::json& levels) { levels.erase(2); }),
         {where + "3: no record (2 in LevelBossConfigList)"}},
        {"five enemies for four booths", boss([](nlohmann::json& levels) { levels[0]["EnemyConfigList"][0]["EnemyCount"] = 3; }),
         {where + "1: 5 enemies (the sum of EnemyCount) for 4 booths"}},
        {"an enemy of kind 4", boss([](nlohmann::json& levels) { levels[1]["EnemyConfigList"][2]["EnemyId"] = 4; }),
         {where + "2: enemy 3: EnemyId 4 is not 1 to 3"}},
        {"a booth without its bomb path", boss([](nlohmann::json& levels) { levels[0]["BoothList"][1]["BombSpot"] = nullptr; }),
         {where + "1 booth 2: BombSpot: no path for the bombs"}},
        {"kind 2 throwing three bombs from two spots",
         boss([](nlohmann::json& levels) { levels[0]["EnemyConfigList"][1]["BombCount"] = 3; }), startPoints(1, 2, 3)},
        {"kind 1 throwing two bombs from its one spot",
         boss([](nlohmann::json& levels) { levels[2]["EnemyConfigList"][0]["BombCount"] = 2; }), startPoints(3, 1, 2)},
        {"no thrower, so no bomb path needed", boss([](nlohmann::json& levels) {
             // The paths go and so do the bombs. With paths alone missing, each booth would be
             // reported, as the BombSpot case shows for one; with BombCount 0 nobody throws, so
             // the rule must stay silent.
             for (auto& booth : levels[0]["BoothList"]) booth["BombSpot"] = nullptr;
             for (auto& enemy : levels[0]["EnemyConfigList"]) enemy["BombCount"] = 0;
         }),
         {}},
        {"a strike raising no attack",
         [&](DungeonContent& c) { c.Patch(booths + ".json", "\"attack\"", "\"atack\""); },
         {"skeleton \"" + booths + "\" (played by Dungeon3BoothAnimator) raises no event \"attack\" in \"Enemy1Attack\""}},
        {"a bomb without skeleton data of its own (the generic one would stand in)",
         [&](DungeonContent& c) { c.Remove(bomb + ".json"); },
         {"resource \"" + bomb + "\" (loaded by Dungeon3Bomb) has no file " + bomb + ".json",
          "Prefabs/World/Dungeon/Dungeon3Bomb.json: Dungeon3Bomb: skeleton data \"" + bomb + "\" has no file of its own",
          scene + ": WorldRoot/WorldPool/Templates/Dungeon3Bomb: skeleton data \"" + bomb + "\" has no file of its own",
          scene + ": dungeon pool \"Dungeon3Pool\": template \"Dungeon3Bomb\" (spawned by Dungeon3.ApplyEnemyAttack): "
                  "skeleton \"" + bomb + "\" has no skeleton data file"}},
        {"a booth without the wind-up of kind 3",
         [&](DungeonContent& c) { c.Patch(booths + ".json", "\"Enemy3Pending\"", "\"Enemy3Waiting\""); },
         {"skeleton \"" + booths + "\" (played by Dungeon3BoothAnimator) has no animation \"Enemy3Pending\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(AddedProblems("Dungeon_3", clean, c.breakIt), c.problems) << c.what;
}

// The tentacle boss's scene: each case breaks one record, relay, template or sound and adds exactly its
// problems.
TEST(DungeonCheck, EachFaultOfTheTentacleBossSceneIsNamed) {
    const std::string scene = "scenes/Dungeon_2.json";
    const std::string where = scene + ": WorldRoot/DungeonBoard Dungeon2";
    const std::string catalogue = "audio/AudioCatalogue.json";
    const std::set<std::string> clean = DungeonContent("Dungeon_2").Problems();
    for (const auto& problem : clean) {
        // The second search is needed because the sound's id is spelled
        // "SFX_dungeon_2_whirlpool_loop", which does not contain "Dungeon2".
        EXPECT_EQ(problem.find("Dungeon2"), std::string::npos) << problem;
        EXPECT_EQ(problem.find("whirlpool"), std::string::npos) << problem;
    }
    struct Case {
        const char* what;
        std::function<void(DungeonContent&)> breakIt;
        std::set<std::string> problems;
    };
    // The messages number levels and tentacles from 1 but whirlpool spots from 0. The quoted value
    // again selects the record: a "RageDuration" of 7.0 first occurs at level 2.
    const Case cases[] = {
        {"level 1's whirlpool delays cut to none",
         [&](DungeonContent& c) {
             // The list spans several lines in the file, so the pattern repeats its line breaks
             // and indentation. Laying the scene file out differently would make this patch miss,
             // even with the same values.
             c.Patch(scene,
                     "\"SwirlSpawnDelayList\": [\n                    0,\n                    0.3,\n               "
                     "     0.3,\n                    0.6,\n                    0.6,\n                    0.9\n     "
                     "             ]",
                     "\"SwirlSpawnDelayList\": []");
         },
         {where + ", level 1: SwirlSpawnDelayList: 0 delays for 6 whirlpool spots"}},
        {"a rage of no time at level 2",
         [&](DungeonContent& c) { c.Patch(scene, "\"RageDuration\": 7.0,", "\"RageDuration\": 0,"); },
         {where + ", level 2: RageDuration: 0 is not above 0"}},
        {"tentacles of no hit points and cannons that never recharge at level 1",
         [&](DungeonContent& c) {
             // Two independent faults in one case. -1 is reported like 0, since the rule asks for
             // a value above 0.
             c.Patch(scene, "\"HP\": 3,", "\"HP\": 0,");
             c.Patch(scene, "\"CannonRechargePeriod\": 5.0", "\"CannonRechargePeriod\": -1");
         },
         {where + ", level 1: HP: 0 is not above 0", where + ", level 1: CannonRechargePeriod: -1 is not above 0"}},
        {"level 3 without its cannon record",
         [&](DungeonContent& c) {
             // Removes the last of the cannon records together with the comma before it, so the
             // list stays valid JSON with two entries and level 3 finds none.
             c.Patch(scene,
                     ",\n                {\n                  \"CannonDamage\": 6,\n                  "
                     "\"CannonRechargePeriod\": 7.0\n                }",
                     "");
         },
         {where + ", level 3: LevelCannonConfigList: no record; cannons keep their scene state"}},
        {"level 1 without tentacle spots",
         [&](DungeonContent& c) {
             // Unlike the flying boss's missing paths, this one is reported as a count: no path
             // means 0 spots for the 4 tentacles.
             c.Patch(scene, "\"TentacleSpotList\": \"WorldRoot/DungeonBoard/Spots/TentacleSpots\"",
                     "\"TentacleSpotList\": null");
         },
         {where + ", level 1: TentacleSpotList: 0 spots for 4 tentacles"}},
        {"two relays carrying Index 2",
         [&](DungeonContent& c) { c.Patch(scene, "\"Index\": 3", "\"Index\": 2"); },
         {where + ": TentacleList: tentacle 3's relay WorldRoot/DungeonBoard/Tentacle3 carries Index 2"}},
        {"a whirlpool spot whose template is the explosion",
         [&](DungeonContent& c) {
             // The pattern starts at the list's name, so that it matches the first entry of the
             // list and no other mention of the template. The explosion is a template of the same
             // pool, so the case shows that belonging to the pool is not enough; the template must
             // carry a Dungeon2Swirl.
             c.Patch(
                 scene,
                 "\"SwirlTemplateList\": [\n                    \"WorldRoot/WorldPool/Templates/Dungeon2Swirl\"",
                 "\"SwirlTemplateList\": [\n                    "
                 "\"WorldRoot/WorldPool/Templates/DungeonExplosion\"");
         },
         {where +
          ", level 1: SwirlTemplateList: \"WorldRoot/WorldPool/Templates/DungeonExplosion\" (whirlpool spot 0) "
          "is no template of the world pool \"Dungeon2Pool\" with a Dungeon2Swirl"}},
        {"a tentacle skeleton without its rage pose",
         [&](DungeonContent& c) {
             // The four tentacles share this skeleton, so one renamed animation yields a message
             // for each.
             c.Patch("Animations/SkeletonData/Dungeon/Dungeon2Tentacle_SkeletonData.json", "\"Loop2\"",
                     "\"Loop3\"");
         },
         [&] {
             // A lambda called on the spot, which lets the four messages, alike but for the
             // tentacle's number, be built in a loop inside the initializer.
             std::set<std::string> problems;
             for (int i = 1; i <= 4; ++i)
                 problems.insert(
                     fmt::format("{}: WorldRoot/DungeonBoard/Tentacle{}: skeleton "
                                 "\"Animations/SkeletonData/Dungeon/Dungeon2Tentacle_SkeletonData\" has no "
                                 "animation \"Loop2\"",
                                 where, i));
             return problems;
         }()},
        {"the whirlpool loop marked looping again",
         [&](DungeonContent& c) {
             // Breaks two rules at once. The sound is started again every 0.19 s, so a clip of
             // 0.18 s ends in time, while one of 2.0 s would overlap itself; and a looping one
             // would go on, as nothing stops it.
             c.Patch(catalogue, "SFX_dungeon_2_whirlpool_loop.wav\", \"length\": 0.18}",
                     "SFX_dungeon_2_whirlpool_loop.wav\", \"length\": 2.0, \"loop\": true}");
         },
         {catalogue + ": \"SFX_dungeon_2_whirlpool_loop\" loops; it is played again every 0.19 s and never stopped",
          catalogue + ": \"SFX_dungeon_2_whirlpool_loop\" lasts 2 s, longer than the 0.19 s between its plays"}},
    };
    for (const Case& c : cases) EXPECT_EQ(AddedProblems("Dungeon_2", clean, c.breakIt), c.problems) << c.what;
}

// The colour boss's scene: each case breaks one record, object or file and adds exactly its problems.
TEST(DungeonCheck, EachFaultOfTheColourBossSceneIsNamed) {
    const std::string scene = "scenes/Dungeon_4.json";
    const std::string where = scene + ": WorldRoot/DungeonBoard Dungeon4";
    // Names the scene "Dungeon_4" and not kSandbox: both are stored under the same file name, but
    // the constructor takes them from different sources.
    const std::set<std::string> clean = DungeonContent("Dungeon_4").Problems();
    for (const auto& problem : clean) EXPECT_EQ(problem.find("Dungeon4"), std::string::npos) << problem;
    struct Case {
        const char* what;
        std::function<void(DungeonContent&)> breakIt;
        std::set<std::string> problems;
    };
    // Six colours for the 4 box spots of level 1, each of 1 to 3 twice. The colour cases replace
    // this text and are chosen to break as few rules as possible: [1, 1, 1, 1] is long enough but
    // lacks 2 and 3, [1, 2, 3, 1, 2, 4] still holds all three, and [1, 2, 3] lacks only length.
    const std::string bag = "\"ColorList\": [1, 2, 3, 1, 2, 3]";
    // The count-down case rests on steps of 7: 21 goes 14, 7, 0, whereas 20 goes 13, 6, -1 and
    // passes 0. An empty bag is reported as empty and as too short, but not once more for each
    // absent colour.
    const Case cases[] = {
        {"a bag of one colour", [&](DungeonContent& c) { c.Patch(scene, bag, "\"ColorList\": [1, 1, 1, 1]"); },
         {where + ", level 1: ColorList: colour 2 is not in the bag", where + ", level 1: ColorList: colour 3 is not in the bag"}},
        {"a colour outside 1 to 3", [&](DungeonContent& c) { c.Patch(scene, bag, "\"ColorList\": [1, 2, 3, 1, 2, 4]"); },
         {where + ", level 1: ColorList: colour 4 is not 1 to 3"}},
        {"fewer colours than box spots", [&](DungeonContent& c) { c.Patch(scene, bag, "\"ColorList\": [1, 2, 3]"); },
         {where + ", level 1: ColorList: 3 colours for 4 box spots, each box keeps one out of the bag"}},
        {"no colour", [&](DungeonContent& c) { c.Patch(scene, bag, "\"ColorList\": []"); },
         {where + ", level 1: ColorList: no colour; no rage comes",
          where + ", level 1: ColorList: 0 colours for 4 box spots, each box keeps one out of the bag"}},
        {"a count-down that misses 0",
         [&](DungeonContent& c) { c.Patch(scene, "\"RageRequireHP\": 21", "\"RageRequireHP\": 20"); },
         {where + ", level 1: RageRequireHP: 20 is not a positive multiple of NormalHitDamage 7; the count-down would "
                  "miss 0"}},
        {"a rage speed of 0", [&](DungeonContent& c) { c.Patch(scene, "\"RageSpeed\": 1.5", "\"RageSpeed\": 0"); },
         {where + ", level 1: RageSpeed: 0 is not above 0"}},
        {"waits the wrong way round",
         [&](DungeonContent& c) { c.Patch(scene, "\"MinWaitTime\": 1.5", "\"MinWaitTime\": 4"); },
         {where + ", level 1: MinWaitTime: 4 is above MaxWaitTime 3"}},
        {"level 3 on the walk of five spots",
         [&](DungeonContent& c) { c.Patch(scene, "Paths/Level3BossSpots\"", "Paths/Level12BossSpots\""); },
         {where + ", level 3: BossSpotList: 5 spots, the walk of level 3 needs 8"}},
        {"an effector on the flippers' layer",
         [&](DungeonContent& c) { c.Patch(scene, "\"name\": \"Effector\",", "\"name\": \"Effector\", \"layer\": 9,"); },
         {where + ": BossPointEffector WorldRoot/DungeonBoard/Boss/Effector is on layer 9, not \"Default\": it would "
                  "push the flippers"}},
        {"an effector without its trigger",
         [&](DungeonContent& c) { c.Patch(scene, "\"usedByEffector\": true", "\"usedByEffector\": false"); },
         {where + ": BossPointEffector WorldRoot/DungeonBoard/Boss/Effector has no trigger collider used by the "
                  "effector"}},
        {"a boss collider without its relay",
         [&](DungeonContent& c) {
             // Turns the relay into the ordinary boss relay. The second patch renames its
             // reference to match, so that the relay still names a boss and the missing
             // RefDungeon4BossTakeDamage remains the only problem.
             c.Patch(scene, "\"type\": \"RefDungeon4BossTakeDamage\"", "\"type\": \"RefBossTakeDamage\"");
             c.Patch(scene, "\"Dungeon4\": \"WorldRoot/DungeonBoard\"", "\"DungeonView\": \"WorldRoot/DungeonBoard\"");
         },
         {where + ": BossCollider WorldRoot/DungeonBoard/Boss/Body has no RefDungeon4BossTakeDamage naming this "
                  "Dungeon4"}},
        {"a box without its trigger",
         [&](DungeonContent& c) {
             // Takes the comma and the space along, so the collider's JSON stays valid. The
             // collider itself remains and is merely no trigger any more.
             c.Patch("Prefabs/World/Dungeon/Dungeon4ColorBox.json", "\"isTrigger\": true, ", "");
         },
         {where + ": the world pool's \"Dungeon4ColorBox\" has no Dungeon4ColorBox with a trigger Collider2D"}},
        {"no box skeleton of colour 2",
         [&](DungeonContent& c) { c.Remove("Animations/SkeletonData/Map4/dungeon_4_buff_2_SkeletonData.json"); },
         {}},  // named by the addressed content: checked below
    };
    for (const Case& c : cases) {
        const std::set<std::string> added = AddedProblems("Dungeon_4", clean, c.breakIt);
        // An empty set marks the one case whose message is not compared word for word, unlike in
        // the booth fight's test, where it means that no problem may come.
        if (c.problems.empty()) {
            // ASSERT and not EXPECT, because the next line dereferences added.begin(), which is
            // undefined for an empty set. A failure here ends the whole test.
            ASSERT_EQ(added.size(), 1u) << c.what << testing::PrintToString(added);
            // Only the path is looked for, so the wording around it may change without touching
            // this test.
            EXPECT_NE(added.begin()->find("Animations/SkeletonData/Map4/dungeon_4_buff_2_SkeletonData"), std::string::npos)
                << *added.begin();
            continue;
        }
        EXPECT_EQ(added, c.problems) << c.what;
    }
}

}  // namespace
