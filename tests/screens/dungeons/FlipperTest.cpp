// The flippers of the sandbox table as the controller drives them.
#include "screens/dungeons/DungeonWorld.h"

#include "engine/physics/HingeJoint2D.h"

#include <cmath>

namespace dungeontest {
namespace {

TEST(Tuning, Print) {
    DungeonWorld d;
    d.views->ForcedResultCrown = 0;  // no start
    d.LoadDungeon();
    d.harness().RunFrames(5);
    auto& c = d.controller();
    engine::HingeJoint2D& left = *c.LeftFlipper;
    std::printf("rest angle %f\n", left.JointAngle());
    c.LeftFlipperUp();
    for (int i = 0; i < 8; ++i) {
        d.RunSteps(1);
        std::printf("step %d angle %f speed %f\n", i + 1, left.JointAngle(), left.JointSpeed());
    }
    c.LeftFlipperDown();
    d.RunSteps(20);
    // a ball resting on the flipper near the tip
    for (float x : {-1.0f, -0.8f, -0.6f}) {
        c.CheckSpawnBall(false, true);
        d.ball().GetTransform().SetPosition({x, -3.5f, 0});
        d.ball().GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
        d.ballBody().SetBodyType(engine::RigidbodyType2D::Dynamic);
        d.ballBody().SetVelocity({0, 0});
        d.ballCollider().SetEnabled(true);
        d.RunSteps(40);
        auto p = d.ball().GetTransform().Position();
        std::printf("x %f resting at (%f, %f)\n", x, p.x, p.y);
        c.LeftFlipperUp();
        float best = 0;
        for (int i = 0; i < 10; ++i) {
            d.RunSteps(1);
            auto v = d.ballBody().Velocity();
            best = std::max(best, std::hypot(v.x, v.y));
        }
        auto v = d.ballBody().Velocity();
        std::printf("  struck: max speed %f, v (%f, %f)\n", best, v.x, v.y);
        c.LeftFlipperDown();
        c.DespawnBall();
        d.RunSteps(20);
    }
}

}  // namespace
}  // namespace dungeontest
