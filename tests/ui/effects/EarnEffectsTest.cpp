// The pooled earn effects: the star's three flights in real time, the floating coin amounts and the coin
// pops in game time, and their return to the pool that spawned them (or their end when it has gone).
#include "engine/anim/SkeletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/ObjectPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui/Animators.h"
#include "ui/EffectPool.h"
#include "ui/IMapScreen.h"
#include "ui/UiTypes.h"
#include "ui/UiWorld.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseView.h"
#include "ui/effects/EarnCoinViews.h"
#include "ui/effects/EarnStarView.h"
#include "ui/effects/UIEarnQuestExpView.h"
#include "ui/pool/SpawnPoolManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Spawns pooled effects into a headless world and steps frames to just before and just after each
// expected moment, checking position, sound, callback and whether the effect is back in its pool.
// EffectWorld sets up the skeleton file, camera, pool and effect parent that the effects rely on.
// A test spawns an effect, calls its Init to start it, then advances time with Run. Stopping game
// time separates the effects that run in real time from those that wait for the game.
constexpr const char* kSkeletonPath = "Animations/SkeletonData/Effect_SkeletonData";

// The one animation lasts 0.3 s, which decides when EarnCoin2View ends. The folder must exist
// before the harness starts, as its path goes into the options.
engine::HarnessOptions WithSkeleton(const engine::TempDir& content) {
    content.Write(std::string(kSkeletonPath) + ".json", R"({"animations": [{"name": "TransitionIn", "duration": 0.3}]})");
    engine::HarnessOptions options;
    options.content = content.Path();
    return options;
}

// The map screen as the effects see it: its star icon glow.
struct StandInMapScreen : kvx::BaseView, kvx::IMapScreen {
    // A Ref turns empty once its object is destroyed, so StarGlow gives null after the map screen
    // has gone.
    engine::Ref<engine::Image> StarIconGlow;
    engine::Image* StarGlow() override { return StarIconGlow.Get(); }
    void UpdateAutoLaunch(bool) override {}
    void CheckShowUIHint(float) override {}
    void CheckHideLaunchHint() override {}
    void CheckShowAutoShootHint() override {}
    void UpdateLeftMenuButton() override {}
    bool CheckStartEarnCardTutorial() override { return false; }
    bool CheckStartPetTutorial() override { return false; }
    void UpdateStealTarget() override {}
    void HideStealTarget() override {}
    void CheckShowInitPopup() override {}
    void OpenMapSelector(int) override {}
    void OpenUpgradePanel() override {}
    void OpenHistory() override {}
};

// The effect pool of the tests with an effect parent at the origin (so a returned effect keeps its place)
// and a main camera for the star's counter point.
struct EffectWorld {
    EffectWorld() : w(WithSkeleton(content)) {
        // The types are registered before the effect pool is built from its templates.
        kvx::RegisterUiTypes(w.Platform().GetTypes());
        auto& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        effects.emplace(*w.views, kSkeletonPath);
        pool = effects->pool;
        manager = effects->manager;
        parent = &engine::GameObject::Create("EffectParent").GetTransform();
    }

    // The effect is picked by its own template name and placed under the effect parent. It does
    // not start until the test calls Init.
    template <class Effect>
    Effect& Spawn(engine::Vec3 at = {}) {
        engine::GameObject* o = manager->SpawnWorldPos(Effect::kTemplateName, parent, at);
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<Effect>();
    }
    // Converts seconds to whole frames at 60 per second, rounded to the nearest: 0.33 s gives 19.8
    // and so 20 frames, 0.02 s gives 1. Successive runs add up in frames, not in the seconds
    // written.
    void Run(double seconds) { w.harness.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    bool Pooled(const engine::Component& effect) { return effects->Pooled(effect); }
    long Sounds(const std::string& line) { return w.Count(line); }

    // The map screen with its star icon glow at (-2.1, 5).
    StandInMapScreen& MakeMapScreen() {
        auto& screen = engine::GameObject::Create("MapPanel").AddComponent<StandInMapScreen>();
        auto& glow = engine::GameObject::Create("StarIconGlow", &screen.GetTransform());
        glow.GetTransform().SetPosition({-2.1f, 5, 0});
        screen.StarIconGlow = &glow.AddComponent<engine::Image>();
        // Effects reach the map screen through this field of the view manager; a test that skips
        // this call has no star icon to fly to.
        w.views->MapPanelView = decltype(w.views->MapPanelView)::StandIn(screen);
        return screen;
    }

    // Declared before the world, since members are built in this order and the world's constructor
    // argument writes into this folder. It is also removed last.
    engine::TempDir content;
    ui_testing::UiWorld w;
    // Optional because it can only be built in the constructor body, once the types and the camera
    // are there.
    std::optional<ui_testing::EffectPool> effects;
    engine::ObjectPool* pool = nullptr;
    kvx::UISpawnPoolManager* manager = nullptr;
    engine::Transform* parent = nullptr;
};

float Y(const engine::Component& c) { return c.GetTransform().Position().y; }

TEST(EarnStar, Pattern1StaysHiddenForItsDelayInRealTimeAndFliesToTheCounterOfTheScreensAspect) {
    for (int width : {568, 640}) {  // aspect 0.5, 9:16
        SCOPED_TRACE(width);
        EffectWorld e;
        engine::Screen::Of(e.w.Platform()).SetSize(width, 1136);
        e.w.SetTimeScale(0);
        auto& star = e.Spawn<kvx::EarnStarView>();
        // Position, scale, delay in seconds and pattern number.
        star.Init({0, 0, 0}, 0.65f, 0.35f, 1);
        engine::GameObject& look = star.TransitionAnimator->GetGameObject();
        // 20 frames are 0.333 s, short of the 0.35 s delay; the next 2 frames bring it to 0.367 s.
        e.Run(0.33);
        EXPECT_FALSE(look.ActiveSelf());
        EXPECT_EQ(e.Sounds("play SFX_star_rise_2 1"), 0);
        e.Run(0.03);
        EXPECT_TRUE(look.ActiveSelf());
        EXPECT_EQ(e.Sounds("play SFX_star_rise_2 1"), 1);
        // 74 more frames make 96, or 1.6 s, while the flight ends at 0.35 + 0.5 + 0.8 = 1.65 s.
        // The last 4 frames reach 1.667 s.
        e.Run(0.5 + 0.8 - 0.07);  // within a frame or two of the tweens' ends
        EXPECT_FALSE(e.Pooled(star));
        e.Run(0.07);
        ASSERT_TRUE(e.Pooled(star));
        const engine::Vec3 end = star.GetTransform().Position();
        // The counter's x follows the screen width: -2.1 at 640, and -2.1 * 568 / 640 = -1.86375
        // at 568.
        EXPECT_NEAR(end.x, width == 568 ? -1.86375f : -2.1f, 1e-4);
        EXPECT_NEAR(end.y, 6.0f, 1e-4) << "0.5 above the counter";
    }
}

TEST(EarnStar, Pattern2CallsBackAfterItsRiseAndLeavesUpwards03SecondsLaterOrAtOnceFromTheTop) {
    struct Case {
        float spawnY;  // the rise adds 1.5
        double exitStarts, exitSeconds;
    };
    // From 1.0 the rise ends at 2.5 after 0.5 s, the star waits 0.3 s and then needs 0.4 s to
    // reach 6.5. From 5.5 it ends at 7.0, already past 6.5, so nothing is left to fly.
    for (const Case& c : {Case{1.0f, 0.8, 0.4}, Case{5.5f, 0.5, 0}}) {
        SCOPED_TRACE(c.spawnY);
        EffectWorld e;
        e.w.SetTimeScale(0);
        int calls = 0;
        auto& star = e.Spawn<kvx::EarnStarView>();
        star.Init({0, c.spawnY, 0}, 1, 0, 2, [&] { ++calls; });
        // 29 frames, then 1 more: the callback comes on frame 30, exactly 0.5 s.
        e.Run(0.49);
        EXPECT_EQ(calls, 0);
        e.Run(0.02);
        EXPECT_EQ(calls, 1);
        if (c.exitSeconds == 0) {
            EXPECT_TRUE(e.Pooled(star)) << "at or above 6.5 the exit is over at once";
            continue;
        }
        EXPECT_NEAR(Y(star), c.spawnY + 1.5f, 1e-4);
        // 17 frames, so frame 47 or 0.783 s, just before the exit starts at 0.8 s.
        e.Run(c.exitStarts - 0.51 - 0.01);
        EXPECT_NEAR(Y(star), c.spawnY + 1.5f, 1e-4) << "still waiting";
        // 24 frames lead to frame 71 or 1.183 s; the single frame after that reaches the end at
        // 1.2 s.
        e.Run(0.02 + c.exitSeconds - 0.02);
        EXPECT_FALSE(e.Pooled(star));
        e.Run(0.02);
        EXPECT_TRUE(e.Pooled(star));
        EXPECT_NEAR(Y(star), 6.5f, 1e-4);
    }
}

TEST(EarnStar, Pattern3CallsBackOnlyOnArrivalAtTheStarIconAndAtOnceWithoutAMapScreen) {
    EffectWorld e;
    auto& screen = e.MakeMapScreen();
    e.w.SetTimeScale(0);
    int calls = 0;
    auto& star = e.Spawn<kvx::EarnStarView>();
    star.Init({1, 0.5f, 0}, 0.75f, 0, 3, [&] { ++calls; });
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale().x, 0.75f);
    EXPECT_EQ(e.Sounds("play SFX_star_rise_3a 1"), 1);
    // 77 frames are 1.283 s, just short of the 1.3 s for rise and flight; 2 more frames pass it.
    e.Run(0.5 + 0.8 - 0.02);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.Sounds("play SFX_star_rise_3b 1"), 0);
    e.Run(0.03);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Sounds("play SFX_star_rise_3b 1"), 1) << "on arrival";
    ASSERT_TRUE(e.Pooled(star));
    EXPECT_NEAR(star.GetTransform().Position().x, -2.1f, 1e-4);
    EXPECT_NEAR(Y(star), 5.0f, 1e-4);

    // The map screen goes during the rise: nothing to fly to when it ends.
    auto& rising = e.Spawn<kvx::EarnStarView>();
    rising.Init({1, 0.5f, 0}, 0.75f, 0, 3, [&] { ++calls; });
    e.Run(0.25);
    engine::GameObject::Destroy(&screen.GetGameObject());
    // 15 + 16 frames are 0.517 s, just past the 0.5 s rise. The star finds no icon, so it calls
    // back and returns without the 0.8 s flight.
    e.Run(0.27);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(e.Pooled(rising));

    // No map screen at all (the report tool): at once.
    auto& lone = e.Spawn<kvx::EarnStarView>();
    lone.Init({1, 0.5f, 0}, 0.75f, 0, 3, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(e.Pooled(lone));
    // Still the one from the first star: neither of the two stars without an icon plays the
    // arrival sound.
    EXPECT_EQ(e.Sounds("play SFX_star_rise_3b 1"), 1);
}

TEST(EarnCoinText, ShowsTheAmountGroupedAndCallsBackOnceItIsBackInThePool) {
    EffectWorld e;
    auto& text = e.Spawn<kvx::EarnCoinTextView>();
    bool pooledAtCallback = false;
    int calls = 0;
    text.Init(1500, [&] {
        ++calls;
        pooledAtCallback = e.Pooled(text);
    });
    EXPECT_EQ(text.CoinText->GetText(), "1,500");
    EXPECT_EQ(text.CanvasGroup->Alpha(), 0);
    EXPECT_EQ(e.Sounds("play SFX_coin 1"), 1);
    // The fade in is over after these 6 frames.
    e.Run(0.1);
    EXPECT_EQ(text.CanvasGroup->Alpha(), 1);
    // 6 + 29 frames are 0.583 s and one more makes 0.6 s, the full life of the text.
    e.Run(0.49);
    EXPECT_EQ(calls, 0);
    e.Run(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pooledAtCallback);
    EXPECT_NEAR(text.GetTransform().LocalPosition().y, 40, 1e-3);

    // The text of a reward that needs several hits rises from 40 to 100 in 1.1 s.
    auto& text2 = e.Spawn<kvx::EarnCoinText2View>();
    text2.Init(25);
    // Here the text's own rect moves, not the effect's root as above. The reference cast throws if
    // the transform is not a rect.
    auto& rect = dynamic_cast<engine::RectTransform&>(text2.CoinText->GetTransform());
    EXPECT_EQ(text2.CoinText->GetText(), "25");
    EXPECT_EQ(rect.AnchoredPosition().y, 40);
    // 65 frames are 1.083 s, then 2 more give 1.117 s, on either side of 1.1 s.
    e.Run(1.08);
    EXPECT_FALSE(e.Pooled(text2));
    e.Run(0.03);
    EXPECT_TRUE(e.Pooled(text2));
    EXPECT_NEAR(rect.AnchoredPosition().y, 100, 1e-3);
}

TEST(EarnCoin, ACoinSpawnedWhileGameTimeStandsWaitsAndAReturnedEffectIsTheNextSpawn) {
    EffectWorld e;
    e.w.SetTimeScale(0);
    auto& coin = e.Spawn<kvx::EarnCoinView>();
    coin.Init({1, 1, 0});
    // The move runs in game time, so a whole second at scale 0 leaves the coin where it was
    // spawned.
    e.Run(1);
    EXPECT_FLOAT_EQ(Y(coin), 1) << "no move while game time stands";
    e.w.SetTimeScale(1);
    // 24 frames of game time carry it 0.8 up, from 1 to 1.8; the next 4 frames cover the fade.
    e.Run(0.4);
    EXPECT_NEAR(Y(coin), 1.8f, 1e-4);
    EXPECT_FALSE(e.Pooled(coin)) << "it fades out first, in real time";
    e.Run(0.07);
    EXPECT_TRUE(e.Pooled(coin));
    // The same address shows that the pool hands out the returned object instead of making
    // another.
    EXPECT_EQ(&e.Spawn<kvx::EarnCoinView>(), &coin);

    auto& pop = e.Spawn<kvx::EarnCoin2View>();
    pop.Init();
    // 19 frames are 0.317 s, just past the 0.3 s animation.
    e.Run(0.32);
    EXPECT_TRUE(e.Pooled(pop)) << "once \"TransitionIn\" has played";
    EXPECT_EQ(&e.Spawn<kvx::EarnCoin2View>(), &pop);
    EXPECT_EQ(e.pool->InstanceCount("EarnCoin2View"), 1);
}

TEST(EarnEffects, AnEffectWhosePoolHasGoneIsDestroyedWhenItEnds) {
    EffectWorld e;
    // Held as Refs, since both objects are destroyed during the test and a plain reference would
    // dangle.
    engine::Ref<kvx::EarnCoinTextView> text = &e.Spawn<kvx::EarnCoinTextView>();
    engine::Ref<kvx::EarnStarView> star = &e.Spawn<kvx::EarnStarView>();
    text->Init(10);
    star->Init({0, 0, 0}, 1, 0, 2);
    // The mode scene unloads: its pool and manager go, the effects under the effect parent stay.
    engine::GameObject::Destroy(&e.pool->GetGameObject());
    engine::GameObject::Destroy(&e.manager->GetGameObject());
    e.Run(0.1);
    // Both outlive the pool for now, because they hang under the effect parent and have not ended
    // yet.
    ASSERT_TRUE(text && star);
    e.Run(2);
    EXPECT_FALSE(text) << "destroyed, not returned";
    EXPECT_FALSE(star);
}

TEST(EarnEffects, EffectsStillFlyingWhenTheModeIsLeftGoBackToTheirPool) {
    // Leaving a mode kills every tween: a star or coin text stopped mid-flight stayed on screen for good.
    EffectWorld e;
    auto& star = e.Spawn<kvx::EarnStarView>();
    auto& text = e.Spawn<kvx::EarnCoinTextView>();
    star.Init({0, 0, 0}, 1, 0, 1);
    text.Init(10);
    // Mid-flight for both: the star is still in its 0.5 s rise and the text has 0.4 s left.
    e.Run(0.2);
    ASSERT_FALSE(e.Pooled(star));
    ASSERT_FALSE(e.Pooled(text));
    e.w.views->CloseMap();
    // Only about 0.3 s have passed since Init, too early for either to end by itself, so being
    // pooled now comes from closing the map.
    e.Run(0.1);
    EXPECT_TRUE(e.Pooled(star));
    EXPECT_TRUE(e.Pooled(text));
    // Taken again, a star plays its whole flight and goes back as before.
    auto& again = e.Spawn<kvx::EarnStarView>();
    again.Init({0, 0, 0}, 1, 0, 1);
    // More than the 1.3 s a star of this pattern needs without a delay, so it returns by finishing
    // its flight.
    e.Run(2);
    EXPECT_TRUE(e.Pooled(again));
}

TEST(UIEarnQuestExp, ShowsTheIconOfItsQuestEventFromTheIconAtlas) {
    EffectWorld e;
    // The atlas has to be in place before Init, which looks the sprite up there.
    e.w.views->IconAtlas = &engine::GameObject::Create("IconAtlas").AddComponent<engine::Atlas>();
    auto& o = engine::GameObject::Create("UIEarnQuestExpView", nullptr, engine::TransformKind::Rect);
    auto& view = o.AddComponent<kvx::UIEarnQuestExpView>();
    view.QuestExpIcon = &o.AddComponent<engine::Image>();
    // The number ends up in the sprite name: 2 asks for reward_quest_exp_2.
    view.Init(2);
    ASSERT_TRUE(view.QuestExpIcon->GetSprite());
    EXPECT_EQ(view.QuestExpIcon->GetSprite()->name, "reward_quest_exp_2") << "the headless placeholder of that name";
}

}  // namespace
