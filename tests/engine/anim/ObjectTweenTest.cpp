/*
 * Runs the tween shortcuts on real objects inside a harness and reads the objects back after a
 * counted number of frames. Each test creates its objects, starts tweens on them, steps the frames
 * and compares positions, angles, sizes or colours with values worked out by hand. Besides the
 * plain shortcuts it covers jump and shake, sequences that loop, game time against real time, and
 * what becomes of a tween when its object is destroyed. Nothing moves between calls to RunFrames,
 * so the frame counts decide what each check sees.
 */
#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::GameObject;
using engine::RectTransform;
using engine::RotateMode;
using engine::Transform;
using engine::Tweener;
using engine::Vec2;
using engine::Vec3;

// Frames of 0.05 s, so a 0.5 s tween is ten frames.
engine::HarnessOptions Frames20() {
    engine::HarnessOptions o;
    // 15 ticks make the 0.05 s, which puts 300 ticks in a second.
    o.frameTicks = 15;
    return o;
}

// Compares each axis on its own within 0.001, so a failure shows which axis is off; the text tells
// which case and moment it was.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Lifts a 2D value to 3D with z at 0, so that the rect cases fit the same read function and check
// as the others.
Vec3 Of(Vec2 v) { return {v.x, v.y, 0}; }

// Takes each shortcut through the same run: set up, start, check half way, check the end. The axes
// a shortcut does not name are given values of their own in several cases, so a tween that
// overwrites them shows up.
TEST(ObjectTweens, ShortcutsDriveWhatTheyNameAndLeaveTheRest) {
    struct Case {
        std::string name;
        // May be empty, when the object's initial state will do.
        std::function<void(Transform&)> setUp;
        // Returns the tween unconfigured; the loop below adds the ease and the completion handler
        // for all cases alike.
        std::function<std::shared_ptr<Tweener>(Transform&)> start;
        std::function<Vec3(Transform&)> read;
        // Expected after 0.25 s of 0.5 s. With a linear ease it is the mean of start and end.
        Vec3 half;
        Vec3 end;
    };
    // An unchecked cast. It holds because the loop creates its objects with TransformKind::Rect;
    // with another kind it would be undefined behaviour.
    auto rect = [](Transform& t) -> RectTransform& { return static_cast<RectTransform&>(t); };
    // Carries the z angle in the x slot, so the rotation rows give their expected angles as the
    // first number.
    auto angle = [](Transform& t) { return Vec3{t.LocalEulerAngles().z, 0, 0}; };
    // The half way values follow from the starts. "size delta" begins at (100, 100), so on the way
    // to (538, 110) it passes (319, 105). "rotate z shortest" goes from -10 up to 10 and passes 0,
    // where the absolute turn from 350 down to 10 passes 180.
    const std::vector<Case> cases = {
        // The parent sits at (1, 0, 0) with scale 2: world and local values differ.
        {"move", {}, [](Transform& t) { return engine::TweenMove(t, {3, 2, 1}, 0.5f); },
         [](Transform& t) { return t.Position(); }, {2, 1, 0.5f}, {3, 2, 1}},
        {"move x", [](Transform& t) { t.SetPosition({1, 5, 0}); },
         [](Transform& t) { return engine::TweenMoveX(t, 3, 0.5f); }, [](Transform& t) { return t.Position(); },
         {2, 5, 0}, {3, 5, 0}},
        {"move y", [](Transform& t) { t.SetPosition({4, 0, 0}); },
         [](Transform& t) { return engine::TweenMoveY(t, -2, 0.5f); }, [](Transform& t) { return t.Position(); },
         {4, -1, 0}, {4, -2, 0}},
        {"local move", {}, [](Transform& t) { return engine::TweenLocalMove(t, {2, 4, 0}, 0.5f); },
         [](Transform& t) { return t.LocalPosition(); }, {1, 2, 0}, {2, 4, 0}},
        {"local move y", [](Transform& t) { t.SetLocalPosition({7, 0, 0}); },
         [](Transform& t) { return engine::TweenLocalMoveY(t, 1, 0.5f); },
         [](Transform& t) { return t.LocalPosition(); }, {7, 0.5f, 0}, {7, 1, 0}},
        {"scale uniform", {}, [](Transform& t) { return engine::TweenScale(t, 3, 0.5f); },
         [](Transform& t) { return t.LocalScale(); }, {2, 2, 2}, {3, 3, 3}},
        {"scale 3D", {}, [](Transform& t) { return engine::TweenScale(t, Vec3{0, 2, 1}, 0.5f); },
         [](Transform& t) { return t.LocalScale(); }, {0.5f, 1.5f, 1}, {0, 2, 1}},
        {"scale x", {}, [](Transform& t) { return engine::TweenScaleX(t, 0, 0.5f); },
         [](Transform& t) { return t.LocalScale(); }, {0.5f, 1, 1}, {0, 1, 1}},
        {"scale y", {}, [](Transform& t) { return engine::TweenScaleY(t, 2, 0.5f); },
         [](Transform& t) { return t.LocalScale(); }, {1, 1.5f, 1}, {1, 2, 1}},
        // From -10 (read back as 350) to 10: as the numbers say it turns back through 180.
        {"rotate z absolute", [](Transform& t) { t.SetLocalEulerAngles({0, 0, -10}); },
         [](Transform& t) { return engine::TweenLocalRotateZ(t, 10, 0.5f); }, angle, {180, 0, 0}, {10, 0, 0}},
        {"rotate z shortest", [](Transform& t) { t.SetLocalEulerAngles({0, 0, -10}); },
         [](Transform& t) { return engine::TweenLocalRotateZ(t, 10, 0.5f, RotateMode::Shortest); }, angle,
         {0, 0, 0}, {10, 0, 0}},
        {"anchored position", {}, [&](Transform& t) { return engine::TweenAnchorPos(rect(t), {100, -50}, 0.5f); },
         [&](Transform& t) { return Of(rect(t).AnchoredPosition()); }, {50, -25, 0}, {100, -50, 0}},
        {"anchored x", [&](Transform& t) { rect(t).SetAnchoredPosition({0, 30}); },
         [&](Transform& t) { return engine::TweenAnchorPosX(rect(t), 40, 0.5f); },
         [&](Transform& t) { return Of(rect(t).AnchoredPosition()); }, {20, 30, 0}, {40, 30, 0}},
        {"anchored y", [&](Transform& t) { rect(t).SetAnchoredPosition({30, 0}); },
         [&](Transform& t) { return engine::TweenAnchorPosY(rect(t), 40, 0.5f); },
         [&](Transform& t) { return Of(rect(t).AnchoredPosition()); }, {30, 20, 0}, {30, 40, 0}},
        {"size delta", {}, [&](Transform& t) { return engine::TweenSizeDelta(rect(t), {538, 110}, 0.5f); },
         [&](Transform& t) { return Of(rect(t).SizeDelta()); }, {319, 105, 0}, {538, 110, 0}},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so that no object or tween of one case is still there in
        // the next.
        engine::Harness h(Frames20());
        auto& parent = GameObject::Create("parent", nullptr, engine::TransformKind::Rect);
        // Keeps world and local space apart: a child at local (2, 4, 0) stands at world (5, 8, 0),
        // so a shortcut that wrote to the wrong space would miss its expected values.
        parent.GetTransform().SetPosition({1, 0, 0});
        parent.GetTransform().SetLocalScale({2, 2, 2});
        auto& object = GameObject::Create("object", &parent.GetTransform(), engine::TransformKind::Rect);
        Transform& t = object.GetTransform();
        // Calling an empty std::function throws, hence the test first.
        if (c.setUp) c.setUp(t);
        int completed = 0;
        // The ease is set explicitly because the half way values hold for a linear course only.
        c.start(t)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
        h.RunFrames(5);
        ExpectNear(c.read(t), c.half, c.name + " half way");
        h.RunFrames(5);
        ExpectNear(c.read(t), c.end, c.name + " at the end");
        // Counts the calls, so a completion raised twice fails as well as one that never comes.
        EXPECT_EQ(completed, 1) << c.name;
    }
}

// Steps one frame at a time, because the limits of the shake and the height of the jump have to
// hold along the way and not just at the end.
TEST(ObjectTweens, JumpAndShakeFollowTheirParameters) {
    engine::Harness h(Frames20());
    auto& ball = GameObject::Create("ball");
    auto& camera = GameObject::Create("camera");
    // The z of -10 gives the shake a starting point other than the origin, to which it has to
    // return.
    camera.GetTransform().SetLocalPosition({0, 0, -10});
    // One hop of 0.4 to (2, 0): the peak is 0.4 above the straight line, half way.
    engine::TweenJump(ball.GetTransform(), {2, 0, 0}, 0.4f, 1, 0.5f)->SetEase(Ease::Linear);
    engine::TweenShakePosition(camera.GetTransform(), 0.5f, {0.5f, 0.5f, 0}, 10, 90);
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        h.RunFrames(1);
        highest = std::max(highest, ball.GetTransform().Position().y);
        Vec3 c = camera.GetTransform().LocalPosition();
        // The strength bounds the offset on each axis; the small margin allows for float rounding.
        EXPECT_LE(std::abs(c.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(c.y), 0.5f + 1e-4f);
        EXPECT_FLOAT_EQ(c.z, -10) << "a zero strength leaves that axis alone";
        // Index 4 is the fifth frame, 0.25 s into the jump: half of the way to x = 2, at the full
        // height of 0.4.
        if (i == 4) ExpectNear(ball.GetTransform().Position(), {1, 0.4f, 0}, "jump peak");
    }
    // The largest height over all ten frames, so a jump that rose above 0.4 at another frame would
    // fail too.
    EXPECT_NEAR(highest, 0.4f, 1e-3f);
    ExpectNear(ball.GetTransform().Position(), {2, 0, 0}, "jump end");
    ExpectNear(camera.GetTransform().LocalPosition(), {0, 0, -10}, "shake ends where it started");
}

// Runs a looping sequence in game time next to a move in real time, then stops the game clock.
// Only the move may go on.
TEST(ObjectTweens, PlatformTweensStandStillAtTimeScaleZeroUnlessUnscaled) {
    engine::Harness h(Frames20());
    auto& arrow = GameObject::Create("arrow");
    auto& banner = GameObject::Create("banner");
    Transform& a = arrow.GetTransform();
    // The launcher's sweep: four legs of ArrowRotatePeriod (0.5) x 0.5 s the shorter way, endlessly.
    a.SetLocalEulerAngles({0, 0, 180});
    auto& tweens = h.GetPlatform().GetTweens();
    auto sweep = tweens.CreateSequence();
    // The angles go 180, 270, 360, 270, 180, with five frames to a leg and twenty to a loop. After
    // the second leg the arrow reads 0, so the third has to take the shorter way to turn back by
    // 90 degrees instead of forward by 270.
    sweep->Append(engine::TweenLocalRotateZ(a, 270, 0.25f, RotateMode::Shortest)->SetEase(Ease::InQuad))
        ->Append(engine::TweenLocalRotateZ(a, 360, 0.25f, RotateMode::Shortest)->SetEase(Ease::OutQuad))
        ->Append(engine::TweenLocalRotateZ(a, 270, 0.25f, RotateMode::Shortest)->SetEase(Ease::InQuad))
        ->Append(engine::TweenLocalRotateZ(a, 180, 0.25f, RotateMode::Shortest)->SetEase(Ease::OutQuad))
        ->SetLoops(engine::kInfiniteLoops);
    engine::TweenMoveX(banner.GetTransform(), 10, 1)->SetEase(Ease::Linear)->SetUpdate(engine::UpdateType::Unscaled);

    h.RunFrames(5);
    EXPECT_NEAR(a.LocalEulerAngles().z, 270, 1e-2f);
    h.RunFrames(5);
    EXPECT_NEAR(a.LocalEulerAngles().z, 0, 1e-2f);
    h.RunFrames(10);
    EXPECT_NEAR(a.LocalEulerAngles().z, 180, 1e-2f) << "one sweep there and back takes 1 s";
    EXPECT_NEAR(banner.GetTransform().Position().x, 10, 1e-3f);

    // Goes back from 10 to 0 in twenty frames, five of them before the clock stops and ten after.
    engine::TweenMoveX(banner.GetTransform(), 0, 1)->SetEase(Ease::Linear)->SetUpdate(engine::UpdateType::Unscaled);
    h.RunFrames(5);
    // Read after five frames of the second loop; the angle must stay at this value while the time
    // scale is 0.
    float stopped = a.LocalEulerAngles().z;
    h.GetClock().SetTimeScale(0);
    h.RunFrames(10);
    EXPECT_FLOAT_EQ(a.LocalEulerAngles().z, stopped) << "game time stands still";
    // Fifteen of twenty frames have passed, so 10 * (1 - 0.75) = 2.5 is left.
    EXPECT_NEAR(banner.GetTransform().Position().x, 2.5f, 1e-3f) << "real time goes on";
    // A stopped clock is not a pause: the sequence still counts as playing and only gets no time.
    EXPECT_TRUE(sweep->IsPlaying());
}

// Starts three kinds of tween on three objects, destroys the objects in mid course and checks that
// neither setters nor completion handlers run afterwards.
TEST(ObjectTweens, TweenOfADestroyedObjectDiesQuietly) {
    engine::Harness h(Frames20());
    struct Counter : engine::Behaviour {
        std::int64_t coins = 0;
    };
    auto& mover = GameObject::Create("mover");
    auto& hud = GameObject::Create("hud");
    auto& counter = hud.AddComponent<Counter>();
    auto& other = GameObject::Create("other");
    std::vector<std::string> done;
    auto move = engine::TweenMove(mover.GetTransform(), {5, 0, 0}, 0.5f)->OnComplete([&] { done.push_back("move"); });
    int sets = 0;
    // The lambdas keep this plain pointer, which dangles once the component is gone. Passing the
    // counter as the owner is what ties the tween's life to it.
    Counter* c = &counter;
    // The target of 10^12 does not fit in 32 bits, so the value has to be tweened as a 64-bit
    // integer.
    auto count = engine::TweenValue<std::int64_t>(
                     counter, [c] { return c->coins; },
                     [c, &sets](std::int64_t v) {
                         c->coins = v;
                         ++sets;
                     },
                     1'000'000'000'000LL, 0.5f)
                     ->OnComplete([&] { done.push_back("count"); });
    // A sequence dies with a target inside it.
    auto sequence = h.GetPlatform().GetTweens().CreateSequence();
    // OnComplete follows Append and so belongs to the sequence, not to the scale tween inside it.
    sequence->Append(engine::TweenScale(other.GetTransform(), 0, 0.5f))->OnComplete([&] { done.push_back("seq"); });

    h.RunFrames(3);
    GameObject::Destroy(&mover);
    GameObject::Destroy(&hud);
    GameObject::Destroy(&other);
    h.RunFrames(1);  // destroyed at the end of this frame
    // Taken after the frame that destroys the objects, since the setter may still run during that
    // frame.
    int setsBefore = sets;
    // Fourteen frames in all, past the ten each tween needs, so a tween that had survived would
    // have completed by now.
    h.RunFrames(10);
    EXPECT_EQ(sets, setsBefore) << "no setter runs on a destroyed owner";
    EXPECT_TRUE(done.empty()) << "no completion runs";
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(count->IsActive());
    EXPECT_FALSE(sequence->IsActive());
    // Inactive handles are not enough: the system must have let go of the tweens as well.
    EXPECT_EQ(h.GetPlatform().GetTweens().ActiveTweenCount(), 0);
}

}  // namespace

namespace {

// Fades, fills and tints several components at once. The three tweens on the widget's object run
// side by side on different properties and must not disturb each other.
TEST(ObjectTweens, WidgetAndSpriteShortcutsFadeTintAndFill) {
    engine::Harness h(Frames20());
    auto& object = GameObject::Create("widget", nullptr, engine::TransformKind::Rect);
    auto& image = object.AddComponent<engine::Image>();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    auto& sprite = GameObject::Create("sprite").AddComponent<engine::SpriteRenderer>();
    // Gives the fill a known start, so that half way to 0 is 0.5.
    image.SetFillAmount(1);
    engine::TweenAlpha(image, 0, 0.5f)->SetEase(Ease::Linear);
    engine::TweenFillAmount(image, 0, 0.5f)->SetEase(Ease::Linear);
    engine::TweenAlpha(group, 0.5f, 0.5f)->SetEase(Ease::Linear);
    engine::TweenColor(sprite, engine::Color{0, 0, 0, 1}, 0.5f)->SetEase(Ease::Linear);
    h.RunFrames(5);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-3f);
    // The group fades from 1 to 0.5, which makes 0.75 half way.
    EXPECT_NEAR(group.Alpha(), 0.75f, 1e-3f);
    EXPECT_NEAR(sprite.GetColor().r, 0.5f, 1e-3f);
    // Destroys the image in the middle of its tweens while the sprite, on another object, has five
    // frames to go.
    GameObject::Destroy(&object);
    h.RunFrames(10);  // the image's tweens die with it; the sprite's ends
    EXPECT_NEAR(sprite.GetColor().r, 0, 1e-3f);
}

}  // namespace
