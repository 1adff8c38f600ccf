// The starter pack panel: its row of rewards by the product's group, the slot its countdown follows, the
// impression and try events, the prices and what it does without a pet or an original price.
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/store/MapPackPanelView.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "support/StoreWorld.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::StoreWorld;
using Rows = std::vector<std::tuple<std::string, int, float>>;

// Opens bundle packs through the view manager, as the game does, and reads their rewards, prices,
// countdown and events from the panel. Group sets what product 601 grants and must come before
// Open, since the panel fills its row when it is shown. Row then turns the visible buttons back
// into reward types for comparison. The remaining time and the purchase flag are changed while a
// panel is open, to see how it reacts. The last test uses the same fixture for a map pack.
struct StarterPack : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    // Product 601 made to grant group 9601 with these rewards (type, reference, amount).
    void Group(const Rows& rewards) {
        auto& list = w.rules->RewardList();
        // Without this, a test that loops over several groups would pile the rows of each round
        // onto the next.
        std::erase_if(list, [](const auto& r) { return r && r->RewardGroup == 9601; });
        int n = 0;
        for (const auto& [type, reference, amount] : rewards) {
            auto reward = std::make_shared<kvx::Reward>();
            reward->RewardId = 96010 + ++n;
            reward->RewardGroup = 9601;
            reward->RewardType = type;
            reward->RewardReferenceId = reference;
            reward->RewardAmount = amount;
            list.push_back(reward);
        }
        w.rules->GetStoreProduct(601)->RewardGroup = 9601;
    }
    kvx::StarterPackPanelView& Open(int id = 601, bool isAuto = true) {
        // The flag does not change what is shown but ends up in the event names, as auto or
        // manual.
        w.views().ShowBundlePack(id, isAuto);
        auto* panel = w.game.harness.Get<kvx::StarterPackPanelView>("MainCanvas/Depth3/StarterPackPanelView" + std::to_string(id));
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    static std::vector<std::string> Row(const kvx::StarterPackPanelView& p) {
        std::vector<std::string> row;
        // Button and reward share an index, and the reward is read only for a shown button, so
        // positions beyond the last reward are not looked up.
        for (std::size_t i = 0; i < p.RewardButtonList.size(); ++i)
            if (StoreWorld::Shown(p.RewardButtonList[i])) row.push_back(p.BottomRewards()[i]->RewardType);
        return row;
    }

    StoreWorld w;
};

// Only the first multiplier is left out: with TimesFive, coins and TimesFiveAndTen, the row keeps
// the coins and the second multiplier. Of five plain rewards the first four show, and the fifth, a
// Gem, is named in a warning.
TEST_F(StarterPack, TheRowLeavesOutTheFirstMultiplierAndShowsAtMostFour) {
    const std::pair<Rows, std::vector<std::string>> cases[] = {
        {{{"Pet", 1, 1}, {"TimesFive", 0, 900}, {"Coin", 0, 1500}, {"Chest", 4, 1}}, {"Pet", "Coin", "Chest"}},
        {{{"TimesFive", 0, 900}, {"Coin", 0, 100}, {"TimesFiveAndTen", 0, 60}}, {"Coin", "TimesFiveAndTen"}},
        {{{"Coin", 0, 1}, {"Gem", 0, 2}, {"Food", 0, 3}, {"Energy", 0, 4}, {"Gem", 0, 5}}, {"Coin", "Gem", "Food", "Energy"}},
    };
    for (const auto& [rewards, row] : cases) {
        Group(rewards);
        auto& p = Open();
        EXPECT_EQ(Row(p), row);
        // Closed between rounds so that the next Open shows the pack anew with the changed group.
        p.Close();
    }
    EXPECT_GE(w.Warnings("StarterPackPanelView: store product 601 does not show its reward(s) Gem"), 1);
}

TEST_F(StarterPack, PositionsShowTheirKindAmountsAndDetailButtons) {
    // The 60 second multiplier is the first and gets no position, so the 3660 second one lands at
    // index 3, after pet, coins and gems.
    Group({{"Pet", 1, 1}, {"Coin", 0, 1500}, {"Gem", 0, 1500}, {"TimesFive", 0, 60}, {"TimesFive", 0, 3660}});
    auto& p = Open();
    EXPECT_EQ(StoreWorld::SpriteOf(p.RewardIconList[0]), "reward_pet_1");
    // The background takes presses only where there is a detail to open: the pet has one, the
    // coins do not, and the info icon follows the same rule.
    EXPECT_TRUE(p.RewardBackgroundList[0]->RaycastTarget());
    EXPECT_TRUE(StoreWorld::Shown(p.RewardInfoIconList[0]));
    EXPECT_EQ(p.RewardAmountTextList[1]->GetText(), "1.50K");
    EXPECT_EQ(StoreWorld::SpriteOf(p.RewardBackgroundList[1]), "starter_pack_button_2");
    EXPECT_FALSE(p.RewardBackgroundList[1]->RaycastTarget());
    EXPECT_FALSE(StoreWorld::Shown(p.RewardInfoIconList[1]));
    // The same 1500 reads differently by kind: coins are shortened to 1.50K, gems are written out
    // with a separator.
    EXPECT_EQ(p.RewardAmountTextList[2]->GetText(), "1,500");
    EXPECT_TRUE(StoreWorld::Shown(p.RewardTimerTextList[3])) << "the second multiplier";
    EXPECT_FALSE(StoreWorld::Shown(p.RewardAmountTextList[3]));
    // 3660 seconds are one hour and one minute.
    EXPECT_EQ(p.RewardTimerTextList[3]->GetText(), "1h 1m");
    EXPECT_TRUE(StoreWorld::Shown(p.PetButton));
    EXPECT_EQ(p.CostDiscountText->GetText(), "80% OFF");
    EXPECT_EQ(p.PurchaseButtonText->GetText(), "$1.99 USD");
    EXPECT_EQ(p.OriginalCostText->GetText(), "$9.99 USD");
}

TEST_F(StarterPack, ItFollowsSlotOneOnlyForTheSlotOnePackAndClosesQuietlyAtZero) {
    auto& data = w.data();
    // Slot 1 holds another pack, so the panel of 601 has to follow slot 2. Its 7260 seconds give
    // 2h 1m, which the 500 seconds of slot 1 could not.
    data.SetPack1StoreProductId(602);
    data.SetPack1RemainTime(500);
    data.SetPack2RemainTime(7260);
    auto& p = Open(601);
    EXPECT_EQ(p.BundlePackRemainTimeText->GetText(), "Ends in 2h 1m") << "not slot 1's: slot 2";
    // Both counts are taken after the opening, so the comparison below sees only what running out
    // of time adds.
    const auto closes = w.Sounds("SFX_panel_close");
    const auto chains = w.LoggedCount("MapPanelView.CheckShowNormalPopup()");
    // The change of the value itself closes the panel, with no frame run; unlike a close by hand,
    // it makes no sound and starts no further pop-up.
    data.SetPack2RemainTime(0);
    EXPECT_FALSE(p.IsShowing());
    EXPECT_EQ(w.Sounds("SFX_panel_close"), closes);
    EXPECT_EQ(w.LoggedCount("MapPanelView.CheckShowNormalPopup()"), chains);
}

TEST_F(StarterPack, TheEventsNameHowItOpenedAndAnIgnoredPressSendsNoTry) {
    auto& p = Open(601, true);
    EXPECT_TRUE(w.Logged("track stats: iap_bundle_auto_impression"));
    p.Close();
    auto& q = Open(601, false);
    EXPECT_TRUE(w.Logged("track stats: iap_bundle_manual_impression"));
    // With a purchase under way the press is dropped before its event is sent; the same press goes
    // through once the flag is cleared.
    w.views().IsPurchasing = true;
    q.OnPurchaseButtonClick();
    EXPECT_FALSE(w.Logged("iap_bundle_manual_try"));
    w.views().IsPurchasing = false;
    q.OnPurchaseButtonClick();
    EXPECT_TRUE(w.Logged("track stats: iap_bundle_manual_try"));
}

TEST_F(StarterPack, NoPetHidesItsButtonAndNoOriginalProductHidesThePrice) {
    w.rules->GetStoreProduct(601)->OriginalCostSku = "no.such.sku";
    Group({{"Coin", 0, 100}, {"Pet", 99, 1}});
    auto& p = Open();
    EXPECT_FALSE(StoreWorld::Shown(p.PetButton));
    // Called directly, as the button is hidden; the missing sound shows that the handler stops
    // before doing anything.
    p.OnPetButtonClick();
    EXPECT_EQ(w.Sounds("SFX_button_general"), 0);
    EXPECT_FALSE(StoreWorld::Shown(p.OriginalCostText));
    EXPECT_GE(w.Warnings("original_cost_sku \"no.such.sku\" names no product"), 1);
    EXPECT_GE(w.Warnings("names pet 99, which does not exist"), 1);
}

}  // namespace

namespace {

TEST_F(StarterPack, AMapPackPlacesItsChestAndRewardWhateverTheTemplateHadAndHidesAMissingPet) {
    w.views().ShowBundlePack(611, false);
    auto* p = w.game.harness.Get<kvx::MapPackPanelView>("MainCanvas/Depth3/MapPackPanelView611");
    ASSERT_NE(p, nullptr);
    // Position and angle are compared with fixed numbers, so a change in the template must not
    // show through.
    EXPECT_EQ(p->ChestButtonRect->AnchoredPosition().x, -135.f);
    EXPECT_EQ(p->ChestButtonRect->AnchoredPosition().y, 129.f);
    EXPECT_EQ(p->ChestButtonRect->LocalEulerAngles().z, 8.f);
    EXPECT_EQ(p->RewardRect->AnchoredPosition().y, 167.f);
    // This panel has one reward icon, so of coins and gems the later reward stays visible and the
    // other is reported in the warning below.
    EXPECT_EQ(StoreWorld::SpriteOf(p->RewardIcon), "reward_gem") << "the gems written over the coins";
    EXPECT_GE(w.Warnings("MapPackPanelView: store product 611 does not show its reward(s) Coin"), 1);
    EXPECT_FALSE(StoreWorld::Shown(p->PetButtonRect));
    EXPECT_TRUE(w.Logged("track stats: iap_bundle_manual_impression"));
    p->OnChestButtonClick();
    EXPECT_TRUE(w.views().ChestDetailPanelView->IsShowing());
}

}  // namespace
