// The scenery of map 4: the flying swing's grown field and its per-second payments, the roller coaster's
// ride with its collider off, the viking ship's swings, the water slide's passes (relaunch, steal share,
// damaged tube), and balls relaunched from the slide's exit of the shipped board reaching a pocket.
#include "screens/map/BoardWorld.h"
#include "screens/map/ShippedContent.h"

#include "engine/physics/PointEffector2D.h"
#include "screens/map/scenery/Map4FlyingSwing.h"
#include "screens/map/scenery/Map4RollerCoaster.h"
#include "screens/map/scenery/Map4VikingShip.h"
#include "screens/map/scenery/Map4WaterSlide.h"
#include "screens/map/steal/StealPanelView.h"
#include "support/AssetFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using maptest::BoardWorld;

// One building of kind `T` of node `nodeId` (101 pays 10 coins a hit; 102 starts damaged) on a board in
// `mode`, with no gravity.
template <class T>
struct OneScenery {
    // Members are built in declaration order, so `w` exists before the board, the node and the
    // ball that are made from it. With `setUp` false the caller has to call Init itself, after it
    // has added child objects and filled the view's fields.
    explicit OneScenery(int nodeId = 101, kvx::MapMode mode = kvx::MapMode::Normal, bool setUp = true)
        : board(w.MakeBoard()), view(w.MakeNode<T>(board, nodeId, {3, 3})), ball(MapBall("MapBall", {-3, -3})), mode(mode) {
        w.physics().SetGravity({0, 0});
        if (setUp) Init();
    }
    void Init() {
        // The weight and the target list are prepared in every mode, but the list is handed over
        // on a steal board only; the other modes get a null pointer.
        w.Node(view.NodeId)->CurrentStealWeight = 5;
        target = {w.Node(view.NodeId)};
        board.Init(mode, mode == kvx::MapMode::Steal ? &target : nullptr);
        // Gravity is cleared again after board.Init, so the bodies are weightless in the test
        // whatever the board's start sets.
        w.physics().SetGravity({0, 0});
    }
    // A ball named `name` that carries a MapBall, as the map ball and the frenzy balls do.
    static engine::GameObject& MapBall(const std::string& name, engine::Vec2 at) {
        auto& ball = BoardWorld::MakeBall(name, at);
        ball.AddComponent<kvx::MapBall>();
        return ball;
    }
    // Calls the view's contact handler directly. The ball stays at (-3, -3), far from the building
    // at (3, 3), so each call is exactly one hit and a switched-off collider does not prevent it.
    void Hit() { view.OnObjectEnter2D(ball); }
    std::int64_t Coins() { return w.rules().UserData()->UserCoin(); }
    // Time is counted in frames of 1/60 s: 0.25 s is 15 frames and 0.35 s is 21. Rounding keeps a
    // product that lands just below a whole number from losing a frame.
    void Seconds(double s) { w.harness().RunFrames(static_cast<int>(std::lround(s * 60))); }
    std::string Look(kvx::NodeAnimator& animator) { return animator.CurrentAnimation.value_or("none"); }

    BoardWorld w;
    kvx::MapView& board;
    T& view;
    engine::GameObject& ball;
    kvx::MapMode mode;
    // A member and not a local of Init, because board.Init receives its address.
    std::vector<std::shared_ptr<kvx::UserNode>> target;
};

// ---- flying swing ---------------------------------------------------------------------------------------

struct Swing : OneScenery<kvx::Map4FlyingSwing> {
    // Init is held back until the effector and both sets of scale and force are in place. The
    // force then has two known values, 35 at rest and 70 while grown, and damage adds -20 to the
    // resting one.
    explicit Swing(int nodeId = 101, float duration = 3) : OneScenery(nodeId, kvx::MapMode::Normal, false) {
        auto& field = engine::GameObject::Create("Effector", &view.GetTransform());
        field.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
        effector = &field.AddComponent<engine::PointEffector2D>();
        view.PointEffector = effector;
        view.OriginalScale = {1, 1, 1};
        view.ActiveScale = {1.5f, 1.5f, 1};
        view.OriginalBouncingForce = 35;
        view.ActiveBouncingForce = 70;
        view.NeedRepairModifyForce = -20;
        view.ActiveDuration = duration;
        // Clears the damage before Init, so a swing made for a node that starts damaged would also
        // begin at rest and take hits.
        w.Node(nodeId)->SetNeedRepair(false);
        Init();
    }
    // The growth is applied to the effector's own child object, not to the building, so that
    // transform is the one read.
    float Scale() { return effector->GetTransform().LocalScale().x; }
    engine::PointEffector2D* effector = nullptr;
};

// The run follows one activation of 3 s: the growing transition up to 0.5 s, the grown loop, the
// collect once the timer is out, and rest again. The second hit comes at 0.6 s, inside the grown
// loop.
TEST(Map4FlyingSwing, AHitGrowsTheFieldForItsDurationAndAHitWhileGrownOnlyBounces) {
    Swing s;
    EXPECT_FLOAT_EQ(s.effector->ForceMagnitude(), 35);
    s.Hit();
    // Force and timer change within the hit itself, before a frame has run. The scale is read only
    // after 0.25 s, when the field has reached its full size.
    EXPECT_FLOAT_EQ(s.effector->ForceMagnitude(), 70);
    EXPECT_FLOAT_EQ(s.view.ActiveRemainTime(), 3);
    s.Seconds(0.25);
    EXPECT_FLOAT_EQ(s.Scale(), 1.5f);
    EXPECT_EQ(s.Look(*s.view.NodeAnimator), "State1To2");
    s.Seconds(0.35);
    EXPECT_EQ(s.Look(*s.view.NodeAnimator), "State2");
    // About 2.4 s are left here. A restarted timer would read 3 after the next hit, so comparing
    // with the value saved just before shows that the hit left it alone.
    const float left = s.view.ActiveRemainTime();
    s.Hit();  // grown: the timer is not restarted
    EXPECT_FLOAT_EQ(s.view.ActiveRemainTime(), left);
    // 0.6 s and 2.5 s make 3.1 s, a little past the end of the activation. The timer must stop at
    // exactly 0 and not run below it.
    s.Seconds(2.5);
    EXPECT_FLOAT_EQ(s.view.ActiveRemainTime(), 0);
    EXPECT_FLOAT_EQ(s.effector->ForceMagnitude(), 35);
    EXPECT_EQ(s.Look(*s.view.NodeAnimator), "State2Collect");
    // Enough for the collect to finish and for the field to shrink back, after which the swing is
    // in the state it had before the first hit.
    s.Seconds(0.7);
    EXPECT_FLOAT_EQ(s.Scale(), 1);
    EXPECT_EQ(s.Look(*s.view.NodeAnimator), "State1");
}

// With 1.5 s an activation, two of them make 3 grown seconds and so three payments. The first pays
// at 1 s and leaves 0.5 s; the second pays after 0.5 s and again after 1.5 s.
TEST(Map4FlyingSwing, ItPaysOnceForEveryAccumulatedGrownSecondAndTheFractionCarriesOver) {
    Swing s(101, 1.5f);  // 10 coins a payment
    std::vector<std::string> texts;
    auto paid = s.board.HitCounted.Subscribe([&](const kvx::CountedHit& hit) { texts.push_back(hit.CoinTextShown); });
    const std::int64_t before = s.Coins();
    s.Hit();
    // Runs half a second beyond the activation. That rest time must not be added, so the stack
    // holds 0.5 s and not 1 s.
    s.Seconds(2);
    EXPECT_EQ(s.Coins() - before, 10);
    EXPECT_NEAR(s.view.StackTime(), 0.5f, 0.05f);
    s.Hit();
    s.Seconds(0.6);  // the half second left over and this one's first half make a paid second
    EXPECT_EQ(s.Coins() - before, 20);
    s.Seconds(1.5);
    EXPECT_EQ(s.Coins() - before, 30);
    EXPECT_NEAR(s.view.StackTime(), 0, 0.05f);  // a step or two beyond each activation's 1.5 s
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "10", "10"}));
}

TEST(Map4FlyingSwing, ASwingDamagedWhileGrownReturnsToRestAtOnceAndStopsPaying) {
    Swing s;
    const std::int64_t before = s.Coins();
    s.Hit();
    // One full grown second has been paid and about 1.9 s are left, so damage arrives with the
    // timer still running and a tenth of a second stacked.
    s.Seconds(1.1);
    EXPECT_EQ(s.Coins() - before, 10);
    // The scale, force and timer are checked with no frame in between: the change notice itself
    // puts the field back, without waiting for the next update.
    s.w.Node(101)->SetNeedRepair(true);
    EXPECT_FLOAT_EQ(s.Scale(), 1);
    EXPECT_FLOAT_EQ(s.effector->ForceMagnitude(), 15);  // 35 and the damaged change of -20
    EXPECT_FLOAT_EQ(s.view.ActiveRemainTime(), 0);
    // Longer than the 1.9 s that were left, so a timer that had survived the damage would have
    // paid in this time.
    s.Seconds(3);
    EXPECT_FLOAT_EQ(s.Scale(), 1);
    EXPECT_EQ(s.Coins() - before, 10);
}

// ---- roller coaster -------------------------------------------------------------------------------------

struct Coaster : OneScenery<kvx::Map4RollerCoaster> {
    // The track is a second skeleton with its own animator beside the building's. Both it and the
    // collider that the ride switches must be assigned before Init, which gives the track its
    // skeleton path.
    Coaster() : OneScenery(101, kvx::MapMode::Normal, false) {
        auto& track = engine::GameObject::Create("Track", &view.GetTransform());
        track.AddComponent<engine::WorldSkeletonComponent>();
        view.RollerCoasterTop = &track.AddComponent<kvx::NodeAnimator>();
        view.Collider = view.GetComponent<engine::CircleCollider2D>();
        Init();
    }
    bool ColliderOn() { return view.Collider->Enabled(); }
};

// Building and track play separate animations, and the end of the track's ride is what turns the
// collider on again. The hits are direct calls, so the second one reaches the view in the same way
// as the first.
TEST(Map4RollerCoaster, TheColliderIsOffFromTheHitUntilTheTracksRideCompletes) {
    Coaster c;
    // The path is built from the node and its level with "_track" added, here node 101 at level 1.
    EXPECT_EQ(c.view.RollerCoasterTop->WorldSkeleton->skeletonDataPath,
              "Animations/SkeletonData/Map1/101_1_track_SkeletonData");
    const std::int64_t before = c.Coins();
    c.Hit();
    EXPECT_EQ(c.Coins() - before, 10);
    EXPECT_FALSE(c.ColliderOn());
    c.Seconds(0.3);  // the ride ("State1To2", 0.5 s) goes on
    EXPECT_FALSE(c.ColliderOn());
    EXPECT_EQ(c.Look(*c.view.RollerCoasterTop), "State1To2");
    // 0.6 s after the hit the 0.5 s ride is over: the track is back at rest while the building has
    // gone on to its collect.
    c.Seconds(0.3);
    EXPECT_TRUE(c.ColliderOn());
    EXPECT_EQ(c.Look(*c.view.NodeAnimator), "State2Collect");
    EXPECT_EQ(c.Look(*c.view.RollerCoasterTop), "State1");

    // A hit during the collect pays nothing but starts another ride.
    c.Hit();
    EXPECT_EQ(c.Coins() - before, 10);
    EXPECT_FALSE(c.ColliderOn());
    // Three frames let the track's animation change before it is read; the collider was already
    // off when the hit returned.
    c.Seconds(0.05);
    EXPECT_EQ(c.Look(*c.view.RollerCoasterTop), "State1To2");
    c.Seconds(0.6);
    EXPECT_TRUE(c.ColliderOn());

    // The track follows the level.
    c.w.Node(101)->SetLevel(2);
    c.w.rules().UpdateNodeLevel(c.w.Node(101));
    EXPECT_EQ(c.view.RollerCoasterTop->WorldSkeleton->skeletonDataPath,
              "Animations/SkeletonData/Map1/101_2_track_SkeletonData");
}

// ---- viking ship ----------------------------------------------------------------------------------------

struct Ship : OneScenery<kvx::Map4VikingShip> {
    // The ship needs no child objects, so the base constructor may run Init at once and the swing
    // starts with the first frame.
    Ship() : OneScenery(101) {}
    // The angles of the next `frames` frames.
    std::vector<float> Angles(int frames) {
        // Sampling after every single frame makes the difference between neighbouring values the
        // speed per frame. The call also moves time on: 200 frames are about 3.3 s.
        std::vector<float> angles;
        for (int i = 0; i < frames; ++i) {
            w.harness().RunFrames(1);
            angles.push_back(view.Angle());
        }
        return angles;
    }
};

// The largest angle and the largest change between two frames, from `from` on.
std::pair<float, float> Extent(const std::vector<float>& angles, float from) {
    // Starting `last` at `from` includes the change made by the first frame. Sizes are absolute,
    // so left and right swings count alike, and an empty list gives 0 for both.
    float widest = 0, step = 0, last = from;
    for (float a : angles) {
        widest = std::max(widest, std::abs(a));
        step = std::max(step, std::abs(a - last));
        last = a;
    }
    return {widest, step};
}

TEST(Map4VikingShip, ItSwingsWithinItsIdleOrItsWideLimitsAtTheirSpeedsPerFrame) {
    Ship s;
    EXPECT_FLOAT_EQ(s.view.Angle(), 0);
    // At 1 degree a frame the ship needs 45 frames to the first limit and 90 more to the opposite
    // one, so 200 frames visit both. The exact 45 means that the swing is held at the limit and
    // does not overshoot.
    auto [idleWidest, idleStep] = Extent(s.Angles(200), 0);
    EXPECT_FLOAT_EQ(idleWidest, 45);
    EXPECT_NEAR(idleStep, 1, 1e-3);

    s.Hit();
    EXPECT_FLOAT_EQ(s.view.ActiveRemainTime(), 5);
    // The wide swing starts from wherever the idle one has got to. Without this angle the first
    // change would be measured from the wrong place.
    const float from = s.view.Angle();
    auto wide = s.Angles(60);
    // After 60 frames 1 of the 5 s is gone, so 4 are left; an extended swing would read 5.
    s.Hit();  // during the wide swing: not extended
    EXPECT_NEAR(s.view.ActiveRemainTime(), 4, 0.02f);
    // 60 and 180 frames are 4 s, still inside the 5 s of the wide swing, so only wide steps of 2
    // degrees are measured. Joining the lists in order also covers the step between them.
    auto rest = s.Angles(180);
    wide.insert(wide.end(), rest.begin(), rest.end());
    auto [wideWidest, wideStep] = Extent(wide, from);
    EXPECT_FLOAT_EQ(wideWidest, 90);
    EXPECT_NEAR(wideStep, 2, 1e-3);
}

TEST(Map4VikingShip, AWideSwingEndingBeyondTheIdleLimitsSwingsBackAtTheIdleSpeed) {
    Ship s;
    s.view.GetTransform().SetLocalEulerAngles({0, 0, -80});  // as a wide swing may leave it
    // The first frame already turns inward, from -80 to -79, which is why the widest angle seen is
    // 79. 120 frames at 1 degree bring the ship to about 40, inside the idle limits, with no jump
    // to them.
    const auto angles = s.Angles(120);
    auto [widest, step] = Extent(angles, -80);
    EXPECT_FLOAT_EQ(widest, 79);
    EXPECT_NEAR(step, 1, 1e-3);
    EXPECT_LE(std::abs(angles.back()), 45);
}

TEST(Map4VikingShip, ADamagedShipStandsUpright) {
    Ship s;
    s.Angles(30);
    // A ship that happened to be upright already would make the next check pass without proving
    // anything, so the test stops here in that case.
    ASSERT_NE(s.view.Angle(), 0);
    s.w.Node(101)->SetNeedRepair(true);
    EXPECT_FLOAT_EQ(s.view.Angle(), 0);
    // Half a second more shows that the idle swing does not start again while the damage lasts.
    s.Angles(30);
    EXPECT_FLOAT_EQ(s.view.Angle(), 0);
}

// ---- water slide ----------------------------------------------------------------------------------------

struct Slide : OneScenery<kvx::Map4WaterSlide> {
    // Tube, mouth and exit are children of the building, and the arrows are children of the exit.
    // All are wired before Init, which colours the tube.
    explicit Slide(int nodeId = 101, kvx::MapMode mode = kvx::MapMode::Normal) : OneScenery(nodeId, mode, false) {
        auto& tube = engine::GameObject::Create("Tube", &view.GetTransform());
        view.WaterSlideTube = &tube.AddComponent<engine::SpriteRenderer>();
        auto& mouth = engine::GameObject::Create("Mouth", &view.GetTransform());
        entrance = &mouth.AddComponent<kvx::Map4WaterSlideEntrance>();
        auto& out = engine::GameObject::Create("Exit", &view.GetTransform());
        auto& min = engine::GameObject::Create("MinArrow", &out.GetTransform());
        auto& max = engine::GameObject::Create("MaxArrow", &out.GetTransform());
        exit = &out.AddComponent<kvx::Map4WaterSlideExit>();
        exit->MinArrow = &min.GetTransform();
        exit->MaxArrow = &max.GetTransform();
        Init();
        w.harness().RunFrames(1);  // the exit finds its slide
    }
    // A pass of `ball`: through the mouth (unless not), out of the exit.
    void Pass(engine::GameObject& ball, bool throughMouth = true) {
        // The two trigger callbacks are called in the order of a real pass. The mouth marks the
        // ball through its MapBall's TriggerFlag, and the exit relaunches a marked ball and clears
        // the mark.
        if (throughMouth) entrance->OnTriggerEnter2D(ball);
        exit->OnTriggerExit2D(ball);
    }
    engine::Vec2 Velocity(engine::GameObject& ball) { return ball.GetComponent<engine::Rigidbody2D>()->Velocity(); }
    // The angles logged so far.
    std::vector<float> Angles() {
        std::vector<float> angles;
        // Each relaunch logs its drawn angle behind this text, so the list gives the angles and
        // its size gives the number of relaunches.
        const std::string line = "water slide launch angle: ";
        for (const auto& text : w.harness().Log().Texts())
            if (text.rfind(line, 0) == 0) angles.push_back(std::stof(text.substr(line.size())));
        return angles;
    }
    kvx::Map4WaterSlideEntrance* entrance = nullptr;
    kvx::Map4WaterSlideExit* exit = nullptr;
};

TEST(Map4WaterSlide, TheExitShowsTheLimitsAndOnlyABallThatEnteredTheMouthIsRelaunched) {
    Slide s;
    ASSERT_EQ(s.exit->Parent(), &s.view);
    EXPECT_FLOAT_EQ(s.exit->MinArrow->LocalEulerAngles().z, 315);
    EXPECT_FLOAT_EQ(s.exit->MaxArrow->LocalEulerAngles().z, 45);  // 405 read back in [0, 360)

    auto& ball = s.ball;
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -3});
    // Leaving the exit without the mouth's mark must have no effect at all: no angle is drawn, no
    // hit is counted, and the ball keeps its speed of -3.
    s.Pass(ball, false);
    EXPECT_TRUE(s.Angles().empty());
    EXPECT_EQ(s.w.Node(101)->CurrentHitCount(), 0);
    EXPECT_FLOAT_EQ(s.Velocity(ball).y, -3);
    // A ball-named object without a MapBall, and a MapBall on an object not named as a ball, are ignored.
    auto& rock = BoardWorld::MakeBall("FireBall", {0, 0});
    auto& named = OneScenery<kvx::Map4WaterSlide>::MapBall("Rock", {1, 1});
    s.Pass(rock);
    s.Pass(named);
    // Checked together with the empty angle list, because the exit clears the flag of a ball it
    // relaunches; a cleared flag alone would not show that the pass was ignored.
    EXPECT_FALSE(named.GetComponent<kvx::MapBall>()->TriggerFlag);
    EXPECT_TRUE(s.Angles().empty());
}

TEST(Map4WaterSlide, MapAndFrenzyBallsPassAlikeAndLeaveWithThePushAlongTheDrawnAngle) {
    for (const char* name : {"MapBall", "FrenzyBall"}) {
        SCOPED_TRACE(name);
        Slide s;
        auto& ball = OneScenery<kvx::Map4WaterSlide>::MapBall(name, {0, 0});
        auto* body = ball.GetComponent<engine::Rigidbody2D>();
        // The ball arrives with a fall and a counterclockwise spin. Neither may remain after the
        // relaunch, so the speed checked below is the push alone.
        body->SetVelocity({0, -4});
        body->SetAngularVelocity(90);
        const std::int64_t before = s.Coins();
        s.Pass(ball);
        EXPECT_FALSE(ball.GetComponent<kvx::MapBall>()->TriggerFlag);
        EXPECT_EQ(s.Coins() - before, 10);  // a hit of the slide
        ASSERT_EQ(s.Angles().size(), 1u);
        const float angle = s.Angles().front();
        // The range runs from 45 degrees below to 45 degrees above the direction to the right,
        // written as 315 to 405 so that it does not break at 360.
        EXPECT_GE(angle, 315);
        EXPECT_LE(angle, 405);
        // The push shows in the velocity only after a physics step. A frame of 1/60 s is shorter
        // than a step of 0.02 s and may contain none, so frames run until the step count changes.
        const auto steps = s.w.physics().StepCount();
        while (s.w.physics().StepCount() == steps) s.w.harness().RunFrames(1);
        // F x 0.02 / mass along the angle: 800 x 0.02 / 1 = 16.
        const float radians = angle * std::numbers::pi_v<float> / 180;
        EXPECT_NEAR(s.Velocity(ball).x, 16 * std::cos(radians), 0.01f);
        EXPECT_NEAR(s.Velocity(ball).y, 16 * std::sin(radians), 0.01f);
        EXPECT_LT(body->AngularVelocity(), 0);  // the torque of -5 turns it clockwise
        s.Pass(ball, false);  // the flag was cleared: no second relaunch
        EXPECT_EQ(s.Angles().size(), 1u);
    }
}

TEST(Map4WaterSlide, OnAStealBoardTheSlideTakesItsShareOnceAndLaterPassesChangeNothing) {
    Slide s(101, kvx::MapMode::Steal);
    auto& stealRoot = engine::GameObject::Create("StealRoot");
    s.w.views->StealPanelView =
        &engine::GameObject::Create("StealPanel", &stealRoot.GetTransform()).AddComponent<kvx::StealPanelView>();
    // Counts the coin effects now playing under the steal panel's parent. No frames run between
    // the passes below, so the first coin is still there and a second one would make the count 2.
    auto coins = [&] { return ui_testing::EffectPool::Playing<kvx::EarnCoin2View>(stealRoot.GetTransform()).size(); };
    auto& ball = OneScenery<kvx::Map4WaterSlide>::MapBall("MapBall", {0, 0});
    const std::int64_t before = s.Coins();
    s.Pass(ball);
    EXPECT_TRUE(s.view.Stolen);
    EXPECT_EQ(s.w.Node(101)->CurrentHitCount(), 0);  // nothing counts or pays on a steal board
    const engine::Color dark = kvx::BaseNodeView::kStolenColor;
    EXPECT_EQ(s.view.WaterSlideTube->GetColor(), dark);
    EXPECT_EQ(coins(), 1u);
    s.Pass(ball);
    s.Pass(ball);
    EXPECT_EQ(coins(), 1u);
    EXPECT_EQ(s.Coins(), before);
    // The share is taken once, but the relaunch does not depend on it: three passes give three
    // angles.
    EXPECT_EQ(s.Angles().size(), 3u);  // every pass is still shot out
}

TEST(Map4WaterSlide, TheTubeShowsTheLevelAndIsGreyWithTheDamagedLook) {
    struct Case {
        int nodeId;  // 102 starts damaged
        kvx::MapMode mode;
        engine::Color tube;
        const char* look;
    };
    const engine::Color white{1, 1, 1, 1};
    // A damaged node gives the same tube colour and look on a normal and on a report board; the
    // undamaged one keeps the tube white.
    for (const Case& c : {Case{101, kvx::MapMode::Normal, white, "State1"},
                          Case{102, kvx::MapMode::Normal, kvx::Map4WaterSlide::kDamagedTubeColor, "Damaged"},
                          Case{102, kvx::MapMode::Report, kvx::Map4WaterSlide::kDamagedTubeColor, "Damaged"}}) {
        SCOPED_TRACE(c.nodeId);
        Slide s(c.nodeId, c.mode);
        EXPECT_EQ(s.view.WaterSlideTube->spriteName, "map_4_tube_1");
        EXPECT_EQ(s.view.WaterSlideTube->GetColor(), c.tube);
        EXPECT_EQ(s.Look(*s.view.NodeAnimator), c.look);
        if (c.nodeId == 102) {
            // The repair reaches the view through the node's change notice, with no new Init and
            // no frame in between, in either mode.
            s.w.Node(102)->SetNeedRepair(false);  // a change notice: "State1", the tube white again
            EXPECT_EQ(s.view.WaterSlideTube->GetColor(), white);
        }
    }
}

// ---- the shipped board ----------------------------------------------------------------------------------

TEST(Map4WaterSlide, OnTheShippedBoardBallsRelaunchedAtTheLimitsAndBetweenEndInAPocket) {
    // 360 is straight to the right, and the other two are the ends of the range the slide draws
    // from. Every angle gets its own world, so no ball meets an earlier one.
    for (float angle : {315.f, 360.f, 405.f}) {
        SCOPED_TRACE(angle);
        BoardWorld w;
        // The prefabs must be in the package before Load is called for them.
        maptest::CopyShippedPrefabs(w.w.package, {"Prefabs/World/Map/Map4", "Prefabs/World/Map/MapBall"});
        engine::GameObject* prefab = w.platform().GetResources().Load("Prefabs/World/Map/Map4");
        ASSERT_NE(prefab, nullptr);
        auto& board = engine::GameObject::Instantiate(*prefab);
        w.physics().SetGravity({0, -12});
        // The exit finds its slide in its first frame, and the parent is checked below before the
        // launch.
        w.harness().RunFrames(1);
        auto exits = board.GetComponentsInChildren<kvx::Map4WaterSlideExit>(true);
        ASSERT_EQ(exits.size(), 1u);
        kvx::Map4WaterSlideExit& exit = *exits.front();
        ASSERT_NE(exit.Parent(), nullptr);
        auto& ball = engine::GameObject::Instantiate(*w.platform().GetResources().Load("Prefabs/World/Map/MapBall"));
        // The body must be dynamic for the launch and gravity to move it, whatever type the prefab
        // has.
        ball.GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Dynamic);
        ball.GetTransform().SetPosition(exit.GetTransform().Position());
        // Launch takes the angle as an argument, so the test chooses it and is not left to a
        // random draw or to a pass through the mouth.
        exit.Launch(ball, angle);
        // 20 s at 60 frames a second, time for the ball to fall through the board and come to
        // rest.
        w.harness().RunFrames(60 * 20);
        const engine::Vec3 at = ball.GetTransform().Position();
        // A ball caught higher up on the board fails the first limit, and one that got out at a
        // side fails one of the other two.
        EXPECT_LT(at.y, -4.7f) << "the ball rests at " << at.x << ", " << at.y;
        EXPECT_GT(at.x, -3.1f);
        EXPECT_LT(at.x, 3.1f);
    }
}

}  // namespace
