// The content check on a small content folder with one fault of each kind (tests/devtools/content/).
#include "devtools/checks/ContentCheck.h"
#include "engine/core/Behaviour.h"
#include "support/GamePackage.h"
#include "support/TempDir.h"
#include "framework/Constants.h"
#include "screens/collections/CollectionsTypes.h"
#include "screens/map/MapTypes.h"
#include "ui/UiTypes.h"
#include "ui/tutorial/TutorialListView.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devtoolstest {

// A view of the fixture: an atlas it asks for sprites, an object and a camera it refers to, and a
// bound method.
class FixtureView : public engine::Behaviour {
    // The component macros here and below put the class into the type registry, so scene files can
    // name it as a component type and refer to its fields and methods by string.
    QV_COMPONENT(FixtureView)
public:
    // The fixture scene points this at UIRoot/Icons, whose Atlas is searched for the sprites the
    // code asks for. In Prefabs/Thing.json it refers to no atlas, which is a problem of its own,
    // found before a sprite is looked up.
    engine::Ref<engine::Atlas> Icons;
    // A reference to a plain object resolves as soon as the object exists; the fixture names
    // UIRoot/Missing, which does not. A later test sets it to an object with a skeleton and has
    // that skeleton's animations checked through this field.
    engine::Ref<engine::GameObject> Target;
    // A typed reference needs more than the object: UIRoot/Icons exists but has no Camera, so the
    // problem text ends with that reason, unlike the one for Target.
    engine::Ref<engine::Camera> Camera;
    // The tests depend on this name being bound, not on what a call does, so the body stays empty.
    void OnClose() {}
};
// What is left out matters as much as what is listed. The tests expect OnOpen to be no bound
// method, Colour to be an unknown field and Nope to be no reference field, so registering any of
// these names would take away an expected problem.
QV_DEFINE_COMPONENT(FixtureView) {
    QV_FIELD(Icons);
    QV_FIELD(Target);
    QV_FIELD(Camera);
    QV_METHOD(OnClose);
}

}  // namespace devtoolstest

namespace {

// The first three tests share this folder. The first of them compares the complete list of
// problems, so a change to the folder's files has to be matched by a change to that list.
const std::filesystem::path kFixture = std::filesystem::path(QUORVELL_TESTS_DIR) / "devtools" / "content";

// What the fixture's code addresses: the names that the expected problems do not name are in the content.
kvx::AddressedContent FixtureAddressed() {
    // Each table below mixes names that the content satisfies with names that it does not. The
    // satisfied ones show that the check stays silent on good content; the others each give one
    // line of the expected list. The last string of an entry is the code that uses the name and
    // comes back in the problem text.
    kvx::AddressedContent a;
    // SFX_known is in the catalogue and gives nothing; SFX_missing is reported together with
    // FixtureView.Close.
    a.audio = {{"SFX_known", "FixtureView.Open"}, {"SFX_missing", "FixtureView.Close"}};
    // An entry is the atlas field, the sprite and the code that asks for it. Energy and shield are
    // found through Icons and gem is not. FixtureView has no field Nothing, so the last entry is
    // reported for its atlas and its sprite coin is not mentioned.
    a.sprites = {{"FixtureView.Icons", "energy", "FixtureView.Show"},
                 {"FixtureView.Icons", "shield", "FixtureView.Show"},
                 {"FixtureView.Icons", "gem", "FixtureView.Show"},
                 {"FixtureView.Nothing", "coin", "FixtureView.Show"}};
    // Fixture is in the scene list, Nowhere is not, so only the second entry is reported.
    a.scenes = {{"Fixture", "FixtureRoot"}, {"Nowhere", "FixtureRoot"}};
    // The middle string is the root object looked for in that scene: UIRoot is there, WorldRoot is
    // not.
    a.sceneRoots = {{"Fixture", "UIRoot", "FixtureRoot"}, {"Fixture", "WorldRoot", "FixtureRoot"}};
    // The kind decides the file looked for: a Prefab path gets .json, a Picture path gets .png.
    // Thing and splash have their files, Gone and gone do not, and fake has a file whose content
    // is not a PNG, which is a different problem from having no file.
    a.resources = {{"Prefabs/Thing", kvx::ResourceKind::Prefab, "FixtureView.Spawn"},
                   {"Prefabs/Gone", kvx::ResourceKind::Prefab, "FixtureView.Spawn"},
                   {"Textures/splash", kvx::ResourceKind::Picture, "FixtureView.Show"},
                   {"Textures/fake", kvx::ResourceKind::Picture, "FixtureView.Show"},
                   {"Textures/gone", kvx::ResourceKind::Picture, "FixtureView.Show"}};
    return a;
}

// The callback registers just the view of this test. The engine's own components, such as Button
// and Atlas, need no registration by the caller: tests further down pass a null callback and still
// use Text and Image in their scenes.
kvx::ContentCheckResult CheckFixture() {
    return kvx::CheckContent(
        kFixture, [](engine::TypeRegistry& types) { types.Register<devtoolstest::FixtureView>(); }, FixtureAddressed());
}

// The list is compared as a whole, so a problem reported twice, left out or moved to another place
// fails the test just as a wrong text does.
TEST(ContentCheck, ReportsEveryFaultOfTheFixtureOnce) {
    // A problem of a scene starts with the scene's file, then gives the object's path from its
    // root and, where one is concerned, the component.
    const std::string scene = "scenes/Fixture.json: ";
    // clang-format off
    const std::vector<std::string> expected{
        // strict loading: an unregistered type, an unknown field, references to an object without the
        // component and to no object (the fields in name order)
        scene + "UIRoot: unknown component type \"NoSuchComponent\"",
        scene + "UIRoot/Panel FixtureView: field \"Camera\": reference \"UIRoot/Icons\" does not resolve (the object has no Camera)",
        scene + "UIRoot/Panel FixtureView: unknown field \"Colour\"",
        scene + "UIRoot/Panel FixtureView: field \"Target\": reference \"UIRoot/Missing\" does not resolve",
        // the scene list
        "scenes/scenes.json: the file scenes/Lost.json of scene \"Lost\" is missing",
        // a button bound to a method the view does not have
        scene + "UIRoot/Panel Button: bound call \"OnOpen\": FixtureView has no bound method \"OnOpen\"",
        // one sprite name in both textures of one atlas
        scene + "UIRoot/Icons Atlas: sprite \"coin\" of fixture_more is already in the atlas (from fixture_icons)",
        // an image that names no atlas, a sprite not in its atlas page, a picture without its file
        scene + "UIRoot/Badge: sprite \"coin\" names no atlas or picture",
        scene + "UIRoot/Flag: sprite \"flag\" is not in atlas \"fixture_icons\"",
        scene + "UIRoot/Photo: picture \"Textures/none\" has no file Textures/none.png",
        // the names the code addresses
        "audio id \"SFX_missing\" (played by FixtureView.Close) is not in audio/AudioCatalogue.json",
        // the prefab's view has no atlas for the sprites the code asks it
        "Prefabs/Thing.json: Thing FixtureView: field \"Icons\" refers to no atlas",
        "sprite \"gem\" (asked by FixtureView.Show) is not in atlas FixtureView.Icons (" + scene + "UIRoot/Icons Atlas)",
        "atlas \"FixtureView.Nothing\": not a registered component type and its atlas field",
        "scene \"Nowhere\" (loaded by FixtureRoot) is not in scenes/scenes.json",
        "scene \"Fixture\" has no root \"WorldRoot\" (looked up by FixtureRoot)",
        "resource \"Prefabs/Gone\" (loaded by FixtureView.Spawn) has no file Prefabs/Gone.json",
        "Textures/fake.png is not a PNG picture",
        "resource \"Textures/gone\" (loaded by FixtureView.Show) has no file Textures/gone.png",
    };
    // clang-format on
    engine::LogCapture log;
    // The log capture has to exist before this call, because the lines compared below are written
    // while the check loads the content.
    const kvx::ContentCheckResult result = CheckFixture();
    // The order is part of the expectation: loading problems come first, then those of the scene
    // list and the scene's objects, then those of the names the code addresses.
    EXPECT_EQ(result.Problems, expected);
    // A line logged by the loader must also be in the list. Without this loop, a load error that
    // reached the log but not the result would go unnoticed. The reverse is not demanded, since a
    // problem need not have been logged during the check.
    for (const auto& line : log.Texts())
        EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end())
            << "logged, not reported: " << line;

    // The return value has the form of an exit code: 1 when there are problems, and 0 for an empty
    // result, as a later test shows.
    EXPECT_EQ(kvx::ReportContentCheck(result), 1);
    // The last line is read next, and calling back() on an empty list would be undefined, so the
    // test stops here if nothing was logged.
    ASSERT_FALSE(log.Lines().empty());
    // The report ends with the total. The list above has 19 entries, so the last line is "19
    // problems".
    EXPECT_EQ(log.Lines().back().text, std::to_string(expected.size()) + " problems");
}

// A handler that only a button reaches must be bound by a button of its scene: the fixture's panel button
// binds OnClose (and OnOpen, which the view lacks) but nothing binds OnSpin; a scene outside the list is
// reported as such.
TEST(ContentCheck, AHandlerThatNoButtonOfItsSceneBindsIsAProblem) {
    kvx::AddressedContent addressed;
    // An entry is the scene, the view type, the handlers that need a button there and who uses
    // them. OnOpen gives no handler problem here: a button does bind it, and that the view lacks
    // it is reported separately as a bound call.
    addressed.handlers = {{"Fixture", "FixtureView", {"OnClose", "OnOpen", "OnSpin"}, "the fixture's commands"},
                          {"Nowhere", "FixtureView", {"OnClose"}, "the fixture's commands"}};
    // Only handlers are addressed, but the folder is the faulty one from the first test, so the
    // result also holds the faults of its scene and scene list. They are filtered out below.
    const auto result = kvx::CheckContent(
        kFixture, [](engine::TypeRegistry& types) { types.Register<devtoolstest::FixtureView>(); }, addressed);
    std::vector<std::string> handlerProblems;
    // The two phrases cover the two ways a handler entry can fail: no button binds the method, or
    // the scene is not in the list. If the wording of the problems changes, this filter has to
    // change too, or the comparison below sees an empty list.
    for (const auto& problem : result.Problems)
        if (problem.find("bound by no button") != std::string::npos || problem.find("of FixtureView") != std::string::npos)
            handlerProblems.push_back(problem);
    EXPECT_EQ(handlerProblems,
              (std::vector<std::string>{
                  "scenes/Fixture.json: FixtureView.OnSpin is bound by no button (used by the fixture's commands)",
                  "scene \"Nowhere\" of FixtureView (used by the fixture's commands) is not in scenes/scenes.json"}));
}

TEST(ContentCheck, AMissingContentFolderIsAProblemNotAPass) {
    // The single expected problem shows that the check stops at the folder and does not go on to
    // report each file it would have read from it. Neither a callback nor any addressed names are
    // needed to get that far.
    const auto result = kvx::CheckContent(kFixture / "none", nullptr, {});
    EXPECT_EQ(result.Problems, (std::vector<std::string>{"no content folder " + (kFixture / "none").string()}));
    // This is the passing side of the report: a result without problems gives 0.
    EXPECT_EQ(kvx::ReportContentCheck(kvx::ContentCheckResult{}), 0);
}

// The names composed from the configuration's rows: a small configuration and a content folder that
// lacks some of what its rows name (tests/devtools/reveal-content/).
const std::filesystem::path kRevealFixture = std::filesystem::path(QUORVELL_TESTS_DIR) / "devtools" / "reveal-content";

// Chests 1 and 3 share icon 7, to test that an icon is listed once. The three packs have three
// types, of which Starter and Map lead to a template and Event does not. Ids and texts of these
// rows return in the expected problems, so they have to be changed together.
constexpr std::string_view kRevealRows = R"(
INSERT INTO chest (chest_id, icon_id) VALUES (1, 7), (2, 8), (3, 7);
INSERT INTO card (card_id, card_set_id, map_id, rarity) VALUES (101, 1, 0, 3), (102, 1, 0, 5);
INSERT INTO pet (pet_id) VALUES (3), (4);
INSERT INTO bundle_pack_config (store_product_id, pack_type) VALUES (601, 'Starter'), (611, 'Map'), (900, 'Event');
INSERT INTO server_event (event_id, event_type, duration) VALUES (1, 2, 60), (2, 1, 60);
)";

// The tests on this folder differ only in what they address. Names that are not addressed are not
// looked for, which lets one folder serve several tests, each with a complete list of its own
// expected problems.
kvx::ContentCheckResult CheckRevealFixture(const kvx::AddressedContent& addressed) {
    return kvx::CheckContent(kRevealFixture, kvx::RegisterUiTypes, addressed);
}

// This follows the whole path: rows become a configuration file, the file is read into ids, the
// ids are turned into names, and the names are looked up in the content folder.
TEST(ContentCheck, EveryChestCardPetAndPackOfTheConfigurationNeedsItsSpriteSkeletonOrTemplate) {
    testing_support::GameState state;
    // The package holds the app.gamedata that is read by path on the next line, so it has to be
    // alive at least until the ids are read.
    const testing_support::GamePackage package(kRevealRows);
    const kvx::ConfiguredIds ids = kvx::ReadConfiguredIds(package.Path() / "app.gamedata");
    EXPECT_EQ(ids.chestIconIds, (std::vector<int>{7, 8})) << "an icon shared by two chests is listed once";
    // Pack ids are divided by pack_type: 601 is Starter, 611 is Map, and 900 appears in neither
    // list because its type is Event.
    EXPECT_EQ(ids.starterPackIds, (std::vector<int>{601}));
    EXPECT_EQ(ids.mapPackIds, (std::vector<int>{611})) << "an event pack has no template";

    kvx::AddressedContent addressed;
    // This composes the names from the ids. Card 102 becomes the sprite card_102, icon 8 becomes
    // chest_8, pet 4 becomes the skeleton pet_4_SkeletonData, and map pack 611 becomes the
    // template MapPackPanelView611.
    kvx::AddConfiguredByUi(addressed, ids);
    const std::string by = " (asked by EarnRewardElementView.Init) ";
    const std::string pet = "Animations/SkeletonData/Pet/pet_";
    // What is not listed was found: card_101 and chest_7 are in their atlases. Pet 3 has its
    // skeleton file, so it is checked one step further and fails on the animation, while pet 4
    // already fails on the file. The two packs show the same two steps for a template.
    const std::vector<std::string> expected{
        "sprite \"card_102\"" + by + "is not in atlas ViewManager.CardAtlas (scenes/Main.json: ViewManager/CardAtlas Atlas)",
        "sprite \"chest_8\"" + by + "is not in atlas ViewManager.IconAtlas (scenes/Main.json: ViewManager/IconAtlas Atlas)",
        "sprite \"reward_quest_exp_2\" (asked by UIEarnQuestExpView.Init) is not in atlas ViewManager.IconAtlas "
        "(scenes/Main.json: ViewManager/IconAtlas Atlas)",
        "skeleton \"" + pet + "3_SkeletonData\" (played by PetAnimator.Init) has no animation \"Active\"",
        "resource \"" + pet + "4_SkeletonData\" (loaded by PetAnimator.Init) has no file " + pet + "4_SkeletonData.json",
        "resource \"Prefabs/UI/BundlePack/MapPackPanelView611\" (loaded by ViewManager.ShowBundlePack) has no file "
        "Prefabs/UI/BundlePack/MapPackPanelView611.json",
        // A template that is there but holds no panel; the missing one is its resource's problem alone.
        "Prefabs/UI/BundlePack/StarterPackPanelView601.json has no StarterPackPanelView (used by StarterPackPanelView.Init)",
    };
    EXPECT_EQ(CheckRevealFixture(addressed).Problems, expected);
}

// The simulated players' icons and every building level's look (the map's generic look may stand in
// for a level without its own, as in play).
TEST(ContentCheck, EverySimulatedPlayersIconAndEveryBuildingLevelsLookIsChecked) {
    testing_support::GameState state;
    // Players 1 and 3 share an icon. Nodes 101 and 102 lie on map 1 and node 201 on map 2; the
    // level rows carry no map, so it has to come from the node rows.
    const testing_support::GamePackage package(R"(
INSERT INTO fake_player (player_id, name, map_id, icon) VALUES (1, 'A', 1, 'player_icon_1'), (2, 'B', 1, 'player_icon_9'),
  (3, 'C', 1, 'player_icon_1');
INSERT INTO node (node_id, map_id) VALUES (101, 1), (102, 1), (201, 2);
INSERT INTO node_level (node_id, "level") VALUES (101, 1), (102, 1), (201, 1), (201, 2);
)");
    const kvx::ConfiguredIds ids = kvx::ReadConfiguredIds(package.Path() / "app.gamedata");
    EXPECT_EQ(ids.fakePlayerIcons, (std::vector<std::string>{"player_icon_1", "player_icon_9"}));
    // The size is asserted because the next line indexes the fourth entry.
    ASSERT_EQ(ids.nodeLevels.size(), 4u);
    // The fourth level row is level 2 of node 201, and its map 2 is taken from the row of node 201
    // in the node table.
    EXPECT_EQ(ids.nodeLevels[3].mapId, 2);

    kvx::AddressedContent addressed;
    // A level's look is composed as the map's folder followed by node and level: level 2 of node
    // 201 on map 2 becomes Map2/201_2_SkeletonData.
    kvx::AddConfiguredByMap(addressed, ids);
    // The upgrade panel's building icons are another case's (its fixture has their atlas).
    std::erase_if(addressed.sprites, [](const kvx::AddressedSprite& s) { return s.atlas == "ViewManager.MapUIAtlas"; });
    const std::string looks = "Animations/SkeletonData/";
    // The two looks show both ends of the fallback. 101_1 has no file of its own, so
    // Map1/Generic_SkeletonData stands in and is itself checked for the animations, where Damaged
    // is lacking. 201_2 has neither its own file nor a generic one in the folders above it, so the
    // resource is reported with both names.
    const std::vector<std::string> expected{
        "sprite \"player_icon_9\" (asked by MapPanelView.UpdateStealTarget, AttackPanelView.Init) is not in atlas ViewManager.IconAtlas "
        "(scenes/Main.json: ViewManager/IconAtlas Atlas)",
        "skeleton \"" + looks + "Map1/Generic_SkeletonData\" (played by AttackMapNodeView.Init, standing in for " + looks +
            "Map1/101_1_SkeletonData) has no animation \"Damaged\"",
        "resource \"" + looks + "Map2/201_2_SkeletonData\" (loaded by AttackMapNodeView.Init) has no file " + looks +
            "Map2/201_2_SkeletonData.json nor a Generic_SkeletonData up its folders",
    };
    EXPECT_EQ(CheckRevealFixture(addressed).Problems, expected);
}

TEST(ContentCheck, EveryMapOfNoEventNeedsItsSelectMapIcon) {
    testing_support::GameState state;
    // Maps 1 and 2 have event_id 0 and map 3 belongs to event 7, so only the first two are normal
    // maps. The require_map_id chain runs through all three and has no part in the choice.
    const testing_support::GamePackage package(R"(
INSERT INTO map (map_id, require_map_id, event_id) VALUES (1, 0, 0), (2, 1, 0), (3, 2, 7);
)");
    const kvx::ConfiguredIds ids = kvx::ReadConfiguredIds(package.Path() / "app.gamedata");
    EXPECT_EQ(ids.normalMapIds, (std::vector<int>{1, 2})) << "the event map has no card";
    kvx::AddressedContent addressed;
    kvx::AddConfiguredByMap(addressed, ids);
    // The map's names include other sprites as well; only the select-map icons are kept, so the
    // count below is theirs alone.
    std::erase_if(addressed.sprites, [](const kvx::AddressedSprite& s) { return !s.sprite.starts_with("icon_map_"); });
    // The test ends with the list of names and runs no check on a content folder. Two normal maps
    // must give exactly two icons, and the size is asserted before the second is read.
    ASSERT_EQ(addressed.sprites.size(), 2u);
    EXPECT_EQ(addressed.sprites[1].sprite, "icon_map_2");
    EXPECT_EQ(addressed.sprites[1].atlas, "ViewManager.MapUIAtlas");
}

// The store's tiles: the picture of every product of the tabs that show product tiles, the chest a chest
// product's group gives first at any progress, and the icon of each price kind other than real money.
TEST(ContentCheck, EveryStoreTileNeedsItsPictureChestAndPriceIcon) {
    testing_support::GameState state;
    // The products cover each case once: Energy, Coin and ChestSpecial show a picture, Chest shows
    // a chest icon, and NoEnergy has no tile. Chest product 401 has its own reward group 2401 and,
    // from unlock_map_count 2, the override group 3001.
    const testing_support::GamePackage package(R"(
INSERT INTO chest (chest_id, icon_id) VALUES (1, 7), (2, 8), (3, 9);
INSERT INTO store_product (store_product_id, store_type, reward_group, purchase_type) VALUES
  (301, 'Energy', 2301, 'Gem'), (101, 'Coin', 2101, 'IAP'), (451, 'ChestSpecial', 2451, 'IAP'),
  (401, 'Chest', 2401, 'Coin'), (501, 'NoEnergy', 2501, 'Food');
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id) VALUES
  (23011, 2301, 'Energy', 0), (24011, 2401, 'Chest', 1), (30011, 3001, 'Chest', 2), (30012, 3001, 'Chest', 3);
INSERT INTO store_product_override_reward (store_product_id, unlock_map_count, reward_group) VALUES (401, 2, 3001);
)");
    const kvx::ConfiguredIds ids = kvx::ReadConfiguredIds(package.Path() / "app.gamedata");
    // Group 2401 gives chest 1, which has icon 7. The override group 3001 gives chest 2 first,
    // which has icon 8; chest 3 comes second in that group, so its icon 9 is not listed. Both
    // groups count because the player's progress decides which one is shown.
    EXPECT_EQ(ids.storeChestIconIds, (std::vector<int>{7, 8})) << "the first chest of each group";
    // Products 301 and 401 are priced in Gem and Coin. The IAP products cost real money and have
    // no price icon, and Food is left out because only the NoEnergy product uses it.
    EXPECT_EQ(ids.storeSoftPriceKinds, (std::vector<std::string>{"Gem", "Coin"})) << "not the NoEnergy offer's";
    kvx::AddressedContent addressed;
    kvx::AddConfiguredByCollections(addressed, ids);
    // Other users of the same tables are skipped by the name of the asking code, and atlas and
    // sprite are joined into one string so that a mismatch prints both.
    std::vector<std::string> store;
    for (const auto& sprite : addressed.sprites)
        if (sprite.by.starts_with("StoreProduct")) store.push_back(sprite.atlas + " " + sprite.sprite);
    // Pictures come first, in the order of the product rows, then the chests, then the price
    // kinds. There is no shop_401, since that tile shows its chest, and no shop_501. The kind Gem
    // becomes icon_gem_outline, in the UI atlas and not the icon atlas.
    const std::vector<std::string> expected{
        "ViewManager.IconAtlas shop_301",       "ViewManager.IconAtlas shop_101",    "ViewManager.IconAtlas shop_451",
        "ViewManager.IconAtlas chest_7",        "ViewManager.IconAtlas chest_8",     "ViewManager.UIAtlas icon_gem_outline",
        "ViewManager.UIAtlas icon_coin_outline"};
    EXPECT_EQ(store, expected);
}

TEST(ContentCheck, EveryUIPoolHoldsTheTemplatesTheCodeSpawnsWithTheAnimationsTheyPlay) {
    kvx::AddressedContent addressed;
    // An entry is the template, the code that spawns it and the animations it must have. The three
    // entries meet three different states of the pool: a skeleton without the animation, a
    // template without a skeleton, and no template at all.
    addressed.uiPoolTemplates = {{"EarnStarView", "EarnStarView.Init", {"TransitionIn"}},
                                 {"EarnCoinView", "EarnCoinView.Init", {"TransitionIn"}},
                                 {"EarnCoinTextView", "EarnCoinTextView.Init", {"TransitionIn"}}};
    const std::string pool = "scenes/Pools.json: UI pool \"FixtureUIPool\"";
    // The first problem belongs to no template: a pool manager in the scene names a pool that its
    // file does not hold. The other tests on this folder do not expect it, because pools are
    // looked at only when pool templates are addressed.
    const std::vector<std::string> expected{
        "scenes/Pools.json: UIRoot/OtherPool UISpawnPoolManager: its file has no pool \"Elsewhere\"",
        pool + ": template \"EarnStarView\" (spawned by EarnStarView.Init): skeleton "
               "\"Animations/SkeletonData/UI/Plain_SkeletonData\" has no animation \"TransitionIn\"",
        pool + ": template \"EarnCoinView\" (spawned by EarnCoinView.Init) has no skeleton to play \"TransitionIn\"",
        pool + " has no template \"EarnCoinTextView\" (spawned by EarnCoinTextView.Init)",
    };
    // Both lists are sorted, so the order in which the pools are visited is left open, while a
    // repeated or additional problem still fails the comparison.
    auto problems = CheckRevealFixture(addressed).Problems;
    std::sort(problems.begin(), problems.end());
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(problems, sorted);
}

TEST(ContentCheck, EveryMapsWorldPoolHoldsTheWalkersCoinWithItsAnimations) {
    kvx::AddressedContent addressed;
    // These templates are looked for in the pool file of each map, not in the pools of a scene, so
    // one entry can give problems for several maps.
    addressed.mapPoolTemplates = {{"DropCoinView", "DropRewardNodeView.HandleNormalCollision", {"TransitionIn", "Idle"}}};
    // Both problems of map 1 differ only in the animation named at the end, so the text up to that
    // point is shared.
    const std::string coin = "Prefabs/World/Pool/Map1PoolManager.json: map pool \"Map1Pool\": template \"DropCoinView\" "
                             "(spawned by DropRewardNodeView.HandleNormalCollision): skeleton "
                             "\"Animations/SkeletonData/UI/Plain_SkeletonData\" has no animation ";
    // Map 1 has the template, and its skeleton lacks both animations, which gives one problem for
    // each in the order of the entry. Map 2 has no template, so its animations are not mentioned.
    const std::vector<std::string> expected{
        coin + "\"TransitionIn\"",
        coin + "\"Idle\"",
        "Prefabs/World/Pool/Map2PoolManager.json: map pool \"Map2Pool\" has no template \"DropCoinView\" (spawned by "
        "DropRewardNodeView.HandleNormalCollision)",
    };
    EXPECT_EQ(CheckRevealFixture(addressed).Problems, expected);
}

TEST(ContentCheck, AConfigurationThatCannotBeReadIsAProblemNotAPass) {
    const std::filesystem::path missing = kRevealFixture / "none.gamedata";
    // The failure to read the configuration travels inside the addressed content and comes out as
    // a problem of the check. A caller that only looks at the problems therefore still sees that
    // the composed names were not checked.
    const auto problems = CheckRevealFixture(kvx::GameAddressedContent(missing)).Problems;
    // The first problem is read next, so an empty list has to end the test here.
    ASSERT_FALSE(problems.empty());
    // Only the first problem is compared. The game's fixed names are addressed too, and this small
    // folder is not made to satisfy them, so others may follow.
    EXPECT_EQ(problems.front(), "the names composed from the configuration cannot be listed: no configuration file " +
                                    missing.string());
}

// The upgrade panel's building icons composed from the configuration's levels, and the launch-energy sheet
// whose lockable options must be pressable only through their open looks (tests/devtools/upgrade-content/).
TEST(ContentCheck, EveryBuildingLevelNeedsItsIconAndALockedOptionMustNotBePressable) {
    testing_support::GameState state;
    // One building with two levels is enough: the content has the icon of the first and not of the
    // second. There are no node rows, and the levels are still listed.
    const testing_support::GamePackage package(R"(
INSERT INTO node_level (node_id, "level", unlock_type, display_type) VALUES (101, 1, '', 'Normal'), (101, 2, 'Coin', 'Normal');
)");
    const kvx::ConfiguredIds ids = kvx::ReadConfiguredIds(package.Path() / "app.gamedata");
    // Only node and level are copied out, since the icon name is composed from these two and the
    // map plays no part in it.
    std::vector<std::pair<int, int>> levels;
    for (const auto& n : ids.nodeLevels) levels.emplace_back(n.nodeId, n.level);
    EXPECT_EQ(levels, (std::vector<std::pair<int, int>>{{101, 1}, {101, 2}}));
    kvx::AddressedContent addressed;
    kvx::AddConfiguredByMap(addressed, ids);
    const std::string sheet = "scenes/Main.json: Sheet ToggleEnergyPanelView: ";
    // Level 1 gives icon_node_101_1, which is found, and level 2 gives icon_node_101_2, which is
    // not. The options fail in two ways: option 5 has an open look but its button lies outside it,
    // so hiding the look would leave the button active; option 10 has no open look at all.
    const std::vector<std::string> expected{
        "sprite \"icon_node_101_2\" (asked by UpgradeNodeElementView.OnNodeLevelChanged) is not in atlas "
        "ViewManager.MapUIAtlas (scenes/Main.json: ViewManager/MapUIAtlas Atlas)",
        sheet + "the button of option 5 is not inside Energy5Active, so it can be pressed while the option is locked",
        sheet + "option 10 has no open look (Energy10Active)",
    };
    const auto problems =
        kvx::CheckContent(std::filesystem::path(QUORVELL_TESTS_DIR) / "devtools" / "upgrade-content",
                          [](engine::TypeRegistry& types) {
                              // Both sets of types are needed for this scene. A component whose
                              // type is not registered would be reported as unknown, as
                              // NoSuchComponent is in the first test, and the comparison with the
                              // full list would fail.
                              kvx::RegisterUiTypes(types);
                              kvx::RegisterMapTypes(types);
                          },
                          addressed)
            .Problems;
    EXPECT_EQ(problems, expected);
}

// The tutorial templates as the game addresses them (tests/devtools/tutorial-content/ holds 101, a sound one,
// and one fault each in 103, 104, 202 and 401; the others are missing).
TEST(ContentCheck, EveryTutorialStepNeedsATemplateTheOverlayCanShow) {
    // The names come from the game's own table, so the test also covers whether that table
    // addresses every tutorial. Everything but the tutorial templates is dropped, because this
    // folder holds nothing else.
    kvx::AddressedContent ui;
    kvx::AddAddressedByUi(ui);
    kvx::AddressedContent addressed;
    for (const auto& r : ui.resources)
        if (r.path.starts_with(kvx::TutorialListView::kTemplatePath)) addressed.resources.push_back(r);
    // Each tutorial id must have exactly one template addressed. Without this assertion, an id
    // absent from the table would simply not be checked, and the total at the end would be off
    // with no hint at the cause.
    ASSERT_EQ(addressed.resources.size(), kvx::TutorialId::All.size());

    const auto problems =
        kvx::CheckContent(std::filesystem::path(QUORVELL_TESTS_DIR) / "devtools" / "tutorial-content", kvx::RegisterUiTypes,
                          addressed)
            .Problems;
    const std::string at = "Prefabs/UI/Tutorial/Tutorial";
    // The expected lines are searched for one by one instead of comparing the whole list, since
    // each absent template adds a line of the same form. Tutorial 302 stands for all of these.
    for (const std::string& expected : {
             at + "103.json: tutorial 103 has a bubble without its TutorialBubbleText",
             at + "104.json: the template of tutorial 104 has no TutorialView on Tutorial104",
             at + "202.json: tutorial 202 points with the hand alone and must have no bubble",
             at + "401.json: the hand of tutorial 401 has no skeleton data with \"Loop\"",
             "resource \"" + at + "302\" (loaded by TutorialListView.UpdateTutorial) has no file " + at + "302.json",
         })
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end()) << expected;
    // The search for 101 covers every kind of problem, so a new rule that wrongly rejects the
    // sound template fails here and prints the line.
    for (const auto& line : problems)
        EXPECT_EQ(line.find("Tutorial101"), std::string::npos) << "the sound template: " << line;
    // Five templates exist, 101, 103, 104, 202 and 401, and four of them have one fault each. With
    // 14 absent ones there are 19 ids, so the total is 4 + 19 - 5 = 18. A template added to the
    // folder changes the 5.
    EXPECT_EQ(problems.size(), 4u + kvx::TutorialId::All.size() - 5) << "four faults and the 14 missing templates";
}

}  // namespace

// The fields a view takes from its scene or template: set to an object, and the skeleton of an animator
// field with the animations the code plays; a small content folder written here.
TEST(ContentCheck, TheFieldsAViewTakesFromItsSceneAreSetAndItsAnimatorsHaveTheirLooks) {
    // The folder is written through this object, and each path below is relative to it. It has to
    // live until the check has read the files.
    engine::TempDir content;
    content.Write("audio/AudioCatalogue.json", R"({"clips": []})");
    // The key is the name used by the entries below and the value is the file used in the problem
    // texts. Elsewhere is not listed, which one entry relies on.
    content.Write("scenes/scenes.json", R"({"Fixture": "scenes/Fixture.json"})");
    // Only Idle exists, so an entry that also asks for Win gets exactly one animation problem.
    content.Write("Anim/Look.json", R"({"animations": [{"name": "Idle", "duration": 1}]})");
    // The skeleton's colour has alpha 0 because a visible UI skeleton without an image is reported
    // as drawn in a labelled box, which would add a problem that is not meant here. Panel sets
    // Target and leaves Icons unset.
    content.Write("scenes/Fixture.json", R"({"objects": [{"name": "UIRoot", "children": [
        {"name": "Look", "components": [{"type": "UISkeletonComponent", "skeletonDataPath": "Anim/Look", "color": [1, 1, 1, 0]}]},
        {"name": "Panel", "components": [{"type": "FixtureView", "Target": "UIRoot/Look"}]}]}]})");
    // A template the code instantiates, which must set the fields too; one missing is its resource's problem.
    content.Write("Prefabs/Packs/Pack7.json", R"({"objects": [{"name": "Pack7", "components": [{"type": "FixtureView"}]}]})");
    kvx::AddressedContent addressed;
    // An entry is the scene or template, the component, the fields that must be set, the
    // animations needed through a field, and the user. For A.Init, Target is set, Icons is not and
    // Nope is no field; Idle is found and Win is not. An entry with no fields still demands the
    // component, as B.Init and E.Init show. Pack8 has no file and gives nothing here, because only
    // a resource entry would report it.
    addressed.fields = {{"Fixture", "FixtureView", {"Target", "Icons", "Nope"}, {{"Target", {"Idle", "Win"}}}, "A.Init"},
                        {"Fixture", "Camera", {}, {}, "B.Init"},
                        {"Elsewhere", "FixtureView", {"Target"}, {}, "C.Init"},
                        {"Prefabs/Packs/Pack7", "FixtureView", {"Target"}, {}, "D.Init"},
                        {"Prefabs/Packs/Pack7", "Camera", {}, {}, "E.Init"},
                        {"Prefabs/Packs/Pack8", "FixtureView", {"Target"}, {}, "F.Init"}};
    const auto problems = kvx::CheckContent(
        content.Path(), [](engine::TypeRegistry& types) { types.Register<devtoolstest::FixtureView>(); }, addressed);
    const std::string at = "scenes/Fixture.json: UIRoot/Panel FixtureView: ";
    // Problems follow the order of the entries and, within an entry, fields come before
    // animations. A scene is named by its name and a template by its file, so the same lack of a
    // Camera has two wordings.
    EXPECT_EQ(problems.Problems,
              (std::vector<std::string>{
                  at + "field \"Icons\" is not set (used by A.Init)",
                  at + "FixtureView has no reference field \"Nope\" (used by A.Init)",
                  at + "the skeleton \"Anim/Look\" of field \"Target\" has no animation \"Win\"",
                  "scene \"Fixture\" has no Camera (used by B.Init)",
                  "scene \"Elsewhere\" of FixtureView (used by C.Init) is not in scenes/scenes.json",
                  "Prefabs/Packs/Pack7.json: Pack7 FixtureView: field \"Target\" is not set (used by D.Init)",
                  "Prefabs/Packs/Pack7.json has no Camera (used by E.Init)",
              }));
}

// The hints the map screen pulses, the overlay's notices and the select-map card template, as the game's
// tables address them, on a small broken fixture: a hint and both notices without an animation the code
// plays, and a card template without its carousel box.
TEST(ContentCheck, TheHintsNoticesAndCardTemplateCarryWhatTheCodePlaysAndTakes) {
    // The entries are taken from the game's tables and not typed in here, so the test covers both
    // the check and what the tables demand of these three views.
    kvx::AddressedContent game;
    kvx::AddAddressedByUi(game);
    kvx::AddAddressedByMap(game);
    kvx::AddressedContent addressed;
    // Entries are picked by the code that uses them. The assertion after the loop catches a user
    // renamed in the tables, which would otherwise leave this test checking less without failing.
    for (const auto& f : game.fields)
        if (f.by == "MapPanelView.CheckShowUIHint" || f.by == "SelectMapPanelView.CreateElementView" ||
            f.by == "GameOverlayView.ShowCompleteMapOverlay")
            addressed.fields.push_back(f);
    ASSERT_EQ(addressed.fields.size(), 3u);

    engine::TempDir content;
    content.Write("audio/AudioCatalogue.json", R"({"clips": []})");
    content.Write("scenes/scenes.json", R"({"Map": "scenes/Map.json", "MainScene": "scenes/Main.json"})");
    // The two skeletons have one animation each, Loop in one and TransitionIn in the other.
    // Anything that needs both therefore fails on exactly one of them, whichever skeleton it is
    // given.
    content.Write("Anim/Loop.json", R"({"animations": [{"name": "Loop", "duration": 1}]})");
    content.Write("Anim/In.json", R"({"animations": [{"name": "TransitionIn", "duration": 1}]})");
    // This writes one object with a clear skeleton and a TransitionAnimator, so that a field can
    // refer to it both as an object and as an animator. Alpha 0 again keeps the skeleton from
    // being reported as a labelled box. The second argument is the file name under Anim.
    const auto look = [](const char* name, const char* skeleton) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "UISkeletonComponent", "color": [1, 1, 1, 0], "skeletonDataPath": "Anim/)" + skeleton +
               R"("}, {"type": "TransitionAnimator"}]})";
    };
    // LaunchHint gets the skeleton without Loop and fails; UpgradeHint gets the one with Loop and
    // passes. AutoShootHint refers to a bare object and is not reported, so it only has to be set.
    // The card has its view but no SelectMapListBox, which is looked for on the object the
    // template field names.
    content.Write("scenes/Map.json", R"({"objects": [{"name": "UIRoot", "children": [)" + look("Launch", "In") + "," +
                                         look("Upgrade", "Loop") + R"(, {"name": "Auto"},
        {"name": "Card", "components": [{"type": "SelectMapElementView"}]},
        {"name": "Panel", "components": [{"type": "MapPanelView", "LaunchHint": "UIRoot/Launch",
            "UpgradeHint": "UIRoot/Upgrade", "AutoShootHint": "UIRoot/Auto"}]},
        {"name": "SelectMap", "components": [{"type": "SelectMapPanelView", "ElementTemplate": "UIRoot/Card"}]}]}]})");
    // Every field of the overlay is set, so only the animators can fail. Banner lacks Loop and
    // PetRun lacks TransitionIn. Toast serves two fields at once, as it carries both the
    // CanvasGroup and the Text.
    content.Write("scenes/Main.json", R"({"objects": [{"name": "MainCanvas", "children": [)" + look("Banner", "In") +
                                          "," + look("PetRun", "Loop") + R"(,
        {"name": "Toast", "components": [{"type": "CanvasGroup"}, {"type": "Text"}]},
        {"name": "Next", "components": [{"type": "Button"}]},
        {"name": "Overlay", "components": [{"type": "GameOverlayView", "UserHistoryOverlay": "MainCanvas/Toast",
            "UserHistoryText": "MainCanvas/Toast", "CompleteMapOverlay": "MainCanvas/Banner",
            "NextMapButton": "MainCanvas/Next", "PetActiveSkillOverlay": "MainCanvas/PetRun",
            "CompleteMapAnimator": "MainCanvas/Banner", "PetBackgroundAnimator": "MainCanvas/PetRun"}]}]}]})");
    const auto problems = kvx::CheckContent(content.Path(),
                                            [](engine::TypeRegistry& types) {
                                                kvx::RegisterUiTypes(types);
                                                kvx::RegisterMapTypes(types);
                                            },
                                            addressed)
                              .Problems;
    const std::string map = "scenes/Map.json: UIRoot/";
    // The prefix stops inside the quoted skeleton path, so that each line below can finish it with
    // In or Loop.
    const std::string main = "scenes/Main.json: MainCanvas/Overlay GameOverlayView: the skeleton \"Anim/";
    const std::vector<std::string> expected{
        main + "In\" of field \"CompleteMapAnimator\" has no animation \"Loop\"",
        main + "Loop\" of field \"PetBackgroundAnimator\" has no animation \"TransitionIn\"",
        map + "Panel MapPanelView: the skeleton \"Anim/In\" of field \"LaunchHint\" has no animation \"Loop\"",
        map + "SelectMap SelectMapPanelView: field \"ElementTemplate\" names UIRoot/Card, which has no SelectMapListBox "
              "(used by SelectMapPanelView.CreateElementView)",
    };
    EXPECT_EQ(problems, expected);
}

// The lists the store's details index, as the game's table addresses them, on a small broken fixture: a
// chest detail whose second row has four stars and whose third has no count text, and a card detail of
// three stars.
TEST(ContentCheck, TheDetailsRowsAndStarListsHoldWhatTheCodeIndexes) {
    kvx::AddressedContent game;
    kvx::AddAddressedByCollections(game);
    kvx::AddressedContent addressed;
    // Both details are picked by their component, and the copy is changed, not the game's table.
    for (const auto& f : game.fields)
        if (f.component == "ChestDetailPanelView" || f.component == "CardDetailPanelView") {
            addressed.fields.push_back(f);
            // The scene below sets none of the single fields, and each would be reported as not
            // set. Clearing them leaves the demands on the lists, which the entry keeps apart from
            // its fields.
            addressed.fields.back().fields.clear();  // the fixture sets only the lists
        }
    ASSERT_EQ(addressed.fields.size(), 2u);

    engine::TempDir content;
    content.Write("audio/AudioCatalogue.json", R"({"clips": []})");
    content.Write("scenes/scenes.json", R"({"Map": "scenes/Map.json", "MainScene": "scenes/Main.json"})");
    // Two pieces of JSON grow side by side: the objects of the rows, and the list entries that
    // refer to them by path. They have to use the same names, or the references do not resolve.
    std::string objects, rows;
    // Rows are counted from 1 here and from 0 in the problem texts: Row2 is ChestCardInfoList[1]
    // and Row3 is entry 2.
    for (int row = 1; row <= 3; ++row) {
        const std::string path = "MainCanvas/Row" + std::to_string(row);
        objects += R"({"name": "Row)" + std::to_string(row) + R"(", "children": [{"name": "Count", "components": [{"type": "Text"}]})";
        std::string stars;
        for (int k = 1; k <= 5; ++k) {
            objects += R"(, {"name": "S)" + std::to_string(k) + R"("})";
            // Row 2 leaves out its fifth star, so its list has 4 entries. The object S5 is still
            // written, which makes the length of the list the only thing wrong with that row.
            if (row != 2 || k < 5) stars += std::string(stars.empty() ? "" : ", ") + "\"" + path + "/S" + std::to_string(k) + "\"";
        }
        // The comma is always needed, even after the last row, because the Detail object follows
        // in the same array.
        objects += "]}, ";
        // Row 3 gets no CardCountText, although its Count object exists with a Text. Rows 1 and 2
        // refer to theirs.
        rows += std::string(row > 1 ? ", " : "") + R"({"CardContainer": ")" + path + "\"" +
                (row != 3 ? R"(, "CardCountText": ")" + path + "/Count\"" : "") + R"(, "CardStarList": [)" + stars + "]}";
    }
    content.Write("scenes/Main.json", R"({"objects": [{"name": "MainCanvas", "children": [)" + objects +
                                          R"({"name": "Detail", "components": [{"type": "ChestDetailPanelView", "ChestCardInfoList": [)" +
                                          rows + "]}]}]}]}");
    // All three stars resolve, so the card detail fails on the length of its list alone, 3 instead
    // of 5.
    content.Write("scenes/Map.json", R"({"objects": [{"name": "UIRoot", "children": [{"name": "S1"}, {"name": "S2"}, {"name": "S3"},
        {"name": "Card", "components": [{"type": "CardDetailPanelView", "StarList": ["UIRoot/S1", "UIRoot/S2", "UIRoot/S3"]}]}]}]})");
    const auto problems = kvx::CheckContent(content.Path(),
                                            [](engine::TypeRegistry& types) {
                                                kvx::RegisterUiTypes(types);
                                                kvx::RegisterCollectionsTypes(types);
                                            },
                                            addressed)
                              .Problems;
    const std::string main = "scenes/Main.json: MainCanvas/Detail ChestDetailPanelView: ";
    const std::string by = " (used by ChestDetailPanelView.Init)";
    // Row 1 is complete and does not appear. A wrong length is reported for the list as a whole,
    // and an unset member for the entry that lacks it.
    const std::vector<std::string> expected{
        main + "list \"ChestCardInfoList[1].CardStarList\" has 4 entries, not 5" + by,
        main + "entry 2 of list \"ChestCardInfoList\": CardCountText is not set" + by,
        "scenes/Map.json: UIRoot/Card CardDetailPanelView: list \"StarList\" has 3 entries, not 5 (used by "
        "CardDetailPanelView.Init)",
    };
    EXPECT_EQ(problems, expected);
}

// Every skeleton is drawn as art: through its object's picture, with the frames of its file. A small
// broken fixture: a building whose damaged look has no frames and whose hit names a sprite its atlas
// lacks, a world skeleton without a sprite renderer, and a UI skeleton that would draw itself over its
// image; a clear UI skeleton (a timeline for its children) and one seen through its image pass.
TEST(ContentCheck, EverySkeletonIsDrawnThroughItsPictureWithTheFramesOfItsFile) {
    engine::TempDir content;
    content.Write("audio/AudioCatalogue.json", R"({"clips": []})");
    content.Write("scenes/scenes.json", R"({"Fixture": "scenes/Fixture.json"})");
    // The atlas has a single sprite, so a frame named b_1 is found and any other is not.
    content.Write(std::string(engine::Atlas::kResourceFolder) + "looks.json",
                  R"({"texture": "looks", "sprites": [{"name": "b_1", "width": 8, "height": 8}]})");
    // Each animation is one case: State1 has a frame that exists, Damaged has no frames, and Hit
    // has one good frame and one, b_2, that the atlas lacks.
    content.Write("Anim/Building.json", R"({"atlas": "looks", "animations": [
        {"name": "State1", "duration": 1, "frames": ["b_1"]}, {"name": "Damaged", "duration": 1},
        {"name": "Hit", "duration": 0.5, "frames": ["b_1", "b_2"]}]})");
    // This skeleton has no frames and names no atlas, as a pure timeline. Whether that is a
    // problem depends on the object that uses it, so three objects below share it.
    content.Write("Anim/Pop.json", R"({"animations": [{"name": "TransitionIn", "duration": 0.3}]})");
    // Building and Hand have a picture to draw through, so only the faults of their skeleton file
    // remain. Box has no sprite renderer. Pop is clear with alpha 0 and passes. Pet has an image,
    // but without imageLook its skeleton does not show it and is reported.
    content.Write("scenes/Fixture.json", R"({"objects": [
      {"name": "WorldRoot", "children": [
        {"name": "Building", "components": [{"type": "WorldSkeletonComponent", "skeletonDataPath": "Anim/Building"},
                                            {"type": "SpriteRenderer", "atlas": "looks", "spriteName": "b_1"}]},
        {"name": "Box", "components": [{"type": "WorldSkeletonComponent", "skeletonDataPath": "Anim/Pop"}]}]},
      {"name": "UIRoot", "children": [
        {"name": "Pop", "components": [{"type": "UISkeletonComponent", "skeletonDataPath": "Anim/Pop", "color": [1, 1, 1, 0]}]},
        {"name": "Pet", "components": [{"type": "Image", "atlas": "looks", "spriteName": "b_1"},
                                       {"type": "UISkeletonComponent", "skeletonDataPath": "Anim/Pop"}]},
        {"name": "Hand", "components": [{"type": "Image", "atlas": "looks", "spriteName": "b_1"},
                                        {"type": "UISkeletonComponent", "skeletonDataPath": "Anim/Building", "imageLook": true}]}]}]})");
    auto problems = kvx::CheckContent(content.Path(), nullptr, {}).Problems;
    std::sort(problems.begin(), problems.end());
    const std::string at = "scenes/Fixture.json: ";
    std::vector<std::string> expected;
    // Two objects use the Building skeleton and both are reported for each of its faults, so the
    // faults are counted for each object and not for each file. That gives 2 x 2 problems, and 6
    // with the two below.
    for (const std::string where : {"WorldRoot/Building", "UIRoot/Hand"}) {
        expected.push_back(at + where + ": skeleton \"Anim/Building\" has no frames for \"Damaged\", so it would keep "
                                        "the look shown before it");
        expected.push_back(at + where + ": frame \"b_2\" of \"Hit\" in skeleton \"Anim/Building\" is not in atlas \"looks\"");
    }
    expected.push_back(at + "WorldRoot/Box would be drawn as a labelled box \"TransitionIn\": its world skeleton has no "
                            "sprite renderer to show its frames");
    expected.push_back(at + "UIRoot/Pet would be drawn as a labelled box \"TransitionIn\": its UI skeleton does not show "
                            "its image (imageLook)");
    // The loop groups the texts by object, which need not be the order of the check, so both lists
    // are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);
}

// A label's own text fits its rectangle as the renderer lays it out: one line too wide, and too many
// lines for its height, are reported; a long text that wraps inside a tall enough rectangle, a label
// without a text and one whose rectangle comes from elsewhere pass.
TEST(ContentCheck, EveryLabelsOwnTextFitsItsRectangle) {
    engine::TempDir content;
    content.Write("audio/AudioCatalogue.json", R"({"clips": []})");
    content.Write("scenes/scenes.json", R"({"Fixture": "scenes/Fixture.json"})");
    // Wide puts 31 characters at size 24 on one line of 60 px. Tall has room across, but three
    // lines of size 24 need at least 72 px and it has 40. Wraps has the same text as Wide and
    // passes, since it may break within 160 px and has 200 px of height. Empty has nothing to
    // measure, and Sized is 0 x 0, which is taken as a size set elsewhere.
    content.Write("scenes/Fixture.json", R"({"objects": [{"name": "UIRoot", "rect": {"sizeDelta": [640, 1136]}, "children": [
        {"name": "Wide", "rect": {"sizeDelta": [60, 40]}, "components": [{"type": "Text", "text": "Map pieces for the next Kingdom", "fontSize": 24}]},
        {"name": "Tall", "rect": {"sizeDelta": [400, 40]}, "components": [{"type": "Text", "text": "One\nTwo\nThree", "fontSize": 24}]},
        {"name": "Wraps", "rect": {"sizeDelta": [160, 200]},
         "components": [{"type": "Text", "text": "Map pieces for the next Kingdom", "fontSize": 24, "wrap": true}]},
        {"name": "Empty", "rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Text", "text": ""}]},
        {"name": "Sized", "rect": {"sizeDelta": [0, 0]}, "components": [{"type": "Text", "text": "Filled by the code"}]}]}]})");
    const auto problems = kvx::CheckContent(content.Path(), nullptr, {}).Problems;
    // The problems are read by index below, so a wrong count stops the test and prints them all.
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    // The measured size stands between the pieces searched for and is not compared, so a change in
    // the font's widths does not fail the test as long as the text is still too wide.
    EXPECT_NE(problems[0].find("scenes/Fixture.json: UIRoot/Wide: the text \"Map pieces for the next Kingdom\" ("),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find(" px at size 24) does not fit its rect (60 x 40)"), std::string::npos) << problems[0];
    // The text's line breaks are shown as spaces, which keeps a problem on one line.
    EXPECT_NE(problems[1].find("scenes/Fixture.json: UIRoot/Tall: the text \"One Two Three\" ("), std::string::npos)
        << problems[1];
}

namespace {

TEST(ContentCheck, ThePackButtonsAndEveryPetsPackPictureAreAddressed) {
    testing_support::GameState state;
    const testing_support::GamePackage package("INSERT INTO pet (pet_id) VALUES (3), (5);");
    const kvx::ConfiguredIds ids = kvx::ReadConfiguredIds(package.Path() / "app.gamedata");
    kvx::AddressedContent addressed;
    // The fixed names are added first and the ones composed from the pets second; the expected
    // list relies on this order.
    kvx::AddAddressedByCollections(addressed);
    kvx::AddConfiguredByCollections(addressed, ids);
    std::vector<std::string> packs;
    // Only the starter pack's sprites are kept, as both calls add names for other views too.
    for (const auto& sprite : addressed.sprites)
        if (sprite.by == "StarterPackPanelView.Init") packs.push_back(sprite.atlas + " " + sprite.sprite);
    // The two button pictures do not depend on the configuration, while pets 3 and 5 each give a
    // reward_pet picture in the other atlas. The test compares names only and checks no content
    // folder.
    const std::vector<std::string> expected{"ViewManager.UIAtlas starter_pack_button_1", "ViewManager.UIAtlas starter_pack_button_2",
                                            "ViewManager.IconAtlas reward_pet_3", "ViewManager.IconAtlas reward_pet_5"};
    EXPECT_EQ(packs, expected);
}

}  // namespace
