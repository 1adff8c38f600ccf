// Map 1's scenery: the three-stage looks of the blacksmith (and of map 2's digger, which shares them) and
// the farm by hit count, and the jester's collider while it rests after a drop.
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/scenery/Map1Blacksmith.h"
#include "screens/map/scenery/Map1Farm.h"
#include "screens/map/scenery/Map1Jester.h"
#include "screens/map/scenery/Map2Digger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using maptest::KindsWorld;

struct Step {
    int count;      // the hit count the look is asked for
    bool animate;
    const char* plays;   // what plays at once
    const char* then;    // what plays once that has ended (the same when nothing is queued)
};

// The look of building 106 (three hits) of kind `T` after each step, starting from "State1".
template <class T>
void ExpectLooks(const std::vector<Step>& steps) {
    KindsWorld w;
    auto& board = w.MakeBoard();
    auto& view = w.MakeNode<T>(board, 106, {0, 0});
    board.Init(kvx::MapMode::Normal, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.count) + (s.animate ? " animated" : " set") + " from " + w.Look(view));
        w.Node(106)->SetCurrentHitCount(s.count);
        view.UpdateNodeAppearance(s.animate);
        EXPECT_EQ(w.Look(view), s.plays);
        w.harness().RunSeconds(1.1);
        EXPECT_EQ(w.Look(view), s.then);
    }
}

// The blacksmith's stages, which map 2's digger shares.
const std::vector<Step> kBlacksmithSteps{
        {1, true, "State2", "State2"},
        {2, true, "State2To3", "State3"},
        {0, true, "State3Collect", "State1"},
        {1, false, "State2", "State2"},
        {0, true, "State2", "State1"},  // not from State3: only queued
        {2, false, "State3", "State3"},
        {3, true, "State3", "State3"},  // a count of 3 or more keeps the look
        {0, false, "State1", "State1"},
};

TEST(Map1Scenery, TheBlacksmithsStagesHaveNoTransitionIntoStage2AndCollectOnlyFromStage3) {
    ExpectLooks<kvx::Map1Blacksmith>(kBlacksmithSteps);
}

TEST(Map2Scenery, TheDiggerShowsTheBlacksmithsThreeStages) { ExpectLooks<kvx::Map2Digger>(kBlacksmithSteps); }

TEST(Map1Scenery, TheFarmPlaysATransitionIntoEveryStageAndItsCollectAtEveryPayment) {
    ExpectLooks<kvx::Map1Farm>({
        {1, true, "State1To2", "State2"},
        {2, true, "State2To3", "State3"},
        {0, true, "State3Collect", "State1"},
        {0, true, "State3Collect", "State1"},
        {2, false, "State3", "State3"},
        {4, true, "State3", "State3"},
        {1, false, "State2", "State2"},
    });
}

TEST(Map1Scenery, ThreeCountedHitsPayTheFarmAndCollect) {
    KindsWorld w;
    auto& board = w.MakeBoard();
    auto& farm = w.MakeNode<kvx::Map1Farm>(board, 106, {0, 0});
    board.Init(kvx::MapMode::Normal, nullptr);
    for (const char* look : {"State1To2", "State2To3", "State3Collect"}) {
        w.Hit(farm);
        EXPECT_EQ(w.Look(farm), look);
        w.Hit(farm);  // lost during the transition
        w.harness().RunSeconds(0.6);
    }
    EXPECT_EQ(w.Paid(kvx::MoveSource::Buildings), 30);
    EXPECT_EQ(w.Node(106)->CurrentHitCount(), 0);
    EXPECT_EQ(w.Look(farm), "State1");
}

TEST(Map1Scenery, TheJestersColliderSinksWhileItRestsAndStaysWhereItWasWhileDamaged) {
    KindsWorld w;
    auto& board = w.MakeBoard();
    auto& jester = w.MakeNode<kvx::Map1Jester>(board, 101, {0, 0});
    jester.Collider = jester.GetComponent<engine::Collider2D>();
    jester.PathList.push_back(&w.MakePath(board, {{-1, 0}, {1, 0}}));
    board.Init(kvx::MapMode::Normal, nullptr);
    auto offset = [&] { return jester.Collider->Offset(); };
    EXPECT_EQ(offset(), (engine::Vec2{0, 0}));
    w.Hit(jester);
    EXPECT_EQ(offset(), kvx::Map1Jester::kDropOffset);
    for (int turn = 0; turn < 3; ++turn) board.OnBallDespawned();
    EXPECT_EQ(offset(), (engine::Vec2{0, 0}));

    w.Hit(jester);
    w.Node(101)->SetNeedRepair(true);
    for (int turn = 0; turn < 3; ++turn) board.OnBallDespawned();
    EXPECT_FALSE(jester.IsDropActive());
    EXPECT_EQ(offset(), kvx::Map1Jester::kDropOffset) << "unchanged while damaged";
    w.Node(101)->SetNeedRepair(false);
    EXPECT_EQ(offset(), (engine::Vec2{0, 0})) << "placed again after the repair";
}

}  // namespace
