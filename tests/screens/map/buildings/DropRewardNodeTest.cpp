// The coin-dropping walker: its legs in game time, the stop and drop of a hit, the rest counted in turn
// ends, the dropped coins (collectable by a ball once landed, paid into the coins and the building's
// record, not the shot's coins), the restart of an upgrade and the level without a path.
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/buildings/DropRewardNodeView.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using maptest::KindsWorld;

// A walker of `nodeId` with a square path per level (level 1 around (0, 0), level 2 around (0, 3)) and
// `spots` drop spots.
struct Walker {
    // The walker is created at (5, 5), away from its paths, so standing at a waypoint proves that
    // binding placed it there.
    explicit Walker(int nodeId = 101, int spots = 4, int paths = 2)
        : board(w.MakeBoard()), view(w.MakeNode<kvx::DropRewardNodeView>(board, nodeId, {5, 5})) {
        view.BounceOnCollision = true;
        for (int level = 0; level < paths; ++level) {
            const float y = 3.0f * static_cast<float>(level);
            // Corners run from bottom left to bottom right, top right and top left, with sides of
            // 2. Level 2 is shifted up by 3, so its first waypoint is (-1, 2).
            view.PathList.push_back(&w.MakePath(board, {{-1, y - 1}, {1, y - 1}, {1, y + 1}, {-1, y + 1}}));
        }
        // Spots lie at y = -3 with x = -3, -1, 1 and 3, below the path.
        for (int i = 0; i < spots; ++i) {
            auto& spot = engine::GameObject::Create("Spot", &board.GetTransform());
            spot.GetTransform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), -3, 0});
            view.DropSpotList.push_back(&spot.GetTransform());
        }
        // Comes last, because binding places the walker on the path of its level and needs the
        // lists filled.
        board.Init(kvx::MapMode::Normal, nullptr);
    }
    engine::Vec3 At() { return view.GetTransform().Position(); }
    // Skips empty and inactive entries, so a coin that was collected or has faded away no longer
    // counts.
    std::vector<kvx::DropCoinView*> Coins() {
        std::vector<kvx::DropCoinView*> coins;
        for (const auto& c : view.DropCoins())
            if (c && c->GetGameObject().ActiveSelf()) coins.push_back(c.Get());
        return coins;
    }
    // Declared before board and view, which are made from it in the initialiser list.
    KindsWorld w;
    kvx::MapView& board;
    kvx::DropRewardNodeView& view;
};

TEST(DropRewardNode, WalksItsLevelsPathAtHalfAUnitASecondOfGameTime) {
    Walker k;
    EXPECT_NEAR(k.At().x, -1, 1e-4);
    EXPECT_NEAR(k.At().y, -1, 1e-4);
    // 2 s at 0.5 units a second cover 1 unit, from x = -1 to 0.
    k.w.harness().RunSeconds(2);
    EXPECT_NEAR(k.At().x, 0, 0.02) << "half of the first leg of 2";
    k.w.SetTimeScale(0);
    k.w.harness().RunSeconds(2);
    EXPECT_NEAR(k.At().x, 0, 0.02) << "stands while game time is stopped";
    k.w.SetTimeScale(1);
    // With 4.1 s walked in all, the walker has covered 2.05 units: the whole first leg of 2 and
    // 0.05 of the second. The index names the waypoint it is heading for, so it is 2 by now.
    k.w.harness().RunSeconds(2.1);
    EXPECT_EQ(k.w.Look(k.view), "MoveBack") << "climbing the second leg";
    EXPECT_EQ(k.view.CurrentWaypointIndex(), 2);
}

TEST(DropRewardNode, AHitStopsItDropsCoinsAndItRestsUntilTheThirdTurnEnd) {
    Walker k;
    k.w.harness().RunSeconds(1);
    k.w.Hit(k.view);
    // Taken right after the hit, since the walker must stop at once and not when MoveToInactive
    // has played.
    const engine::Vec3 stopped = k.At();
    EXPECT_TRUE(k.view.IsDropActive());
    EXPECT_EQ(k.view.RemainTurnCount(), 3);
    EXPECT_EQ(k.w.Look(k.view), "MoveToInactive");
    EXPECT_EQ(k.Coins().size(), 3u) << "DropCount";
    // 0.2 s is inside the 0.5 s of MoveToInactive; the further second below takes the walker well
    // into Inactive. Hits are tried in both phases, and neither drops coins again.
    k.w.harness().RunSeconds(0.2);
    k.w.Hit(k.view);  // during MoveToInactive
    EXPECT_EQ(k.Coins().size(), 3u) << "only bounces";
    k.w.harness().RunSeconds(1);
    EXPECT_EQ(k.w.Look(k.view), "Inactive");
    k.w.Hit(k.view);
    EXPECT_EQ(k.Coins().size(), 3u);
    EXPECT_EQ(k.view.RemainTurnCount(), 3) << "a hit while resting changes nothing";

    // Each despawned ball ends a turn here. The second that follows shows that time alone does not
    // wake the walker.
    for (int turn = 1; turn <= 2; ++turn) {
        k.board.OnBallDespawned();
        k.w.harness().RunSeconds(1);
        EXPECT_TRUE(k.view.IsDropActive()) << turn;
        EXPECT_EQ(k.At(), stopped) << "rests where it was hit";
    }
    k.board.OnBallDespawned();
    EXPECT_FALSE(k.view.IsDropActive());
    EXPECT_EQ(k.w.Look(k.view), "InactiveToMove");
    // InactiveToMove lasts 0.5 s, so the walker still stands after 0.2 s. After 0.7 s it has
    // walked for about 0.2 s, or 0.1 units along the first leg.
    k.w.harness().RunSeconds(0.2);
    EXPECT_EQ(k.At(), stopped) << "moves again once InactiveToMove has played";
    k.w.harness().RunSeconds(0.5);
    EXPECT_GT(k.At().x, stopped.x);
    EXPECT_TRUE(k.Coins().empty()) << "the coins still lying have faded away";
}

TEST(DropRewardNode, ACoinIsCollectedByABallOnceLandedIntoTheCoinsAndTheRecordNotTheShot) {
    // With a single spot the hit drops a single coin, which keeps the sums below easy to follow.
    Walker k(101, 1);
    k.w.Hit(k.view);
    ASSERT_EQ(k.Coins().size(), 1u);
    kvx::DropCoinView& coin = *k.Coins()[0];
    // The ball is kept far away at (50, 50), so the coin is touched only by the direct calls.
    engine::GameObject& ball = KindsWorld::MakeBall("MapBall", {50, 50});
    k.w.harness().RunSeconds(0.3);
    coin.OnTriggerEnter2D(ball);
    EXPECT_EQ(k.w.Paid(kvx::MoveSource::DroppedCoins), 0) << "still flying";
    k.w.harness().RunSeconds(0.2);
    EXPECT_TRUE(coin.CanEarn());
    EXPECT_NEAR(coin.GetTransform().Position().y, -3, 1e-4) << "landed on its spot";
    coin.OnTriggerEnter2D(KindsWorld::MakeBall("Rock", {50, 50}));
    EXPECT_TRUE(coin.CanEarn()) << "only balls collect";

    const auto before = k.w.rules().UserData()->UserCoin();
    // Raised from 1 to 5 after the drop, yet the coin pays 10 * 5 = 50: the energy counts when the
    // coin is collected, not when it falls.
    k.w.rules().UpdateLaunchEnergy(5);
    coin.OnTriggerEnter2D(ball);
    EXPECT_EQ(k.w.rules().UserData()->UserCoin(), before + 50);
    EXPECT_EQ(k.w.Paid(kvx::MoveSource::DroppedCoins), 50);
    EXPECT_EQ(k.w.rules().NodeCoinRecordDict.Find(101)->RewardAmount, 50);
    // The payment goes to the balance and the building's record but must stay out of the shot's
    // own total.
    EXPECT_EQ(k.w.rules().ShootEarnCoin, 0);
    EXPECT_EQ(k.w.CoinTexts(), 1);
    EXPECT_TRUE(k.w.pool->IsPooled(coin.GetGameObject()));
}

TEST(DropRewardNode, FewerSpotsThanDropCountGiveEachSpotOneCoin) {
    Walker k(101, 2);
    k.w.Hit(k.view);
    // Half a second is enough for the coins to land, so their x equals that of their spot exactly.
    k.w.harness().RunSeconds(0.5);
    std::set<float> xs;
    for (auto* coin : k.Coins()) xs.insert(coin->GetTransform().Position().x);
    EXPECT_EQ(xs, (std::set<float>{-3, -1}));
}

TEST(DropRewardNode, AnUpgradeRestartsTheWalkAtTheFirstWaypointOfTheNewLevelsPath) {
    Walker k;
    // Puts the walker 1.5 units along level 1's first leg, at x = 0.5, so the return to x = -1
    // cannot be mistaken for standing still.
    k.w.harness().RunSeconds(3);
    k.board.InitHandleNodeAction(101, kvx::NodeActionType::Upgrade);
    // The board stays blocked while the upgrade plays, and the position is read as soon as the
    // block ends, before the new walk has gone far.
    ASSERT_TRUE(k.w.harness().RunUntil("the upgrade", [&] { return !k.w.Blocked(); }));
    EXPECT_EQ(k.w.Node(101)->Level(), 2);
    EXPECT_NEAR(k.At().x, -1, 0.02);
    EXPECT_NEAR(k.At().y, 2, 0.02) << "the first waypoint of level 2's path";
    k.w.harness().RunSeconds(1);
    EXPECT_NEAR(k.At().x, -0.5, 0.03) << "and walks it";
}

TEST(DropRewardNode, ALevelWithoutAPathStandsWithAWarningAndStillDropsAndRests) {
    Walker k(101, 4, 1);
    // Only level 1 has a path here. The level is raised after binding, so the warning comes from
    // the change notice.
    k.w.Node(101)->SetLevel(2);
    k.w.rules().UpdateNodeLevel(k.w.Node(101));
    EXPECT_TRUE(k.w.harness().Log().Has(engine::LogLevel::Warning,
                                        "walker Node101: node 101 has no path for level 2; it stands where it is"));
    const engine::Vec3 at = k.At();
    k.w.harness().RunSeconds(2);
    EXPECT_EQ(k.At(), at);
    k.w.Hit(k.view);
    EXPECT_EQ(k.Coins().size(), 3u);
    // Three turn ends in a row, with no time between them: the rest is counted in turns only.
    for (int turn = 0; turn < 3; ++turn) k.board.OnBallDespawned();
    EXPECT_FALSE(k.view.IsDropActive());
}

TEST(DropRewardNode, ADamagedWalkerStandsAndRepairStartsItFromItsFirstWaypoint) {
    // The seed marks node 102 as in need of repair, so the walker is bound damaged.
    Walker k(102);
    const engine::Vec3 at = k.At();
    EXPECT_EQ(k.w.Look(k.view), "Damaged");
    k.w.harness().RunSeconds(1);
    EXPECT_EQ(k.At(), at);
    k.w.Node(102)->SetNeedRepair(false);
    // No frame has run since the repair, so the walker is put on its first waypoint by the change
    // notice itself.
    EXPECT_NEAR(k.At().x, -1, 1e-4);
    k.w.harness().RunSeconds(1);
    EXPECT_NEAR(k.At().x, -0.5, 0.02);
}

}  // namespace
