// 2D physics: forces, contacts and their dispatch, effectors, hinges, guards and queries (how contacts end
// and how resting balls wake: PhysicsRestTest.cpp).
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace physicstest;

// With gravity off, the single force is the ball's only source of linear motion, so the velocity
// can be checked exactly: 400 * 0.02 / 2 = 4. The static step in between makes the body go through
// both type changes before the force is added, so mass and force must still count after the switch
// back.
TEST_F(PhysicsTest, OneForceAfterAStaticToDynamicSwitchGivesForceTimesStepOverMass) {
    world.SetGravity({0, 0});
    auto& ball = Ball("Ball", {0, 0});
    auto* body = ball.GetComponent<Rigidbody2D>();
    body->mass = 2;
    body->SetBodyType(RigidbodyType2D::Static);
    Steps(1);
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->AddForce({400, 0});
    body->AddTorque(-5);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 400 * 0.02f / 2, 1e-4f);
    EXPECT_LT(body->AngularVelocity(), 0);
    Steps(3);  // the force acted once
    EXPECT_NEAR(body->Velocity().x, 4.0f, 1e-4f);
    // Four steps at velocity 4 cover 4 * 4 * 0.02 = 0.32, just over the bound. The step that
    // applies the force already moves the ball, as Box2D integrates velocity before position.
    EXPECT_GT(ball.GetTransform().Position().x, 0.3f);

    // Writes the current x back, so only the spin set on the next line really changes. It is read
    // back without a step in between.
    body->SetVelocity({body->Velocity().x, 0});
    body->SetAngularVelocity(0);
    EXPECT_EQ(body->AngularVelocity(), 0);
}

// The zone's top is at 0.25 and the ball's radius 0.2, so contact starts near y = 0.45 and ends
// near y = -0.45. Sixty steps are 1.2 s, a free fall of about 8.6, which leaves time for both
// events.
TEST_F(PhysicsTest, FallingThroughATriggerEntersAndExitsOnBothObjectsAfterTheStep) {
    auto& zone = Box("Zone", {0, 0}, {2, 0.5f}, true);
    auto& ball = Ball("Ball", {0, 1});
    // Both logs append to the same vector, so the expected list also fixes the order between the
    // two objects: for each event the zone is told before the ball.
    auto& zl = Listen(zone);
    auto& bl = Listen(ball);
    Steps(60);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}));
    // Box2D locks its world while it steps. A log that saw it locked would have been called from
    // inside the step, where handlers may not create or destroy bodies and fixtures.
    EXPECT_FALSE(zl.worldLocked || bl.worldLocked);
}

// The collider sits on Shape while the body sits on its parent Ball. The floor is told of the
// collider's object and hears of it once; on the other side both Shape and Ball get the callback.
// Each line appears once, so lying on the floor for the remaining steps adds no further hits.
TEST_F(PhysicsTest, SolidContactsHitBothSidesAndTheBodysObjectOfAChildCollider) {
    Box("Floor", {0, 0}, {4, 0.2f}, false);
    Listen(*GameObject::Find("Floor"));
    auto& ball = Object("Ball", {0, 1});
    ball.AddComponent<Rigidbody2D>();
    Listen(ball);
    auto& shape = GameObject::Create("Shape", &ball.GetTransform());
    shape.AddComponent<CircleCollider2D>().radius = 0.2f;
    Listen(shape);
    Steps(60);
    EXPECT_EQ(lines, (std::vector<std::string>{"Floor hit Shape", "Shape hit Floor", "Ball hit Floor"}));
}

// Turning a ball static while it is inside a trigger counts as an exit of its own (the
// SwitchToStatic case in PhysicsRestTest.cpp). Here the switch happens within the exit callback,
// when that contact has already ended, so it must not be reported again.
TEST_F(PhysicsTest, AnExitHandlerThatSwitchesTheBallStaticGetsNoSecondExit) {
    auto& zone = Box("Zone", {0, 0}, {2, 0.5f}, true);
    struct Despawn : Behaviour {
        int exits = 0;
        void OnTriggerExit2D(GameObject& other) override {
            ++exits;
            other.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        }
    };
    auto& d = zone.AddComponent<Despawn>();
    auto& ball = Ball("Ball", {0, 1});
    Steps(60);
    EXPECT_EQ(d.exits, 1);
    EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Static);
}

// The resting height is the floor's half thickness plus the capsule's half height: 0.1 + 0.2 at
// first, 0.1 + 0.3 after the resize. The log holds one hit although the capsule consists of
// several fixtures and is rebuilt while touching, so contacts are counted per pair of colliders
// and outlive the rebuild.
TEST_F(PhysicsTest, CapsuleRebuiltOnResizeKeepsItsContactAndFollowsTheNewSize) {
    Box("Floor", {0, 0}, {6, 0.2f}, false);
    auto& enemy = Object("Enemy", {0, 1});
    enemy.AddComponent<Rigidbody2D>();
    auto& capsule = enemy.AddComponent<CapsuleCollider2D>();
    // Lying horizontally, the capsule has end circles of radius 0.2 (half the height) and a
    // straight middle of 0.525 - 0.4 = 0.125. A width no greater than the height would leave no
    // middle box.
    capsule.size = {0.525f, 0.4f};
    capsule.direction = CapsuleDirection2D::Horizontal;
    Listen(enemy);
    Steps(60);
    EXPECT_NEAR(enemy.GetTransform().Position().y, 0.1f + 0.2f, 0.02f);
    capsule.SetSize({0.75f, 0.6f});
    Steps(60);
    EXPECT_NEAR(enemy.GetTransform().Position().y, 0.1f + 0.3f, 0.02f);
    EXPECT_EQ(capsule.Fixtures().size(), 3u);  // a box and two circles
    EXPECT_EQ(lines, (std::vector<std::string>{"Enemy hit Floor"}));
}

// A shape moved on its body takes its new place in its fixtures, keeping its contact, and a moved body
// or static collider only moves: none of them builds fixtures anew (which would count a component change).
TEST_F(PhysicsTest, AShapeMovedOnItsBodyKeepsItsFixturesAndContact) {
    // The kinematic body is on the holder, so the floor is a shape of its parent's body and can
    // move relative to it. The post has no body at all and covers the static case.
    auto& holder = Object("Holder", {0, 0});
    holder.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& floor = GameObject::Create("Floor", &holder.GetTransform());
    floor.AddComponent<BoxCollider2D>().size = {2, 0.2f};
    Listen(floor);
    auto& post = Box("Post", {-3, 0}, {0.2f, 0.2f}, false);
    auto& ball = Ball("Ball", {0, 0.5f});
    Steps(100);
    // Taken once everything is built and the ball has settled, so any later rise in the count
    // comes from the transform changes below.
    const std::uint64_t built = world.ComponentChanges();

    // The floor now spans x from -0.5 to 1.5 and y from 0 to 0.2. The point at x = 1.4 lies only
    // in the new place and the one at x = -0.7 only within the old width of -1 to 1, so the two
    // queries tell a moved shape from a stale or duplicated one.
    floor.GetTransform().SetLocalPosition({0.5f, 0.1f, 0});
    Steps(40);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.1f + 0.1f + 0.2f, 0.02f) << "the ball rests on the raised floor";
    EXPECT_NE(world.OverlapPoint({1.4f, 0.1f}), nullptr) << "the broad phase sees the moved shape";
    EXPECT_EQ(world.OverlapPoint({-0.7f, 0.1f}), nullptr);

    // Turned upright, the floor is 0.2 wide and 2 tall around (1 + 0.5, 0.1), reaching from y =
    // -0.9 to 1.1. The point (1.5, 0.9) is inside only if both the shape's turn and the body's
    // move were applied; unturned, the floor would end at y = 0.2.
    floor.GetTransform().SetLocalEulerAngles({0, 0, 90});
    holder.GetTransform().SetPosition({1, 0, 0});
    post.GetTransform().SetPosition({-4, 0, 0});
    Steps(1);
    EXPECT_NE(world.OverlapPoint({1.5f, 0.9f}), nullptr) << "turned on the moved body";
    EXPECT_NE(world.OverlapPoint({-4, 0}), nullptr) << "the static post moved";
    EXPECT_EQ(world.ComponentChanges(), built) << "no fixture was built anew";
    EXPECT_EQ(lines, (std::vector<std::string>{"Floor hit Ball"}));
}

// The scale is set before each collider is added, so no shape is ever built at full size first.
// The colliders stay on their objects without a shape, and restoring the scale alone is enough to
// get one at the next step.
TEST_F(PhysicsTest, ZeroScaleShapesAreLeftOutUntilTheScaleComesBack) {
    for (const char* kind : {"circle", "box", "capsule", "polygon", "edge"}) {
        auto& o = Object(kind, {0, 0});
        o.GetTransform().SetLocalScale({0, 0, 1});
        std::string k = kind;
        if (k == "circle") o.AddComponent<CircleCollider2D>();
        if (k == "box") o.AddComponent<BoxCollider2D>();
        if (k == "capsule") o.AddComponent<CapsuleCollider2D>();
        if (k == "polygon") o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}, {0, 1}};
        if (k == "edge") o.AddComponent<EdgeCollider2D>().points = {{0, 0}, {1, 0}};
    }
    // Not zero, but scaled in x to a sliver: a shape too thin to build is left out just like one
    // without any extent.
    auto& tiny = Object("tiny", {0, 0});
    tiny.GetTransform().SetLocalScale({1e-4f, 1, 1});
    tiny.AddComponent<BoxCollider2D>();
    Steps(2);
    for (const char* kind : {"circle", "box", "capsule", "polygon", "edge", "tiny"})
        EXPECT_FALSE(GameObject::Find(kind)->GetComponent<Collider2D>()->HasShape()) << kind;
    GameObject::Find("box")->GetTransform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_TRUE(GameObject::Find("box")->GetComponent<Collider2D>()->HasShape());
}

TEST_F(PhysicsTest, PointEffectorPushesABallOutOfItsArea) {
    world.SetGravity({0, 0});
    auto& bumper = Object("Bumper", {0, 0});
    auto& area = bumper.AddComponent<CircleCollider2D>();
    area.radius = 1;
    // A trigger, so the ball passes through instead of being held at the rim, and marked for the
    // effector, which acts through this collider.
    area.isTrigger = area.usedByEffector = true;
    auto& effector = bumper.AddComponent<PointEffector2D>();
    effector.SetForceMagnitude(20);
    auto& ball = Ball("Ball", {0.3f, 0.1f});
    Steps(40);
    Vec3 p = ball.GetTransform().Position();
    // The area's radius plus the ball's is 1 + 0.2, the distance at which they stop overlapping
    // and the push ends.
    EXPECT_GT(std::hypot(p.x, p.y), 1.2f);
    // The ball started at (0.3, 0.1), so a purely radial push keeps x at three times y.
    EXPECT_NEAR(p.x, 3 * p.y, 0.05f);  // along the line from the centre through the ball
    float speed = ball.GetComponent<Rigidbody2D>()->Velocity().x;
    Steps(20);  // outside it the ball coasts
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Velocity().x, speed, 1e-3f);

    // The ball was never put on layer 8, so the mask shuts it out. It is set back inside the area
    // at rest, and with no gravity any drift could come only from the effector.
    effector.useColliderMask = true;
    effector.colliderMask = 1 << 8;  // only balls on layer 8
    ball.GetTransform().SetPosition({0.3f, 0, 0});
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    Steps(10);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.3f, 1e-4f);
}

// Covers two orders at once: the effector exists before the area it works through, and the area is
// configured while disabled. Enabling it must be enough to start the push, with no further call to
// the effector.
TEST_F(PhysicsTest, AnEffectorPushesOnlyWhileItsAreaIsEnabled) {
    world.SetGravity({0, 0});
    auto& bumper = Object("Bumper", {0, 0});
    bumper.AddComponent<PointEffector2D>().SetForceMagnitude(20);
    auto& area = bumper.AddComponent<CircleCollider2D>();  // an area made after its effector
    area.SetEnabled(false);
    area.SetRadius(1);
    area.SetTrigger(true);
    area.SetUsedByEffector(true);
    auto& ball = Ball("Ball", {0.3f, 0});
    Steps(10);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.3f, 1e-4f);
    area.SetEnabled(true);
    Steps(10);
    EXPECT_GT(ball.GetTransform().Position().x, 0.4f);
}

TEST_F(PhysicsTest, LayerMatrixFromContentLetsGhostsFallThrough) {
    // A second harness with its own world, loaded from the test content. The fixture's SetUp gave
    // gravity to the other world only, so the values checked here come from the content.
    Harness content(std::filesystem::path(QUORVELL_TESTS_DIR) / "engine/content");
    auto& w = PhysicsWorld::Of(content.GetPlatform());
    EXPECT_EQ(w.Gravity(), (Vec2{0, -12}));
    EXPECT_TRUE(w.GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(8, 0));
    auto& floor = GameObject::Create("Floor");
    floor.AddComponent<BoxCollider2D>().size = {4, 0.2f};
    auto& ghost = GameObject::Create("Ghost");
    ghost.SetLayer(9);
    ghost.GetTransform().SetPosition({0, 1, 0});
    ghost.AddComponent<Rigidbody2D>();
    ghost.AddComponent<CircleCollider2D>().radius = 0.2f;
    auto& ball = GameObject::Create("Ball");
    ball.SetLayer(8);
    ball.GetTransform().SetPosition({1, 1, 0});
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().radius = 0.2f;
    // Steps() would advance the fixture's world, so this one is stepped by hand. Contacts are not
    // dispatched, as nothing here listens to them.
    for (int i = 0; i < 60; ++i) w.Step(0.02f);
    EXPECT_LT(ghost.GetTransform().Position().y, -1);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.3f, 0.02f);
}

// The names run against the creation order on purpose, so sorting by name would fail. No step is
// run before the queries: they must themselves pick up new colliders and the position Moved was
// given after its creation. Moved then spans -0.3 to 0.7 on both axes and so covers (0.1, 0.1).
TEST_F(PhysicsTest, PointQueryFindsTriggersAndSolidsInCreationOrder) {
    Box("Second", {0.5f, 0}, {2, 2}, false);
    Box("First", {0, 0}, {1, 1}, true);
    auto& far = Box("Far", {5, 0}, {1, 1}, true);
    auto& moved = Box("Moved", {9, 9}, {1, 1}, true);
    moved.GetTransform().SetPosition({0.2f, 0.2f, 0});  // a query sees where objects stand now
    std::vector<std::string> names;
    for (Collider2D* c : world.OverlapPointAll({0.1f, 0.1f})) names.push_back(c->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "First", "Moved"}));
    EXPECT_EQ(world.OverlapPoint({5, 0}), far.GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({20, 0}), nullptr);
    // The last argument is a layer mask; none of these objects was put on layer 3, so the same
    // point finds nothing.
    EXPECT_TRUE(world.OverlapPointAll({0.1f, 0.1f}, 1u << 3).empty());
}

TEST_F(PhysicsTest, ConcaveAndLargePolygonsAreCutIntoConvexPieces) {
    EXPECT_EQ(ConvexPieces({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).size(), 1u);
    // Five corners with the one at (1, 1) pointing inwards give 5 - 2 = 3 triangles.
    EXPECT_EQ(ConvexPieces({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}).size(), 3u);  // a notch: triangles
    std::vector<Vec2> circle;
    // Twenty points 0.314159 radians apart go once round the circle. The outline is convex, but
    // Box2D allows at most 8 vertices per polygon by default, so it still has to be cut.
    for (int i = 0; i < 20; ++i) circle.push_back({std::cos(i * 0.314159f), std::sin(i * 0.314159f)});
    auto pieces = ConvexPieces(circle);
    EXPECT_GT(pieces.size(), 1u);
    for (const auto& p : pieces) EXPECT_LE(p.size(), 8u);
    EXPECT_TRUE(ConvexPieces({{0, 0}, {1, 0}, {2, 0}}).empty());  // no area
    EXPECT_TRUE(ConvexPieces({{0, 0}, {0, 0}}).empty());
}

// A flipper: a dynamic bar hinged at its left end to the world, driven by its motor within limits.
class FlipperTest : public PhysicsTest {
protected:
    GameObject* flipper = nullptr;
    HingeJoint2D* hinge = nullptr;

    // The base SetUp must run too, as it sets the gravity. The hinge is given no connected body,
    // which pins the bar to the world, and the bar's points start at x = 0, so the object's origin
    // is its left end.
    void SetUp() override {
        PhysicsTest::SetUp();
        flipper = &Object("Flipper", {0, 0});
        auto& body = flipper->AddComponent<Rigidbody2D>();
        body.mass = 1;
        auto& bar = flipper->AddComponent<PolygonCollider2D>();
        bar.points = {{0, -0.1f}, {1.2f, -0.05f}, {1.2f, 0.05f}, {0, 0.1f}};
        hinge = &flipper->AddComponent<HingeJoint2D>();
        hinge->useMotor = true;
        // Speed first, then the maximum torque. The sign of the speed picks the limit the bar is
        // driven to: negative holds it at -30, positive at 30.
        hinge->motor = {-50000, 5000};
        hinge->useLimits = true;
        hinge->limits = {-30, 30};
    }
};

TEST_F(FlipperTest, MotorRaisesItToItsLimitAndBringsItBack) {
    Steps(20);
    EXPECT_NEAR(hinge->JointAngle(), -30, 1.5f);
    // Only the speed is reversed; the torque is read back from the hinge so that it stays as SetUp
    // chose it. Ten steps, 0.2 s, must be enough for the full swing of 60 degrees.
    hinge->SetMotor({50000, hinge->Motor().maxMotorTorque});
    Steps(10);
    EXPECT_NEAR(hinge->JointAngle(), 30, 1.5f);
    EXPECT_NEAR(flipper->GetTransform().EulerAngles().z, 30, 1.5f);
    EXPECT_NEAR(flipper->GetTransform().Position().x, 0, 0.01f);  // it turns about its pin
    hinge->SetMotor({-50000, hinge->Motor().maxMotorTorque});
    Steps(10);
    EXPECT_NEAR(hinge->JointAngle(), -30, 1.5f);
}

TEST_F(FlipperTest, AFastBallDoesNotTunnelThroughIt) {
    Steps(20);  // resting down at -30 degrees
    hinge->SetMotor({50000, 5000});
    // Turned off only after the bar has settled, so the ball's speed is exactly the one given
    // below: 90 * 0.02 = 1.8 per step.
    world.SetGravity({0, 0});
    // 1.8 m per step, the bar is 0.1 m thick: from this height the steps land either side of it, so
    // only continuous collision sees the hit (the ball without it ends far below).
    auto& ball = Ball("Ball", {0.8f, 1.8f});
    // Ball() makes the body a bullet. Box2D needs that here, because it runs continuous collision
    // between two dynamic bodies only if one of them is a bullet.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, -90});
    Steps(30);
    EXPECT_GT(ball.GetTransform().Position().y, 0);
}

// The block spans 3 by 0.3 around the pin and the bar lies wholly inside it, so the two overlap
// from the start. Whether they count as touching then depends on the hinge alone. The flag is
// flipped after the joint has been built, so the change must also reach an existing joint.
TEST_F(FlipperTest, ConnectedBodiesCollideOnlyWhenAsked) {
    auto& base = Object("Base", {0, 0});
    base.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& block = base.AddComponent<BoxCollider2D>();
    block.size = {3, 0.3f};
    hinge->connectedBody = base.GetComponent<Rigidbody2D>();
    hinge->useMotor = false;
    world.SetGravity({0, 0});
    Steps(5);
    EXPECT_EQ(world.TouchingPairCount(), 0u);
    hinge->enableCollision = true;
    Steps(5);
    EXPECT_EQ(world.TouchingPairCount(), 1u);
}

// A collider built as static under Holder/Mid/Piece, then a change of the hierarchy or its bodies: the
// collider belongs to the body that is now nearest above it (Box2D's fixture too), or to none.
struct OwnerCase {
    const char* name;
    // Runs once the collider has been built as static. The objects are passed in because the cases
    // are defined outside the fixture.
    std::function<void(GameObject& holder, GameObject& mid, GameObject& piece, GameObject& carrier)> change;
    const char* owner;  // the object of the body it now moves with; "" for none
};

class ColliderOwnerTest : public PhysicsTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(ColliderOwnerTest, FollowsTheNearestBodyAboveIt) {
    world.SetGravity({0, 0});
    auto& holder = Object("Holder", {0, 0});
    auto& mid = GameObject::Create("Mid", &holder.GetTransform());
    auto& piece = GameObject::Create("Piece", &mid.GetTransform());
    auto& collider = piece.AddComponent<CircleCollider2D>();
    auto& carrier = Object("Carrier", {5, 0});
    carrier.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    // Builds the collider before the change, so each case tests a move from one owner to another
    // and not merely the first choice of a body.
    Steps(2);
    ASSERT_EQ(collider.AttachedRigidbody(), nullptr);
    GetParam().change(holder, mid, piece, carrier);
    Steps(2);
    Object("Unrelated", {9, 9}).AddComponent<BoxCollider2D>();  // a new object changes nothing of the piece's
    Steps(2);
    // Exactly one: the fixture on the former body must be gone, not left beside the new one.
    ASSERT_EQ(collider.Fixtures().size(), 1u);
    Rigidbody2D* rb = collider.AttachedRigidbody();
    EXPECT_EQ(rb ? rb->GetGameObject().Name() : "", GetParam().owner);
    // Checks Box2D's side as well as the engine's: a collider could name the right body while its
    // fixture still hangs on the old one. Without an owner the fixture must sit on a static body.
    if (rb) EXPECT_EQ(collider.Fixtures()[0]->GetBody(), rb->Body());
    else EXPECT_EQ(collider.Fixtures()[0]->GetBody()->GetType(), b2_staticBody);
}

// Each case name becomes part of the test's name, so GoogleTest needs them unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Hierarchy, ColliderOwnerTest,
    ::testing::Values(
        OwnerCase{"PieceMovedUnderABody", [](GameObject&, GameObject&, GameObject& p, GameObject& c) { p.GetTransform().SetParent(&c.GetTransform()); }, "Carrier"},
        OwnerCase{"AncestorMovedUnderABody", [](GameObject&, GameObject& m, GameObject&, GameObject& c) { m.GetTransform().SetParent(&c.GetTransform()); }, "Carrier"},
        OwnerCase{"InactivePieceMovedUnderABody", [](GameObject&, GameObject&, GameObject& p, GameObject& c) {
            // The parent changes while the piece is inactive, so the new body has to be found when
            // it is activated again.
            p.SetActive(false);
            p.GetTransform().SetParent(&c.GetTransform());
            p.SetActive(true);
        }, "Carrier"},
        OwnerCase{"BodyAddedToAnAncestor", [](GameObject& h, GameObject&, GameObject&, GameObject&) { h.AddComponent<Rigidbody2D>(); }, "Holder"},
        OwnerCase{"BodyAddedToAnInactiveAncestor", [](GameObject& h, GameObject&, GameObject&, GameObject&) {
            h.SetActive(false);
            h.AddComponent<Rigidbody2D>();
            h.SetActive(true);
        }, "Holder"},
        OwnerCase{"NearerBodyAddedBelowABody", [](GameObject& h, GameObject& m, GameObject&, GameObject&) {
            h.AddComponent<Rigidbody2D>();
            // The step attaches the piece to Holder's body first. Without it both bodies would be
            // there at the next build, and the handover from the farther body to the nearer one
            // would go untested.
            PhysicsWorld::Of(h.GetPlatform()).Step(0.02f);
            m.AddComponent<Rigidbody2D>();
        }, "Mid"},
        OwnerCase{"MovedOutFromUnderItsBody", [](GameObject& h, GameObject&, GameObject& p, GameObject&) {
            h.AddComponent<Rigidbody2D>();
            // Again a step to attach the piece to the holder's body, so that unparenting it really
            // takes it off a body and makes it static once more.
            PhysicsWorld::Of(h.GetPlatform()).Step(0.02f);
            p.GetTransform().SetParent(nullptr);
        }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
