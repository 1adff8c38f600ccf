// The upgrade panel on the map scene of map 1: its tiles, the upgrade tutorial that holds it open, the
// damaged count, the dungeon levels, the map-piece box, the balancing report's upgrades and the coin video.
#include "data/entities/UserData.h"
#include "data/entities/UserMap.h"
#include "data/entities/UserNode.h"
#include "data/entities/PlayerColumns.h"
#include "devtools/report/MapReportControllerView.h"
#include "engine/render/Sprite.h"
#include "screens/map/panels/UpgradeNodeElementView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "sdk/RewardedVideoSdk.h"
#include "ui/anim/ButtonScale.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/sound/SoundManager.h"
#include "support/MapScreenWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testing_support::MapScreenWorld;

// Fixture for the tests of the upgrade panel. It owns a complete map screen in w, and a test sets
// up the player's record through the rules, opens the panel for map 1 with Open and then reads the
// texts, sprites and active flags of the panel and its tiles. Some tests write the record while
// the panel is open to see it follow at once, others close it, write and open again. The
// constructor argument decides whether the world skips the tutorials, which it does by default.
struct UpgradePanel : ::testing::Test {
    explicit UpgradePanel(bool skipTutorials = true) : w(skipTutorials) {}
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a screen
    // that did not start.
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::UpgradeNodePanelView& panel() { return *w.views().UpgradeNodePanelView; }
    kvx::UserData& data() { return *w.rules->UserData(); }
    kvx::UserMap& map1() { return *w.rules->GetUserMap(1); }
    void Open() { panel().Init(1); }
    // Looks a tile up by the id of its node and passes over empty entries. An unknown id throws,
    // so the test fails with the id in its message and no reference to a missing tile is handed
    // out. Only the tiles the panel has at this moment are searched, so Open has to come first.
    kvx::UpgradeNodeElementView& Tile(int nodeId) {
        for (const auto& tile : panel().Elements())
            if (tile && tile->UserNode->NodeId() == nodeId) return *tile;
        throw std::runtime_error("no tile of node " + std::to_string(nodeId));
    }
    // Writes the level to the node first and then hands that node to the rules, so that the update
    // works with the new level. An open panel shows the change without another Open.
    void SetLevel(int nodeId, int level) {
        auto node = w.rules->GetUserNode(nodeId);
        node->SetLevel(level);
        w.rules->UpdateNodeLevel(node);
    }
    // Counts the stars whose object is active; each flag adds 0 or 1 to the sum.
    static int Stars(const kvx::UpgradeNodeElementView& tile) {
        int shown = 0;
        for (const auto& star : tile.LevelStarList) shown += star->GetGameObject().ActiveSelf();
        return shown;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->ActiveSelf(); }
    template <class C>
    static bool Shown(const engine::Ref<C>& c) {
        return c->GetGameObject().ActiveSelf();
    }
    // An image without a sprite gives the text none, so a failed comparison prints two readable
    // names and nothing reads through a null sprite.
    static std::string SpriteOf(const engine::Image& image) { return image.GetSprite() ? image.GetSprite()->name : "none"; }

    MapScreenWorld w;
};

struct UpgradePanelInTutorial : UpgradePanel {
    // Keeps the tutorials in play, because the tutorial test needs 101 started and 102 still to
    // come.
    UpgradePanelInTutorial() : UpgradePanel(false) {}
};

TEST_F(UpgradePanel, TheTilesShowTheOrdinaryBuildingsInOrderWithTheirLevelAndPrice) {
    Open();
    std::vector<int> ids;
    for (const auto& tile : panel().Elements()) ids.push_back(tile->UserNode->NodeId());
    // Comparing whole vectors checks the order, the number and the absence of node 109 in one
    // step.
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108})) << "not the dungeon building 109";

    kvx::UpgradeNodeElementView& windmill = Tile(101);
    EXPECT_EQ(Stars(windmill), 0);
    // The bar grows by 40 for each level above the first, in step with the stars: level 1 gives 0
    // stars and width 0, level 3 gives 2 and 80, level 5 gives 4 and 160.
    EXPECT_FLOAT_EQ(windmill.LevelProgress->SizeDelta().x, 0);
    EXPECT_EQ(windmill.NodeDescriptionText->GetText(), "Windmill\n10 coins\nper hit");
    EXPECT_EQ(SpriteOf(*windmill.NodeIcon), "icon_node_101_1");
    EXPECT_EQ(SpriteOf(*windmill.NodeIconFrame), "map_1_build_frame");
    EXPECT_EQ(SpriteOf(*windmill.Background), "build_frame_box");
    // This is the price of level 2. The tutorial test pays the same amount when its 1000 coins
    // become 850.
    EXPECT_EQ(windmill.UnlockAmountText->GetText(), "150");
    EXPECT_TRUE(Shown(windmill.UpgradeButton));
    EXPECT_FALSE(Shown(windmill.RepairButton));
    EXPECT_FALSE(Shown(windmill.CompleteContainer));
    EXPECT_EQ(Tile(102).NodeDescriptionText->GetText(), "Royal Mint\n+0.3 multiplier\nfor the turn")
        << "the coin multiplier building adds to the multiplier, it pays no coins";

    // The top level: four stars, width 160, the complete look and no button.
    SetLevel(101, 5);
    // The panel has stayed open and windmill is the same tile as before, so this also checks that
    // a tile follows its node without a new opening.
    EXPECT_EQ(Stars(windmill), 4);
    EXPECT_FLOAT_EQ(windmill.LevelProgress->SizeDelta().x, 160);
    EXPECT_EQ(SpriteOf(*windmill.NodeIcon), "icon_node_101_5");
    EXPECT_EQ(windmill.NodeDescriptionText->GetText(), "Windmill\n30 coins\nper hit");
    EXPECT_FALSE(Shown(windmill.UpgradeButton));
    EXPECT_FALSE(Shown(windmill.RepairButton));
    EXPECT_TRUE(Shown(windmill.CompleteContainer));
    // Going down again shows that the tile is worked out from the current level and does not
    // merely add stars on the way up.
    SetLevel(101, 3);
    EXPECT_EQ(Stars(windmill), 2);
    EXPECT_FLOAT_EQ(windmill.LevelProgress->SizeDelta().x, 80);
}

TEST_F(UpgradePanel, TwoDamagedBuildingsAreCountedAndShowOnlyTheirRepair) {
    // The damage is set before the opening, because the count is expected to be right as soon as
    // the panel shows.
    for (int id : {102, 103}) w.rules->GetUserNode(id)->SetNeedRepair(true);
    map1().SetMapExp(30);
    // Of 30 earned experience only 10 is available. The two numbers differ, so the label starts in
    // its own colour and the white tag begins only behind the 10.
    map1().SetAvailableMapExp(10);
    Open();
    EXPECT_TRUE(Shown(panel().DamagedFrame));
    EXPECT_EQ(panel().DamagedText->GetText(), "Damaged: 2");
    EXPECT_EQ(panel().MapExpText->GetText(), "10<color=#ffffff>/800</color>") << "the available part in the label's colour";

    kvx::UpgradeNodeElementView& smith = Tile(102);
    // Damage comes before everything else on the tile: the repair button takes the place of both
    // the upgrade button and the complete mark, and the level bar gives way to the disabled look.
    EXPECT_TRUE(Shown(smith.RepairButton));
    EXPECT_FALSE(Shown(smith.UpgradeButton));
    EXPECT_FALSE(Shown(smith.CompleteContainer));
    EXPECT_TRUE(Shown(smith.DamagedFrame));
    EXPECT_TRUE(Shown(smith.DisabledContainer));
    EXPECT_FALSE(Shown(smith.LevelProgressContainer));
    EXPECT_EQ(SpriteOf(*smith.Background), "build_frame_box_disable");
    EXPECT_EQ(SpriteOf(*smith.NodeIconFrame), "map_1_build_frame_disable");
    EXPECT_EQ(smith.RepairAmountText->GetText(), "250");

    // Repaired while the panel is closed: the next opening counts again and shows everything white.
    panel().Close();
    for (int id : {102, 103}) w.rules->GetUserNode(id)->SetNeedRepair(false);
    map1().SetAvailableMapExp(30);
    Open();
    EXPECT_FALSE(Shown(panel().DamagedFrame));
    // Available and earned experience are now both 30, so the opening colour tag stands in front
    // of the number and the whole text is white.
    EXPECT_EQ(panel().MapExpText->GetText(), "<color=#ffffff>30/800</color>");
    // The reference smith was taken before the panel closed. It still shows the right state here
    // because the panel keeps its tiles and fills them again at the next opening.
    EXPECT_TRUE(Shown(smith.UpgradeButton));
    EXPECT_TRUE(Shown(smith.LevelProgressContainer));
}

TEST_F(UpgradePanel, ADungeonLevelWhoseExperienceIsEarnedButLostToDamageShowsItsDisabledLook) {
    // Dungeon levels 2, 3 and 4 need 266, 533 and 800 experience.
    map1().SetMapExp(300);
    map1().SetAvailableMapExp(200);
    Open();
    // Entry 0 of these lists stands for dungeon level 2 and entry 1 for level 3. The lock goes by
    // the earned experience, and 300 reaches 266, so it is gone. The disabled look goes by the
    // available experience, and 200 does not reach 266, so it stays.
    EXPECT_FALSE(Shown(panel().DungeonLockIconList[0]));
    EXPECT_TRUE(Shown(panel().DungeonDisableContainerList[0]));
    EXPECT_TRUE(Shown(panel().DungeonUnlockExpTextList[0]));
    EXPECT_FALSE(Shown(panel().DungeonLevelTextList[0]));
    EXPECT_EQ(panel().DungeonIconList[0]->GetColor().r, 0.5f);
    EXPECT_EQ(SpriteOf(*panel().DungeonBaseList[0]), "build_dungeon_bg_2");
    EXPECT_EQ(panel().DungeonUnlockExpTextList[0]->GetText(), "266");
    EXPECT_EQ(panel().DungeonLevelTextList[0]->GetText(), "Lv 1");
    EXPECT_EQ(SpriteOf(*panel().DungeonIconList[1]), "icon_node_109_3");

    EXPECT_TRUE(Shown(panel().DungeonLockIconList[1])) << "533 is not reached";
    EXPECT_FALSE(Shown(panel().DungeonDisableContainerList[1]));
    EXPECT_EQ(SpriteOf(*panel().DungeonBaseList[1]), "build_dungeon_bg_1");
    // The bar behind level 3 stays hidden until the dungeon itself gets there, which the end of
    // this test brings about.
    EXPECT_FALSE(Shown(panel().DungeonNextLevelBarList[1]));
    EXPECT_TRUE(Shown(panel().NextMapLockIcon));
    EXPECT_FALSE(Shown(panel().NextMapText));
    EXPECT_EQ(panel().NextMapUnlockExpText->GetText(), "800");

    // Experience comes back: the level opens at the next opening (the tiles follow the dungeon's level);
    // the whole map earned shows the next map reached at once.
    panel().Close();
    // 300 available is again at least 266, so the only thing that held level 2 back is gone.
    map1().SetAvailableMapExp(300);
    Open();
    EXPECT_FALSE(Shown(panel().DungeonDisableContainerList[0]));
    EXPECT_TRUE(Shown(panel().DungeonLevelTextList[0]));
    EXPECT_EQ(panel().DungeonIconList[0]->GetColor().r, 1.0f);
    map1().SetAvailableMapExp(800);
    map1().SetMapExp(800);
    EXPECT_FALSE(Shown(panel().NextMapLockIcon));
    EXPECT_TRUE(Shown(panel().NextMapText));
    EXPECT_TRUE(Shown(panel().NextMapBar));
    EXPECT_EQ(panel().NextMapIcon->GetColor().r, 1.0f);
    // This writes to the dungeon node directly, without the update in the rules that SetLevel
    // adds, so the open panel has to react to the node itself.
    w.rules->GetDungeonNode(1)->SetLevel(4);
    EXPECT_TRUE(Shown(panel().DungeonNextLevelBarList[1])) << "the last dungeon level reached";
    EXPECT_EQ(SpriteOf(*panel().NextMapBase), "build_dungeon_bg_2");
}

TEST_F(UpgradePanel, EveryOpeningLeavesEachTileWithOnePairOfSubscriptions) {
    // Three rounds are enough to show subscriptions piling up: a tile that subscribed afresh each
    // time without letting go would end with 6 instead of 2.
    for (int opening = 0; opening < 3; ++opening) {
        Open();
        panel().Close();
    }
    // The size is asserted first, because the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(panel().Elements().size(), 8u);
    for (const auto& tile : panel().Elements()) EXPECT_EQ(tile->DisposableCount(), 2u) << tile->UserNode->NodeId();
    EXPECT_EQ(panel().DisposableCount(), 0u) << "the panel's own go at every close";
    Open();
    // The panel drops its own subscriptions when it closes, so a new opening has to make both
    // again. The tiles keep theirs while the panel is closed.
    EXPECT_EQ(panel().DisposableCount(), 2u);
}

TEST_F(UpgradePanel, AMapThatNeedsNoPiecesShowsAFullCompleteBox) {
    Open();
    EXPECT_FALSE(Shown(panel().MapPieceContainer)) << "map pieces are not in play yet";
    // The node container ends 40 below the top without the map-piece box and 160 below it with the
    // box, so the box takes 120 units from the tiles.
    EXPECT_FLOAT_EQ(panel().NodeContainerRect->OffsetMax().y, -40);
    panel().Close();

    // Map 1 gates map 2 with no pieces (RequireMapPieceCount 0): 0 / 0 is a full, complete box.
    w.rules->UserStats()->SetShowMapPieceRequirement(true);
    // The flag was changed while the panel was closed, and this opening picks it up.
    Open();
    EXPECT_TRUE(Shown(panel().MapPieceContainer));
    EXPECT_EQ(panel().MapPieceAmountText->GetText(), "0/0");
    // Dividing 0 held pieces by 0 needed ones gives no usable fill, so the case of no requirement
    // has to be decided separately, and it counts as full.
    EXPECT_FLOAT_EQ(panel().MapPieceProgress->FillAmount(), 1.0f);
    EXPECT_TRUE(Shown(panel().MapPieceComplete));
    EXPECT_FALSE(Shown(panel().MapPieceButton));
    EXPECT_FLOAT_EQ(panel().NodeContainerRect->OffsetMax().y, -160);
    panel().Close();

    // A map that needs three pieces, two held.
    data().CurrentMap()->RequireMapPieceCount = 3;
    data().SetUserMapPiece(2);
    Open();
    EXPECT_EQ(panel().MapPieceAmountText->GetText(), "2/3");
    EXPECT_NEAR(panel().MapPieceProgress->FillAmount(), 2.0f / 3, 1e-6);
    EXPECT_FALSE(Shown(panel().MapPieceComplete));
    EXPECT_TRUE(Shown(panel().MapPieceButton));
    EXPECT_TRUE(Shown(panel().NextMapBase));
    // Puts back the 0 that the first half of the test relied on, since the 3 was written into the
    // map's own record.
    data().CurrentMap()->RequireMapPieceCount = 0;
}

TEST_F(UpgradePanel, TheBalancingReportGrantsThePriceInTheLevelsOwnCurrencySoNoBalanceChanges) {
    auto& report = engine::GameObject::Create("MapReportController").AddComponent<kvx::MapReportControllerView>();
    // An upgrade or repair is granted its price only while the views hold a report controller, so
    // it is registered before the first opening.
    w.views().MapReportControllerView = &report;
    SetLevel(108, 4);  // its level 5 costs 20 gems
    SetLevel(101, 1);
    // The balances are read after the levels are set and before the first press, so that the
    // comparisons below cover the presses alone.
    const std::int64_t coins = data().UserCoin();
    const int gems = data().UserGem();
    Open();
    Tile(108).OnUpgradeButtonClick();
    EXPECT_EQ(w.rules->GetUserNode(108)->Level(), 5);
    // Both balances are compared because the currency matters. A grant paid in coins for this
    // level would leave 20 gems fewer and the coins higher, while a grant in gems cancels the
    // price exactly.
    EXPECT_EQ(data().UserGem(), gems);
    EXPECT_EQ(data().UserCoin(), coins);
    EXPECT_FALSE(panel().IsShowing());

    // The upgrade closed the panel, so it has to be opened again before the next tile is pressed.
    Open();
    Tile(101).OnUpgradeButtonClick();
    EXPECT_EQ(w.rules->GetUserNode(101)->Level(), 2);
    EXPECT_EQ(data().UserCoin(), coins);
    w.rules->GetUserNode(102)->SetNeedRepair(true);
    Open();
    Tile(102).OnRepairButtonClick();
    EXPECT_FALSE(w.rules->GetUserNode(102)->NeedRepair());
    EXPECT_EQ(data().UserCoin(), coins);
    EXPECT_EQ(data().UserGem(), gems);
}

TEST_F(UpgradePanelInTutorial, TheUpgradeTutorialHoldsThePanelOpenAndTheUpgradeEndsIt) {
    // 1000 coins cover the 150 of node 101 but not the 1,200 of node 105, which gives one green
    // and one grey button on the same opening.
    data().SetUserCoin(1000);
    // Before tutorial 101 is finished, 102 cannot start: the panel closes all the same (it would trap the
    // player otherwise).
    Open();
    EXPECT_FALSE(w.rules->IsTutorialStarted(102));
    EXPECT_TRUE(panel().ScrollView->Enabled());
    // An unaffordable level is grey and cannot be pressed while 102 is not finished.
    kvx::UpgradeNodeElementView& market = Tile(105);  // level 2 costs 1,200
    EXPECT_EQ(SpriteOf(*market.UpgradeButtonBackground), "button_build_grey");
    EXPECT_FALSE(market.UpgradeButton->Enabled());
    // The press animation is switched off along with the button, so a grey button does not move
    // under the finger either.
    EXPECT_FALSE(market.UpgradeButton->GetComponent<kvx::ButtonScale>()->Enabled());
    EXPECT_EQ(SpriteOf(*Tile(101).UpgradeButtonBackground), "button_build_green");
    EXPECT_TRUE(Tile(101).UpgradeButton->Enabled());
    panel().OnCloseButtonClick();
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(w.TimeScale(), 1.0f);

    // With 101 (started by the map screen's set-up) finished the opening starts 102: no scrolling, no
    // closing, until the upgrade.
    ASSERT_TRUE(w.rules->IsTutorialStarted(101));
    // The opening starts 102 only when 101 is already finished, so this has to come before Open.
    w.rules->CheckFinishTutorial(101);
    Open();
    ASSERT_TRUE(w.rules->IsTutorialStarted(102));
    EXPECT_FALSE(panel().ScrollView->Enabled());
    // The same call closed the panel earlier in this test. Now it is ignored, and game time stays
    // at 0 because the panel is still up.
    panel().OnCloseButtonClick();
    EXPECT_TRUE(panel().IsShowing());
    EXPECT_EQ(w.TimeScale(), 0.0f);

    // The press goes through the scene path and not straight to the handler, so it also covers the
    // way to the button. Renaming an object on this path breaks the test.
    w.Tap("UIRoot/UpgradeNodePanel/Frame/Body/NodeContainer/Scroll/Viewport/ElementGrid/Node101/Content/UpgradeButton");
    EXPECT_TRUE(w.rules->IsTutorialFinished(102));
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(w.TimeScale(), 1.0f);
    EXPECT_EQ(w.Sounds("play SFX_upgrade_kaching 1"), 1);
    EXPECT_TRUE(w.Blocked()) << "the board plays the upgrade";
    // The tutorial ends and the panel closes with the tap, but input stays blocked while the board
    // plays the upgrade. The new level and balance are read only after that.
    w.RunSeconds(2.2);
    EXPECT_FALSE(w.Blocked());
    EXPECT_EQ(w.rules->GetUserNode(101)->Level(), 2);
    EXPECT_EQ(data().UserCoin(), 850);

    // Afterwards every upgrade button is green; the gate offers the top-up.
    Open();
    EXPECT_EQ(SpriteOf(*market.UpgradeButtonBackground), "button_build_green");
    EXPECT_TRUE(market.UpgradeButton->Enabled());
    // The button is green although 850 coins are still short of 1,200. The press therefore reaches
    // the check of the price, which leaves the level at 1.
    market.OnUpgradeButtonClick();
    EXPECT_TRUE(panel().IsShowing()) << "the top-up opens over the panel";
    EXPECT_EQ(w.rules->GetUserNode(105)->Level(), 1);
}

// Adds a scripted rewarded video to the panel fixture. The first show reports a reward, its end
// and its closing, and the second only its closing, so one test can cover a paid and an unpaid
// video in turn. Each answer comes 30 frames after the press, which leaves time to press again
// while the first video is pending.
struct CoinVideo : UpgradePanel {
    void SetUp() override {
        UpgradePanel::SetUp();
        using Event = sdk::RewardedVideoSdk::VideoEvent;
        auto& script = sdk::RewardedVideoSdk::Instance().Scripted();
        script.available = true;
        script.shows = {{Event::Rewarded, Event::Ended, Event::Closed}, {Event::Closed}};
        script.latencyFrames = 30;
    }
};

TEST_F(CoinVideo, AWatchedVideoPaysTheMapsCoinsOnceAndAClosedOneNothing) {
    Open();
    ASSERT_TRUE(Shown(panel().CoinVideoButton));
    EXPECT_EQ(panel().VideoEarnCoinAmountText->GetText(), "+300");
    // The balance is taken before the first press, and both later checks compare with it, so a
    // second payment would show in either.
    const std::int64_t coins = data().UserCoin();
    panel().OnCoinVideoButtonClick();
    // The second press falls into the 30 frames in which the first video has not answered, and it
    // must not start another one.
    panel().OnCoinVideoButtonClick();
    EXPECT_TRUE(panel().IsWatching());
    // 40 frames outlast the scripted delay of 30, so the answer has arrived by the next line.
    w.RunFrames(40);
    EXPECT_FALSE(panel().IsWatching());
    EXPECT_EQ(data().UserCoin(), coins + 300);
    const auto& calls = sdk::RewardedVideoSdk::Instance().Calls();
    // rfind with position 0 tests whether the entry begins with the word, so other calls in the
    // list are not counted.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("show ", 0) == 0; }), 1)
        << "one video for two presses";
    EXPECT_TRUE(w.views().EarnRewardPanelView->IsShowing());
    EXPECT_EQ(w.views().EarnRewardPanelView->Rewards().front()->RewardType, "Coin");
    EXPECT_FLOAT_EQ(w.views().EarnRewardPanelView->Rewards().front()->RewardAmount, 300);
    EXPECT_FALSE(w.views().SoundManager()->IsPaused());

    // This uses up the second scripted show, which closes without a reward, so the balance has to
    // stay at the earlier value plus 300.
    panel().OnCoinVideoButtonClick();
    w.RunFrames(40);
    EXPECT_FALSE(panel().IsWatching());
    EXPECT_EQ(data().UserCoin(), coins + 300);
}

TEST_F(CoinVideo, AnAnswerAfterTheMapHasGoneStillGrantsAndReveals) {
    Open();
    const std::int64_t coins = data().UserCoin();
    // The longer delay is set before the press, so that the map is gone by the time the answer
    // comes.
    sdk::RewardedVideoSdk::Instance().Scripted().latencyFrames = 240;
    panel().OnCoinVideoButtonClick();
    w.views().ReloadMap(0);
    // The views hold no panel once the map has unloaded. From here on the test must not call
    // panel(), which would read through that empty pointer, and goes through data() and the views
    // instead.
    ASSERT_TRUE(w.game.harness.RunUntil("the map unloaded", [&] { return !w.views().UpgradeNodePanelView; }));
    ASSERT_TRUE(w.game.harness.RunUntil("the answer", [&] { return data().UserCoin() == coins + 300; }));
    EXPECT_TRUE(w.views().EarnRewardPanelView->IsShowing());
}

}  // namespace
