// The toggle buildings: the coin multiplier switched on once per turn and off by the board's turn end,
// and the toggle groups dealt by the board, each member paying its dealt reward once, with its coin text
// shown once when it has switched on.
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/buildings/GroupToggleNodeView.h"
#include "screens/map/buildings/MultiplierNodeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using maptest::KindsWorld;

// The horizontal scale stands for the bounce: 1 at rest, above 1 while bouncing.
float Scale(kvx::BaseNodeView& view) { return view.NodeAnimator->GetTransform().LocalScale().x; }

TEST(MultiplierNode, SwitchesOnOnceATurnWithoutBouncingAndTheTurnEndSwitchesItOff) {
    KindsWorld w;
    auto& board = w.MakeBoard();
    auto& view = w.MakeNode<kvx::MultiplierNodeView>(board, 104, {0, 0});
    // Bouncing is switched on here so that the unchanged scale below is the work of this kind of
    // building and not of the setting.
    view.BounceOnCollision = true;
    board.Init(kvx::MapMode::Normal, nullptr);
    // The starting point for the check below: without the multiplier a reward of 10 stays 10.
    EXPECT_EQ(w.rules().GetNodeCoinReward(10), 10);

    w.Hit(view);
    EXPECT_TRUE(view.ToggleOn());
    EXPECT_EQ(w.runtime().CoinMultiplier(), 3.0f) << "1 + the reward's 2";
    EXPECT_EQ(w.rules().GetNodeCoinReward(10), 30) << "every coin paid later in the turn";
    EXPECT_EQ(view.NodeAnimator->WorldSkeleton->GetSkeleton().GetColor(), kvx::MultiplierNodeView::kToggleOnColor);
    w.Hit(view);
    EXPECT_EQ(w.runtime().CoinMultiplier(), 3.0f) << "a second hit changes nothing";
    w.harness().RunFrames(3);
    EXPECT_EQ(Scale(view), 1.0f) << "never bounces";

    // Ends the turn: the board switches the building off, which puts back both the multiplier and
    // the white tint.
    board.OnBallDespawned();
    EXPECT_FALSE(view.ToggleOn());
    EXPECT_EQ(w.runtime().CoinMultiplier(), 1.0f);
    EXPECT_EQ(view.NodeAnimator->WorldSkeleton->GetSkeleton().GetColor(), (engine::Color{1, 1, 1, 1}));
    w.Hit(view);
    EXPECT_EQ(w.runtime().CoinMultiplier(), 3.0f) << "on again in the next turn";
}

TEST(MultiplierNode, AFrenzyBallPaysFrenzyCoinsAndDoesNotSwitchItOn) {
    KindsWorld w;
    auto& board = w.MakeBoard();
    auto& view = w.MakeNode<kvx::MultiplierNodeView>(board, 104, {0, 0});
    board.Init(kvx::MapMode::Normal, nullptr);
    // The ball's name is the only difference from a normal hit, so it is what keeps the building
    // switched off.
    w.Hit(view, "FrenzyBall");
    EXPECT_FALSE(view.ToggleOn());
    EXPECT_EQ(w.runtime().CoinMultiplier(), 1.0f);
}

TEST(MultiplierNode, ALevelWithoutAMultiplierRewardSwitchesOnButLeavesTheMultiplier) {
    KindsWorld w;
    auto& board = w.MakeBoard();
    auto& view = w.MakeNode<kvx::MultiplierNodeView>(board, 101, {0, 0});  // a coin reward
    board.Init(kvx::MapMode::Normal, nullptr);
    // The warning is there before any hit, so the reward's type is already examined during the
    // set-up.
    EXPECT_TRUE(w.harness().Log().Has(engine::LogLevel::Warning, "node reward null/wrong type: node id - 101, level - 1"));
    w.Hit(view);
    // The switch and the multiplier are separate: the building turns on, but a coin reward adds
    // nothing to the factor of 1.
    EXPECT_TRUE(view.ToggleOn());
    EXPECT_EQ(w.runtime().CoinMultiplier(), 1.0f);
}

// A toggle group of the members `nodes` (in their board order) holding `rewardCount` rewards.
struct Group {
    // The members are collected before the group is added to the board's list, and Init comes last
    // because it makes the first deal. x is raised before use, so two members stand at -1 and 0.
    Group(std::vector<int> nodes, int rewardCount) : board(w.MakeBoard()) {
        kvx::GroupToggleNodeConfig group;
        group.RewardCount = rewardCount;
        float x = -2;
        for (int node : nodes) {
            auto& view = w.MakeNode<kvx::GroupToggleNodeView>(board, node, {x += 1, 0});
            view.BounceOnCollision = true;
            members.push_back(&view);
            group.NodeViewList.push_back(&view);
        }
        board.GroupToggleNodeConfigList.push_back(group);
        board.Init(kvx::MapMode::Normal, nullptr);
    }
    // Which member gets a reward is up to the deal, so tests look it up instead of relying on an
    // index. The answer can change with a new deal, so callers keep the reference they got.
    kvx::GroupToggleNodeView& Rewarded() {
        for (auto* m : members)
            if (m->HasReward) return *m;
        // Throwing ends the test with a clear message, as there is no member to return a reference
        // to.
        throw std::logic_error("no member holds a reward");
    }
    kvx::GroupToggleNodeView& Empty() {
        for (auto* m : members)
            if (!m->HasReward) return *m;
        throw std::logic_error("every member holds a reward");
    }
    // Counts deals by their log line. The one made by Init is included, so a new group already
    // stands at 1.
    long Deals() { return static_cast<long>(w.harness().Log().Count("=== reset groupToggleNodeConfig ===")); }

    KindsWorld w;
    kvx::MapView& board;
    std::vector<kvx::GroupToggleNodeView*> members;
};

TEST(GroupToggleNode, TheSetUpDealsRewardCountRewardsAndAnyRewardCountAboveTheSizeGivesEveryMemberOne) {
    for (int rewardCount : {1, 2, 5}) {
        SCOPED_TRACE(rewardCount);
        Group g({101, 105}, rewardCount);
        int rewarded = 0;
        // HasReward adds 1 when true and 0 when false.
        for (auto* m : g.members) rewarded += m->HasReward;
        // With two members, reward counts of 1, 2 and 5 give 1, 2 and 2 rewards.
        EXPECT_EQ(rewarded, std::min(rewardCount, 2));
        EXPECT_EQ(g.Deals(), 1);
        EXPECT_EQ(g.w.Logged(" has reward: True"), rewarded);
        // One line is logged for each member, so the two counts add up to the group's size.
        EXPECT_EQ(g.w.Logged(" has reward: False"), 2 - rewarded);
        EXPECT_EQ(g.w.Look(*g.members[0]), "State1");
    }
}

TEST(GroupToggleNode, AMemberPaysItsRewardOnceAndTheCoinTextShowsOnceOverTheLoopingState2) {
    Group g({101, 105}, 1);
    auto& rewarded = g.Rewarded();
    const auto coins = g.w.rules().UserData()->UserCoin();
    // The deal may choose either member, so the expected amount follows the node: 10 for 101, 7
    // for 105.
    const double reward = rewarded.NodeId == 101 ? 10 : 7;  // 7.9 is cut to 7
    g.w.Hit(rewarded);
    EXPECT_TRUE(rewarded.ToggleOn);
    EXPECT_EQ(g.w.rules().UserData()->UserCoin(), coins + reward) << "paid at the contact";
    EXPECT_EQ(g.w.Look(rewarded), "State1To2");
    EXPECT_EQ(g.w.CoinTexts(), 0);
    // Just long enough for State1To2 to finish; the text waits for that moment, although the coins
    // were paid at the contact.
    g.w.harness().RunSeconds(0.55);
    EXPECT_EQ(g.w.Look(rewarded), "State2");
    EXPECT_EQ(g.w.CoinTexts(), 1) << "when State1To2 has played";
    // State2 loops during this time, which would show further texts if the end of a pass counted
    // as the end of the switch-on.
    g.w.harness().RunSeconds(3.2);
    EXPECT_EQ(g.w.CoinTexts(), 1) << "not again at each pass of State2";

    g.w.harness().RunFrames(20);
    g.w.Hit(rewarded);
    g.w.harness().RunFrames(2);
    EXPECT_GT(Scale(rewarded), 1.0f) << "a switched-on member still bounces";
    EXPECT_EQ(g.w.Paid(kvx::MoveSource::Toggles), reward) << "and pays nothing more";
    EXPECT_EQ(g.Deals(), 1) << "the group is not dealt when its last reward is taken";

    // The turn end checks whether the group still holds a reward. The only one has been taken, so
    // the group is dealt again and the member plays its way back to State1.
    g.board.OnBallDespawned();
    EXPECT_EQ(g.Deals(), 2) << "but at the end of that turn";
    EXPECT_FALSE(rewarded.ToggleOn);
    EXPECT_EQ(g.w.Look(rewarded), "State2Collect");
    g.w.harness().RunSeconds(0.55);
    EXPECT_EQ(g.w.Look(rewarded), "State1");
}

TEST(GroupToggleNode, AMemberWithoutARewardStaysInState3UntilTheGroupIsDealtAgain) {
    Group g({101, 105}, 1);
    auto& empty = g.Empty();
    g.w.Hit(empty);
    EXPECT_EQ(g.w.Look(empty), "State1To3");
    g.w.harness().RunSeconds(0.55);
    EXPECT_EQ(g.w.Look(empty), "State3");
    // Ending a turn is not enough for a new deal while a reward is left, so the empty member stays
    // as it is.
    g.board.OnBallDespawned();
    EXPECT_EQ(g.Deals(), 1) << "the rewarded member still waits";
    g.w.harness().RunSeconds(2);
    EXPECT_EQ(g.w.Look(empty), "State3");
    EXPECT_EQ(g.w.Paid(kvx::MoveSource::Toggles), 0);

    // Taking the last reward and then ending the turn meets both conditions, and the deal releases
    // the empty member through State3Collect.
    g.w.Hit(g.Rewarded());
    g.board.OnBallDespawned();
    EXPECT_EQ(g.Deals(), 2);
    EXPECT_EQ(g.w.Look(empty), "State3Collect");
    g.w.harness().RunSeconds(0.55);
    EXPECT_EQ(g.w.Look(empty), "State1");
}

TEST(GroupToggleNode, ADealDuringState1To2KeepsThePaymentAndShowsNoText) {
    // Both members hold a reward, so both have to be hit before the turn end can deal again.
    Group g({101, 105}, 2);
    auto& member = *g.members[0];
    g.w.Hit(member);
    g.w.Hit(*g.members[1]);
    // Stops in the middle of State1To2, before the point at which the coin text would be shown.
    g.w.harness().RunSeconds(0.2);
    ASSERT_EQ(g.w.Look(member), "State1To2");
    // The deal breaks off the switch-on. The payments were made at the contacts and stay, but the
    // texts were tied to the end of State1To2, which is not reached.
    g.board.OnBallDespawned();
    EXPECT_EQ(g.Deals(), 2);
    g.w.harness().RunSeconds(2);
    EXPECT_EQ(g.w.Paid(kvx::MoveSource::Toggles), 10 + 7);
    EXPECT_EQ(g.w.CoinTexts(), 0);
    EXPECT_EQ(g.w.Look(member), "State1");
}

TEST(GroupToggleNode, AGemRewardPaysGemsWithoutACoinText) {
    // In a group of one the single member surely holds the reward, so no lookup is needed.
    Group g({103}, 1);
    const int gems = g.w.rules().UserData()->UserGem();
    g.w.Hit(*g.members[0]);
    // Runs past State1To2, the moment at which a coin reward would have shown its text.
    g.w.harness().RunSeconds(1);
    EXPECT_EQ(g.w.rules().UserData()->UserGem(), gems + 2);
    EXPECT_EQ(g.w.CoinTexts(), 0);
    EXPECT_EQ(g.w.Look(*g.members[0]), "State2");
}

}  // namespace
