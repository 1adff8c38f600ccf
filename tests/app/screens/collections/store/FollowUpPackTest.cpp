// The follow-up pack of the main scene: its chest button and two reward lines by the product's group, a
// purchase that closes it, the question before a decline, and its close without a map screen.
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/store/FollowUpPackPanelView.h"
#include "screens/collections/store/MapPackPanelView.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "support/GameWorld.h"
#include "support/StoreWorld.h"
#include "ui/ViewManager.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/reveal/EarnRewardPanelView.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::StoreWorld;

// Runs the follow-up pack's panel inside a started store world and checks what it draws, what
// closes it and what the close sets off. The fixture builds a new world for each test, so changed
// rewards and counts do not carry over. Group rewrites what product 701 grants and has to run
// before Init, which draws the panel from it. Purchases, button handlers and taps then drive the
// panel, and the log, sounds and time scale show the order of events. The last test leaves the
// fixture and starts its own world at the intro.
struct FollowUpPack : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::FollowUpPackPanelView& panel() { return *w.views().FollowUpPackPanelView; }
    // Product 701 made to grant group 9901 with these rewards (type, reference, amount).
    void Group(const std::vector<std::tuple<std::string, int, float>>& rewards) {
        auto& list = w.rules->RewardList();
        // Rows from an earlier call go first, so a second call in the same test replaces the
        // rewards instead of adding to them.
        std::erase_if(list, [](const auto& r) { return r && r->RewardGroup == 9901; });
        int n = 0;
        for (const auto& [type, reference, amount] : rewards) {
            auto reward = std::make_shared<kvx::Reward>();
            // Ids count up from 99011 and restart with each call, which causes no duplicates
            // because the earlier rows of the group are already gone.
            reward->RewardId = 99010 + ++n;
            reward->RewardGroup = 9901;
            reward->RewardType = type;
            reward->RewardReferenceId = reference;
            reward->RewardAmount = amount;
            list.push_back(reward);
        }
        w.rules->GetStoreProduct(701)->RewardGroup = 9901;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return StoreWorld::Shown(o); }

    StoreWorld w;
};

// The chest never takes a reward line, wherever it stands in the group: with coins, chest and
// gems, the coins fill line one and the gems line two. Without a chest, three rewards compete for
// two lines, and the last one wins the second: food's 50 replaces the 150 gems.
TEST_F(FollowUpPack, TheChestTakesTheButtonAndTheOtherRewardsTheTwoLines) {
    struct Case {
        std::vector<std::tuple<std::string, int, float>> rewards;
        bool chest;
        std::string line1, sprite1;
        bool line2;
        std::string text2, sprite2;
    };
    const Case cases[] = {
        {{{"Chest", 4, 1}, {"Gem", 0, 150}}, true, "150", "reward_gem", false, "", ""},
        {{{"Coin", 0, 1500}, {"Chest", 4, 1}, {"Gem", 0, 1500}}, true, "1.50K", "reward_coin", true, "1.50K", "reward_gem"},
        {{{"Coin", 0, 30000}, {"Gem", 0, 150}, {"Food", 0, 50}}, false, "30K", "reward_coin", true, "50", "reward_food"},
    };
    for (const auto& c : cases) {
        // The group must be in place before Init, as the panel takes its button, lines and icons
        // from it there.
        Group(c.rewards);
        panel().Init(701);
        EXPECT_EQ(Shown(panel().ChestButton), c.chest);
        if (c.chest) {
            EXPECT_EQ(StoreWorld::SpriteOf(panel().ChestIcon), "chest_4");
        }
        EXPECT_EQ(panel().RewardText->GetText(), c.line1);
        EXPECT_EQ(StoreWorld::SpriteOf(panel().RewardIcon), c.sprite1);
        EXPECT_EQ(Shown(panel().Reward2), c.line2);
        // The second line's text and icon are compared only when that line shows; a hidden line
        // may keep whatever it held before.
        if (c.line2) {
            EXPECT_EQ(panel().RewardText2->GetText(), c.text2);
            EXPECT_EQ(StoreWorld::SpriteOf(panel().RewardIcon2), c.sprite2);
        }
        EXPECT_EQ(panel().PurchaseCostText->GetText(), "$2.99 USD");
        panel().Close();
    }
    // The count covers all three cases, so it also says that the first two, where each reward
    // finds a place, give no such warning.
    EXPECT_EQ(w.Warnings("FollowUpPackPanelView: store product 701 does not show its reward(s) Gem"), 1)
        << "the line the food wrote over";
}

TEST_F(FollowUpPack, AChestNamingNoChestLeavesTheButtonHidden) {
    Group({{"Chest", 999, 1}, {"Coin", 0, 100}});
    panel().Init(701);
    EXPECT_FALSE(Shown(panel().ChestButton));
    EXPECT_EQ(w.Warnings("names chest 999, which does not exist"), 1);
    // The handler is called directly because a hidden button cannot be tapped; even then no chest
    // detail may open.
    panel().OnChestButtonClick();
    EXPECT_FALSE(w.views().ChestDetailPanelView->IsShowing());
}

TEST_F(FollowUpPack, APurchaseClosesItAndGoesOnWithTheChain) {
    panel().Init(701);
    // The purchase is counted without the buy button, so it is the change of the count that closes
    // the panel, at once and without a frame in between.
    w.rules->UpdatePurchaseCount(701);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_TRUE(w.Logged("MapPanelView.CheckShowNormalPopup()"));
    // A subscription kept past the close would let a later purchase of 701 act on a closed panel.
    EXPECT_EQ(panel().DisposableCount(), 0u);
}

TEST_F(FollowUpPack, ItsBuyButtonClosesItBeforeTheGrantShowsTheReveal) {
    panel().Init(701);
    // Only lines written after this point are searched, so a run of the map's chain during the
    // start cannot pass for the one the close causes.
    const std::size_t before = w.game.harness.Log().Lines().size();
    panel().OnPurchaseButtonClick();
    w.game.harness.RunFrames(30);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_TRUE(w.views().EarnRewardPanelView->IsShowing());
    // The close runs the map's chain; the grant logs its rewards after it.
    std::size_t closed = 0, granted = 0;
    const auto& lines = w.game.harness.Log().Lines();
    // Each index keeps its first match. Zero stands for "not found yet", which works because the
    // log already has lines before the press.
    for (std::size_t i = before; i < lines.size(); ++i) {
        if (!closed && lines[i].text == "MapPanelView.CheckShowNormalPopup()") closed = i;
        if (!granted && lines[i].text.starts_with("purchase granted: quorvell.followup.thanks")) granted = i;
    }
    ASSERT_GT(closed, 0u);
    ASSERT_GT(granted, 0u);
    // Line numbers in the log serve as the clock: a lower index was written earlier, so the close
    // came before the grant.
    EXPECT_LT(closed, granted);
    EXPECT_EQ(w.rules->GetUserStoreProduct(701)->PurchaseCount(), 1);
}

TEST_F(FollowUpPack, DecliningAsksFirstAndOnlyYesCloses) {
    panel().Init(701);
    // Sounds are counted over the whole run, so the later check compares against this number and
    // not against zero.
    const auto closes = w.Sounds("SFX_panel_close");
    panel().OnCloseButtonClick();
    auto& question = *w.views().AlertYesNoPanelView;
    ASSERT_TRUE(question.IsShowing());
    EXPECT_EQ(question.AlertText->GetText(), "Are you sure? This offer won't be available afterwards.");
    EXPECT_TRUE(panel().IsShowing());
    EXPECT_EQ(w.game.TimeScale(), 0.f);
    // The answers go through taps on the real buttons, so their wiring is tested along with the
    // handlers.
    w.game.harness.TapObject("MainCanvas/AlertYesNoPanel/Frame/NoButton");
    w.game.harness.RunFrames(30);
    EXPECT_TRUE(panel().IsShowing()) << "no keeps the offer";
    // Closing the question alone must not let time run, because the pack under it is still open.
    EXPECT_EQ(w.game.TimeScale(), 0.f);

    panel().OnCloseButtonClick();
    w.game.harness.TapObject("MainCanvas/AlertYesNoPanel/Frame/YesButton");
    w.game.harness.RunFrames(30);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_GT(w.Sounds("SFX_panel_close"), closes);
    EXPECT_EQ(w.game.TimeScale(), 1.f);
}

// The follow-up and both kinds of bundle pack close without a map screen: the chain they hand on to
// needs one, and nothing runs it.
TEST(FollowUpPackWithoutMap, ItsCloseAndThePacksSkipTheChainWhenNoMapScreenIsUp) {
    testing_support::GameWorld game;
    ASSERT_TRUE(game.Start("Intro"));
    auto& views = game.Views();
    auto& followUp = *views.FollowUpPackPanelView;
    followUp.Init(701);
    followUp.Close();
    EXPECT_FALSE(followUp.IsShowing());
    // Both slots running, so the packs' countdowns keep them open.
    auto data = views.UserService()->UserData();
    data->SetPack1StoreProductId(601);
    data->SetPack1RemainTime(3600);
    data->SetPack2RemainTime(3600);
    for (const int pack : {601, 611}) {
        views.ShowBundlePack(pack, false);
        // A pack is looked up in both dictionaries because its kind decides which one holds it:
        // 601 is a starter pack and 611 a map pack. The shared base type lets one set of checks
        // serve both.
        kvx::BasePanelView* panel = nullptr;
        if (auto it = views.StarterPackPanelViewDict.find(pack); it != views.StarterPackPanelViewDict.end())
            panel = it->second.Get();
        if (auto it = views.MapPackPanelViewDict.find(pack); it != views.MapPackPanelViewDict.end())
            panel = it->second.Get();
        ASSERT_NE(panel, nullptr) << pack;
        ASSERT_TRUE(panel->IsShowing()) << pack;
        panel->OnCloseButtonClick();
        game.harness.RunFrames(30);
        EXPECT_FALSE(panel->IsShowing()) << pack;
        EXPECT_EQ(game.TimeScale(), 1.f) << pack;
    }
    // Checked once at the end, this covers the closes of the follow-up and of both packs.
    EXPECT_FALSE(game.harness.LogContains("MapPanelView.CheckShowNormalPopup"));
}

}  // namespace
