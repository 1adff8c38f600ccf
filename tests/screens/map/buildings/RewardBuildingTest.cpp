// The reward building and the reward cart: counting the map ball's hits, paying at the trigger count,
// the coin text shown for a coin reward (and none for the others), lost hits during transitions, and
// the cart's load, direction and repair.
#include "screens/map/BoardWorld.h"

#include "screens/map/buildings/EarnOnceRewardNodeView.h"
#include "screens/map/buildings/RewardNodeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using maptest::BoardWorld;
using ui_testing::EffectPool;

// A board with one building of `nodeId` of kind `T`, intact, at launch energy `launchEnergy`.
template <class T = kvx::RewardNodeView>
struct OneReward {
    // The node's repair state, level and launch energy are set before the board's Init, so the
    // board starts with them in place. UpdateNodeLevel comes after SetLevel because it is handed
    // the node whose level has just changed.
    explicit OneReward(int nodeId, int launchEnergy = 1, int level = 1)
        : board(w.MakeBoard()), view(w.MakeNode<T>(board, nodeId, {3, 3})), ball(BoardWorld::MakeBall("MapBall", {-3, -3})) {
        view.BounceOnCollision = true;
        w.Node(nodeId)->SetNeedRepair(false);
        w.Node(nodeId)->SetLevel(level);
        w.rules().UpdateNodeLevel(w.Node(nodeId));
        w.rules().UpdateLaunchEnergy(launchEnergy);
        board.Init(kvx::MapMode::Normal, nullptr);
    }
    // Calls the collision handler directly, without a physics step, so several hits can land
    // within one frame.
    void Hit() { view.OnObjectEnter2D(ball); }
    std::int64_t Coins() { return w.rules().UserData()->UserCoin(); }
    int Count() { return w.Node(view.NodeId)->CurrentHitCount(); }
    // The coin texts shown so far over the buildings, and what they show.
    template <class Text>
    std::vector<std::string> Texts() {
        // Reads the texts playing under Depth3 at the moment of the call, so a test has to ask
        // before running the frames in which they would end.
        std::vector<std::string> shown;
        for (Text* text : EffectPool::Playing<Text>(*w.views->Depth3)) shown.push_back(text->CoinText->GetText());
        return shown;
    }
    std::string Look() {
        // Runs one frame before reading, so an animation requested just now has become the current
        // one. Each call therefore moves the world on by a frame.
        w.harness().RunFrames(1);
        return view.NodeAnimator->CurrentAnimation.value_or("none");
    }

    // The world has to stay the first member: members are initialised in declaration order, and
    // the board and the view are made from it.
    BoardWorld w;
    kvx::MapView& board;
    T& view;
    engine::GameObject& ball;
};

TEST(RewardBuilding, EveryTriggerCountOfHitsPaysTheLevelsCoinsScaledByLaunchEnergyAndShowsThem) {
    // The counts show when the rules start over. Building 102 at launch energy 3 goes 1, 0, 1, 0:
    // it pays 20 * 3 = 60 at the second and fourth hits, 120 in all.
    struct Case {
        int nodeId, launchEnergy;  // 101 pays 10 every hit, 102 20 every second hit
        std::vector<int> counts;   // after each of four hits
        std::int64_t paid;
        std::vector<std::string> single, several;  // the floating texts shown
    };
    const std::vector<Case> cases = {
        {101, 1, {0, 0, 0, 0}, 40, {"10", "10", "10", "10"}, {}},
        {101, 3, {0, 0, 0, 0}, 120, {"30", "30", "30", "30"}, {}},
        {102, 3, {1, 0, 1, 0}, 120, {}, {"60", "60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodeId) + " at launch energy " + std::to_string(c.launchEnergy));
        OneReward b(c.nodeId, c.launchEnergy);
        // Payments are measured as a difference, so the test does not depend on the coins the user
        // starts with.
        const std::int64_t before = b.Coins();
        std::vector<int> counts;
        for (int hit = 0; hit < 4; ++hit) {
            b.Hit();
            counts.push_back(b.Count());
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(b.Coins() - before, c.paid);
        // Each case has its own world with a single shot's hits in it, so the shot's total equals
        // everything paid.
        EXPECT_EQ(b.w.rules().ShootEarnCoin, c.paid);
        // The two text types split by trigger count: the building that pays at every hit uses
        // EarnCoinTextView, the one that needs several uses EarnCoinText2View. The unused list
        // must stay empty, which catches a text of the wrong type.
        EXPECT_EQ(b.Texts<kvx::EarnCoinTextView>(), c.single);
        EXPECT_EQ(b.Texts<kvx::EarnCoinText2View>(), c.several);
        // One sound goes with one text: four for building 101, two for 102.
        EXPECT_EQ(b.w.Sounds("play SFX_coin 1"), static_cast<long>(c.single.size() + c.several.size()));
    }
}

TEST(RewardBuilding, AHitDuringATransitionOrACollectAnimationCountsNothingAndDoesNotBounce) {
    // One building serves the whole test, so a hit wrongly counted in the first round would still
    // show in the second.
    OneReward b(102);
    for (const char* animation : {"State1To2", "State2Collect"}) {
        SCOPED_TRACE(animation);
        b.view.NodeAnimator->PlayAnimation(animation, false);
        // The hit proves something only while this animation is really the current one, so the
        // test stops here if it is not.
        ASSERT_EQ(b.Look(), animation);
        b.Hit();
        EXPECT_EQ(b.Count(), 0);
        // Two frames are enough for a bounce to show in the scale, as the last check of this test
        // confirms.
        b.w.harness().RunFrames(2);
        EXPECT_FLOAT_EQ(b.view.NodeAnimator->GetTransform().LocalScale().x, 1);
    }
    // The counter-check: the same building in State1 counts the hit and grows, so the lost hits
    // above come from the animation and not from the set-up.
    b.view.NodeAnimator->PlayAnimation("State1", true);
    b.Look();
    b.Hit();
    EXPECT_EQ(b.Count(), 1);
    b.w.harness().RunFrames(2);
    EXPECT_GT(b.view.NodeAnimator->GetTransform().LocalScale().x, 1);
}

TEST(RewardBuilding, ALevelPaysItsOwnRewardKindAndOnlyCoinsAreShown) {
    // Hits equals the building's trigger count at that level, so every case ends exactly at a
    // payment. For 103 at level 1 the 2.7 coins are cut to 2, not rounded to 3, and the text shows
    // the paid 2.
    struct Case {
        int nodeId, level, hits;  // 103 pays 2.7 coins every third hit at level 1, nothing at level 2
        std::int64_t coins;
        int gems;
        std::vector<std::string> texts;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {103, 1, 3, 2, 0, {"2"}, {}},
        {103, 2, 3, 0, 0, {}, {"node reward cannot be null: node id - 103, level - 2",
                               "node reward is null, nodeId 103, node level 2"}},
        {101, 2, 1, 0, 5, {}, {}},  // gems: no coin text shows coins that were not paid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodeId) + " level " + std::to_string(c.level));
        OneReward b(c.nodeId, 1, c.level);
        const std::int64_t coins = b.Coins();
        const int gems = b.w.rules().UserData()->UserGem();
        for (int hit = 0; hit < c.hits; ++hit) b.Hit();
        // This holds at level 2 of building 103 as well: a missing reward still uses up the three
        // hits.
        EXPECT_EQ(b.Count(), 0) << "the count starts again at the trigger count";
        EXPECT_EQ(b.Coins() - coins, c.coins);
        EXPECT_EQ(b.w.rules().UserData()->UserGem() - gems, c.gems);
        std::vector<std::string> texts = b.Texts<kvx::EarnCoinTextView>();
        // Both text types go into one list, because this test checks what is shown and not which
        // type shows it.
        for (const auto& text : b.Texts<kvx::EarnCoinText2View>()) texts.push_back(text);
        EXPECT_EQ(texts, c.texts);
        for (const auto& warning : c.warnings)
            EXPECT_TRUE(b.w.harness().Log().Has(engine::LogLevel::Warning, warning)) << warning;
    }
}

TEST(RewardCart, ALoadedCartPaysAtTheHitThatCompletesItsCountAndAnEmptyOneCountsNothing) {
    struct Case {
        int nodeId;  // 101 needs one hit, 102 two
        bool loaded;
        std::int64_t paid;
        bool loadedAfter;
    };
    // Loaded 101 pays 10 at the first of the three hits, and the other two find it empty. Loaded
    // 102 needs two hits, but as none is stored each one is again the first, so even three pay
    // nothing and the load stays.
    for (const Case& c : {Case{101, true, 10, false}, Case{102, true, 0, true}, Case{101, false, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.nodeId) + (c.loaded ? " loaded" : " empty"));
        OneReward<kvx::EarnOnceRewardNodeView> b(c.nodeId);
        b.view.UpdateHasReward(c.loaded);
        EXPECT_EQ(b.Look(), c.loaded ? "MoveWithReward" : "Move") << "the load shows at once";
        // Taken after the loading, so the difference below covers the hits alone.
        const std::int64_t coins = b.Coins();
        for (int hit = 0; hit < 3; ++hit) b.Hit();
        EXPECT_EQ(b.Coins() - coins, c.paid) << "once at most";
        EXPECT_EQ(b.Count(), 0) << "its hits are not counted";
        EXPECT_EQ(b.view.HasReward(), c.loadedAfter);
        EXPECT_EQ(b.Look(), c.loadedAfter ? "MoveWithReward" : "Move");
    }
}

TEST(RewardCart, ADamagedCartKeepsItsDirectionAndResumesItsMoveWhenRepaired) {
    OneReward<kvx::EarnOnceRewardNodeView> b(101);
    b.view.UpdateHasReward(true);
    // True selects the way back; the animation name combines this direction with the load.
    b.view.PlayMoveAnimation(true);
    EXPECT_EQ(b.Look(), "MoveBackWithReward");
    // Damage replaces the move animation with State1, while the load and the direction are kept
    // for the repair.
    b.w.Node(101)->SetNeedRepair(true);
    EXPECT_EQ(b.Look(), "State1");
    // A direction given to a damaged cart is dropped: Back stays true, and the repair below
    // resumes the old direction.
    b.view.PlayMoveAnimation(false);  // the board's next leg
    EXPECT_EQ(b.Look(), "State1");
    EXPECT_TRUE(b.view.Back());
    b.w.Node(101)->SetNeedRepair(false);
    EXPECT_EQ(b.Look(), "MoveBackWithReward");
}

TEST(RewardCart, OnAMovingGroupEveryLegShowsTheLoadInItsDirection) {
    // Builds its own world instead of OneReward, because the moving group has to be in the board's
    // list before Init.
    BoardWorld w;
    auto& board = w.MakeBoard();
    auto& cart = w.MakeNode<kvx::EarnOnceRewardNodeView>(board, 101, {0, 0});
    kvx::MovingNodeConfig group;
    group.NodePath = &w.MakePath(board, {{0, 0}, {0, 2}});  // up, then down again, 1 s a leg
    // The duration covers both legs, so 2 s over up and down gives the 1 s a leg.
    group.NodeMoveDuration = 2;
    group.NodeList.push_back({&cart, 1});
    board.MovingNodeConfigList.push_back(group);
    board.Init(kvx::MapMode::Normal, nullptr);
    auto look = [&] {
        w.harness().RunFrames(1);
        return cart.NodeAnimator->CurrentAnimation.value_or("none");
    };
    EXPECT_EQ(look(), "MoveBack") << "climbing, empty";
    cart.UpdateHasReward(true);
    EXPECT_EQ(look(), "MoveBackWithReward");
    // With the frames already run by the looks above, the cart is now just past the turn at the
    // top.
    w.harness().RunSeconds(1);
    EXPECT_EQ(look(), "MoveWithReward") << "on its way down";
    // One hit is enough for building 101, so the load is paid and gone while the direction stays
    // the same.
    cart.OnObjectEnter2D(BoardWorld::MakeBall("MapBall", {-3, -3}));
    EXPECT_EQ(look(), "Move") << "paid and empty";
}

}  // namespace
