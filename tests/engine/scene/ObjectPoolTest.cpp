/*
 * Runs an object pool inside a scene loaded from JSON and checks what spawning and despawning do
 * to an instance's parent, placement, active state and tasks. The fixture registers a probe
 * component, loads a map with one pool of two templates and looks the pool up by name. The probe
 * writes to the fixture's list when it is enabled or disabled, and the tests empty that list or
 * the harness log between steps, because the order and number of lines are the evidence. Time
 * moves on with RunFrames, 0.05 s a frame.
 */
#include "engine/scene/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// Notes where its object stands when it is enabled, and counts frames with a task while active.
class PoolProbe : public engine::Behaviour {
    QV_COMPONENT(PoolProbe)
public:
    // Static because the probes are made by the scene loader and by cloning, where a test cannot
    // hand them anything. It must be set before a probe is enabled, as the callbacks use it
    // unchecked.
    static inline std::vector<std::string>* log = nullptr;
    int ticks = 0;

    void OnEnable() override {
        engine::Transform& t = GetTransform();
        engine::Vec3 p = t.LocalPosition();
        // Position and angle are local, so "at 0,0 turned 0" under Board means exactly on the
        // board, wherever that stands. An object without a parent is noted as "-".
        log->push_back(fmt::format("enable under {} at {},{} turned {}", t.Parent() ? t.Parent()->GetGameObject().Name()
                                                                                    : "-",
                                   p.x, p.y, t.LocalEulerAngles().z));
        // Started at each enable, because deactivation stops the task; a probe that comes back
        // from the pool needs a new one.
        StartTask(Tick(this));
    }
    void OnDisable() override { log->push_back("disable"); }

private:
    // The first wait comes before the first count, so a probe enabled between frames has counted 2
    // after two frames. The loop has no end of its own and relies on the task being stopped with
    // its object.
    static engine::Task Tick(PoolProbe* self) {
        for (;;) {
            co_await engine::WaitFrame();
            ++self->ticks;
        }
    }
};
// The braces list the fields content may set. The probe has none, so the scene gives just its
// type.
QV_DEFINE_COMPONENT(PoolProbe) {}

}  // namespace enginetest

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Vec3;
using enginetest::PoolProbe;
using Lines = std::vector<std::string>;

struct PoolFixture : ::testing::Test {
    engine::TempDir content;
    Lines log;
    std::unique_ptr<engine::Harness> h;
    // These three point into the loaded map and are valid only as long as it is.
    ObjectPool* pool = nullptr;
    engine::Transform* board = nullptr;
    engine::Transform* panel = nullptr;

    void SetUp() override {
        content.Write("scenes/scenes.json", R"({"Map": "scenes/Map.json"})");
        // Templates is inactive, so the probe on the MapBallImpact template stays silent and the
        // first line in the log comes from a spawn. That template stands at 5,5 turned 45, which
        // shows whether a spawn resets the placement.
        content.Write("scenes/Map.json", R"({"objects": [{"name": "WorldRoot", "children": [
            {"name": "Pool", "components": [{"type": "ObjectPool", "poolName": "Map1Pool",
                "templates": ["WorldRoot/Pool/Templates/MapBallImpact", "WorldRoot/Pool/Templates/EarnStarView"]}],
             "children": [{"name": "Templates", "active": false, "children": [
                {"name": "MapBallImpact", "position": [5, 5, 0], "rotation": 45,
                 "components": [{"type": "PoolProbe"}]},
                {"name": "EarnStarView", "scale": [0.5, 0.5, 1]}]}]},
            {"name": "Board", "position": [1, 2, 0], "rotation": 30},
            {"name": "Panel"}]}]})");
        PoolProbe::log = &log;
        engine::HarnessOptions o;
        o.content = content.Path();
        o.frameTicks = 15;  // 0.05 s
        h = std::make_unique<engine::Harness>(o);
        // The scene names the component by text, so the type must be registered before the load.
        h->GetPlatform().GetTypes().Register<PoolProbe>();
        h->LoadSceneAdditive("Map");
        pool = h->GetPlatform().GetPools().Find("Map1Pool");
        board = &h->Find("WorldRoot/Board")->GetTransform();
        panel = &h->Find("WorldRoot/Panel")->GetTransform();
    }
    void TearDown() override {
        // The harness goes first, while the list is still set, so a probe disabled as its scene is
        // torn down has somewhere to write.
        h.reset();
        PoolProbe::log = nullptr;
    }
    // Hands over the lines so far and leaves the list empty, so each check sees only what happened
    // since the last one.
    Lines Take() { return std::exchange(log, {}); }
};

TEST_F(PoolFixture, SpawnReusesResetsAndReparents) {
    ASSERT_TRUE(pool) << "registered under its name when it awoke";
    GameObject* impact = pool->Spawn("MapBallImpact", board);
    ASSERT_TRUE(impact);
    EXPECT_EQ(impact->Name(), "MapBallImpact");
    EXPECT_TRUE(impact->ActiveInHierarchy());
    EXPECT_EQ(Take(), Lines{"enable under Board at 0,0 turned 0"}) << "placed before it wakes";

    // Spoils position, rotation and scale, so the spawns below show which of them a reused
    // instance gets back and which it keeps.
    impact->GetTransform().SetLocalPosition({3, 4, 0});
    impact->GetTransform().SetLocalEulerAngles({0, 0, 90});
    impact->GetTransform().SetLocalScale({2, 2, 2});
    pool->Despawn(*impact);
    EXPECT_FALSE(impact->ActiveSelf());
    EXPECT_EQ(impact->GetTransform().Parent(), &pool->GetTransform());
    EXPECT_TRUE(pool->IsPooled(*impact));
    EXPECT_EQ(Take(), Lines{"disable"});

    struct Case {
        const char* form;
        // A function, not a ready result: each spawn must run after the instance of the case
        // before has been returned.
        std::function<GameObject*()> spawn;
        engine::Transform* parent;
        Vec3 worldPosition;
        Vec3 scale;  // the name forms keep what the instance had
    };
    const GameObject& impactTemplate = *pool->templates[0];
    // The order counts. Spawning by template object sets the scale back to 1, so the two name
    // forms, which must still find the 2 set above, come first.
    const std::vector<Case> cases = {
        {"by name", [&] { return pool->Spawn("MapBallImpact", panel); }, panel, {0, 0, 0}, {2, 2, 2}},
        {"by name at a world position", [&] { return pool->Spawn("MapBallImpact", board, Vec3{-1, 3, 0}); }, board,
         {-1, 3, 0}, {2, 2, 2}},
        {"by template object", [&] { return pool->Spawn(impactTemplate, panel); }, panel, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        GameObject* again = c.spawn();
        EXPECT_EQ(again, impact) << c.form << ": the pooled instance is reused";
        engine::Transform& t = again->GetTransform();
        EXPECT_EQ(t.Parent(), c.parent) << c.form;
        // The board itself is turned by 30, so 0 here means turned with the parent, not upright in
        // the world.
        EXPECT_FLOAT_EQ(t.LocalEulerAngles().z, 0) << c.form;
        // Compared with a tolerance because a world position given under the turned board passes
        // through its rotation and picks up rounding.
        EXPECT_NEAR(t.Position().x, c.worldPosition.x, 1e-5f) << c.form;
        EXPECT_NEAR(t.Position().y, c.worldPosition.y, 1e-5f) << c.form;
        EXPECT_EQ(t.LocalScale(), c.scale) << c.form;
        EXPECT_TRUE(again->ActiveInHierarchy()) << c.form;
        pool->Despawn(*again);
    }
    // Four spawns so far, counting the one before the table, and still one instance.
    EXPECT_EQ(pool->InstanceCount("MapBallImpact"), 1);

    GameObject* first = pool->Spawn("MapBallImpact", board);
    GameObject* second = pool->Spawn("MapBallImpact", board);
    EXPECT_NE(first, second) << "an instance in use is never handed out twice";
    EXPECT_EQ(pool->InstanceCount("MapBallImpact"), 2);
    EXPECT_EQ(pool->Spawn("EarnStarView", panel)->GetTransform().LocalScale(), (Vec3{0.5f, 0.5f, 1}))
        << "a fresh clone keeps its template's scale";
}

TEST_F(PoolFixture, DoubleDespawnIsALoggedNoOp) {
    GameObject* impact = pool->Spawn("MapBallImpact", board);
    pool->Despawn(*impact);
    h->Log().Clear();
    // Drops the enable and disable lines of the first round, so that the list is empty unless a
    // later despawn disables the object again.
    Take();
    // With a delay the call must warn at once too, and not put off a second return.
    pool->Despawn(*impact, 0.5f);
    pool->Despawn(*impact);
    EXPECT_EQ(h->Log().Texts(engine::LogLevel::Warning),
              (Lines{"\"MapBallImpact\" is already back in pool \"Map1Pool\"",
                     "\"MapBallImpact\" is already back in pool \"Map1Pool\""}));
    EXPECT_TRUE(Take().empty()) << "no second OnDisable";
    // Had the object been put back twice, both of these spawns would hand it out.
    EXPECT_EQ(pool->Spawn("MapBallImpact", board), impact);
    EXPECT_NE(pool->Spawn("MapBallImpact", board), impact) << "it went back only once";
}

TEST_F(PoolFixture, DelayedDespawnWaitsRealTimeAndStopsTheObjectsTasks) {
    GameObject* impact = pool->Spawn("MapBallImpact", board);
    h->RunFrames(2);
    // The reference stays good after the despawn, since the instance is only deactivated and kept.
    auto& probe = *impact->GetComponent<PoolProbe>();
    EXPECT_EQ(probe.ticks, 2);

    h->GetClock().SetTimeScale(0);  // the ball despawns keep their 0.2 s while a panel stops time
    pool->Despawn(*impact, 0.2f);
    h->Log().Clear();
    // The object is still active but already has a return pending, which gives a different warning
    // from one that is already back.
    pool->Despawn(*impact, 0.2f);
    EXPECT_TRUE(h->Log().Has(engine::LogLevel::Warning, "\"MapBallImpact\" is already on its way back to pool \"Map1Pool\""));
    h->RunFrames(3);
    EXPECT_TRUE(impact->ActiveSelf()) << "0.15 s";
    h->RunFrames(1);
    EXPECT_FALSE(impact->ActiveSelf()) << "0.2 s";
    EXPECT_TRUE(pool->IsPooled(*impact));
    // Read after the return; three more frames would raise it if the task still ran.
    int ticks = probe.ticks;
    h->RunFrames(3);
    EXPECT_EQ(probe.ticks, ticks) << "deactivation stopped its task";
}

// The steal board loads its own "Map1Pool" while the map still stands: the name passes to the new scene's
// pool quietly and stays with it when the map unloads; two pools of one name in one scene are a fault.
TEST_F(PoolFixture, ASceneLoadedOverAnotherTakesThePoolNameOverAndTwoInOneSceneWarn) {
    content.Write("scenes/scenes.json", R"({"Map": "scenes/Map.json", "Steal": "scenes/Steal.json"})");
    // Map1Pool repeats the name of the map's pool, while StealPool is used twice inside this
    // scene. Only the second kind of clash may warn.
    content.Write("scenes/Steal.json", R"({"objects": [{"name": "StealRoot", "children": [
        {"name": "Pool", "components": [{"type": "ObjectPool", "poolName": "Map1Pool"}]},
        {"name": "Second", "components": [{"type": "ObjectPool", "poolName": "StealPool"}]},
        {"name": "Third", "components": [{"type": "ObjectPool", "poolName": "StealPool"}]}]}]})");
    auto& scenes = h->GetPlatform().GetScenes();
    // The scene list on disk was changed after the harness had started, so the new scene is made
    // known by hand.
    ASSERT_TRUE(scenes.RegisterFromJson(R"({"Steal": "scenes/Steal.json"})"));
    h->Log().Clear();
    h->LoadSceneAdditive("Steal");
    ObjectPool* steal = h->GetPlatform().GetPools().Find("Map1Pool");
    ASSERT_TRUE(steal);
    EXPECT_NE(steal, pool);
    EXPECT_EQ(h->Log().Texts(engine::LogLevel::Warning),
              (Lines{"pool \"StealPool\" registered twice: the later one is used"}));

    // The unload is only requested here and is carried out in the frames that follow.
    scenes.UnloadSceneAsync("Map");
    h->RunFrames(2);
    EXPECT_EQ(h->GetPlatform().GetPools().Find("Map1Pool"), steal) << "the map's unload leaves the steal pool";
}

TEST_F(PoolFixture, UnknownPoolsTemplatesAndForeignObjectsAreLogged) {
    h->Log().Clear();
    EXPECT_EQ(h->GetPlatform().GetPools().Find("Map9Pool"), nullptr);
    EXPECT_EQ(pool->Spawn("Nothing", board), nullptr);
    // The null mapping does not matter here, because the unknown template ends the call with null.
    EXPECT_EQ(pool->SpawnWorldPos("Nothing", panel, {}, nullptr), nullptr);
    EXPECT_EQ(h->Log().Texts(engine::LogLevel::Error),
              (Lines{"no pool registered as \"Map9Pool\"", "pool \"Map1Pool\" has no template \"Nothing\"",
                     "pool \"Map1Pool\" has no template \"Nothing\""}));

    GameObject& stray = GameObject::Create("Stray", board);
    pool->Despawn(stray);
    EXPECT_TRUE(h->Log().Has(engine::LogLevel::Warning,
                             "\"Stray\" was not spawned by pool \"Map1Pool\": it is kept there unused"));
    // A foreign object is not refused: it is switched off and kept under the pool like the others,
    // with a warning.
    EXPECT_FALSE(stray.ActiveSelf());
    EXPECT_TRUE(pool->IsPooled(stray));

    // Where a building shows on the UI: the mapping stands for the cameras' viewport round trip.
    GameObject* star = pool->SpawnWorldPos("EarnStarView", panel, {1, 2, 0}, [](Vec3 p) { return p * 0.5f; });
    ASSERT_TRUE(star);
    // The mapping halves 1,2,0 to 0.5,1,0, and the result is used as a world position.
    EXPECT_EQ(star->GetTransform().Position(), (Vec3{0.5f, 1, 0}));

    GameObject::Destroy(&pool->GetGameObject());
    h->RunFrames(1);
    // Has is asked instead of Find, which logs an error for an unknown name. The frame before it
    // is needed because Destroy takes effect later.
    EXPECT_FALSE(h->GetPlatform().GetPools().Has("Map1Pool")) << "a destroyed pool leaves the registry";
}

}  // namespace
