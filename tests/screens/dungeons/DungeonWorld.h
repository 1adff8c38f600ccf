#pragma once
// The world of the dungeon tests: a rules world whose map 1 has its dungeon entrance (node 109, open from
// building level 2) and the dungeon rows of levels 1 and 2 (60 hit points with marks 40, 20, 0, chests
// 11 to 13 and the bonus sequence 1 of the chests 0, 1, 0; 80 hit points whose third chest 99 has no row
// and no bonus sequence), none of level 3, a pet 5 whose skill 102 (at level 1, which the player does
// not have) always finds chest 1, a quest event whose tasks "Dungeon3Star" and "DungeonNon3Star" earn 5
// and 7 (once InitUserQuest assigns it), and two levels that cannot be fought (4: no hit points, 5: no
// time), the
// view manager and the sound manager registered as start-up registers them, and the package's content
// holding the shipped dungeon files (the scenes are the package's own): the ball, the two impacts, the
// sandbox table, the flying boss's rocks, obstacle and pick-ups, their skeletons and the physics layers.
// LoadDungeon loads "Dungeon_1" (or another scene) and has the view
// manager run the dungeon's scene wiring: the world pool, then the panel's, the controller's and the boss
// view's Init; LoadDungeon also plays the start card through to the fight.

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
#include <vector>

namespace dungeontest {

inline constexpr std::string_view kDungeonSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 1000), ('InitialGem', 10), ('InitialEnergy', 10);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES (1, 0, 3, 0);
INSERT INTO node (node_id, map_id, trigger_hit_count, init_need_repair) VALUES (101, 1, 1, 0), (109, 1, 30, 0);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 5, 10, 'Normal'),
  (109, 1, 'MapExp', 0, 0, 0, 0, 'Dungeon'), (109, 2, 'MapExp', 10, 0, 0, 0, 'Dungeon'),
  (109, 3, 'MapExp', 20, 0, 0, 0, 'Dungeon'), (109, 4, 'MapExp', 30, 0, 0, 0, 'Dungeon'),
  (109, 5, 'MapExp', 40, 0, 0, 0, 'Dungeon'), (109, 6, 'MapExp', 50, 0, 0, 0, 'Dungeon');
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight) VALUES
  (101, 1, 'Coin', 10, 1), (109, 1, 'Dungeon', 0, 1), (109, 2, 'Dungeon', 0, 1), (109, 3, 'Dungeon', 0, 1),
  (109, 4, 'Dungeon', 0, 1), (109, 5, 'Dungeon', 0, 1), (109, 6, 'Dungeon', 0, 1);
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, reward_1_hp, reward_2_hp, reward_3_hp,
  reward_1_chest_id, reward_2_chest_id, reward_3_chest_id, dungeon_duration, bonus_chest_sequence) VALUES
  (11, 1, 1, 60, 40, 20, 0, 11, 12, 13, 60, 1), (12, 1, 2, 80, 53, 26, 0, 11, 12, 99, 75, 0),
  (14, 1, 4, 0, 0, 0, 0, 11, 12, 13, 60, 1), (15, 1, 5, 60, 40, 20, 0, 11, 12, 13, 0, 1);
INSERT INTO chest (chest_id, icon_id, reward_gem, reward_food) VALUES
  (1, 1, 1, 2), (11, 11, 0, 5), (12, 12, 5, 10), (13, 13, 10, 20);
INSERT INTO chest_sequence (sequence, "index", chest_id) VALUES (1, 1, 0), (1, 2, 1), (1, 3, 0);
INSERT INTO pet (pet_id, map_id, card_set_id, active_skill_id, passive_skill_id) VALUES (5, 1, 0, 102, 0);
INSERT INTO pet_level (pet_id, "level", active_skill_chance, active_skill_amount) VALUES (5, 1, 1, 1);
INSERT INTO server_event (event_id, event_type, duration) VALUES (1, 2, 3600);
INSERT INTO quest_task (event_id, quest_task_group, quest_task_type, earn_exp) VALUES
  (1, 1, 'Dungeon3Star', 5), (1, 2, 'DungeonNon3Star', 7);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0);
)";

// The shipped files the dungeon scenes need (resource paths with their extension).
inline constexpr const char* kDungeonFiles[] = {
    "Prefabs/World/Dungeon/DungeonBall.json",
    "Prefabs/World/Dungeon/DungeonBallImpact.json",
    "Prefabs/World/Dungeon/DungeonBallPowerUpImpact.json",
    "Prefabs/World/Dungeon/SandboxTable.json",
    "Prefabs/UI/Dungeon/DungeonPanel.json",
    "Prefabs/World/Dungeon/Dungeon1Fire.json",
    "Prefabs/World/Dungeon/Dungeon1Obstacle.json",
    "Prefabs/World/Dungeon/DungeonPowerUp.json",
    "Animations/SkeletonData/Dungeon/Boss1_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/FireRock_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/Obstacle_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/PowerUp_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/BallAppear_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/BallImpact_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/BallBuff_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/ResultCrown_SkeletonData.json",
    "settings/physics2d.json",
};

// The scene of the sandbox boss (target and posts), written into the package by DungeonWorld.
inline constexpr const char* kSandboxScene = "Dungeon_Sandbox";

struct DungeonWorld {
    // `shippedFiles`: shipped files the platform reads at its start (RulesWorld), e.g. the audio
    // catalogue, without which every sound is a silent placeholder that never plays on.
    explicit DungeonWorld(const std::vector<std::string>& shippedFiles = {}) : w(kDungeonSeed, false, shippedFiles) {
        kvx::RegisterUiTypes(platform().GetTypes());
        kvx::RegisterDungeonsTypes(platform().GetTypes());
        for (const char* file : kDungeonFiles) Write(file, testing_support::ReadAssetFile(file).value_or(""));
        Write(std::string("scenes/") + kSandboxScene + ".json", testing_support::ReadSandboxScene());
        platform().GetScenes().Register(kSandboxScene, std::string("scenes/") + kSandboxScene + ".json");
        rules().InitUserRuntime();
        rules().InitUserNode();
        rules().InitUserMap();
        rules().InitUserChestSequence();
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

    // `scene` loaded and wired by the dungeon's scene wiring, as the view manager runs it, for map 1's
    // dungeon: the panel shows its start card (or, with a forced result, plays that result a frame later).
    // "Dungeon_1" holds the flying boss, kSandboxScene the sandbox boss.
    void LoadScene(const std::string& scene = "Dungeon_1") {
        harness().LoadSceneAdditive(scene);
        views->OnSceneLoaded(platform().GetScenes().GetSceneByName(scene), engine::LoadSceneMode::Additive);
        ASSERT_TRUE(views->DungeonPanelView && views->DungeonControllerView && views->DungeonView);
        ASSERT_TRUE(views->ActiveWorldPoolManager);
    }
    // The scene loaded and, unless a result is forced or the panel refused the level, the fight started
    // from the start card: the boss has started (DungeonView.StartDungeon) and the first ball appears.
    void LoadDungeon(const std::string& scene = "Dungeon_1") {
        LoadScene(scene);
        if (views->ForcedResultCrown == -1 && !views->DungeonPanelView->IsFinished()) StartFight();
    }
    // Waits for the start card, presses its button and runs until "GO" has started the boss.
    void StartFight() {
        auto& panel = *views->DungeonPanelView;
        ASSERT_TRUE(harness().RunUntil("the start card", [&] { return panel.IsWaitingForStart(); }));
        panel.OnStartDungeonButtonClick();
        ASSERT_TRUE(harness().RunUntil("\"GO\"", [&] { return Logged("dungeon go:") > 0; }));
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
