#pragma once
// The world of the board tests: a rules world on a small configuration (map 1 with the buildings 101 to
// 103 and the dungeon entrance 109; 102 starts damaged; 101 pays 10 coins a hit, 102 20 coins every
// second hit, 103 2.7 coins every third hit at level 1 and nothing at level 2), the view manager and the
// sound manager registered as start-up registers them, the overlay with its blocker and effect parent,
// the no-connection panel, the map screen with its star icon glow and slot effect parent, Depth3, the
// map atlas, a world pool with the templates the board spawns ("FrenzyBall", "MapBallImpact",
// "NodeActionView") and a UI pool with the earn effects. Content files the board loads (the map ball, a
// generic skeleton) are written into the package. Launchers, boards, buildings, balls and paths are
// built in code.

#include "data/entities/Entities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ProjectApplicationDetails.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/MapTypes.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/board/WaypointPath.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/MapBallImpact.h"
#include "screens/map/buildings/NodeActionView.h"
#include "support/RulesWorld.h"
#include "ui/EffectPool.h"
#include "ui/Animators.h"
#include "ui/UiTypes.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maptest {

inline constexpr std::string_view kBoardSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 100000), ('InitialGem', 100), ('InitialEnergy', 10);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES (1, 0, 3, 0), (2, 1, 0, 0);
INSERT INTO node (node_id, map_id, init_need_repair, trigger_hit_count) VALUES
  (101, 1, 0, 1), (102, 1, 1, 2), (103, 1, 0, 3), (109, 1, 0, 30);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 5, 10, 'Normal'), (101, 2, 'Coin', 100, 10, 7, 10, 'Normal'),
  (102, 1, '', 0, 0, 5, 10, 'Normal'), (102, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (103, 1, '', 0, 0, 5, 10, 'Normal'), (103, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (109, 1, 'MapExp', 0, 0, 0, 0, 'Dungeon'), (109, 2, 'MapExp', 10, 0, 0, 0, 'Dungeon');
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (1, 1, 0, 50, 30), (2, 1, 1, 100, 60);
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight) VALUES
  (101, 1, 'Coin', 10, 1), (101, 2, 'Gem', 5, 1), (102, 1, 'Coin', 20, 1), (102, 2, 'Coin', 30, 1), (103, 1, 'Coin', 2.7, 1);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0), (3, 0);
INSERT INTO tutorial (tutorial_id) VALUES (103), (601);
)";

inline constexpr std::string_view kMapBallPrefab = R"({"objects": [{"name": "MapBall", "components": [
  {"type": "Rigidbody2D", "bodyType": 2, "mass": 1, "angularDrag": 0, "bullet": true},
  {"type": "CircleCollider2D", "radius": 0.2},
  {"type": "TrailRenderer"},
  {"type": "MapBall", "BallSprite": "MapBall/Sprite"}],
  "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]}]})";

inline constexpr std::string_view kGenericSkeleton = R"({"animations": [
  {"name": "State1", "duration": 1, "loop": true}, {"name": "Damaged", "duration": 1, "loop": true},
  {"name": "Move", "duration": 1, "loop": true}, {"name": "MoveBack", "duration": 1, "loop": true},
  {"name": "MoveWithReward", "duration": 1, "loop": true}, {"name": "MoveBackWithReward", "duration": 1, "loop": true},
  {"name": "State1To2", "duration": 0.5}, {"name": "State2Collect", "duration": 0.6},
  {"name": "TransitionIn", "duration": 0.3}, {"name": "Upgrade", "duration": 1}, {"name": "Repair", "duration": 1}]})";

inline const std::string kGenericSkeletonPath = "Animations/SkeletonData/Generic_SkeletonData";

struct BoardWorld {
    explicit BoardWorld(std::string_view seed = kBoardSeed) : w(seed) {
        kvx::RegisterUiTypes(platform().GetTypes());
        kvx::RegisterMapTypes(platform().GetTypes());
        Write("Prefabs/World/Map/MapBall.json", kMapBallPrefab);
        Write("Animations/SkeletonData/Generic_SkeletonData.json", kGenericSkeleton);
        rules().InitUserRuntime();
        rules().InitUserNode();
        rules().InitUserMap();
        rules().InitUserTutorial();
        rules().InitUserLaunchEnergyConfig();
        // The game's skin, cheats off (the map screen reads it at set-up).
        tavro::ApplicationDetails::Add(tavro::ApplicationSkin::E0_KVX, std::make_shared<kvx::ProjectApplicationDetails>());
        tavro::ApplicationDetails::CurrentSkin = tavro::ApplicationSkin::E0_KVX;

        views = &engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
        sound = &engine::GameObject::Create("SoundManager").AddComponent<kvx::SoundManager>();
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*views));
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*sound));

        auto& overlay = engine::GameObject::Create("Overlay");
        views->GameOverlayView = &overlay.AddComponent<kvx::GameOverlayView>();
        auto& blocker = engine::GameObject::Create("UIBlocker", &overlay.GetTransform());
        blocker.SetActive(false);
        views->GameOverlayView->UIBlocker = &blocker;
        views->GameOverlayView->EffectParent = &engine::GameObject::Create("EffectParent", &overlay.GetTransform()).GetTransform();
        views->Depth3 = &engine::GameObject::Create("Depth3").GetTransform();
        auto& noInternet = engine::GameObject::Create("NoInternetPanel");
        views->NoInternetPanelView = &noInternet.AddComponent<kvx::NoInternetPanelView>();
        noInternet.SetActive(false);
        views->MapPanelView = &engine::GameObject::Create("MapPanel").AddComponent<kvx::MapPanelView>();
        auto& glow = engine::GameObject::Create("StarIconGlow", &views->MapPanelView->GetTransform(),
                                                engine::TransformKind::Rect);
        glow.GetTransform().SetPosition({-2.1f, 5, 0});
        views->MapPanelView->StarIconGlow = &glow.AddComponent<engine::Image>();
        views->MapPanelView->SlotEarnEffectParent =
            &engine::GameObject::Create("SlotEarnEffectParent", &views->MapPanelView->GetTransform()).GetTransform();
        views->MapAtlas = &engine::GameObject::Create("MapAtlas").AddComponent<engine::Atlas>();
        MakePool();
        effects.emplace(*views, kGenericSkeletonPath);
    }

    kvx::UserService& rules() { return *w.rules; }
    engine::Harness& harness() { return w.harness; }
    engine::Platform& platform() { return w.harness.GetPlatform(); }
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(platform()); }
    std::shared_ptr<kvx::UserNode> Node(int id) { return rules().GetUserNode(id); }
    kvx::UserRuntime& runtime() { return *rules().UserRuntime; }
    void SetTimeScale(float scale) { harness().GetClock().SetTimeScale(scale); }
    // Audio calls so far that are `line` ("play SFX_node_hit 1").
    long Sounds(std::string_view line) {
        auto lines = harness().Audio().Lines();
        return std::count(lines.begin(), lines.end(), std::string(line));
    }
    // Calls logged so far that contain `part`.
    long Logged(std::string_view part) {
        long n = 0;
        for (const auto& text : harness().Log().Texts()) n += text.find(part) != std::string::npos;
        return n;
    }
    int Spawned(std::string_view templateName) { return pool->InstanceCount(templateName); }
    bool Blocked() { return views->GameOverlayView->UIBlocker->ActiveSelf(); }

    // The launcher with its arrow at y `arrowY`, initialised (the map ball waits).
    kvx::MapControllerView& MakeLauncher(float arrowY = 4) {
        auto& root = engine::GameObject::Create("MapController");
        auto& arrow = engine::GameObject::Create("ShootArrow", &root.GetTransform());
        arrow.GetTransform().SetPosition({0, arrowY, 0});
        auto& parent = engine::GameObject::Create("MapParent", &root.GetTransform());
        auto& controller = root.AddComponent<kvx::MapControllerView>();
        controller.ShootArrow = &arrow.GetTransform();
        controller.MapParent = &parent.GetTransform();
        views->MapControllerView = &controller;
        controller.Init();
        return controller;
    }

    // The map screen's shoot button: an image in the middle of a screen-space canvas whose press and
    // release reach the map screen, as the scene binds them.
    engine::GameObject& MakeShootButton() {
        auto& root = engine::GameObject::Create("ShootCanvas", nullptr, engine::TransformKind::Rect);
        root.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
        auto& button = engine::GameObject::Create("ShootButton", &root.GetTransform(), engine::TransformKind::Rect);
        static_cast<engine::RectTransform&>(button.GetTransform()).SetSizeDelta({120, 120});
        kvx::MapPanelView* panel = views->MapPanelView.Get();
        panel->LaunchButtonBase = &button.AddComponent<engine::Image>();
        auto& trigger = button.AddComponent<engine::PointerTrigger>();
        trigger.SubscribeWhileAlive(trigger.Pressed, [panel] { panel->OnLaunchButtonDown(); });
        trigger.SubscribeWhileAlive(trigger.Released, [panel] { panel->OnLaunchButtonUp(); });
        return button;
    }

    // A board with no buildings yet, known to the view manager. `T` is MapView or a map's own board.
    template <class T = kvx::MapView>
    T& MakeBoard() {
        auto& board = engine::GameObject::Create("Board");
        auto& view = board.AddComponent<T>();
        view.MapBottomContainer = &engine::GameObject::Create("MapBottom", &board.GetTransform());
        views->MapView = &view;
        return view;
    }

    // A building of `nodeId` on `board` at `at`: a circle collider, a node animator on a child with a
    // world skeleton. `T` is BaseNodeView or a kind.
    template <class T = kvx::BaseNodeView>
    T& MakeNode(kvx::MapView& board, int nodeId, engine::Vec2 at, std::string name = {}) {
        auto& o = engine::GameObject::Create(name.empty() ? "Node" + std::to_string(nodeId) : name,
                                             &board.GetTransform());
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
        auto& look = engine::GameObject::Create("Animator", &o.GetTransform());
        look.AddComponent<engine::WorldSkeletonComponent>();
        auto& view = o.AddComponent<T>();
        view.NodeId = nodeId;
        view.NodeAnimator = &look.AddComponent<kvx::NodeAnimator>();
        board.NodeViewList.push_back(&view);
        return view;
    }

    // A waypoint path under `board` with a child per point.
    kvx::WaypointPath& MakePath(kvx::MapView& board, const std::vector<engine::Vec2>& points) {
        auto& o = engine::GameObject::Create("Path", &board.GetTransform());
        for (engine::Vec2 p : points)
            engine::GameObject::Create("Waypoint", &o.GetTransform()).GetTransform().SetPosition({p.x, p.y, 0});
        return o.AddComponent<kvx::WaypointPath>();
    }

    // A dynamic ball named `name` at `at`: mass 1, radius 0.2, no drag.
    static engine::GameObject& MakeBall(const std::string& name, engine::Vec2 at) {
        auto& o = engine::GameObject::Create(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        body.bullet = true;
        body.angularDrag = 0;
        o.AddComponent<engine::CircleCollider2D>().radius = 0.2f;
        return o;
    }

    rulestest::RulesWorld w;
    kvx::ViewManager* views = nullptr;
    std::optional<ui_testing::EffectPool> effects;
    kvx::SoundManager* sound = nullptr;
    engine::ObjectPool* pool = nullptr;

protected:
    // Writes `text` into the package's content at `path`.
    void Write(const std::string& path, std::string_view text) {
        const auto file = w.package.Content() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:

    // A template under the inactive holder of the pool.
    engine::GameObject& Template(engine::GameObject& holder, const std::string& name) {
        auto& o = engine::GameObject::Create(name, &holder.GetTransform());
        pool->templates.push_back(&o);
        return o;
    }

    void MakePool() {
        // Registered under its object's name when it awakes.
        auto& o = engine::GameObject::Create("BoardPool");
        auto& holder = engine::GameObject::Create("Templates", &o.GetTransform());
        holder.SetActive(false);
        pool = &o.AddComponent<engine::ObjectPool>();

        auto& frenzy = Template(holder, "FrenzyBall");
        auto& body = frenzy.AddComponent<engine::Rigidbody2D>();
        body.bullet = true;
        body.angularDrag = 0;
        frenzy.AddComponent<engine::CircleCollider2D>().radius = 0.2f;
        frenzy.AddComponent<kvx::MapBall>();

        auto& impact = Template(holder, "MapBallImpact");
        impact.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = kGenericSkeletonPath;
        impact.AddComponent<kvx::MapBallImpact>().ImpactAnimator = &impact.AddComponent<kvx::TransitionAnimator>();

        auto& action = Template(holder, "NodeActionView");
        action.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = kGenericSkeletonPath;
        action.AddComponent<kvx::NodeActionView>().NodeActionAnimator = &action.AddComponent<kvx::NodeActionAnimator>();

        auto& manager = o.AddComponent<kvx::SpawnPoolManager>();
        manager.PoolName = "BoardPool";
        manager.Init();
        views->ActiveWorldPoolManager = &manager;
    }
};

}  // namespace maptest
