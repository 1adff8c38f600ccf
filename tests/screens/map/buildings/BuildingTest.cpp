// The building view base: the contact dispatch by board mode, repair state and ball, the shared contact
// effects, the bounce, the looks of the repair state, the relays of child colliders and the steal look.
#include "screens/map/BoardWorld.h"

#include "screens/map/buildings/NodeContactRelays.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using maptest::BoardWorld;

// Writes down which handler each contact reached.
class RecordingNodeView : public kvx::BaseNodeView {
public:
    // Names in the order of the contacts; it stays empty when a contact reaches none of the three
    // handlers.
    std::vector<std::string> handled;
    // Each override records first and then forwards to the base, so the real handler still runs
    // and a test can check its effects beside the dispatch.
    void HandleNormalCollision(engine::GameObject& other) override {
        handled.push_back("normal");
        BaseNodeView::HandleNormalCollision(other);
    }
    void HandleFrenzyCollision(engine::GameObject& other) override {
        handled.push_back("frenzy");
        BaseNodeView::HandleFrenzyCollision(other);
    }
    void HandleStealCollision(engine::GameObject& other) override {
        handled.push_back("steal");
        BaseNodeView::HandleStealCollision(other);
    }
};

// The bounce scales the animator's transform, not the building's own, and 1 is its resting value.
float Scale(kvx::BaseNodeView& view) { return view.NodeAnimator->GetTransform().LocalScale().x; }

// Waits on the step counter instead of a fixed number of frames, because a frame need not contain
// a physics step. It returns after the first frame in which the counter moved.
void RunOneStep(BoardWorld& w) {
    const auto steps = w.physics().StepCount();
    while (w.physics().StepCount() == steps) w.harness().RunFrames(1);
}

// A board in `mode` with one building of `nodeId` (weight 5 in steal runs), pushing balls by 30 N and
// bouncing.
struct OneBuilding {
    // The view is configured and the node gets its weight before Init, so binding already finds
    // them in place.
    OneBuilding(kvx::MapMode mode, int nodeId) : board(w.MakeBoard()), view(w.MakeNode<RecordingNodeView>(board, nodeId, {3, 3})) {
        view.HorizontalAddForce = 30;
        view.BounceOnCollision = true;
        w.Node(nodeId)->CurrentStealWeight = 5;
        std::vector<std::shared_ptr<kvx::UserNode>> target{w.Node(nodeId)};
        // Only a steal run is given a target list. It holds the same node object the world hands
        // out, so a later change through w.Node() is seen by the board as well.
        board.Init(mode, mode == kvx::MapMode::Steal ? &target : nullptr);
        // Without gravity, a ball's velocity comes from the building's push alone.
        w.physics().SetGravity({0, 0});
    }
    // Must stay declared before board and view: members are initialised in this order, and both
    // references are made from w.
    BoardWorld w;
    kvx::MapView& board;
    RecordingNodeView& view;
};

// Runs one contact for each row of the table, in a world of its own, so the counts of sounds,
// effects and coins start from zero each time.
TEST(Building, AContactGetsTheSharedEffectsAndTheHandlerOfItsModeRepairStateAndBall) {
    struct Case {
        kvx::MapMode mode;
        int nodeId;  // 102 is damaged
        const char* ball;
        // The handlers expected to run; an empty list means the contact ends after the shared
        // effects, or before them if `shared` is false.
        std::vector<std::string> handled;
        // Whether the hit sound, the impact effect and the sideways push are expected. They depend
        // on the ball alone: a damaged building still gives them, while a "Rock" gets none.
        bool shared;
    };
    // In Normal mode a damaged building reaches no handler whatever the ball, and a "FireBall"
    // reaches none even on an intact one. In Steal mode neither repair state nor ball kind
    // matters: both the damaged 102 and the "FireBall" end in the steal handler.
    const std::vector<Case> cases = {
        {kvx::MapMode::Normal, 102, "MapBall", {}, true},
        {kvx::MapMode::Normal, 101, "MapBall", {"normal"}, true},
        {kvx::MapMode::Report, 101, "MapBall", {"normal"}, true},
        {kvx::MapMode::Normal, 101, "FrenzyBall", {"frenzy"}, true},
        {kvx::MapMode::Normal, 102, "FrenzyBall", {}, true},
        {kvx::MapMode::Normal, 101, "FireBall", {}, true},
        {kvx::MapMode::Steal, 102, "MapBall", {"steal"}, true},
        {kvx::MapMode::Steal, 101, "FireBall", {"steal"}, true},
        {kvx::MapMode::Normal, 101, "Rock", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ball) + " on " + std::to_string(c.nodeId) + " in mode " +
                     std::to_string(static_cast<int>(c.mode)));
        OneBuilding b(c.mode, c.nodeId);
        engine::GameObject& ball = BoardWorld::MakeBall(c.ball, {0, 0});
        // The contact is delivered by a direct call, with the ball at the origin and the building
        // at (3, 3), so the outcome does not hang on the physics finding an overlap.
        b.view.OnObjectEnter2D(ball);
        EXPECT_EQ(b.view.handled, c.handled);
        EXPECT_EQ(b.w.Sounds("play SFX_node_hit 1"), c.shared ? 1 : 0);
        EXPECT_EQ(b.w.Spawned("MapBallImpact"), c.shared ? 1 : 0);
        // A force shows as velocity only after a physics step: 30 N * 0.02 s / 1 kg = 0.6. The
        // frames run here also let a started bounce lift the scale above 1 for the check that
        // follows.
        RunOneStep(b.w);
        EXPECT_NEAR(ball.GetComponent<engine::Rigidbody2D>()->Velocity().x, c.shared ? 0.6f : 0.0f, 1e-4f)
            << "30 N for one step on 1 kg";
        EXPECT_EQ(Scale(b.view) > 1.0f, !c.handled.empty()) << "only a handled contact bounces";
        EXPECT_EQ(b.w.views->MapPanelView->FrenzyCoin(), c.handled == std::vector<std::string>{"frenzy"} ? 5 : 0)
            << "a frenzy hit adds its level's frenzy coins to the map screen's counter";
        // The coin pops: a frenzy coin over the slot effects, a stolen coin on a building that carries weight.
        const auto coins = ui_testing::EffectPool::Playing<kvx::EarnCoinView>(*b.w.views->MapPanelView->SlotEarnEffectParent);
        EXPECT_EQ(coins.size(), c.handled == std::vector<std::string>{"frenzy"} ? 1u : 0u);
        // The comparison yields a bool that is matched as a number: one coin instance for a steal
        // contact, zero for the others.
        EXPECT_EQ(b.w.effects->pool->InstanceCount("EarnCoin2View"), c.handled == std::vector<std::string>{"steal"});
    }
}

// Samples the scale on the way up, at the peak after five frames and at rest after ten.
TEST(Building, TheBounceGoesTo108AndBackInGameTime) {
    OneBuilding b(kvx::MapMode::Normal, 101);
    b.view.CheckPlayBounceAnimation();
    b.w.harness().RunFrames(4);
    EXPECT_GT(Scale(b.view), 1.0f);
    EXPECT_LT(Scale(b.view), 1.08f);
    b.w.harness().RunFrames(1);
    EXPECT_FLOAT_EQ(Scale(b.view), 1.08f) << "after 0.075 s";
    b.w.harness().RunFrames(5);
    EXPECT_FLOAT_EQ(Scale(b.view), 1.0f) << "and 0.075 s back";

    // The bounce is started while time is stopped, so it stays pending at its first value.
    b.w.SetTimeScale(0);
    b.view.CheckPlayBounceAnimation();
    b.w.harness().RunFrames(10);
    EXPECT_FLOAT_EQ(Scale(b.view), 1.0f) << "stands while game time is stopped";

    // The pending bounce needs its full ten frames, five up and five back, to run out. Without
    // them, the last check would still see its scale and not the effect of BounceOnCollision.
    b.w.SetTimeScale(1);
    b.w.harness().RunFrames(10);
    b.view.BounceOnCollision = false;
    b.view.CheckPlayBounceAnimation();
    b.w.harness().RunFrames(3);
    EXPECT_FLOAT_EQ(Scale(b.view), 1.0f);
}

TEST(Building, ALevelWithoutItsConfigurationRowPaysNoFrenzyCoinsButStillBounces) {
    OneBuilding b(kvx::MapMode::Normal, 101);
    // SetLevel alone changes only the number; UpdateNodeLevel then looks up the row for it. Level
    // 5 has none, which leaves CurrentNodeLevel null, the state this test needs.
    b.w.Node(101)->SetLevel(5);
    b.w.rules().UpdateNodeLevel(b.w.Node(101));
    ASSERT_EQ(b.w.Node(101)->CurrentNodeLevel(), nullptr);
    b.view.OnObjectEnter2D(BoardWorld::MakeBall("FrenzyBall", {0, 0}));
    EXPECT_EQ(b.w.Logged("UpdateFrenzyCoinText"), 0);
    EXPECT_TRUE(b.w.harness().Log().Has(engine::LogLevel::Warning,
                                        "node 101 level 5 has no configuration row; no frenzy coins"));
    // The missing row must not end the frenzy handler early: the bounce still has to start after
    // the warning.
    b.w.harness().RunFrames(2);
    EXPECT_GT(Scale(b.view), 1.0f);
}

TEST(Building, TheDamagedLookComesWithBindingAndTheRepairStateMovesTheBumperForce) {
    BoardWorld w;
    // A building with a bumper of 10 N that loses 6 N while it needs repair.
    auto bumper = [&w](kvx::MapView& board) -> kvx::BaseNodeView& {
        // Force and modifier are set before Init, so binding a damaged building already gives 10 -
        // 6 = 4.
        auto& view = w.MakeNode(board, 101, {0, 0});
        view.GetGameObject().AddComponent<engine::PointEffector2D>().forceMagnitude = 10;
        view.NeedRepairModifyForce = -6;
        board.Init(kvx::MapMode::Normal, nullptr);
        return view;
    };
    // Runs a frame before reading, so the animation just asked for has become the current one.
    // "none" stands for no animation and makes a failed check readable.
    auto look = [&w](kvx::BaseNodeView& view) {
        w.harness().RunFrames(1);
        return view.NodeAnimator->CurrentAnimation.value_or("none");
    };
    auto force = [](kvx::BaseNodeView& view) { return view.PointEffector->ForceMagnitude(); };
    kvx::BaseNodeView& view = bumper(w.MakeBoard());
    EXPECT_EQ(look(view), "State1");
    EXPECT_EQ(view.PointEffector.Get(), view.GetComponent<engine::PointEffector2D>()) << "its own object's";

    // The damaged look is forced by hand here, because a repair state that changes on a bound
    // building does not bring it. The change notice moves the force to 4 but sets the look to
    // State1.
    view.PlayDamagedAnimation();
    EXPECT_EQ(look(view), "Damaged");
    w.Node(101)->SetNeedRepair(true);
    EXPECT_EQ(look(view), "State1") << "a change notice returns the building to State1";
    EXPECT_EQ(force(view), 4);

    // The board opens anew with the building damaged.
    kvx::BaseNodeView& again = bumper(w.MakeBoard());
    // The node belongs to the world, not the board, so the second board binds it with the repair
    // flag set above.
    EXPECT_EQ(look(again), "Damaged");
    EXPECT_EQ(force(again), 4);
    w.Node(101)->SetNeedRepair(false);
    EXPECT_EQ(look(again), "State1");
    // Back to the full 10: the modifier applies to the original force and does not add up over
    // changes of the repair state.
    EXPECT_EQ(force(again), 10);
}

TEST(Building, ChildCollidersReportThroughTheirRelaysAndLeavingATriggerCountsAsAContact) {
    BoardWorld w;
    auto& board = w.MakeBoard();
    auto& view = w.MakeNode<RecordingNodeView>(board, 101, {5, 5});
    auto& sensor = engine::GameObject::Create("Sensor", &view.GetTransform());
    // The sensor is moved to the origin while its building stays at (5, 5), so the falling ball
    // meets only the child's collider.
    sensor.GetTransform().SetPosition({0, 0, 0});
    auto& trigger = sensor.AddComponent<engine::BoxCollider2D>();
    trigger.size = {2, 0.5f};
    trigger.isTrigger = true;
    // The two relays share the sensor and point to the same building: one reports the entry, the
    // other the exit.
    sensor.AddComponent<kvx::RefEnterNodeView>().NodeView = &view;
    sensor.AddComponent<kvx::RefExitNodeView>().NodeView = &view;
    board.Init(kvx::MapMode::Normal, nullptr);

    // Gravity is left on here; the ball falls from y = 2 through a trigger that spans y from -0.25
    // to 0.25.
    engine::GameObject& ball = BoardWorld::MakeBall("MapBall", {0, 2});
    ASSERT_TRUE(w.harness().RunUntil("the ball's entry", [&] { return view.handled.size() >= 1; }));
    EXPECT_GT(ball.GetTransform().Position().y, 0) << "entering from above";
    ASSERT_TRUE(w.harness().RunUntil("the ball's exit", [&] { return view.handled.size() >= 2; }));
    EXPECT_LT(ball.GetTransform().Position().y, 0) << "leaving below";
    // Exactly two contacts, one from each relay; nothing is reported while the ball is inside.
    EXPECT_EQ(view.handled, (std::vector<std::string>{"normal", "normal"}));
}

TEST(Building, InAStealBuildingsWithoutWeightAreDarkFromTheStartAndOthersCountTheirFirstContactOnly) {
    BoardWorld w;
    auto& board = w.MakeBoard();
    auto& empty = w.MakeNode(board, 101, {-2, 0});
    auto& rich = w.MakeNode(board, 103, {2, 0});
    // The weights must be set before Init, since the dark colour of a building without weight is
    // chosen at binding.
    w.Node(101)->CurrentStealWeight = 0;
    w.Node(103)->CurrentStealWeight = 4;
    std::vector<std::shared_ptr<kvx::UserNode>> target{w.Node(103), w.Node(101)};
    board.Init(kvx::MapMode::Steal, &target);
    auto colour = [](kvx::BaseNodeView& v) { return v.NodeAnimator->WorldSkeleton->GetSkeleton().GetColor(); };
    EXPECT_EQ(colour(empty), kvx::BaseNodeView::kStolenColor);
    EXPECT_EQ(colour(rich), (engine::Color{1, 1, 1, 1}));

    // The panel counts the coins of the stolen weight: all 4 of 4 once the rich building is stolen from.
    w.views->StealControllerView = &engine::GameObject::Create("Steal").AddComponent<kvx::StealControllerView>();
    auto& panel = engine::GameObject::Create("StealPanel").AddComponent<kvx::StealPanelView>();
    w.views->StealPanelView = &panel;
    // The panel's data is filled in by hand, as no steal run is opened. With a target of 1000
    // coins and a total weight of 4, stealing weight 4 gives 1000 * 4 / 4 = 1000.
    panel._stealMapInfo = std::make_shared<kvx::StealMapInfo>();
    panel._stealMapInfo->TargetStealCoin = 1000;
    panel._totalStealWeight = 4;
    engine::GameObject& ball = BoardWorld::MakeBall("MapBall", {0, 3});
    // The second round repeats both contacts. It must leave the sum at 1000, as must both contacts
    // of the building without weight.
    for (int contact = 0; contact < 2; ++contact) {
        rich.OnObjectEnter2D(ball);
        empty.OnObjectEnter2D(ball);
    }
    EXPECT_TRUE(rich.Stolen);
    // Dark from the start is not the same as stolen: a building without weight has the colour but
    // never gets the flag.
    EXPECT_FALSE(empty.Stolen);
    EXPECT_EQ(panel._currentStealCoin, 1000);
    EXPECT_EQ(colour(rich), kvx::BaseNodeView::kStolenColor);
}

}  // namespace
