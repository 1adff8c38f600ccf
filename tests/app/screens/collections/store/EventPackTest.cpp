// The event pack panel of the main scene and its rows: game time stopped only when asked, the callback
// kept, the backdrop and game time back at the close; a row's containers and lock by the two event
// purchase counts, following them while it lives, and a buy button that only sounds.
#include "rules/UserService.h"
#include "screens/collections/store/EventPackElementView.h"
#include "screens/collections/store/EventPackPanelView.h"
#include "support/StoreWorld.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardBackgroundView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

// Opens the event pack panel and hangs rows of its own making on it, to check game time, purchase
// state and touches. Row builds a pack for one product with an optional product that must be
// bought first, and the panel turns it into an element. What a row shows comes from the event
// purchase counts of those two products, so tests steer it by setting the counts, before or after
// the row is made. Taps go by object path through the harness, so they also test whether a button
// accepts touches.
struct EventPack : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::EventPackPanelView& panel() { return *w.views().EventPackPanelView; }
    kvx::UserStoreProduct& product(int id) { return *w.rules->GetUserStoreProduct(id); }
    kvx::EventPackElementView& Row(int storeProductId, int requireStoreProductId) {
        kvx::EventPackConfig config;
        config.EventPackConfigId = 1;
        config.StoreProductId = storeProductId;
        config.RequireStoreProductId = requireStoreProductId;
        kvx::EventPackElementView* row = panel().CreateElementView(config);
        // EXPECT and not ASSERT, because gtest's ASSERT macros leave with a plain return, which a
        // function returning a reference cannot do.
        EXPECT_NE(row, nullptr);
        return *row;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return StoreWorld::Shown(o); }

    StoreWorld w;
};

TEST_F(EventPack, InitStopsGameTimeOnlyWhenAskedKeepsItsCallbackAndTheCloseUndoesIt) {
    // Opens the same panel twice. The first round must leave game time at 1 throughout, the second
    // must stop it at 0 and have it back at 1 after the close.
    for (const bool pause : {false, true}) {
        bool ran = false;
        panel().Init({}, pause, [&ran] { ran = true; });
        EXPECT_TRUE(panel().IsShowing());
        EXPECT_TRUE(w.views().RewardBackgroundView->IsShowing());
        EXPECT_EQ(w.game.TimeScale(), pause ? 0.f : 1.f) << "pauseGame " << pause;
        EXPECT_TRUE(panel().HasCallback());
        EXPECT_FALSE(ran);
        w.game.harness.TapObject("MainCanvas/EventPackPanel/Frame/CloseButton");
        // Gives the close time to finish before the panel, the backdrop and the time scale are
        // read.
        w.game.harness.RunFrames(30);
        EXPECT_FALSE(panel().IsShowing());
        EXPECT_FALSE(w.views().RewardBackgroundView->IsShowing());
        EXPECT_EQ(w.game.TimeScale(), 1.f);
        EXPECT_FALSE(ran) << "the callback is kept, not run";
    }
}

TEST_F(EventPack, ARowShowsItsPurchaseAndLockByTheEventCounts) {
    struct Case {
        int count;
        int require;  // the product to be bought first; 0 for none
        int requireCount;
        bool available, purchased, locked;
    };
    // Lock and purchase are independent. With no required product the lock stays off even at count
    // 0; with 601 required it is on at count 0 and off at 2. The last case is bought and locked at
    // once, so a bought row still shows its lock while the required count is 0.
    const Case cases[] = {
        {0, 0, 0, true, false, false},
        {1, 0, 0, false, true, false},
        {0, 601, 0, true, false, true},
        {0, 601, 2, true, false, false},
        {1, 601, 0, false, true, true},
    };
    panel().Init({}, true, nullptr);
    for (const auto& c : cases) {
        // Both counts are set before the row is made, so every case tests the first drawing; later
        // changes have a test of their own.
        product(602).SetEventPurchaseCount(c.count);
        product(601).SetEventPurchaseCount(c.requireCount);
        auto& row = Row(602, c.require);
        const std::string where = "count " + std::to_string(c.count) + ", requires " + std::to_string(c.require) +
                                  " at " + std::to_string(c.requireCount);
        EXPECT_EQ(Shown(row.AvailableContainer), c.available) << where;
        EXPECT_EQ(Shown(row.PurchasedContainer), c.purchased) << where;
        EXPECT_EQ(Shown(row.PurchaseLockedIcon), c.locked) << where;
        EXPECT_EQ(row.PurchaseButtonDetect->RaycastTarget(), !c.locked) << where;
    }
}

TEST_F(EventPack, ARowFollowsTheCountsWhileItLives) {
    product(602).SetEventPurchaseCount(0);
    product(601).SetEventPurchaseCount(0);
    panel().Init({}, true, nullptr);
    auto& row = Row(602, 601);
    // Nothing asks the row to redraw. One purchase of the required product is enough to lift the
    // lock and let the button take touches.
    product(601).SetEventPurchaseCount(1);
    EXPECT_FALSE(Shown(row.PurchaseLockedIcon));
    EXPECT_TRUE(row.PurchaseButtonDetect->RaycastTarget());
    // The row's own product swaps the two containers, again with no call on the row.
    product(602).SetEventPurchaseCount(1);
    EXPECT_FALSE(Shown(row.AvailableContainer));
    EXPECT_TRUE(Shown(row.PurchasedContainer));
}

TEST_F(EventPack, TheBuyButtonOnlySoundsAndALockedOneTakesNoTouches) {
    product(601).SetEventPurchaseCount(0);
    product(602).SetEventPurchaseCount(0);
    panel().Init({}, true, nullptr);
    // Each row gets a name of its own, so that the paths used for tapping lead to exactly one of
    // them.
    Row(602, 0).GetGameObject().SetName("Open");
    Row(602, 601).GetGameObject().SetName("Locked");
    w.game.harness.RunFrames(2);
    const std::string rows = "MainCanvas/EventPackPanel/Frame/ElementParent/";
    // Taken after the panel is open, so only the sounds of the two taps are counted: one for the
    // open row, none for the locked one.
    const auto sounds = w.Sounds("SFX_button_general");
    const auto gems = w.data().UserGem();
    w.game.harness.TapObject(rows + "Open/Content/AvailableContainer/PurchaseButton");
    EXPECT_EQ(w.Sounds("SFX_button_general"), sounds + 1);
    w.game.harness.TapObject(rows + "Locked/Content/AvailableContainer/PurchaseButton");
    EXPECT_EQ(w.Sounds("SFX_button_general"), sounds + 1) << "the locked button ignores the touch";
    // The press that sounded started no purchase either: both counts, the gems and the purchasing
    // flag are as before.
    EXPECT_EQ(product(602).PurchaseCount(), 0);
    EXPECT_EQ(product(602).EventPurchaseCount(), 0);
    EXPECT_EQ(w.data().UserGem(), gems);
    EXPECT_FALSE(w.views().IsPurchasing);
}

}  // namespace
