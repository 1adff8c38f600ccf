// Obstacles and torque triggers: the sideways push, the impact effect and the bounce of an obstacle,
// and the one spin a torque trigger gives every body that enters it.
#include "screens/map/BoardWorld.h"

#include "screens/map/buildings/ApplyTorque.h"
#include "screens/map/buildings/ObstacleView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using maptest::BoardWorld;

// The impact effect is expected in all three cases, while the push follows the force and its sign,
// and the bounce depends on the animator.
TEST(Obstacle, ItPushesWhenItHasAForceFlashesAlwaysAndBouncesWithAnAnimator) {
    struct Case {
        int force;
        bool animator;
    };
    for (const Case& c : {Case{0, true}, Case{30, false}, Case{-30, true}}) {
        SCOPED_TRACE(c.force);
        BoardWorld w;
        w.physics().SetGravity({0, 0});
        auto& o = engine::GameObject::Create("Obstacle");
        o.AddComponent<engine::BoxCollider2D>().isTrigger = true;
        auto& obstacle = o.AddComponent<kvx::ObstacleView>();
        obstacle.HorizontalAddForce = c.force;
        obstacle.BounceOnCollision = true;
        // The animator sits on a child object, so the bounce scales the look and not the collider.
        // In the case without it, the contact must still push and flash.
        if (c.animator) {
            auto& look = engine::GameObject::Create("Animator", &o.GetTransform());
            look.AddComponent<engine::WorldSkeletonComponent>();
            obstacle.ObstacleAnimator = &look.AddComponent<kvx::ObstacleAnimator>();
        }
        // A "Rock" gets no effects from a building, but an obstacle treats it like any other body.
        engine::GameObject& ball = BoardWorld::MakeBall("Rock", {3, 0});
        obstacle.OnTriggerEnter2D(ball);
        EXPECT_EQ(w.Spawned("MapBallImpact"), 1) << "whatever enters";
        EXPECT_EQ(w.Sounds("play SFX_node_hit 1"), 0);
        w.harness().RunFrames(3);
        // The push lasts one step of 0.02 s on 1 kg: 30 gives 0.6, -30 gives -0.6 and 0 leaves the
        // ball at rest.
        EXPECT_NEAR(ball.GetComponent<engine::Rigidbody2D>()->Velocity().x, c.force * 0.02f, 1e-4f);
        if (c.animator) {
            EXPECT_GT(obstacle.ObstacleAnimator->GetTransform().LocalScale().x, 1.0f);
        }
    }
}

TEST(Obstacle, ATorqueTriggerSpinsEveryEnteringBodyOnce) {
    BoardWorld w;
    w.physics().SetGravity({0, -12});
    auto& o = engine::GameObject::Create("Spinner");
    auto& trigger = o.AddComponent<engine::BoxCollider2D>();
    // The trigger spans x from -2 to 2 and y from -0.5 to 0.5, so both balls fall through it.
    trigger.size = {4, 1};
    trigger.isTrigger = true;
    o.AddComponent<kvx::ApplyTorque>();
    // Different heights make the balls enter one after the other, and different names show that
    // the spin does not depend on the kind of ball.
    engine::GameObject& left = BoardWorld::MakeBall("MapBall", {-1, 1.5f});
    engine::GameObject& right = BoardWorld::MakeBall("Pebble", {1, 2.5f});
    // Below y = -1 both balls have left the trigger, so a spin repeated while inside would show up
    // in the final speed.
    ASSERT_TRUE(w.harness().RunUntil("both through the trigger", [&] {
        return left.GetTransform().Position().y < -1 && right.GetTransform().Position().y < -1;
    }));
    // -10 N m for one step of 0.02 s on 0.02 kg m2: -10 rad/s.
    for (engine::GameObject* ball : {&left, &right})
        EXPECT_NEAR(ball->GetComponent<engine::Rigidbody2D>()->AngularVelocity(), -10 * engine::kRadToDeg, 0.5f)
            << ball->Name();
}

}  // namespace
