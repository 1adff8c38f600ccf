// Panel transitions, looping decorations and press feedback, all with game time stopped: they run in
// real time (RotateObject by frames).
#include "ui/anim/ButtonScale.h"
#include "ui/anim/LoopingDecorations.h"
#include "ui/anim/PanelTransitions.h"

#include "engine/anim/Sequence.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/loop/TaskScheduler.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TransformKind;
using engine::Vec2;
using engine::Vec3;

// Stops game time for all tests here, so an animation that moves at all is running on real time or
// on frames. The harness runs 60 frames a second, which the frame counts below rely on.
class UIAnimationTest : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override { h.GetClock().SetTimeScale(0); }

    // An inactive interface object, so that fields and the rest look are set before Awake, as content does.
    static GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        auto& o = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr, TransformKind::Rect);
        o.SetActive(false);
        return o;
    }
    // The cast holds for objects from Make, which creates them with a rect transform.
    static RectTransform& RectOf(GameObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }
    // Asks the task scheduler, so it tells whether a transition's task is still going, not whether
    // a tween is still moving the object.
    bool Running(const engine::Behaviour& b) { return h.GetPlatform().GetTasks().RunningCount(b) > 0; }
    // Frames until the behaviour's tasks have ended (at most 10 s of them).
    int FramesUntilDone(const engine::Behaviour& b) {
        int frames = 0;
        // The limit keeps a transition that never ends from hanging the test; the count of 600
        // then fails the caller's comparison.
        while (Running(b) && frames < 600) {
            h.RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

// ---- panel transitions ------------------------------------------------------------------------------

TEST_F(UIAnimationTest, PanelMoveShownTwiceJumpsBackAndSlidesAgainAndSlidesOutBeforeTheClose) {
    auto& panel = Make("Panel");
    auto& content = RectOf(Make("Content", &panel));
    // Make leaves the child inactive as well, so it is activated here while the panel stays off
    // until its fields are set.
    content.GetGameObject().SetActive(true);
    // The slide changes x alone; the 40 must survive each step below.
    content.SetAnchoredPosition({0, 40});
    auto& move = panel.AddComponent<kvx::PanelMoveAnimation>();
    move.ContentRect = &content;
    panel.SetActive(true);

    move.TransitionIn();
    // Checked before a frame has run: TransitionIn places the content at its start position inside
    // the call.
    EXPECT_EQ(content.AnchoredPosition(), (Vec2{-500, 40}));
    h.RunSeconds(0.3);
    EXPECT_EQ(content.AnchoredPosition(), (Vec2{-10, 40}));
    EXPECT_FALSE(Running(move));

    move.TransitionIn();
    EXPECT_EQ(content.AnchoredPosition(), (Vec2{-500, 40})) << "jumps back to the start";
    // Part of the way through, to show the second showing really slides again and does not jump to
    // the end.
    h.RunSeconds(0.1);
    EXPECT_GT(content.AnchoredPosition().x, -500);
    EXPECT_LT(content.AnchoredPosition().x, -10);
    h.RunSeconds(0.2);
    EXPECT_EQ(content.AnchoredPosition(), (Vec2{-10, 40}));

    int closes = 0;
    move.TransitionOut([&closes] { ++closes; });
    // The slide out ends between 0.15 s and 0.25 s, and the close callback comes with its end,
    // once.
    h.RunSeconds(0.15);
    EXPECT_EQ(closes, 0) << "the close waits for the slide";
    EXPECT_LT(content.AnchoredPosition().x, -10);
    h.RunSeconds(0.1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(content.AnchoredPosition(), (Vec2{-500, 40}));
}

TEST_F(UIAnimationTest, FadeInWaitsOnlyItsDurationWithoutABannerAndWidensTheBannerWhenThereIsOne) {
    for (bool withBanner : {false, true}) {
        SCOPED_TRACE(withBanner ? "banner" : "no banner");
        auto& panel = Make("Panel");
        auto& group = Make("Content", &panel).AddComponent<engine::CanvasGroup>();
        group.GetGameObject().SetActive(true);
        auto& banner = Make("Banner", &panel);
        banner.SetActive(true);
        auto& fade = panel.AddComponent<kvx::FadeInAnimation>();
        fade.Content = &group;
        // Without this the banner object still exists but the animation does not know it, so its
        // scale must stay at 1.
        if (withBanner) fade.Banner = &banner;
        fade.Duration = 0.25f;
        panel.SetActive(true);

        fade.TransitionIn();
        EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
        // 0.2 s widening and 0.1 s settling of the banner come before the wait of Duration.
        double seconds = withBanner ? 0.2 + 0.1 + 0.25 : 0.25;
        // 0.25 s is 15 frames and 0.55 s is 33; one frame of tolerance covers where the task's
        // start and end fall.
        EXPECT_NEAR(FramesUntilDone(fade), seconds * 60, 1);
        EXPECT_FLOAT_EQ(group.Alpha(), 1);
        // The banner settles at 0.9 in y and z, while its x ends at full width.
        Vec3 bannerScale = withBanner ? Vec3{1, 0.9f, 0.9f} : Vec3{1, 1, 1};
        EXPECT_EQ(banner.GetTransform().LocalScale(), bannerScale);
        GameObject::Destroy(&panel);
        h.RunFrames(1);
    }
}

TEST_F(UIAnimationTest, PanelScaleAndTranslateEndAtTheirRestLookAndTheirCloseRunsAtOnce) {
    auto& panel = Make("Panel");
    auto& content = Make("Content", &panel);
    content.SetActive(true);
    auto& scale = panel.AddComponent<kvx::PanelScaleAnimation>();
    scale.Content = &content;
    auto& translate = panel.AddComponent<kvx::TranslateAnimation>();
    translate.Content = &RectOf(content);
    translate.FromPosition = {0, -300};
    translate.Duration = 0.3f;
    translate.DelayCallback = 0.1f;
    // Gets no Content, since its TransitionOut is the one thing used here.
    auto& fade = panel.AddComponent<kvx::FadeInAnimation>();
    panel.SetActive(true);

    scale.TransitionIn();
    EXPECT_EQ(content.GetTransform().LocalScale(), (Vec3{0.95f, 0.95f, 0.95f}));
    // 0.31 s in total, about 19 frames, for the three stages of the transition.
    EXPECT_NEAR(FramesUntilDone(scale), (0.01 + 0.2 + 0.1) * 60, 1);
    EXPECT_EQ(content.GetTransform().LocalScale(), (Vec3{1, 1, 1}));

    translate.TransitionIn();
    EXPECT_EQ(RectOf(content).AnchoredPosition(), (Vec2{0, -300}));
    // The task ends after 6 frames although the slide takes Duration, 18 frames, so the content is
    // still moving when the transition counts as over.
    EXPECT_NEAR(FramesUntilDone(translate), 0.1 * 60, 1) << "the transition lasts DelayCallback";
    float highest = -1000;
    // Follows the rest of the slide for 0.5 s, recording the highest point: from -300 the content
    // passes its goal at 0 and then comes back to it.
    for (int i = 0; i < 30; ++i) {
        h.RunFrames(1);
        highest = std::max(highest, RectOf(content).AnchoredPosition().y);
    }
    EXPECT_GT(highest, 0) << "the back ease overshoots";
    EXPECT_EQ(RectOf(content).AnchoredPosition(), (Vec2{0, 0}));

    int closes = 0;
    // No frame runs between these calls and the check, so the callbacks must have run inside
    // TransitionOut.
    for (kvx::UIAnimation* kind : std::vector<kvx::UIAnimation*>{&scale, &translate, &fade})
        kind->TransitionOut([&closes] { ++closes; });
    EXPECT_EQ(closes, 3) << "without a way out the panel closes at once";
}

// ---- looping decorations ----------------------------------------------------------------------------

// A decoration kind: how to put it on an object and how to read the look it animates.
struct DecorationCase {
    const char* name;
    // Prepares the object and returns the decoration as its base type, so that one test can treat
    // all kinds alike. It runs while the object is inactive.
    std::function<kvx::LoopingDecoration&(GameObject&)> add;
    // Gives the look as text rounded to three decimals, which lets looks be compared without a
    // tolerance for each kind.
    std::function<std::string(GameObject&)> look;
    std::string rest;       // the look right after activation
    bool restoredOnDisable; // else at the next activation
};

// Three decimals hide float noise, so equal text stands for equal colours.
std::string ColorText(const engine::Color& c) { return fmt::format("{:.3f} {:.3f} {:.3f} {:.3f}", c.r, c.g, c.b, c.a); }

std::vector<DecorationCase> DecorationCases() {
    auto image = [](GameObject& o) -> engine::Image& {
        auto& i = o.AddComponent<engine::Image>();
        // The alpha of 0.3 tells the kinds apart: FadeObject keeps this tint but rests at alpha 1,
        // while LegendaryColorObject rests at plain white.
        i.SetColor({0.5f, 0.6f, 0.7f, 0.3f});  // the rest look replaces what the scene set
        return i;
    };
    auto color = [](GameObject& o) { return ColorText(o.GetComponent<engine::Image>()->GetColor()); };
    auto scale = [](GameObject& o) {
        Vec3 s = o.GetTransform().LocalScale();
        return fmt::format("{:.3f} {:.3f} {:.3f}", s.x, s.y, s.z);
    };
    auto angle = [](GameObject& o) { return fmt::format("{:.3f}", o.GetTransform().LocalEulerAngles().z); };
    auto position = [](GameObject& o) {
        Vec2 p = static_cast<RectTransform&>(o.GetTransform()).AnchoredPosition();
        return fmt::format("{:.3f} {:.3f}", p.x, p.y);
    };
    return {
        {"FadeObject", [image](GameObject& o) -> kvx::LoopingDecoration& {
             image(o);
             return o.AddComponent<kvx::FadeObject>();
         }, color, "0.500 0.600 0.700 1.000", true},
        {"LegendaryColorObject", [image](GameObject& o) -> kvx::LoopingDecoration& {
             image(o);
             return o.AddComponent<kvx::LegendaryColorObject>();
         }, color, "1.000 1.000 1.000 1.000", true},
        {"ScaleObject", [](GameObject& o) -> kvx::LoopingDecoration& {
             o.GetTransform().SetLocalScale({2, 2, 1});
             return o.AddComponent<kvx::ScaleObject>();
         }, scale, "2.000 2.000 1.000", true},
        {"ShakeObject", [](GameObject& o) -> kvx::LoopingDecoration& {
             return o.AddComponent<kvx::ShakeObject>();
         }, angle, "0.000", true},
        {"TweenPositionObject", [](GameObject& o) -> kvx::LoopingDecoration& {
             static_cast<RectTransform&>(o.GetTransform()).SetAnchoredPosition({30, 40});
             return o.AddComponent<kvx::TweenPositionObject>();
         }, position, "30.000 40.000", false},
    };
}

TEST_F(UIAnimationTest, ADecorationDeactivatedAndActivatedAgainRestartsFromItsRestLookWithAFreshSequence) {
    for (const DecorationCase& c : DecorationCases()) {
        SCOPED_TRACE(c.name);
        auto& o = Make(c.name);
        kvx::LoopingDecoration& deco = c.add(o);
        o.SetActive(true);
        EXPECT_EQ(c.look(o), c.rest);
        // Holding the first sequence keeps it alive after the decoration lets go of it, so it can
        // be asked whether it was killed, and the later comparison of pointers cannot be fooled by
        // a reused address.
        std::shared_ptr<engine::Sequence> first = deco.GetSequence();
        ASSERT_TRUE(first);
        h.RunSeconds(0.13);
        std::string moving = c.look(o);
        EXPECT_NE(moving, c.rest) << "it animates while game time is stopped";

        o.SetActive(false);
        EXPECT_FALSE(deco.IsLooping());
        EXPECT_FALSE(first->IsActive()) << "killed";
        // Compares two booleans, so a kind marked false must differ from its rest look here, not
        // merely be allowed to.
        EXPECT_EQ(c.look(o) == c.rest, c.restoredOnDisable);
        h.RunSeconds(0.2);
        EXPECT_EQ(c.look(o) == c.rest, c.restoredOnDisable) << "nothing moves it while inactive";

        o.SetActive(true);
        EXPECT_EQ(c.look(o), c.rest);
        ASSERT_TRUE(deco.GetSequence());
        EXPECT_NE(deco.GetSequence(), first);
        // The same 0.13 s as in the first run, so an equal look means the new sequence began at
        // its start and did not resume.
        h.RunSeconds(0.13);
        EXPECT_EQ(c.look(o), moving) << "the fresh sequence plays from its beginning";
        GameObject::Destroy(&o);
        h.RunFrames(1);
    }
}

TEST_F(UIAnimationTest, FadeObjectFadesDownHoldsAndFadesBackAndRestartsOnRequest) {
    auto& o = Make("Hint");
    auto& image = o.AddComponent<engine::Image>();
    auto& fade = o.AddComponent<kvx::FadeObject>();
    fade.ToDelay = 0.25f;
    // Called before activation, when there is no sequence; it must do no harm and start nothing.
    fade.RestartSequence();  // nothing runs yet
    o.SetActive(true);
    // (seconds since activation, alpha): down over 0.5 s, 0.25 s at the bottom, up over 0.5 s, again.
    std::vector<std::pair<double, float>> expected = {{0.25, 0.6f}, {0.5, 0.2f}, {0.7, 0.2f}, {1.0, 0.6f},
                                                      {1.25, 1}, {1.5, 0.6f}};
    // The table holds absolute times, so each step runs the difference from the one before.
    double at = 0;
    for (auto [seconds, alpha] : expected) {
        h.RunSeconds(seconds - at);
        at = seconds;
        EXPECT_NEAR(image.Alpha(), alpha, 1e-4) << "at " << seconds << " s";
    }
    // Requested 1.5 s in, at 0.25 s of the second pass. Without the restart, another 0.25 s would
    // reach the bottom at 0.2; starting over gives 0.6.
    fade.RestartSequence();
    h.RunSeconds(0.25);
    EXPECT_NEAR(image.Alpha(), 0.6f, 1e-4) << "back to the beginning of the sequence";
}

TEST_F(UIAnimationTest, LegendaryColorStepsThroughItsColoursAndStartsEveryPassFromWhite) {
    auto& o = Make("Card");
    auto& image = o.AddComponent<engine::Image>();
    auto& legendary = o.AddComponent<kvx::LegendaryColorObject>();
    o.SetActive(true);
    const auto& steps = kvx::LegendaryColorObject::kSteps;
    // A colour step takes 0.6 s and a pass has three, 1.8 s. So 2.1 s and 2.4 s must match 0.3 s
    // and 0.6 s, which they would not if the second pass began from the last colour.
    std::vector<std::pair<double, engine::Color>> expected = {
        {0.3, {0.6f, 0.75f, 0.9f, 1}},  // half way from white to the first colour
        {0.6, steps[0]}, {1.2, steps[1]},
        {1.5, {0.9f, 0.55f, 0.55f, 1}},
        {2.1, {0.6f, 0.75f, 0.9f, 1}},  // the next pass starts from white again
        {2.4, steps[0]}};
    double at = 0;
    for (auto [seconds, colour] : expected) {
        h.RunSeconds(seconds - at);
        at = seconds;
        EXPECT_EQ(ColorText(image.GetColor()), ColorText(colour)) << "at " << seconds << " s";
    }
    // At 2.4 s the colour is the first step; 0.3 s after the restart it is again half way from
    // white to it.
    legendary.RestartSequence();
    h.RunSeconds(0.3);
    EXPECT_EQ(ColorText(image.GetColor()), "0.600 0.750 0.900 1.000");
}

TEST_F(UIAnimationTest, ShakeObjectShakesForFourTenthsOfASecondEveryOnePointNineSeconds) {
    auto& o = Make("Icon");
    o.AddComponent<kvx::ShakeObject>();
    o.SetActive(true);
    std::vector<double> shaking;  // the times at which it was turned
    float widest = 0;
    // 4 s of frames, enough for the shakes that start at 0, 1.9 and 3.8 s.
    for (int frame = 1; frame <= 60 * 4; ++frame) {
        h.RunFrames(1);
        float z = o.GetTransform().LocalEulerAngles().z;
        // Euler angles read from 0 to 360, so a turn of -10 comes back as 350 and is brought back
        // to -10 before it is measured.
        float signedAngle = z > 180 ? z - 360 : z;
        widest = std::max(widest, std::abs(signedAngle));
        if (std::abs(signedAngle) > 1e-4f) shaking.push_back(frame / 60.0);
    }
    EXPECT_NEAR(widest, 10, 1e-3) << "never beyond the amplitude, and never the long way round";
    ASSERT_FALSE(shaking.empty());
    // The remainder is the time within the cycle: 1.95 s gives 0.05 and passes, while 1 s would
    // fail.
    for (double t : shaking) EXPECT_LT(std::fmod(t, 1.9), 0.4) << "turned at " << t << " s";
    auto shakingWithin = [&shaking](double from, double to) {
        return std::any_of(shaking.begin(), shaking.end(), [=](double t) { return t > from && t < to; });
    };
    // Turned near the end of the 0.4 s too, so the shake does not stop early; the loop above
    // checks only that it does not run long.
    EXPECT_TRUE(shakingWithin(0.35, 0.4));
    EXPECT_TRUE(shakingWithin(1.9, 1.95)) << "the next shake";
    EXPECT_TRUE(shakingWithin(3.8, 3.85));
}

TEST_F(UIAnimationTest, RotateObjectTurnsEighteenDegreesClockwiseInSixtyFramesWithGameTimeStopped) {
    auto& o = Make("Star");
    o.AddComponent<kvx::RotateObject>();
    o.SetActive(true);
    h.RunFrames(60);
    // 0.3 degrees a frame over 60 frames. Clockwise lowers z, so -18 reads as 342.
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 360 - 18, 1e-3);
}

// ---- press feedback ---------------------------------------------------------------------------------

class ButtonScaleTest : public UIAnimationTest {
protected:
    engine::Input* input = nullptr;
    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    kvx::ButtonScale* press = nullptr;
    Vec2 centre;

    // Builds what a pointer press needs to reach a button: a tagged main camera, a canvas drawn by
    // it, an event system and a button with an image.
    void SetUp() override {
        UIAnimationTest::SetUp();
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        auto& camera = cam.AddComponent<engine::Camera>();
        auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
        root.AddComponent<engine::Canvas>().SetWorldCamera(&camera);
        GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        canvas = &root;
        button = &Make("Button", &root);
        RectOf(*button).SetSizeDelta({200, 80});
        button->AddComponent<engine::Image>();
        press = &button->AddComponent<kvx::ButtonScale>();
        button->SetActive(true);
        // Brings the canvas layout up to date before the button's screen centre is read from it.
        engine::Canvas::ForceUpdateCanvases(h.GetPlatform());
        centre = engine::Canvas::ScreenCenterOf(*button);
        input = &engine::Input::Of(h.GetPlatform());
    }
    // Queues one pointer event and runs a frame so that it is handled before returning. That frame
    // also counts towards the animation times below.
    void Feed(engine::RawInput::Kind kind, Vec2 at) {
        input->Feed({kind, at});
        h.RunFrames(1);
    }
    Vec3 Scale() const { return button->GetTransform().LocalScale(); }
};

TEST_F(ButtonScaleTest, ShrinksWhileHeldAndAPressWhileGrowingBackDoesNotShrinkItAgain) {
    using engine::RawInput;
    const Vec3 rest{1, 1, 1};
    Feed(RawInput::PointerDown, centre);
    h.RunSeconds(0.2);
    // x and y shrink; z stays at 1.
    EXPECT_EQ(Scale(), (Vec3{0.95f, 0.95f, 1}));

    Feed(RawInput::PointerUp, centre);
    // Three frames after the release, with the one in Feed, so the button is caught between 0.95
    // and 1.
    h.RunFrames(2);
    Vec3 growing = Scale();
    EXPECT_GT(growing.x, 0.95f);
    EXPECT_LT(growing.x, 1);

    Feed(RawInput::PointerDown, centre);  // while it grows back
    // Taken after the press was handled, then raised with each frame, so a dip of any size fails.
    float last = Scale().x;
    for (int i = 0; i < 20; ++i) {
        h.RunFrames(1);
        EXPECT_GE(Scale().x, last) << "no new shrink";
        last = Scale().x;
    }
    EXPECT_EQ(Scale(), rest) << "the way back ends and it keeps that size while held";
    Feed(RawInput::PointerUp, centre);
    h.RunSeconds(0.2);
    EXPECT_EQ(Scale(), rest);

    // At rest a press shrinks it again, and sliding off lets it grow back before the release.
    Feed(RawInput::PointerDown, centre);
    h.RunSeconds(0.2);
    EXPECT_EQ(Scale(), (Vec3{0.95f, 0.95f, 1}));
    // The button is 80 high, so a point 300 from its centre lies well outside.
    Feed(RawInput::PointerMove, centre + Vec2{0, 300});
    h.RunSeconds(0.2);
    EXPECT_EQ(Scale(), rest);
    Feed(RawInput::PointerUp, centre + Vec2{0, 300});
}

TEST_F(ButtonScaleTest, ScalesTheTargetObjectFromItsOwnRestScale) {
    auto& other = Make("Card", canvas);
    // Places the card from 200 to 400 below the centre, clear of the fixture's button, which
    // reaches only 40 down.
    RectOf(other).SetAnchoredPosition({0, -300});
    RectOf(other).SetSizeDelta({200, 200});
    other.AddComponent<engine::Image>();
    auto& icon = Make("Icon", &other);
    // Set before the card is activated, so that the press feedback takes 2 as the rest scale.
    icon.GetTransform().SetLocalScale({2, 2, 1});
    icon.SetActive(true);
    auto& cardPress = other.AddComponent<kvx::ButtonScale>();
    cardPress.TargetObject = &icon;
    // An absolute scale, not a factor: the icon goes from 2 to 1.5, not to 3.
    cardPress.TargetScale = {1.5f, 1.5f, 1};
    other.SetActive(true);
    EXPECT_EQ(cardPress.RestScale(), (Vec3{2, 2, 1}));
    // The card came after the update in SetUp, so the layout is refreshed before its centre is
    // read.
    engine::Canvas::ForceUpdateCanvases(h.GetPlatform());
    Vec2 at = engine::Canvas::ScreenCenterOf(other);
    Feed(engine::RawInput::PointerDown, at);
    h.RunSeconds(0.2);
    EXPECT_EQ(icon.GetTransform().LocalScale(), (Vec3{1.5f, 1.5f, 1}));
    // The card takes the press but keeps its own scale; the feedback goes to the target alone.
    EXPECT_EQ(other.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    Feed(engine::RawInput::PointerUp, at);
    h.RunSeconds(0.2);
    EXPECT_EQ(icon.GetTransform().LocalScale(), (Vec3{2, 2, 1}));
}

}  // namespace
