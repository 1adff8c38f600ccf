// The pool managers over the engine's pools, the UI pool's placing through the two cameras, and the
// atlases' lookups.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectPool.h"
#include "support/Harness.h"
#include "ui/UiWorld.h"
#include "ui/pool/SpawnPoolManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ui_testing::UiWorld;

// A pool "EffectPool" with one template "Spark", and a manager of that pool.
template <class Manager>
struct Pool {
    Pool() {
        auto& object = engine::GameObject::Create("EffectPool");
        auto& holder = engine::GameObject::Create("Templates", &object.GetTransform());
        // The inactive holder keeps the template itself out of play; instances are spawned under
        // the active parent instead.
        holder.SetActive(false);
        spark = &engine::GameObject::Create("Spark", &holder.GetTransform());
        auto& pool = object.AddComponent<engine::ObjectPool>();
        pool.templates = {spark};  // registered under its object's name when it woke
        auto& managerObject = engine::GameObject::Create("PoolManager");
        manager = &managerObject.AddComponent<Manager>();
        // Setting the name looks nothing up yet: the manager has no pool until Init.
        manager->PoolName = "EffectPool";
        parent = &engine::GameObject::Create("Parent").GetTransform();
        // Off the origin, so that local and world positions differ and a mix-up of the two shows.
        parent->SetPosition({3, 4, 0});
    }
    // The template itself. The local `spark` in the test below is a spawned instance, not this
    // object.
    engine::GameObject* spark = nullptr;
    Manager* manager = nullptr;
    engine::Transform* parent = nullptr;
};

// A failure is reported at the lines in here, so `what` has to tell which check it came from.
void Expect(engine::Vec3 actual, engine::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST(SpawnPoolManager, ADespawnedObjectSpawnsAgainAtLocalZeroWithoutRotation) {
    UiWorld w;
    w.SetTimeScale(0);
    Pool<kvx::SpawnPoolManager> p;
    p.manager->Init();
    ASSERT_NE(p.manager->Pool(), nullptr);

    // The first round spawns by name, the second by template object. Each dirties position,
    // rotation and scale before despawning, so whatever the next spawn resets can be seen.
    for (bool templateForm : {false, true}) {
        engine::GameObject* spark = p.manager->Spawn("Spark", p.parent);
        ASSERT_NE(spark, nullptr);
        spark->GetTransform().SetLocalPosition({5, 6, 0});
        spark->GetTransform().SetLocalEulerAngles({0, 0, 45});
        spark->GetTransform().SetLocalScale({2, 2, 2});
        p.manager->Despawn(*spark, 0.5f);
        // 0.1 s past the delay of 0.5 s, so the check doesn't hang on the exact frame of the
        // despawn.
        w.harness.RunSeconds(0.6);  // real time: the game is stopped
        ASSERT_FALSE(spark->ActiveSelf()) << "back in the pool";

        engine::GameObject* again = templateForm ? p.manager->Spawn(*p.spark, p.parent) : p.manager->Spawn("Spark", p.parent);
        ASSERT_EQ(again, spark) << "the pooled instance is reused";
        EXPECT_EQ(&again->GetTransform().Parent()->GetGameObject(), &p.parent->GetGameObject());
        Expect(again->GetTransform().LocalPosition(), {0, 0, 0}, "local position");
        EXPECT_EQ(again->GetTransform().LocalEulerAngles().z, 0);
        EXPECT_EQ(again->GetTransform().LocalScale().x, templateForm ? 1 : 2) << "only the template-object form resets the scale";
        p.manager->Despawn(*again);
    }

    // The position is in world space although a parent is given: read as local under the parent at
    // (3, 4, 0), it would land at (2, 6, 0).
    engine::GameObject* placed = p.manager->Spawn("Spark", p.parent, {-1, 2, 0});
    ASSERT_NE(placed, nullptr);
    Expect(placed->GetTransform().Position(), {-1, 2, 0}, "world position");
}

TEST(SpawnPoolManager, UnknownTemplatesAndAMissingPoolSpawnNothing) {
    UiWorld w;
    Pool<kvx::SpawnPoolManager> p;
    EXPECT_EQ(p.manager->Spawn("Spark", p.parent), nullptr) << "no pool before Init";
    p.manager->Init();
    EXPECT_EQ(p.manager->Spawn("Smoke", p.parent), nullptr);
    EXPECT_TRUE(w.harness.Log().Contains("pool \"EffectPool\" has no template \"Smoke\""));

    // A second Init looks the pool up afresh. A name that matches none leaves the manager without
    // a pool; it does not keep the earlier one.
    p.manager->PoolName = "NoSuchPool";
    p.manager->Init();
    EXPECT_EQ(p.manager->Pool(), nullptr);
    EXPECT_EQ(p.manager->Spawn("Spark", p.parent), nullptr);
}

TEST(UISpawnPoolManager, AWorldPointAtTheScreenCentreLandsAtTheUiCamerasCentreAtTheSameDepth) {
    UiWorld w;
    auto& main = engine::GameObject::Create("Main Camera");
    main.SetTag("MainCamera");
    // Both cameras have the same size, so an offset from the centre of one view is the same offset
    // in the other.
    main.AddComponent<engine::Camera>().orthographicSize = 5.68f;
    main.GetTransform().SetPosition({1, 2, -10});
    auto& ui = engine::GameObject::Create("UI Camera");
    ui.SetTag("UICamera");
    ui.AddComponent<engine::Camera>().orthographicSize = 5.68f;
    // Far from the main camera on all three axes, so a result taken from the wrong camera cannot
    // pass.
    ui.GetTransform().SetPosition({100, 50, -20});

    Pool<kvx::UISpawnPoolManager> p;
    p.manager->Init();
    // Straight ahead of the main camera, at depth 0 - (-10) = 10; the same depth before the UI
    // camera is -20 + 10 = -10.
    engine::GameObject* centre = p.manager->SpawnWorldPos("Spark", p.parent, {1, 2, 0});
    ASSERT_NE(centre, nullptr);
    Expect(centre->GetTransform().Position(), {100, 50, -10}, "the centre, 10 in front of the UI camera");
    // Half the view's height is the orthographic size 5.68, and half its width on a 640 x 1136
    // screen is 5.68 * 640 / 1136 = 3.2.
    engine::GameObject* corner = p.manager->SpawnWorldPos("Spark", p.parent, {1 + 3.2f, 2 + 5.68f, 0});
    Expect(corner->GetTransform().Position(), {100 + 3.2f, 50 + 5.68f, -10}, "the upper right corner");

    engine::GameObject* onUi = p.manager->SpawnUIPos("Spark", p.parent, {7, 8, 9});
    Expect(onUi->GetTransform().Position(), {7, 8, 9}, "a UI position is kept");
}

TEST(Atlas, AnEmptyTextureListAnswersNone) {
    engine::Harness strict(engine::HarnessOptions{.lenientContent = false});
    // No texture is ever given to this atlas; both lookups must cope with that and answer false
    // and null.
    auto& atlas = engine::GameObject::Create("UIAtlas").AddComponent<engine::Atlas>();
    EXPECT_FALSE(atlas.HasSprite("button_green"));
    EXPECT_EQ(atlas.GetSprite("button_green"), nullptr);
}

}  // namespace
