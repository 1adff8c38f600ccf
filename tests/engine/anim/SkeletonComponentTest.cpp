/*
 * Tests skeleton components inside a running harness, from content files written to a temporary
 * directory. A component loads its data, Initialize builds its animation state, and each frame
 * advances that state and shows the result as a pose and as a sprite on the object's picture. The
 * tests follow this path for the clock a component runs on, for data files that are absent or
 * broken, for a state replaced from its own handler, and for the choice of atlas and frame.
 */
#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::SkeletonComponent;
using engine::UISkeletonComponent;
using engine::WorldSkeletonComponent;

constexpr const char* kLoopData = R"({"animations": [{"name": "Idle", "duration": 1.0, "loop": true}]})";

// Needs an entry on track 0: GetCurrent gives null for an empty track, and that is not checked
// here.
float TrackTime(SkeletonComponent& s) { return s.GetAnimationState()->GetCurrent(0)->TrackTime(); }

// Stops game time for half a second and compares how far each kind of component got. The defaults
// are game time for world skeletons and real time for UI ones, and "realTime" in the scene
// overrides either.
TEST(SkeletonComponents, UIRunInRealTimeAndWorldInGameTimeUnlessContentSaysOtherwise) {
    engine::TempDir content;
    content.Write("Animations/SkeletonData/Loop_SkeletonData.json", kLoopData);
    // Lists the scene under the name that LoadSceneAdditive is given below.
    content.Write("scenes/scenes.json", R"({"Skeletons": "scenes/Skeletons.json"})");
    // Resource paths leave out ".json", though the file written above has it.
    const std::string path = R"("skeletonDataPath": "Animations/SkeletonData/Loop_SkeletonData")";
    content.Write("scenes/Skeletons.json", R"({"objects": [
        {"name": "Boss", "components": [{"type": "WorldSkeletonComponent", )" + path + R"(}]},
        {"name": "Reveal", "components": [{"type": "UISkeletonComponent", )" + path + R"(}]},
        {"name": "Clock", "components": [{"type": "WorldSkeletonComponent", "realTime": true, )" + path + R"(}]},
        {"name": "Badge", "components": [{"type": "UISkeletonComponent", "realTime": false, )" + path + R"(}]},
        {"name": "Fast", "components": [{"type": "UISkeletonComponent", "timeScale": 2, )" + path + R"(}]}]})");
    engine::HarnessOptions o;
    o.content = content.Path();
    o.frameTicks = 15;  // 0.05 s
    engine::Harness h(o);
    h.LoadSceneAdditive("Skeletons");
    struct Expect {
        const char* object;
        float trackTime;  // after 0.5 s with game time stopped
    };
    // "Fast" gets 0.5 s of real time at a time scale of 2, which is 1. Its animation loops after 1
    // s, and still 1 is expected, as track time counts on and does not wrap.
    const std::vector<Expect> table = {{"Boss", 0}, {"Reveal", 0.5f}, {"Clock", 0.5f}, {"Badge", 0}, {"Fast", 1}};
    // Started before the clock is stopped, with no frame in between, so all of them begin at 0.
    for (const auto& e : table) h.Get<SkeletonComponent>(e.object)->GetAnimationState()->SetAnimation(0, "Idle", true);

    h.GetClock().SetTimeScale(0);  // a panel stops time
    h.RunFrames(10);
    for (const auto& e : table) EXPECT_NEAR(TrackTime(*h.Get<SkeletonComponent>(e.object)), e.trackTime, 1e-4f) << e.object;
    auto& reveal = *h.Get<UISkeletonComponent>("Reveal");
    // The pose is checked besides the track time, to show that the state was also applied to the
    // skeleton.
    EXPECT_EQ(reveal.GetSkeleton().CurrentPose().animation, "Idle");
    EXPECT_NEAR(reveal.GetSkeleton().CurrentPose().time, 0.5f, 1e-4f);

    // With time running again "Boss" gets its first 0.5 s, while "Reveal" is switched off and
    // keeps the 0.5 s it had.
    h.GetClock().SetTimeScale(1);
    h.Find("Reveal")->SetActive(false);
    h.RunFrames(10);
    EXPECT_NEAR(TrackTime(*h.Get<SkeletonComponent>("Boss")), 0.5f, 1e-4f);
    EXPECT_NEAR(TrackTime(reveal), 0.5f, 1e-4f) << "an inactive skeleton stands still";
}

// Asks for data by path and checks which file answers and what is logged. The search begins in the
// folder of the path and goes upwards until it finds a generic file.
TEST(SkeletonComponents, MissingDataFallsBackToTheNearestGenericFileLoggedOnce) {
    engine::TempDir content;
    content.Write("Animations/SkeletonData/Generic_SkeletonData.json", kLoopData);
    content.Write("Animations/SkeletonData/Pet/Generic_SkeletonData.json",
                  R"({"animations": [{"name": "Jump", "duration": 0.6}]})");
    content.Write("Animations/SkeletonData/Pet/pet_3_SkeletonData.json",
                  R"({"animations": [{"name": "Feed", "duration": 2}]})");
    content.Write("Other/Broken_SkeletonData.json", "{ not json");
    engine::Harness h(content.Path());
    engine::SkeletonSystem& skeletons = h.GetPlatform().GetSkeletons();
    struct Case {
        std::string path;
        // The path the data reports as its own, which after a fallback is the generic file's and
        // not the one asked for.
        std::string servedBy;  // empty: none
        std::string logged;
    };
    // "Pet" has a generic file of its own, so pet_9 gets that one. "Map1" has none, so its request
    // goes up to the one in SkeletonData. Nothing generic lies above "Other", so both of its
    // requests end with no data, and the log tells a missing file from an unreadable one.
    const std::vector<Case> cases = {
        {"Animations/SkeletonData/Pet/pet_3_SkeletonData", "Animations/SkeletonData/Pet/pet_3_SkeletonData", ""},
        {"Animations/SkeletonData/Pet/pet_9_SkeletonData", "Animations/SkeletonData/Pet/Generic_SkeletonData",
         "skeleton data not found: Animations/SkeletonData/Pet/pet_9_SkeletonData; using "
         "Animations/SkeletonData/Pet/Generic_SkeletonData"},
        {"Animations/SkeletonData/Map1/5_2_SkeletonData", "Animations/SkeletonData/Generic_SkeletonData",
         "skeleton data not found: Animations/SkeletonData/Map1/5_2_SkeletonData; using "
         "Animations/SkeletonData/Generic_SkeletonData"},
        {"Other/Missing_SkeletonData", "", "skeleton data not found: Other/Missing_SkeletonData"},
        {"Other/Broken_SkeletonData", "", "skeleton data Other/Broken_SkeletonData: not JSON"},
    };
    for (const Case& c : cases) {
        // The cases share one harness, so the lines of the case before have to go first.
        h.Log().Clear();
        auto first = skeletons.LoadData(c.path);
        // The second load must give the same object, or null again, and add nothing to the log.
        // This means that failures and fallbacks are remembered as well as hits.
        auto again = skeletons.LoadData(c.path);
        EXPECT_EQ(first, again) << c.path;
        EXPECT_EQ(first ? first->Path() : "", c.servedBy) << c.path;
        if (c.logged.empty())
            EXPECT_TRUE(h.Log().Lines().empty()) << c.path;
        else
            EXPECT_EQ(h.Log().Texts(), std::vector<std::string>{c.logged}) << "logged once: " << c.path;
    }
    // Compares pointers: two missing pets share a single loaded object and not two equal copies.
    EXPECT_EQ(skeletons.LoadData("Animations/SkeletonData/Pet/pet_9_SkeletonData"),
              skeletons.LoadData("Animations/SkeletonData/Pet/pet_8_SkeletonData"))
        << "one generic file serves many names";
}

// A completion handler rebuilds the component, and with it replaces the very state that is raising
// the notice. That state has to live until its notice has returned.
TEST(SkeletonComponents, AStateRebuiltByItsOwnHandlerOutlivesTheNotice) {
    engine::TempDir content;
    content.Write("Animations/SkeletonData/A.json", R"({"animations": [{"name": "Open", "duration": 0.1}]})");
    content.Write("Animations/SkeletonData/B.json", R"({"animations": [{"name": "Idle", "duration": 1}]})");
    engine::Harness h(content.Path());
    auto& chest = GameObject::Create("chest");
    auto& skeleton = chest.AddComponent<WorldSkeletonComponent>();
    skeleton.LoadSkeletonData("Animations/SkeletonData/A");
    skeleton.Initialize(true);
    auto state = skeleton.GetAnimationState();
    // The handler goes through the component and not through the old state, so after Initialize it
    // reaches the new one.
    engine::Subscription swap = state->Complete.Subscribe([&](const engine::TrackEntry&) {
        skeleton.LoadSkeletonData("Animations/SkeletonData/B");
        skeleton.Initialize(true);
        skeleton.GetAnimationState()->SetAnimation(0, "Idle", true);
    });
    state->SetAnimation(0, "Open", false);
    // Gives up the test's own share. Otherwise this pointer would keep the old state alive and
    // hide a state freed too early.
    state.reset();
    // Twice the 0.1 s of "Open", so the completion and the swap fall inside this run.
    h.RunSeconds(0.2);
    EXPECT_EQ(skeleton.GetSkeletonData()->Path(), "Animations/SkeletonData/B");
    EXPECT_EQ(skeleton.GetAnimationState()->GetCurrent(0)->AnimationName(), "Idle");
    // One more frame, so that the new state is applied to the skeleton before the pose is read.
    h.RunFrames(1);
    EXPECT_EQ(skeleton.GetSkeleton().CurrentPose().animation, "Idle");
}

// A skeleton is drawn through its object's picture: the frames of what it plays, in turn over the
// animation, from the data's atlas or the picture's own; also while time stands still; a world skeleton's
// flip mirrors its sprite; an animation without frames and an object without a picture leave it as it is.
TEST(SkeletonComponents, ShowTheFramesOfWhatTheyPlayOnTheirObjectsPicture) {
    engine::TempDir content;
    // Both atlases hold a sprite called "idle" but name different textures, so the texture tells
    // which atlas a picture was taken from.
    content.Write("Atlases/looks.json", R"({"texture": "looks", "sprites": [
        {"name": "idle", "x": 0, "y": 0, "width": 8, "height": 8}, {"name": "hit_1", "x": 8, "y": 0, "width": 8, "height": 8},
        {"name": "hit_2", "x": 16, "y": 0, "width": 8, "height": 8}, {"name": "own", "x": 24, "y": 0, "width": 8, "height": 8}]})");
    content.Write("Atlases/other.json", R"({"texture": "other", "sprites": [{"name": "idle", "x": 0, "y": 0, "width": 4, "height": 4}]})");
    content.Write("Animations/SkeletonData/Looks.json", R"({"atlas": "looks", "animations": [
        {"name": "Idle", "duration": 1, "loop": true, "frames": ["idle"]},
        {"name": "Hit", "duration": 1, "frames": ["hit_1", "hit_2"]},
        {"name": "Bare", "duration": 1}]})");
    content.Write("Animations/SkeletonData/Own.json", R"({"animations": [{"name": "Idle", "duration": 1, "frames": ["idle"]}]})");
    engine::HarnessOptions o;
    o.content = content.Path();
    o.frameTicks = 15;  // 0.05 s
    engine::Harness h(o);
    auto& tower = GameObject::Create("Tower");
    auto& sprite = tower.AddComponent<engine::SpriteRenderer>();
    // Differs from the atlas named in the skeleton data on purpose: the data's must win for this
    // sprite.
    sprite.atlas = "other";
    auto& world = tower.AddComponent<WorldSkeletonComponent>();
    world.LoadSkeletonData("Animations/SkeletonData/Looks");
    auto& canvas = GameObject::Create("Canvas", nullptr, engine::TransformKind::Rect);
    auto& badge = GameObject::Create("Badge", &canvas.GetTransform(), engine::TransformKind::Rect);
    auto& image = badge.AddComponent<engine::Image>();
    image.atlas = "other";
    auto& ui = badge.AddComponent<UISkeletonComponent>();
    ui.LoadSkeletonData("Animations/SkeletonData/Own");
    // Has no sprite renderer or image beside it, so its frames have nowhere to go.
    auto& box = GameObject::Create("Box").AddComponent<WorldSkeletonComponent>();
    box.LoadSkeletonData("Animations/SkeletonData/Looks");
    for (SkeletonComponent* s : std::vector<SkeletonComponent*>{&world, &ui, &box}) s->Initialize(true);

    world.GetAnimationState()->SetAnimation(0, "Hit", false);
    ui.GetAnimationState()->SetAnimation(0, "Idle", true);
    box.GetAnimationState()->SetAnimation(0, "Hit", false);
    h.RunFrames(1);
    EXPECT_EQ(sprite.spriteName, "hit_1");
    ASSERT_TRUE(sprite.GetSprite());
    EXPECT_EQ(sprite.GetSprite()->texture, "looks") << "the data's atlas";
    ASSERT_TRUE(image.GetSprite());
    EXPECT_EQ(image.GetSprite()->texture, "other") << "the image's own atlas";
    EXPECT_EQ(box.ShownFrame(), "") << "no picture to show it on";
    // Two frames share the 1 s, so each shows for 0.5 s; at 0.65 s the second is up.
    h.RunSeconds(0.6);
    EXPECT_EQ(sprite.spriteName, "hit_2");
    h.RunSeconds(1);
    EXPECT_EQ(sprite.spriteName, "hit_2") << "an ended one-shot holds its last frame";

    h.GetClock().SetTimeScale(0);  // a panel stops game time
    // A world skeleton gets no time now, yet the next frame has to show the new animation and the
    // flip.
    world.GetAnimationState()->SetAnimation(0, "Idle", true);
    world.GetSkeleton().SetFlipX(true);
    h.RunFrames(1);
    EXPECT_EQ(sprite.spriteName, "idle");
    EXPECT_TRUE(sprite.flipX);
    world.GetAnimationState()->SetAnimation(0, "Bare", true);
    h.RunFrames(1);
    EXPECT_EQ(sprite.spriteName, "idle") << "an animation without frames leaves the picture";
}

}  // namespace
