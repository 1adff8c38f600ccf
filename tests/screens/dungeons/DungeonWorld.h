#pragma once
// The world of the dungeon tests: a rules world whose map 1 has its dungeon entrance (node 109, open from
// building level 2) and the dungeon rows of levels 1 and 2 (60 and 80 hit points; none of level 3), the
// view manager and the sound manager registered as start-up registers them, and the package's content
// holding the shipped dungeon files (the scenes are the package's own): the ball, the two impacts, the
// sandbox table, their skeletons and the physics layers. LoadDungeon loads "Dungeon_1" and has the view
// manager run the dungeon's scene wiring: the world pool, then the panel's, the controller's and the boss
// view's Init.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/dungeons/DungeonWiring.h"
#include "screens/dungeons/DungeonsTypes.h"
#include "support/AssetFile.h"
#include "support/RulesWorld.h"
#include "ui/UiTypes.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace dungeontest {

inline constexpr std::string_view kDungeonSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 1000), ('InitialGem', 10), ('InitialEnergy', 10);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES (1, 0, 3, 0);
INSERT INTO node (node_id, map_id, trigger_hit_count, init_need_repair) VALUES (101, 1, 1, 0), (109, 1, 30, 0);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 5, 10, 'Normal'),
  (109, 1, 'MapExp', 0, 0, 0, 0, 'Dungeon'), (109, 2, 'MapExp', 10, 0, 0, 0, 'Dungeon'),
  (109, 3, 'MapExp', 20, 0, 0, 0, 'Dungeon'), (109, 4, 'MapExp', 30, 0, 0, 0, 'Dungeon');
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight) VALUES
  (101, 1, 'Coin', 10, 1), (109, 1, 'Dungeon', 0, 1), (109, 2, 'Dungeon', 0, 1), (109, 3, 'Dungeon', 0, 1),
  (109, 4, 'Dungeon', 0, 1);
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (11, 1, 1, 60, 60), (12, 1, 2, 80, 75);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0);
)";

// The shipped files the dungeon scenes need (resource paths with their extension).
inline constexpr const char* kDungeonFiles[] = {
    "Prefabs/World/Dungeon/DungeonBall.json",
    "Prefabs/World/Dungeon/DungeonBallImpact.json",
    "Prefabs/World/Dungeon/DungeonBallPowerUpImpact.json",
    "Prefabs/World/Dungeon/SandboxTable.json",
    "Animations/SkeletonData/Dungeon/BallAppear_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/BallImpact_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/BallBuff_SkeletonData.json",
    "settings/physics2d.json",
};

struct DungeonWorld {
    DungeonWorld() : w(kDungeonSeed) {
        kvx::RegisterUiTypes(platform().GetTypes());
        kvx::RegisterDungeonsTypes(platform().GetTypes());
        for (const char* file : kDungeonFiles) Write(file, testing_support::ReadAssetFile(file).value_or(""));
        rules().InitUserRuntime();
        rules().InitUserNode();
        rules().InitUserMap();
        views = &engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
        sound = &engine::GameObject::Create("SoundManager").AddComponent<kvx::SoundManager>();
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*views));
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*sound));
        views->CurrentMapId = 1;
        kvx::AddDungeonWiring(*views);
        SetDungeonLevel(1);
    }

    // The map's entrance at building level `level` + 1, so that its dungeon is at `level`.
    void SetDungeonLevel(int level) {
        auto entrance = rules().GetUserNode(109);
        entrance->SetLevel(level + 1);
        rules().UpdateNodeLevel(entrance);
    }

    // The package's content file `path` becomes `text`; Remove takes it away.
    void Write(const std::string& path, std::string_view text) {
        const auto file = w.package.Content() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& path) { std::filesystem::remove(w.package.Content() / path); }

    // "Dungeon_1" loaded and wired by the dungeon's scene wiring, as the view manager runs it; the boss
    // starts a frame after the panel's Init (unless a result is forced), so the first ball appears in the
    // frame after this.
    void LoadDungeon() {
        harness().LoadSceneAdditive("Dungeon_1");
        views->OnSceneLoaded(platform().GetScenes().GetSceneByName("Dungeon_1"), engine::LoadSceneMode::Additive);
        ASSERT_TRUE(views->DungeonPanelView && views->DungeonControllerView && views->DungeonView);
        ASSERT_TRUE(views->ActiveWorldPoolManager);
    }

    kvx::UserService& rules() { return *w.rules; }
    engine::Harness& harness() { return w.harness; }
    engine::Platform& platform() { return w.harness.GetPlatform(); }
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(platform()); }
    kvx::DungeonControllerView& controller() { return *views->DungeonControllerView; }
    kvx::UserRuntime& runtime() { return *rules().UserRuntime; }
    engine::GameObject& ball() { return *controller().BallObject(); }
    engine::Rigidbody2D& ballBody() { return *ball().GetComponent<engine::Rigidbody2D>(); }
    engine::Collider2D& ballCollider() { return *ball().GetComponent<engine::Collider2D>(); }
    double GameTime() { return harness().GetClock().Time(); }

    void RunSteps(int steps) {
        const auto target = physics().StepCount() + steps;
        while (physics().StepCount() < target) harness().RunFrames(1);
    }
    // Audio calls so far that are `line` ("play SFX_boss_hit 1").
    long Sounds(std::string_view line) {
        auto lines = harness().Audio().Lines();
        return std::count(lines.begin(), lines.end(), std::string(line));
    }
    // Lines logged so far that contain `part`.
    long Logged(std::string_view part) {
        long n = 0;
        for (const auto& text : harness().Log().Texts()) n += text.find(part) != std::string::npos;
        return n;
    }

    rulestest::RulesWorld w;
    kvx::ViewManager* views = nullptr;
    kvx::SoundManager* sound = nullptr;
};

}  // namespace dungeontest
