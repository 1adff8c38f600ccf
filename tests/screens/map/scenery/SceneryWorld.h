/*
 * Extends the building-kind world so that scenery can be animated, fired and pooled without real
 * assets. The constructor writes one skeleton JSON to several paths and then adds three templates
 * to the shared pool. Code under test can later load the skeletons by path and find the templates
 * by name. Tests then place obstacles with MakeObstacle and look at what was spawned under a
 * transform with ActiveChildren.
 */
#pragma once
// The world of the scenery tests of maps 2 and 3: the building-kind world (KindsWorld.h) with a look for
// nodes 101 to 106 holding every animation the scenery plays ("State1ToAttack" raising "attack" at
// 0.3 s of its 0.5 s), and the world templates "Map2CannonBall" (a sprite child and a trigger),
// "Map2AttackExplosion" and "Map3Bullet" in the pool.

#include "screens/map/buildings/KindsWorld.h"

#include "engine/render/SpriteRenderer.h"
#include "screens/map/buildings/ObstacleView.h"
#include "screens/map/scenery/Map2CannonBall.h"

#include <string>
#include <string_view>
#include <vector>

namespace maptest {

inline constexpr std::string_view kScenerySkeleton = R"({"animations": [
  {"name": "State1", "duration": 1, "loop": true}, {"name": "State2", "duration": 1, "loop": true},
  {"name": "State3", "duration": 1, "loop": true}, {"name": "State2To3", "duration": 0.5},
  {"name": "State3Collect", "duration": 0.5}, {"name": "Fire", "duration": 0.4},
  {"name": "Move", "duration": 1, "loop": true}, {"name": "MoveBack", "duration": 1, "loop": true},
  {"name": "MoveWithReward", "duration": 1, "loop": true}, {"name": "MoveBackWithReward", "duration": 1, "loop": true},
  {"name": "MoveToInactive", "duration": 0.5}, {"name": "MoveBackToInactive", "duration": 0.5},
  {"name": "Inactive", "duration": 1, "loop": true}, {"name": "InactiveToMove", "duration": 0.5},
  {"name": "State1ToAttack", "duration": 0.5, "events": [{"name": "attack", "time": 0.3}]},
  {"name": "Attack", "duration": 1, "loop": true}, {"name": "AttackToState1", "duration": 0.5},
  {"name": "State1ToInactive", "duration": 0.5}, {"name": "InactiveToState1", "duration": 0.5},
  {"name": "Damaged", "duration": 1, "loop": true},
  {"name": "TransitionIn", "duration": 0.3}, {"name": "Idle", "duration": 1, "loop": true}]})";

struct SceneryWorld : KindsWorld {
    SceneryWorld() {
        // Two levels for six nodes give twelve files, from 101_1_SkeletonData.json to
        // 106_2_SkeletonData.json, all with the same content, so a level change finds the same
        // animation names.
        for (int node : {101, 102, 103, 104, 105, 106})
            for (int level : {1, 2})
                Write("Animations/SkeletonData/Map1/" + std::to_string(node) + "_" + std::to_string(level) +
                          "_SkeletonData.json",
                      kScenerySkeleton);
        // MakeObstacle loads this copy; its path there leaves out the .json ending.
        Write("Animations/SkeletonData/Scenery_SkeletonData.json", kScenerySkeleton);
        // The base constructor has already run, so the pool is there; its "Templates" child must
        // exist before this point, as the new templates are parented to it.
        engine::GameObject* holder = pool->GetGameObject().FindChild("Templates");
        auto& ball = engine::GameObject::Create("Map2CannonBall", &holder->GetTransform());
        auto& trigger = ball.AddComponent<engine::CircleCollider2D>();
        trigger.radius = 0.12f;
        trigger.isTrigger = true;
        auto& sprite = engine::GameObject::Create("Sprite", &ball.GetTransform());
        // The renderer sits on a child of the ball, so the component is handed a pointer to it.
        ball.AddComponent<kvx::Map2CannonBall>().Sprite = &sprite.AddComponent<engine::SpriteRenderer>();
        pool->templates.push_back(&ball);
        for (const char* name : {"Map2AttackExplosion", "Map3Bullet"})
            pool->templates.push_back(&engine::GameObject::Create(name, &holder->GetTransform()));
    }

    // The active objects named `name` right under `parent`.
    static std::vector<engine::GameObject*> ActiveChildren(engine::Transform& parent, std::string_view name) {
        std::vector<engine::GameObject*> out;
        // Looks at direct children only, in child order, so an object nested deeper is not
        // counted.
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            engine::GameObject& child = parent.GetChild(i).GetGameObject();
            if (child.Name() == name && child.ActiveSelf()) out.push_back(&child);
        }
        return out;
    }

    // An obstacle under `board` at `at` with an animator on a child.
    kvx::ObstacleView& MakeObstacle(kvx::MapView& board, engine::Vec2 at, const std::string& name = "Obstacle") {
        auto& o = engine::GameObject::Create(name, &board.GetTransform());
        o.GetTransform().SetPosition({at.x, at.y, 0});
        auto& look = engine::GameObject::Create("Animator", &o.GetTransform());
        look.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath =
            "Animations/SkeletonData/Scenery_SkeletonData";
        auto& view = o.AddComponent<kvx::ObstacleView>();
        // The animator component goes on the same object as the skeleton component, and the view
        // on the parent is linked to it by hand.
        view.ObstacleAnimator = &look.AddComponent<kvx::ObstacleAnimator>();
        return view;
    }
};

}  // namespace maptest
