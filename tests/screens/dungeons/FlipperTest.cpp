// The flippers of the shipped sandbox table as the controller drives them: the motors in every physics
// step, the timed slow-down and the rig's tuning.
#include "screens/dungeons/DungeonWorld.h"

#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace dungeontest {
namespace {

// The dungeon loaded without a run (a forced result that starts nothing): the flippers at rest, no ball.
struct Flippers : DungeonWorld {
    // A forced result other than -1 makes LoadDungeon skip StartFight, so it has to be set before
    // the load. The two frames let that forced result come up, which happens a frame after
    // loading, before a test reads the motors.
    Flippers() {
        views->ForcedResultCrown = 7;
        LoadDungeon(kSandboxScene);
        harness().RunFrames(2);
    }
    engine::HingeJoint2D& left() { return *controller().LeftFlipper; }
    engine::HingeJoint2D& right() { return *controller().RightFlipper; }
    engine::Color LeftTint() { return controller().LeftFlipperSprite->GetColor(); }
    engine::Color RightTint() { return controller().RightFlipperSprite->GetColor(); }
};

constexpr float kTorque = 400;  // the table's maxMotorTorque

// The two flippers mirror each other: at rest the left motor runs at -50000 and the right at
// 50000, and raising one flips its sign. Each change of a flag is followed by RunSteps(1), because
// the motors take the new speed in a physics step and not in the call itself.
TEST(Flippers, EveryStepDrivesBothMotorsDownUnlessRaisedWithTheScenesTorque) {
    Flippers d;
    auto& c = d.controller();
    EXPECT_EQ(c.LeftFlipperMotor().maxMotorTorque, kTorque) << "copied when the scene started";
    for (int step = 0; step < 5; ++step) {
        d.RunSteps(1);
        EXPECT_EQ(d.left().Motor().motorSpeed, -50000);
        EXPECT_EQ(d.right().Motor().motorSpeed, 50000);
        EXPECT_EQ(d.left().Motor().maxMotorTorque, kTorque);
        EXPECT_EQ(d.right().Motor().maxMotorTorque, kTorque);
    }
    c.LeftFlipperUp();
    c.RightFlipperUp();
    d.RunSteps(1);
    EXPECT_EQ(d.left().Motor().motorSpeed, 50000);
    EXPECT_EQ(d.right().Motor().motorSpeed, -50000);
    // Only the right flipper is dropped here, so both motors now read 50000: the left because it
    // is still raised, the right because it is back down. One flag must not touch the other side.
    c.RightFlipperDown();
    d.RunSteps(1);
    EXPECT_EQ(d.left().Motor().motorSpeed, 50000);
    EXPECT_EQ(d.right().Motor().motorSpeed, 50000);
}

TEST(Flippers, TheRightJointsBodiesStopCollidingWhenTheSceneStarts) {
    // A plain DungeonWorld is used because Flippers loads the scene in its constructor, and the
    // table has to be changed before that load.
    DungeonWorld d;
    const std::string path = "Prefabs/World/Dungeon/SandboxTable.json";
    std::string table = testing_support::ReadAssetFile(path).value_or("");
    // The inserted text is 25 characters long, so the anchor just found now begins at at + 25.
    // Searching on from at + 40 starts behind that point; a smaller step would find the same
    // anchor again and never end.
    for (std::size_t at = 0; (at = table.find("\"anchor\": [0, 0],", at)) != std::string::npos; at += 40)
        table.insert(at, "\"enableCollision\": true, ");
    d.Write(path, table);
    d.views->ForcedResultCrown = 7;
    d.LoadDungeon(kSandboxScene);
    d.RunSteps(2);
    EXPECT_FALSE(d.controller().RightFlipper->enableCollision);
    ASSERT_NE(d.controller().RightFlipper->Joint(), nullptr);
    // The Box2D joint is asked as well as the component, since the component's field alone would
    // not show that the physics joint follows it.
    EXPECT_FALSE(d.controller().RightFlipper->Joint()->GetCollideConnected());
    EXPECT_TRUE(d.controller().LeftFlipper->enableCollision) << "the left one is the scene's";
}

TEST(Flippers, ASlowDownHalvesTheSpeedForItsStepsTintedRedThenWhiteAgainAndASecondOneRestarts) {
    Flippers d;
    auto& c = d.controller();
    // Half of 50000 is the 25000 counted below, and 2 s of 0.02 s steps give 100 slow steps,
    // numbers 0 to 99 of the loop. Steps 10 and 98 therefore still lie inside the slow-down, and
    // step 105 lies past it.
    c.SlowFlipper(2, 0.5f, kvx::Flipper::Both);
    EXPECT_TRUE(d.harness().LogContains("dungeon flippers slowed: Both for 2 s, x 0.5"));
    int slowSteps = 0;
    for (int step = 0; step < 150; ++step) {
        d.RunSteps(1);
        if (std::abs(d.left().Motor().motorSpeed) == 25000) ++slowSteps;
        EXPECT_EQ(d.left().Motor().motorSpeed, d.right().Motor().motorSpeed * -1);
        const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
        if (step == 10 || step == 98) {
            EXPECT_EQ(d.LeftTint(), red) << step;
            EXPECT_EQ(d.RightTint(), red) << step;
        }
        if (step == 99 + 6) {  // 0.1 s after the last slow step
            EXPECT_EQ(d.LeftTint(), white);
            EXPECT_EQ(d.RightTint(), white);
        }
    }
    EXPECT_EQ(slowSteps, 100) << "2 s of 0.02 s steps";

    // A second call during the first replaces its time and factor.
    c.SlowFlipper(1, 0.5f, kvx::Flipper::Left);
    // 30 steps use up 0.6 s of the first second. If the second call kept the old time, 20
    // quarter-speed steps would follow; if it added the times, all 60 would count; if it
    // multiplied the factors, the speed would be 6250. Only a clean restart gives 50 steps at
    // 12500.
    d.RunSteps(30);
    c.SlowFlipper(1, 0.25f, kvx::Flipper::Left);
    int quarterSteps = 0;
    for (int step = 0; step < 60; ++step) {
        d.RunSteps(1);
        quarterSteps += d.left().Motor().motorSpeed == -12500;
        EXPECT_EQ(d.right().Motor().motorSpeed, 50000) << "the right one is not slowed";
    }
    EXPECT_EQ(quarterSteps, 50);
    // The loop ran 10 steps beyond the slow-down, so this also shows that the remaining time stops
    // at exactly 0 and does not go negative.
    EXPECT_EQ(c.SlowRemainTime(kvx::Flipper::Left), 0);
}

TEST(Flippers, ASlowDownOfNoTimeOrOfAnUnknownFlipperDoesNothing) {
    Flippers d;
    auto& c = d.controller();
    // Three calls that must be ignored: no time, negative time, and a value that names no flipper.
    // The last one has a valid time and factor, so only its flipper can be the reason to refuse
    // it.
    c.SlowFlipper(0, 0.5f, kvx::Flipper::Both);
    c.SlowFlipper(-1, 0.5f, kvx::Flipper::Left);
    c.SlowFlipper(2, 0.5f, static_cast<kvx::Flipper>(3));
    d.RunSteps(3);
    EXPECT_EQ(d.left().Motor().motorSpeed, -50000);
    EXPECT_EQ(d.right().Motor().motorSpeed, 50000);
    EXPECT_EQ(c.SlowRemainTime(kvx::Flipper::Left), 0);
    EXPECT_EQ(c.SlowRemainTime(kvx::Flipper::Right), 0);
    EXPECT_EQ(d.LeftTint(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(d.Logged("dungeon flippers slowed:"), 0);
}

// The rig's tuning: a raised flipper reaches its limit in 3 to 5 steps, and the ball it strikes leaves
// at no more than 1 unit per step (50 per second).
TEST(Flippers, ARaisedFlipperReachesItsLimitWithinATenthOfASecondAndStrikesTheBallAtUnderOneUnitPerStep) {
    Flippers d;
    auto& c = d.controller();
    for (const bool leftSide : {true, false}) {
        engine::HingeJoint2D& joint = leftSide ? d.left() : d.right();
        // Raising turns the left joint towards its upper limit and the right joint towards its
        // lower one, in keeping with the mirrored motor signs.
        const float limit = leftSide ? joint.limits.max : joint.limits.min;
        leftSide ? c.LeftFlipperUp() : c.RightFlipperUp();
        int steps = 0;
        // The cap of 10 steps lets a flipper that never arrives fail the check for 5 steps instead
        // of hanging the test.
        while (steps < 10 && std::abs(joint.JointAngle() - limit) > 1) {
            d.RunSteps(1);
            ++steps;
        }
        EXPECT_GE(steps, 3) << leftSide;
        EXPECT_LE(steps, 5) << leftSide;
        leftSide ? c.LeftFlipperDown() : c.RightFlipperDown();
        d.RunSteps(15);
        EXPECT_NEAR(joint.JointAngle(), 0, 1) << leftSide << ": back down";
    }

    // Balls dropped from the middle of the table onto the left flipper, struck as they near it.
    float fastest = 0;
    for (const float x : {-1.1f, -0.9f, -0.7f, -0.5f}) {
        c.CheckSpawnBall(false, true);
        d.ball().GetTransform().SetPosition({x, 0, 0});
        d.ball().GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
        // Position, scale and velocity are set anew for each ball, so that the drops differ only
        // in x.
        d.ballBody().SetVelocity({0, 0});
        while (d.ball().GetTransform().Position().y > -3.5f) d.RunSteps(1);
        c.LeftFlipperUp();
        for (int step = 0; step < 15; ++step) {
            d.RunSteps(1);
            const engine::Vec2 v = d.ballBody().Velocity();
            // The speed is sampled after each step because the peak follows the strike and may be
            // gone by the end of the 15 steps.
            fastest = std::max(fastest, std::hypot(v.x, v.y));
        }

        c.LeftFlipperDown();
        c.DespawnBall();
        d.RunSteps(15);
    }
    // The lower bound guards the upper one: if the flipper missed the balls, the limit of 50 would
    // hold without proving anything.
    EXPECT_GT(fastest, 12) << "a real strike";
    EXPECT_LE(fastest, 50);
}

}  // namespace
}  // namespace dungeontest
