/*
 * Exercises game objects as a tree: how transforms and rectangles combine local values with those
 * of their parents, how components and objects are found, and what ends when an object is
 * destroyed. Each test starts a Harness before it creates objects, and the objects then live in
 * that harness's active scene. Destruction is checked after a frame has been run. World values are
 * mostly compared within a small tolerance, since they pass through rotations.
 */
#include "engine/Recorder.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Transform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Asking Create for TransformKind::Rect is what makes the static_cast valid; with a plain
// transform it would be undefined behaviour.
engine::RectTransform& MakeRect(const char* name, engine::Transform* parent) {
    return static_cast<engine::RectTransform&>(GameObject::Create(name, parent, engine::TransformKind::Rect).GetTransform());
}

TEST(Transform, RotationReadsBackInZeroTo360) {
    struct Case {
        float set;
        float read;
    };
    engine::Harness h;
    auto& t = GameObject::Create("o").GetTransform();
    // Angles are brought into the range from 0 up to but not including 360 by whole turns: -90 +
    // 360 = 270, and 725 - 2 * 360 = 5. A full turn reads as 0, not 360.
    for (Case c : {Case{0, 0}, {-90, 270}, {360, 0}, {725, 5}, {-720, 0}, {359.5f, 359.5f}}) {
        t.SetLocalEulerAngles({0, 0, c.set});
        EXPECT_FLOAT_EQ(t.LocalEulerAngles().z, c.read) << c.set;
    }
}

TEST(Transform, WorldValuesComposeThroughParents) {
    engine::Harness h;
    auto& parent = GameObject::Create("parent").GetTransform();
    auto& child = GameObject::Create("child", &parent).GetTransform();
    parent.SetLocalPosition({10, 0, 1});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 3, 1});
    child.SetLocalPosition({1, 1, -1});
    child.SetLocalEulerAngles({0, 0, 300});

    // (1, 1) scaled to (2, 3), turned 90 degrees to (-3, 2), moved by (10, 0).
    ExpectNear(child.Position(), {7, 2, 0}, "position");
    // The angles add up to 90 + 300 = 390, which reads back as 30.
    EXPECT_FLOAT_EQ(child.EulerAngles().z, 30);
    ExpectNear(child.LossyScale(), {2, 3, 1}, "lossy scale");
    // 0.5236 radians is 30 degrees. The direction comes from the rotation alone: the parent's
    // uneven scale neither bends nor stretches it.
    ExpectNear(child.Right(), {std::cos(0.5236f), std::sin(0.5236f), 0}, "right");
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({4, -2, 5})), {4, -2, 5}, "round trip");

    child.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0}, "set world position");
    // The way back undoes the parent in reverse order: (0, 0) less (10, 0) is (-10, 0), turned by
    // -90 degrees it is (0, 10), and divided by (2, 3) it is (0, 10/3). The depth is 0 - 1 = -1.
    ExpectNear(child.LocalPosition(), {0, 10.0f / 3.0f, -1}, "its local position");
}

TEST(Transform, WorldValuesReadAgainFollowEveryChangeUpTheTree) {
    engine::Harness h;
    auto& top = GameObject::Create("top").GetTransform();
    auto& middle = GameObject::Create("middle", &top).GetTransform();
    auto& leaf = GameObject::Create("leaf", &middle).GetTransform();
    auto& other = GameObject::Create("other").GetTransform();
    leaf.SetLocalPosition({1, 0, 0});
    other.SetLocalPosition({0, 10, 0});
    // The reads between the changes matter: a world value kept from one read must not be given out
    // again after something above the leaf has changed.
    ExpectNear(leaf.Position(), {1, 0, 0}, "at first");

    top.SetLocalPosition({5, 0, 0});
    ExpectNear(leaf.Position(), {6, 0, 0}, "the top moved");
    middle.SetLocalEulerAngles({0, 0, 90});
    // The leaf's (1, 0) turns to (0, 1) about the middle, and the top adds (5, 0).
    ExpectNear(leaf.Position(), {5, 1, 0}, "the middle turned");
    top.SetLocalScale({2, 2, 1});
    // The scale applies to what lies below the top, not to its own position: (0, 1) becomes (0,
    // 2), then (5, 0) is added.
    ExpectNear(leaf.Position(), {5, 2, 0}, "the top scaled");
    // With false the middle keeps its local turn of 90 degrees and drops the top's move and scale,
    // so the leaf is at (0, 10) + (0, 1).
    middle.SetParent(&other, false);
    ExpectNear(leaf.Position(), {0, 11, 0}, "the middle moved under another parent");

    // A copy made and read on its own, then placed under a parent, reads through that parent.
    GameObject& copy = GameObject::Instantiate(leaf.GetGameObject());
    // The copy takes the leaf's local position (1, 0, 0) but not its parent, so local and world
    // values are the same here.
    ExpectNear(copy.GetTransform().Position(), {1, 0, 0}, "the copy at a root");
    GameObject& placed = GameObject::Instantiate(leaf.GetGameObject(), &other);
    ExpectNear(placed.GetTransform().Position(), {1, 10, 0}, "a copy placed under other");

    // Rectangles: a child placed against its parent's rectangle follows the parent's size.
    auto& panel = MakeRect("panel", nullptr);
    panel.SetSizeDelta({100, 100});
    auto& corner = MakeRect("corner", &panel);
    // Both anchors at (1, 1) tie the rectangle to the parent's top right corner. From the panel's
    // central pivot that is half its size away: 50 for a width of 100, 150 for 300.
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    ExpectNear(corner.Position(), {50, 50, 0}, "the corner of 100 x 100");
    panel.SetSizeDelta({300, 100});
    ExpectNear(corner.Position(), {150, 50, 0}, "the corner of 300 x 100");
}

// Two siblings get the same poses, one through the combined call and one through two separate
// setters, and must end with identical local values. For plain transforms the combined call must
// also raise the change count once at most.
TEST(Transform, PositionAndRotationSetTogetherComeOutAsSetInTurnCountedOnce) {
    engine::Harness h;
    auto& parent = GameObject::Create("parent").GetTransform();
    parent.SetLocalPosition({3, -2, 1});
    parent.SetLocalEulerAngles({0, 0, 37});
    parent.SetLocalScale({1.5f, 0.5f, 1});
    struct Pose {
        Vec3 position;
        float angle;
        unsigned changes;  // of a plain transform's matrix count
    };
    for (engine::TransformKind kind : {engine::TransformKind::Plain, engine::TransformKind::Rect}) {
        auto& together = GameObject::Create("together", &parent, kind).GetTransform();
        auto& inTurn = GameObject::Create("inTurn", &parent, kind).GetTransform();
        // The third pose repeats the second, so nothing changes and the count must stay as it is.
        for (Pose pose : {Pose{{1, 2, 0.5f}, 10, 1}, {{-4.25f, 0.1f, 0}, -200, 1}, {{-4.25f, 0.1f, 0}, -200, 0}, {{0, 0, 0}, 725, 1}}) {
            // Only the difference from this point counts, because the count runs on from one pose
            // to the next.
            const std::uint32_t before = together.MatrixChanges();
            together.SetPositionAndEulerAngles(pose.position, {0, 0, pose.angle});
            inTurn.SetPosition(pose.position);
            inTurn.SetEulerAngles({0, 0, pose.angle});
            // Compared exactly, without a tolerance: the combined call has to round just as the
            // separate ones do.
            EXPECT_EQ(together.LocalPosition(), inTurn.LocalPosition()) << pose.angle;
            EXPECT_EQ(together.LocalEulerAngles().z, inTurn.LocalEulerAngles().z) << pose.angle;
            if (kind == engine::TransformKind::Plain) {
                EXPECT_EQ(together.MatrixChanges() - before, pose.changes) << pose.angle;
            }
        }
    }
}

TEST(Transform, SetParentKeepsWorldValuesOrLocalOnes) {
    engine::Harness h;
    auto& a = GameObject::Create("a").GetTransform();
    auto& b = GameObject::Create("b").GetTransform();
    auto& item = GameObject::Create("item").GetTransform();
    b.SetLocalPosition({5, 5, 0});
    b.SetLocalScale({2, 2, 2});
    b.SetLocalEulerAngles({0, 0, 45});
    item.SetLocalPosition({1, 2, 3});
    item.SetLocalScale({4, 4, 4});

    // True keeps the world values, so the local ones are worked out anew: the world scale 4 under
    // a parent scaled by 2 becomes a local scale of 2.
    item.SetParent(&b, true);
    ExpectNear(item.Position(), {1, 2, 3}, "kept world position");
    ExpectNear(item.LossyScale(), {4, 4, 4}, "kept world scale");
    EXPECT_NEAR(item.EulerAngles().z, 0, 1e-4);
    EXPECT_EQ(b.ChildCount(), 1u);

    item.SetParent(&a, false);
    // The 2 comes from the move under b. With false it is carried over as it is, so the world
    // scale drops from 4 to 2.
    ExpectNear(item.LocalScale(), {2, 2, 2}, "kept local scale");
    EXPECT_EQ(item.Parent(), &a);
    EXPECT_EQ(b.ChildCount(), 0u);

    engine::LogCapture log;
    // The item is a child of a by now, so this would close a loop in the tree. The call is refused
    // with a log message and a stays at the root.
    a.SetParent(&item);
    EXPECT_EQ(a.Parent(), nullptr) << "an object cannot go under its own child";
    EXPECT_TRUE(log.Contains("under itself or its own child"));
}

TEST(RectTransform, OffsetsFillTheParentAndSizeGrowsAboutThePivot) {
    engine::Harness h;
    auto& root = MakeRect("canvas", nullptr);
    root.SetSizeDelta({640, 1136});
    auto& fill = MakeRect("fill", &root);
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    fill.SetOffsetMin({0, 0});
    fill.SetOffsetMax({0, 0});
    // The rectangle is given relative to the pivot, here the centre, so it starts at minus half
    // the size: (-320, -568).
    EXPECT_EQ(fill.GetRect(), (engine::Rect{-320, -568, 640, 1136}));
    // The size delta is what the rectangle has beyond the span of its anchors. They span the whole
    // parent here, so it is 0.
    EXPECT_EQ(fill.SizeDelta(), (engine::Vec2{0, 0}));

    fill.SetOffsetMin({10, 20});
    fill.SetOffsetMax({-30, -40});
    // Positive minimum and negative maximum offsets both shrink the rectangle: 640 - 10 - 30 = 600
    // wide and 1136 - 20 - 40 = 1076 high.
    EXPECT_EQ(fill.GetRect().width, 600);
    EXPECT_EQ(fill.GetRect().height, 1076);
    EXPECT_EQ(fill.OffsetMin(), (engine::Vec2{10, 20}));
    EXPECT_EQ(fill.OffsetMax(), (engine::Vec2{-30, -40}));

    auto& bar = MakeRect("bar", &root);
    bar.SetPivot({0.5f, 0});
    bar.SetAnchoredPosition({0, -500});
    bar.SetSizeDelta({200, 100});
    Vec3 bottom = bar.Position();
    bar.SetSizeDelta({200, 160});
    EXPECT_EQ(bar.Position(), bottom) << "growing about a bottom pivot keeps the bottom edge";
    // The pivot lies at half the width and at the bottom, so x starts at -100 and y at 0, and the
    // added height goes upwards only.
    EXPECT_EQ(bar.GetRect(), (engine::Rect{-100, 0, 200, 160}));
    ExpectNear(bar.LocalPosition(), {0, -500, 0}, "centre anchors: local = anchored");
}

// Special derives from Marker, so a search for Marker must find both, while a search for Special
// must pass over a plain Marker.
struct Marker : engine::Behaviour {};
struct Special : Marker {};

TEST(GameObject, FindsComponentsDownAndUpTheTree) {
    engine::Harness h;
    auto& root = GameObject::Create("root");
    auto& a = GameObject::Create("a", &root.GetTransform());
    auto& a1 = GameObject::Create("a1", &a.GetTransform());
    auto& b = GameObject::Create("b", &root.GetTransform());
    auto* inA1 = &a1.AddComponent<Special>();
    auto* inB = &b.AddComponent<Marker>();
    // Only a is switched off; a1 below it counts as inactive through its parent.
    a.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), inB) << "inactive subtrees are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), inA1) << "pre-order with inactive included";
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{inA1, inB}));
    // The only Special sits under the inactive a, so the default search does not reach it.
    EXPECT_EQ(root.GetComponentInChildren<Special>(), nullptr);
    // The search upwards begins with the object itself, which is where this component is.
    EXPECT_EQ(a1.GetComponentInParent<Special>(true), inA1);
    EXPECT_EQ(inB->GetComponentInParent<Special>(), nullptr);
    EXPECT_NE(dynamic_cast<Special*>(a1.GetComponent<Marker>()), nullptr) << "type tests by dynamic_cast";
    EXPECT_EQ(root.FindChild("a/a1"), &a1);
    EXPECT_EQ(a1.Path(), "root/a/a1");
}

TEST(GameObject, FindSearchesActiveObjectsByNameAndTag) {
    engine::Harness h;
    auto& sound = GameObject::Create("SoundManager");
    auto& cam = GameObject::Create("Camera", &sound.GetTransform());
    cam.SetTag("MainCamera");
    auto& hidden = GameObject::Create("EventSystem");
    hidden.SetActive(false);

    EXPECT_EQ(GameObject::Find("SoundManager"), &sound);
    EXPECT_EQ(GameObject::Find("SoundManager/Camera"), &cam);
    EXPECT_EQ(GameObject::Find("EventSystem"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), &cam);
    sound.SetActive(false);
    // The camera itself was never switched off; its inactive parent is enough to hide it from the
    // search.
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(h.Find("SoundManager/Camera"), &cam) << "the harness finds inactive objects too";
}

TEST(Ref, ReadsAsGoneOnceItsObjectIsDestroyed) {
    engine::Harness h;
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.GetTransform());
    engine::Ref<GameObject> parentRef = &parent;
    engine::Ref<Marker> markerRef = &child.AddComponent<Marker>();
    engine::Ref<engine::Behaviour> asBase = markerRef;
    EXPECT_TRUE(parentRef && markerRef && asBase);

    GameObject::Destroy(&parent);
    // Destroying an object twice before the next frame must do no harm.
    GameObject::Destroy(&parent);
    h.RunFrames(1);
    EXPECT_FALSE(parentRef);
    // Only the parent was destroyed, but its child and the child's components go with it, and a
    // reference to one of those reads as null too.
    EXPECT_EQ(markerRef.Get(), nullptr);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

TEST(GameObject, RunTimeObjectsJoinTheirParentsScene) {
    engine::Harness h;
    auto& root = GameObject::Create("root");
    auto& child = GameObject::Create("child", &root.GetTransform());
    EXPECT_TRUE(root.GetScene().IsValid());
    EXPECT_EQ(child.GetScene(), root.GetScene());
    // An object created without a parent goes into the active scene.
    EXPECT_EQ(root.GetScene(), h.GetPlatform().GetScenes().GetActiveScene());
    // The child belongs to the same scene but is not listed, as it is not a root.
    EXPECT_EQ(root.GetScene().RootObjects(), (std::vector<GameObject*>{&root}));
}

TEST(Component, SubscriptionWhileAliveEndsWithItsObject) {
    engine::Harness h;
    engine::Event<int> event;
    int calls = 0;
    auto& o = GameObject::Create("listener");
    auto& m = o.AddComponent<Marker>();
    m.SubscribeWhileAlive(event, [&](int) { ++calls; });
    event.Invoke(1);
    GameObject::Destroy(&o);
    h.RunFrames(1);
    event.Invoke(2);
    EXPECT_EQ(calls, 1);
    // The handler must be gone from the event, not merely silent, or a long-lived event would
    // gather dead handlers.
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
