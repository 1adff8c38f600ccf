// The dungeon entrance: charged by the launch energy up to its trigger count exactly, the look of a
// charged entrance, the swallow that opens the dungeon, and what a closed, damaged or report entrance does.
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/buildings/DungeonNodeView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using maptest::KindsWorld;

// The entrance of node 109 (trigger count 100) at `level` with the count `count`, launch energy 5, on a
// board in `mode`.
struct Entrance {
    // Level, count and repair state are all set before Init, because the look and the progress
    // text of the entrance are chosen at binding.
    Entrance(int count, int level = 2, kvx::MapMode mode = kvx::MapMode::Normal, bool damaged = false)
        : board(w.MakeBoard()), view(w.MakeNode<kvx::DungeonNodeView>(board, 109, {0, 0}, "DungeonNode109")) {
        view.BounceOnCollision = true;
        auto node = w.Node(109);
        node->SetLevel(level);
        w.rules().UpdateNodeLevel(node);
        node->SetCurrentHitCount(count);
        node->SetNeedRepair(damaged);
        // Replaces the energy of 1 that KindsWorld sets; the counts in these tests rest on steps
        // of 5.
        w.rules().UpdateLaunchEnergy(5);
        auto& label = engine::GameObject::Create("DungeonCountText", nullptr, engine::TransformKind::Rect);
        // The label has to exist before Init, which already writes the progress into it.
        w.views->MapPanelView->DungeonCountText = &label.AddComponent<engine::Text>();
        reportHits = board.DungeonHitInReport.Subscribe([this] { ++ReportHits; });
        board.Init(mode, nullptr);
    }
    int Count() { return w.Node(109)->CurrentHitCount(); }
    std::string Progress() { return w.views->MapPanelView->DungeonCountText->text; }
    // Delivers the contact directly and returns the ball, so a test can check whether it was
    // stopped.
    engine::GameObject& HitWithBall() {
        engine::GameObject& ball = KindsWorld::MakeBall("MapBall", {50, 50});
        view.OnObjectEnter2D(ball);
        return ball;
    }
    // The dungeon's music is asked for as its mode switch starts.
    bool Opened() {
        for (const std::string& line : w.harness().Audio().Lines())
            if (line.find("BG_dungeon") != std::string::npos) return true;
        return false;
    }

    KindsWorld w;
    kvx::MapView& board;
    kvx::DungeonNodeView& view;
    // The hits the board announced to the developer report.
    int ReportHits = 0;
    // The subscription's callback captures this and writes ReportHits. Declared last, it is
    // destroyed first, while the counter and the board are still there.
    engine::Subscription reportHits;
};

// A full step is added only if it does not pass the trigger count; otherwise the hit adds 1. So 98
// goes to 99 and then to 100, and the hit after that finds the entrance charged.
TEST(DungeonNode, ThreeHitsAt98Of100Add1EachChargeAtTheSecondAndSwallowTheBallAtTheThird) {
    Entrance e(98);
    e.HitWithBall();
    EXPECT_EQ(e.Count(), 99) << "98 + 5 would pass 100: 1";
    EXPECT_EQ(e.w.Look(e.view), "State1");
    EXPECT_EQ(e.Progress(), "99%");

    e.HitWithBall();
    EXPECT_EQ(e.Count(), 100);
    EXPECT_EQ(e.Progress(), "100%");
    EXPECT_EQ(e.w.Look(e.view), "State1To2");
    EXPECT_EQ(e.w.Sounds("play SFX_dungeon_ready 1"), 1);
    e.w.harness().RunFrames(2);
    EXPECT_GT(e.view.NodeAnimator->GetTransform().LocalScale().x, 1.0f) << "the charging hit bounces";
    // State1To2 lasts 0.5 s, after which the charged look State2 follows.
    e.w.harness().RunSeconds(0.6);
    EXPECT_EQ(e.w.Look(e.view), "State2");

    engine::GameObject& ball = e.HitWithBall();
    EXPECT_EQ(e.Count(), 0) << "reset and saved";
    // A static body no longer moves, which holds the swallowed ball in place while State2Collect
    // plays.
    EXPECT_EQ(ball.GetComponent<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Static);
    EXPECT_EQ(e.w.Sounds("play SFX_map_1_dungeon_ready 1"), 1);
    EXPECT_EQ(e.w.Look(e.view), "State2Collect");
    // The count is already reset at this point, but the dungeon waits for the 0.5 s of
    // State2Collect.
    EXPECT_FALSE(e.Opened());
    e.w.harness().RunSeconds(0.6);
    EXPECT_TRUE(e.Opened()) << "when State2Collect has played";
}

TEST(DungeonNode, At95OneHitOfLaunchEnergy5ChargesItExactly) {
    // 95 + 5 = 100 reaches the trigger count without passing it, so the whole step is added: the
    // limit itself is allowed.
    Entrance e(95);
    e.HitWithBall();
    EXPECT_EQ(e.Count(), 100);
    EXPECT_EQ(e.w.Look(e.view), "State1To2");
}

TEST(DungeonNode, AClosedDamagedOrFrenzyHitEntranceCountsNothing) {
    {
        // Level 1 is the closed entrance. The blocks give each case a world that is gone before
        // the next is built.
        Entrance closed(10, 1);
        closed.HitWithBall();
        EXPECT_EQ(closed.Count(), 10);
        closed.w.harness().RunFrames(2);
        EXPECT_GT(closed.view.NodeAnimator->GetTransform().LocalScale().x, 1.0f) << "only bounces";
    }
    {
        Entrance damaged(10, 2, kvx::MapMode::Normal, true);
        EXPECT_EQ(damaged.w.Look(damaged.view), "Damaged");
        damaged.HitWithBall();
        EXPECT_EQ(damaged.Count(), 10);
    }
    {
        Entrance frenzy(10);
        // The entrance is open and intact here, so it is the kind of ball alone that keeps the
        // count at 10.
        frenzy.view.OnObjectEnter2D(KindsWorld::MakeBall("FrenzyBall", {50, 50}));
        EXPECT_EQ(frenzy.Count(), 10);
    }
}

TEST(DungeonNode, InReportModeItChargesAndResetsButStopsNoBallAndOpensNoDungeon) {
    // At 99 the first hit adds 1 and charges the entrance; the second takes the swallowing branch,
    // which in Report mode only resets the count.
    Entrance e(99, 2, kvx::MapMode::Report);
    e.HitWithBall();
    EXPECT_EQ(e.Count(), 100);
    engine::GameObject& ball = e.HitWithBall();
    EXPECT_EQ(e.Count(), 0);
    EXPECT_TRUE(ball.GetComponent<engine::Rigidbody2D>()->IsDynamic());
    EXPECT_EQ(e.ReportHits, 2) << "each hit announced to the report";
    // Twice the length of State2Collect, so a dungeon that was going to open would have done so by
    // now.
    e.w.harness().RunSeconds(1);
    EXPECT_FALSE(e.Opened());
    EXPECT_EQ(e.w.Sounds("play SFX_map_1_dungeon_ready 1"), 0);
}

TEST(DungeonNode, AnEntranceBoundFullyChargedShowsState2AndItsLevelChangeKeepsTheCharge) {
    Entrance e(100);
    EXPECT_EQ(e.w.Look(e.view), "State2");
    EXPECT_EQ(e.Progress(), "100%") << "set at binding";
    EXPECT_FLOAT_EQ(e.view.ChargePercentage(), 100.0f);
    // The change goes down to the closed level, and even then the count of 100 is kept.
    e.w.Node(109)->SetLevel(1);
    e.w.rules().UpdateNodeLevel(e.w.Node(109));
    EXPECT_EQ(e.Count(), 100) << "a dungeon level keeps its count";
}

}  // namespace
