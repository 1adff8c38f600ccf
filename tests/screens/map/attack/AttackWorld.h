#pragma once
// The world of the attack tests: a rules world on a small configuration (the player on map 1, which pays
// 1,000 coins for a won attack and 200 for a blocked one; the simulated players Brienne (2) and Evander
// (5) on map 1 with the buildings 101 and 102 that can be attacked and the dungeon 109 that cannot,
// Gideon (7) on map 2, whose buildings cannot be attacked; the attack queue Brienne (won), Evander
// (blocked), Gideon (won); the attack coin buff pet 4 with amount 0.5 and the bonus chest pet 6), after
// the start-up steps. The view manager, the sound manager, the overlay with a blocker that takes taps,
// the main camera, the attack panel and the pools of the "Attack" scene come from the shipped prefabs;
// the attack maps are written per test.

#include "data/entities/Entities.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/map/MapTypes.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackMapView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/attack/RevengeElementView.h"
#include "screens/map/ShippedContent.h"
#include "support/RulesWorld.h"
#include "ui/UiTypes.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace attacktest {

inline std::string AttackSeed() {
    return std::string(testing_support::kSmallSeed) + R"(
UPDATE map SET attack_success_earn_coin = 1000, attack_fail_earn_coin = 200 WHERE map_id = 1;
INSERT INTO map (map_id, require_map_id, require_map_piece_count) VALUES (2, 1, 0);
INSERT INTO node (node_id, map_id, can_attack) VALUES (101, 1, 1), (102, 1, 1), (109, 1, 0), (201, 2, 0), (209, 2, 0);
INSERT INTO node_level (node_id, "level", display_type) VALUES
  (101, 1, 'Normal'), (101, 2, 'Normal'), (102, 1, 'Normal'), (109, 1, 'Dungeon'), (201, 1, 'Normal'), (209, 1, 'Dungeon');
INSERT INTO fake_player (player_id, name, map_id, icon) VALUES
  (2, 'Brienne', 1, 'player_icon_2'), (5, 'Evander', 1, 'player_icon_5'), (7, 'Gideon', 2, 'player_icon_7');
INSERT INTO fake_player_node_level (player_id, node_id, "level") VALUES
  (2, 101, 2), (2, 102, 1), (2, 109, 1), (5, 101, 1), (5, 102, 1), (5, 109, 1), (7, 201, 1), (7, 209, 1);
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES
  (1, 2, 1, 0), (2, 5, 0, 0), (3, 7, 1, 0);
INSERT INTO pet (pet_id, active_skill_id) VALUES (4, 104), (6, 101);
INSERT INTO pet_level (pet_id, "level", active_skill_chance, active_skill_amount) VALUES (4, 1, 0, 0.5), (6, 1, 1, 3);
INSERT INTO chest (chest_id, icon_id, reward_gem) VALUES (3, 3, 7);
INSERT INTO tutorial (tutorial_id, require_tutorial_id) VALUES (202, 0), (501, 0);
)";
}

// An attack map of the package, written before the attack loads it: one view per entry, at its place.
struct MapView {
    int nodeId;
    float x, y;
};

// The attack map of map `mapId` with `views`, as the generator writes them (the look on a child).
inline std::string AttackMapJson(int mapId, const std::vector<MapView>& views) {
    const std::string root = "AttackMap" + std::to_string(mapId);
    std::string list, children;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const std::string name = "View" + std::to_string(i);
        const std::string path = root + "/" + name;
        list += (i ? ", \"" : "\"") + path + "\"";
        children += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"position\": [" +
                    std::to_string(views[i].x) + ", " + std::to_string(views[i].y) +
                    ", 0], \"components\": [{\"type\": \"AttackMapNodeView\", \"NodeId\": " +
                    std::to_string(views[i].nodeId) + ", \"NodeAnimator\": \"" + path + "/Look\"}], \"children\": [" +
                    "{\"name\": \"Look\", \"components\": [{\"type\": \"NodeAnimator\"}, {\"type\": \"WorldSkeletonComponent\"}]}]}";
    }
    return "{\"objects\": [{\"name\": \"" + root + "\", \"components\": [{\"type\": \"AttackMapView\", " +
           "\"AttackMapNodeViewList\": [" + list + "]}], \"children\": [" + children + "]}]}";
}

inline constexpr std::string_view kNodeLooks = R"({"animations": [
  {"name": "State1", "duration": 1, "loop": true}, {"name": "Damaged", "duration": 1, "loop": true}]})";
inline constexpr std::string_view kEffectLooks = R"({"animations": [
  {"name": "TransitionIn", "duration": 0.5}, {"name": "TransitionOut", "duration": 0.5}, {"name": "Attack", "duration": 1}]})";

// Player rows: the attack coin buff of pet 4 running for a minute; pet 6 owned, whose bonus chest comes
// with every confirm.
inline constexpr const char* kAttackCoinBuff =
    "INSERT INTO user_pet (pet_id, level, active_skill_remain_time, feed_cooldown_remain_time) VALUES (4, 1, 60, 0)";
inline constexpr const char* kBonusChestPet =
    "INSERT INTO user_pet (pet_id, level, active_skill_remain_time, feed_cooldown_remain_time) VALUES (6, 1, 0, 0)";

struct AttackWorld {
    // `playerRows` are written to the progress file before the start-up steps; the initial tutorial is
    // finished (tutorial 202 with it) unless `initialTutorialFinished` is false.
    explicit AttackWorld(const std::string& playerRows = {}, bool initialTutorialFinished = true) : w(AttackSeed()) {
        kvx::RegisterUiTypes(platform().GetTypes());
        kvx::RegisterMapTypes(platform().GetTypes());
        if (!playerRows.empty()) w.db.Connection().Execute(playerRows);
        if (auto failure = rules().InitialisePlayerRows(w.db.Connection())) ADD_FAILURE() << *failure;
        rules().UpdateCurrentMapId(1);
        // The rules' date-time, from which history events are dated.
        rules().UpdateGameProgress(0, tavro::DateTime::FromParts(2024, 5, 1, 12, 0, 0));
        if (initialTutorialFinished) rules().SkipInitTutorial();
        rules().UserData()->SetLaunchEnergy(1);
        maptest::CopyShippedPrefabs(w.package, {"Prefabs/UI/Attack/AttackPanel", "Prefabs/UI/Attack/RevengeElement",
                                                "Prefabs/UI/Attack/AttackFailExplosion", "Prefabs/World/Attack/AttackAim",
                                                "Prefabs/World/Attack/AttackExplosion"});
        Write("Animations/SkeletonData/Generic_SkeletonData.json", kNodeLooks);
        Write("Animations/SkeletonData/UI/Attack_SkeletonData.json", kEffectLooks);
        Write("Animations/SkeletonData/UI/ShieldBlocked_SkeletonData.json", kEffectLooks);

        const maptest::ViewServices services = maptest::MakeViewServices();
        views = services.views;
        sound = services.sound;

        auto& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        auto& cam = camera.AddComponent<engine::Camera>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

        // The overlay: a canvas over everything whose blocker takes every tap while it shows.
        auto& overlay = engine::GameObject::Create("Overlay", nullptr, engine::TransformKind::Rect);
        auto& overlayCanvas = overlay.AddComponent<engine::Canvas>();
        overlayCanvas.SetWorldCamera(&cam);
        overlayCanvas.sortingOrder = 100;
        views->GameOverlayView = &overlay.AddComponent<kvx::GameOverlayView>();
        auto& blocker = engine::GameObject::Create("UIBlocker", &overlay.GetTransform(), engine::TransformKind::Rect);
        auto& blockerRect = static_cast<engine::RectTransform&>(blocker.GetTransform());
        blockerRect.SetAnchorMin({0, 0});
        blockerRect.SetAnchorMax({1, 1});
        blockerRect.SetSizeDelta({0, 0});
        blocker.AddComponent<engine::Image>().SetAlpha(0);
        blocker.SetActive(false);
        views->GameOverlayView->UIBlocker = &blocker;

        // The attack scene's two roots.
        auto& uiRoot = engine::GameObject::Create("UIRoot", nullptr, engine::TransformKind::Rect);
        uiRoot.AddComponent<engine::Canvas>().SetWorldCamera(&cam);
        static_cast<engine::RectTransform&>(uiRoot.GetTransform()).SetSizeDelta({640, 1136});
        panel = Instantiate("Prefabs/UI/Attack/AttackPanel", &uiRoot.GetTransform()).GetComponent<kvx::AttackPanelView>();
        views->AttackPanelView = panel;
        views->ActiveUIPoolManager = &MakePool<kvx::UISpawnPoolManager>("AttackUIPool", {"Prefabs/UI/Attack/AttackFailExplosion"},
                                                                        &uiRoot.GetTransform());
        worldRoot = &engine::GameObject::Create("WorldRoot");
        pool = &MakePool<kvx::SpawnPoolManager>("AttackPool", {"Prefabs/World/Attack/AttackAim", "Prefabs/World/Attack/AttackExplosion"},
                                                &worldRoot->GetTransform());
        views->ActiveWorldPoolManager = pool;
        auto& controllerObject = engine::GameObject::Create("AttackController", &worldRoot->GetTransform());
        controller = &controllerObject.AddComponent<kvx::AttackControllerView>();
        controller->MapContainer = &engine::GameObject::Create("MapContainer", &worldRoot->GetTransform()).GetTransform();
        views->AttackControllerView = controller;
        harness().RunFrames(1);
    }

    kvx::UserService& rules() { return *w.rules; }
    engine::Harness& harness() { return w.harness; }
    engine::Platform& platform() { return w.harness.GetPlatform(); }

    // Writes the attack map of `mapId`.
    void WriteAttackMap(int mapId, const std::vector<MapView>& views) {
        Write("Prefabs/World/Map/AttackMap" + std::to_string(mapId) + ".json", AttackMapJson(mapId, views));
    }
    // The next target of the rules with `attackCount` attacks, wired as the view manager wires the scene.
    std::shared_ptr<kvx::AttackMapInfo> Open(int attackCount = 1) {
        auto info = rules().GetAttackMapInfo();
        controller->Init(info, attackCount);
        panel->Init(info);
        opened = harness().GetClock().UnscaledTime();
        return info;
    }
    // Runs until `seconds` of real time have passed since Open.
    void RunUntilSinceOpen(double seconds) {
        while (harness().GetClock().UnscaledTime() - opened < seconds - 1e-9) harness().RunFrames(1);
    }

    kvx::AttackMapView& Board() { return *controller->MapView(); }
    std::vector<int> Aims() {
        std::vector<int> ids;
        for (const auto& aim : Board().AttackAims())
            if (aim) ids.push_back(aim->NodeId);
        return ids;
    }
    // Taps the aim of `nodeId` (its world position).
    void TapAim(int nodeId) {
        for (const auto& aim : Board().AttackAims())
            if (aim && aim->NodeId == nodeId) {
                const engine::Vec3 at = aim->GetTransform().Position();
                harness().TapWorld({at.x, at.y});
                return;
            }
        ADD_FAILURE() << "no aim on " << nodeId;
    }
    bool Blocked() { return views->GameOverlayView->UIBlocker->ActiveSelf(); }
    bool ResultShown() { return panel->ResultContainer->GetGameObject().ActiveSelf(); }
    long Sounds(std::string_view line) { return maptest::SoundCount(harness(), line); }
    long Logged(std::string_view part) { return maptest::LogCount(harness(), part); }
    // The attack explosions shown now.
    int Explosions() {
        int shown = 0;
        for (engine::Transform* t : worldRoot->GetComponentsInChildren<engine::Transform>(false))
            shown += t->GetGameObject().Name() == "AttackExplosion";
        return shown;
    }

    rulestest::RulesWorld w;
    kvx::ViewManager* views = nullptr;
    kvx::SoundManager* sound = nullptr;
    kvx::AttackPanelView* panel = nullptr;
    kvx::AttackControllerView* controller = nullptr;
    kvx::SpawnPoolManager* pool = nullptr;
    engine::GameObject* worldRoot = nullptr;
    double opened = 0;

private:
    void Write(const std::string& path, std::string_view text) { maptest::WriteContent(w.package, path, text); }
    engine::GameObject& Instantiate(const std::string& path, engine::Transform* parent) {
        return maptest::InstantiateResource(platform(), path, parent);
    }
    // A pool registered as `name` whose templates are the shipped prefabs, under an inactive holder.
    template <class Manager>
    Manager& MakePool(const std::string& name, const std::vector<std::string>& templates, engine::Transform* parent) {
        auto& o = engine::GameObject::Create(name, parent, parent->As<engine::RectTransform>() ? engine::TransformKind::Rect
                                                                                               : engine::TransformKind::Plain);
        auto& holder = engine::GameObject::Create("Templates", &o.GetTransform());
        holder.SetActive(false);
        auto& objects = o.AddComponent<engine::ObjectPool>();
        objects.poolName = name;
        for (const auto& path : templates) objects.templates.push_back(&Instantiate(path, &holder.GetTransform()));
        auto& manager = o.AddComponent<Manager>();
        manager.PoolName = name;
        manager.Init();
        return manager;
    }
};

}  // namespace attacktest
