// The harness's own guards and gestures, which scenario tests stand on.
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/core/Transform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// RunUntil runs frames until its condition holds and answers a result that carries a message, so a
// scenario that gets stuck fails with the name of its turn instead of hanging.
TEST(Harness, RunUntilFailsATurnThatDoesNotEndWithinItsLimit) {
    engine::HarnessOptions o;
    o.turnLimitSeconds = 2;
    engine::Harness h(o);
    const auto frame = [&] { return h.GetClock().FrameCount(); };
    EXPECT_TRUE(h.RunUntil("the shot", [&] { return frame() >= 30; }));
    EXPECT_EQ(frame(), 30);

    // The limit counts real time, so a turn stuck while the game stands still ends too.
    h.GetClock().SetTimeScale(0);
    auto stuck = h.RunUntil("the shot", [] { return false; });
    EXPECT_FALSE(stuck);
    EXPECT_EQ(std::string(stuck.message()), "the shot did not end within 2 s");
    // The 2 s limit is 120 frames at 60 a second, added to the 30 of the first turn; frames are
    // still counted while the time scale is zero.
    EXPECT_EQ(frame(), 30 + 120);
}

// Samples the pointer once a frame as game code would see it: where each press began, and for how
// many frames it was held.
struct PointerProbe : engine::Behaviour {
    std::vector<engine::Vec2> downs;
    int heldFrames = 0;
    void Update() override {
        auto& input = engine::Input::Of(GetPlatform());
        if (input.PointerDownThisFrame()) downs.push_back(input.PointerDownPosition());
        if (input.PointerHeld()) ++heldFrames;
    }
};

TEST(Harness, WorldGesturesLandWhereTheMainCameraShowsTheirTarget) {
    engine::Harness h;
    auto& probe = GameObject::Create("probe").AddComponent<PointerProbe>();
    // No camera exists yet and no "Launcher" either, so both gestures must be dropped with an
    // error and press nothing.
    h.TapWorld({1, 2});
    h.HoldObject("Launcher", 0.5);
    EXPECT_TRUE(probe.downs.empty());
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Error, "scripted tap: no camera shows the world point (1, 2)"));
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Error, "scripted hold: no active object \"Launcher\""));

    auto& view = GameObject::Create("Main Camera");
    view.SetTag("MainCamera");
    // Set off centre, so a gesture that left out the camera's position would miss.
    view.GetTransform().SetPosition({3, 0, -10});
    auto& camera = view.AddComponent<engine::Camera>();
    h.TapWorld({1.5f, -2});
    ASSERT_EQ(probe.downs.size(), 1u);
    // The depth of 10 is the distance from the camera at z -10 to the plane z 0 on which the
    // targets lie.
    engine::Vec3 world = camera.ScreenToWorldPoint({probe.downs[0].x, probe.downs[0].y, 10});
    EXPECT_NEAR(world.x, 1.5f, 1e-4f);
    EXPECT_NEAR(world.y, -2.0f, 1e-4f);

    GameObject::Create("Launcher").GetTransform().SetPosition({-1, 4, 0});
    // The tap above held the pointer too, so the count starts again to measure this hold alone:
    // 0.5 s is 30 frames, give or take one at the edges.
    probe.heldFrames = 0;
    h.HoldObject("Launcher", 0.5);
    ASSERT_EQ(probe.downs.size(), 2u);
    world = camera.ScreenToWorldPoint({probe.downs[1].x, probe.downs[1].y, 10});
    EXPECT_NEAR(world.x, -1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 4.0f, 1e-4f);
    EXPECT_NEAR(probe.heldFrames, 30, 1);
}

}  // namespace
