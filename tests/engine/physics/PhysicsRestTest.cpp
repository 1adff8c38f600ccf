// 2D physics: how a ball's contact with a trigger ends, and what wakes a ball resting asleep on a floor.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace physicstest;

// How a ball resting inside a trigger leaves it, and whether that is an exit.
struct EndCase {
    const char* name;
    std::function<void(GameObject& ball)> leave;
    bool exit;
};

class TriggerEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndsAContactByTheRule) {
    Box("Floor", {0, -0.5f}, {4, 0.2f}, false);
    auto& zone = Box("Zone", {0, 0}, {2, 1}, true);
    auto& ball = Ball("Ball", {0, 0});
    Listen(zone);
    Steps(30);
    ASSERT_EQ(lines, (std::vector<std::string>{"Zone enter Ball"}));
    GetParam().leave(ball);
    Steps(5);
    std::vector<std::string> expected{"Zone enter Ball"};
    if (GetParam().exit) expected.push_back("Zone exit Ball");
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, TriggerEndTest,
    ::testing::Values(
        EndCase{"DisableCollider", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->SetEnabled(false); }, false},
        EndCase{"DeactivateObject", [](GameObject& b) { b.SetActive(false); }, false},
        EndCase{"DisableBody", [](GameObject& b) { b.GetComponent<Rigidbody2D>()->SetEnabled(false); }, false},
        EndCase{"SwitchToStatic", [](GameObject& b) { b.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static); }, true},
        EndCase{"Teleport", [](GameObject& b) { b.GetTransform().SetPosition({10, 0, 0}); }, true},
        EndCase{"ResizeButStillInside", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->radius = 0.3f; }, false},
        EndCase{"ScaleToZero", [](GameObject& b) { b.GetTransform().SetLocalScale({0, 0, 1}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What changes around a ball that has come to rest (and fallen asleep) on a floor.
struct WakeCase {
    const char* name;
    bool floorBody;  // the floor has a static Rigidbody2D rather than none
    std::function<void(GameObject& floor)> change;
    bool falls;      // the ball falls (else it stays and a new trigger over it is entered)
};

class WakeTest : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, ASleepingBallNoticesWhatMovesAroundIt) {
    auto& floor = Box("Floor", {0, 0}, {2, 0.2f}, false);
    if (GetParam().floorBody) floor.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Static;
    auto& ball = Ball("Ball", {0, 0.5f});
    Steps(100);
    ASSERT_FALSE(ball.GetComponent<Rigidbody2D>()->IsAwake());
    GetParam().change(floor);
    auto& zone = Box("Zone", {0, 0.3f}, {1, 1}, true);
    Listen(zone);
    Steps(30);
    if (GetParam().falls) EXPECT_LT(ball.GetTransform().Position().y, -1);
    else EXPECT_NEAR(ball.GetTransform().Position().y, 0.3f, 0.02f);
    EXPECT_EQ(lines.empty() ? "" : lines.front(), "Zone enter Ball");
}

INSTANTIATE_TEST_SUITE_P(
    Around, WakeTest,
    ::testing::Values(WakeCase{"FloorMoved", false, [](GameObject& f) { f.GetTransform().SetPosition({10, 0, 0}); }, true},
                      WakeCase{"StaticBodyMoved", true, [](GameObject& f) { f.GetTransform().SetPosition({10, 0, 0}); }, true},
                      WakeCase{"NothingButANewTrigger", false, [](GameObject&) {}, false},
                      WakeCase{"ANewTriggerWhileAnotherBallFlies", false,
                               [](GameObject&) {
                                   auto& flying = GameObject::Create("Flying");
                                   flying.GetTransform().SetPosition({50, 50, 0});
                                   flying.AddComponent<CircleCollider2D>().radius = 0.2f;
                                   flying.AddComponent<Rigidbody2D>().SetVelocity({5, 0});
                               },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// What a ball resting (asleep) on a floor makes of changes made at run time, through setters, the
// hierarchy, layers and the collision matrix: it falls, or comes to rest at a new height.
struct RestCase {
    const char* name;
    std::function<void(PhysicsWorld& world, GameObject& floor, GameObject& ball)> change;
    float restsAt;  // NaN: falls
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, ARestingBallFollowsWhatChanged) {
    world.IgnoreLayerCollision(9, 0);
    auto& holder = Object("Holder", {0, 0});
    auto& floor = GameObject::Create("Floor", &holder.GetTransform());
    floor.AddComponent<BoxCollider2D>().size = {2, 0.2f};
    auto& ball = Ball("Ball", {0, 0.5f});
    Steps(100);
    ASSERT_FALSE(ball.GetComponent<Rigidbody2D>()->IsAwake());
    GetParam().change(world, floor, ball);
    Steps(40);
    float y = ball.GetTransform().Position().y;
    if (std::isnan(GetParam().restsAt)) EXPECT_LT(y, -1);
    else EXPECT_NEAR(y, GetParam().restsAt, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestTest,
    ::testing::Values(
        RestCase{"FloorBecomesATrigger", [](PhysicsWorld&, GameObject& f, GameObject&) { f.GetComponent<BoxCollider2D>()->SetTrigger(true); }, NAN},
        RestCase{"FloorOffsetAway", [](PhysicsWorld&, GameObject& f, GameObject&) { f.GetComponent<BoxCollider2D>()->SetOffset({5, 0}); }, NAN},
        RestCase{"FloorsParentMoves", [](PhysicsWorld&, GameObject& f, GameObject&) { f.GetTransform().Parent()->SetPosition({5, 0, 0}); }, NAN},
        RestCase{"BallToALayerThatIgnoresTheFloor", [](PhysicsWorld&, GameObject&, GameObject& b) { b.SetLayer(9); }, NAN},
        RestCase{"MatrixIgnoresTheBallsLayer", [](PhysicsWorld& w, GameObject&, GameObject&) { w.IgnoreLayerCollision(0, 0); }, NAN},
        RestCase{"BallGrows", [](PhysicsWorld&, GameObject&, GameObject& b) { b.GetComponent<CircleCollider2D>()->SetRadius(0.3f); }, 0.4f},
        RestCase{"FloorThickens", [](PhysicsWorld&, GameObject& f, GameObject&) { f.GetComponent<BoxCollider2D>()->SetSize({2, 0.4f}); }, 0.4f},
        RestCase{"BallMovedUnderAScaledParent", [](PhysicsWorld&, GameObject&, GameObject& b) {
            auto& scaled = GameObject::Create("Scaled");
            b.GetTransform().SetParent(&scaled.GetTransform());
            scaled.GetTransform().SetLocalScale({2, 2, 1});  // the ball's radius doubles where it stands
        }, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
