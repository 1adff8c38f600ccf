#pragma once
// The world of the map screen tests: the board world (map 1, its launcher and an empty board) with the
// slots of a small configuration, the game's own map screen prefab (HUD, pockets, shoot buttons, frenzy
// display) set up on map 1 under a canvas, the main scene's effect layer (Depth3), and a UI pool holding
// the game's slot effect templates. The pockets' queues:
//
//   slot 1 (pocket 2): Coin 2 (rarity 1), Energy 2 (2), Attack 1 (3)      coins of map 1: amount 2 -> 200
//   slot 2 (pocket 4): Coin 1 (4), Shield 1 (2)                             amount 1 -> 40, 9 -> 2,000,000,000
//   slot 3 (pocket 1): Gem 3 (3), Steal 3 (3)
//   slot 4 (pocket 5): Frenzy 15 (4), QuestExp 1 (1)
//   slot 5 (pocket 3): Coin 2 (2)
//
// Launch energy 2 deals queue 2 and 3 or more queue 3 (Coin 2 at rarity 2, then Coin 1 at rarity 4), for
// every slot. The energy video's reward at watch count 0 and rarity 1 is Gem 7 (none for rarity 2).

#include "data/dao/Daos.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "screens/map/BoardWorld.h"
#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "support/AssetFile.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/social/FBConnectPanelView.h"
#include "ui/pool/SpawnPoolManager.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace maptest {

inline constexpr std::string_view kScreenSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('TotalEnergy', 40), ('EnergyRechargeTime', 300),
  ('EnergyRechargeAmount', 5), ('MaxShieldCount', 5), ('ShowVideoButtonEnergyLessThan', 10), ('FBLoginEarnEnergy', 50);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (2, 0), (5, 1), (10, 1);
INSERT INTO slot_config (slot, no_fb_reward_queue, reward_queue, no_fb_stack_energy_reward_queue, stack_energy_reward_queue)
  VALUES (1, 11, 11, 11, 11), (2, 12, 12, 12, 12), (3, 13, 13, 13, 13), (4, 14, 14, 14, 14), (5, 15, 15, 15, 15);
INSERT INTO slot_index (map_id, slot, "index") VALUES (1, 1, 2), (1, 2, 4), (1, 3, 1), (1, 4, 5), (1, 5, 3);
INSERT INTO slot_reward_queue (reward_queue, "index", slot_reward_type, reward_amount, rarity) VALUES
  (11, 1, 'Coin', 2, 1), (11, 2, 'Energy', 2, 2), (11, 3, 'Attack', 1, 3),
  (12, 1, 'Coin', 1, 4), (12, 2, 'Shield', 1, 2),
  (13, 1, 'Gem', 3, 3), (13, 2, 'Steal', 3, 3),
  (14, 1, 'Frenzy', 15, 4), (14, 2, 'QuestExp', 1, 1),
  (15, 1, 'Coin', 2, 2),
  (2, 1, 'Coin', 2, 2), (2, 2, 'Coin', 1, 4), (3, 1, 'Coin', 2, 2), (3, 2, 'Coin', 1, 4);
INSERT INTO map_slot_reward_coin (map_id, reward_amount, final_reward_amount) VALUES (1, 2, 200), (1, 1, 40),
  (1, 9, 2000000000);
INSERT INTO video_slot_reward (watch_count, rarity, slot_reward_type, reward_amount) VALUES (0, 1, 'Gem', 7);
INSERT INTO fake_player (player_id, name, map_id, icon) VALUES (1, 'Aldric', 1, 'player_icon_1');
INSERT INTO pet (pet_id, map_id, card_set_id, active_skill_id, passive_skill_id) VALUES (1, 1, 0, 101, 0), (2, 1, 0, 102, 0);
INSERT INTO tutorial (tutorial_id) VALUES (101), (201), (301), (401), (501), (701);
)";

// The game's content the screen is built from, copied into the test package.
inline const std::vector<std::string> kScreenContent = {
    "Prefabs/UI/Map/MapPanel.json",
    "Prefabs/UI/Effects/SlotEarnCoin1.json",
    "Prefabs/UI/Effects/SlotEarnCoin2.json",
    "Prefabs/UI/Effects/SlotEarnCoin3.json",
    "Prefabs/UI/Effects/SlotEarnEnergy.json",
    "Prefabs/UI/Effects/SlotEarnShield.json",
    "Prefabs/UI/Effects/SlotEarnFrenzy.json",
    "Prefabs/UI/Effects/SlotEarnAttack.json",
    "Prefabs/UI/Effects/SlotEarnSteal.json",
    "Prefabs/UI/Effects/SlotEarnGem.json",
    "Prefabs/UI/Effects/SlotEarnMapPiece.json",
    "Prefabs/UI/Effects/FrenzyComplete.json",
    "Prefabs/UI/Effects/UIEarnEnergyView.json",
    "Prefabs/UI/Effects/UIEarnShieldView.json",
    "Animations/SkeletonData/UI/Slot_SkeletonData.json",
    "Animations/SkeletonData/UI/SlotEarnFrenzy_SkeletonData.json",
    "Animations/SkeletonData/UI/LaunchEnergyEffect_SkeletonData.json",
    "Animations/SkeletonData/UI/Hint_SkeletonData.json",
    "Animations/SkeletonData/UI/RewardGlow_SkeletonData.json",
    "Animations/SkeletonData/Pet/Generic_SkeletonData.json",
};

inline std::string ScreenSeed() { return std::string(kBoardSeed) + std::string(kScreenSeed); }

struct MapPanelWorld {
    // `setUp`: Init the screen on map 1 at once (otherwise the test changes the player first).
    explicit MapPanelWorld(bool setUp = true) : seed(ScreenSeed()), b(seed) {
        for (const std::string& file : kScreenContent) {
            const auto to = b.w.package.Content() / file;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(testing_support::kAssetDir / file, to,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        rules().InitUserSlotAndUserRewardQueue();
        rules().InitUserPet();
        rules().InitUserHistory();
        rules().UpdateTotalEnergy();

        auto& canvas = engine::GameObject::Create("UIRoot", nullptr, engine::TransformKind::Rect);
        canvas.AddComponent<engine::Canvas>();
        depth3 = &engine::GameObject::Create("Depth3", &canvas.GetTransform(), engine::TransformKind::Rect).GetTransform();
        b.views->Depth3 = depth3;
        MakeUIPool(canvas);
        MakeShells();

        // The game's map screen in place of the board world's bare one.
        engine::GameObject::Destroy(&b.views->MapPanelView->GetGameObject());
        engine::GameObject* original = b.platform().GetResources().Load("Prefabs/UI/Map/MapPanel");
        EXPECT_NE(original, nullptr);
        engine::GameObject& panel = engine::GameObject::Instantiate(*original, &canvas.GetTransform());
        screen = panel.GetComponent<kvx::MapPanelView>();
        b.views->MapPanelView = screen;

        board = &b.MakeBoard();
        launcher = &b.MakeLauncher();
        if (setUp) SetUp();
    }

    void SetUp() {
        screen->Init(1);
        board->Init(kvx::MapMode::Normal, nullptr);
    }

    kvx::UserService& rules() { return b.rules(); }
    kvx::UserData& data() { return *rules().UserData(); }
    engine::Harness& harness() { return b.harness(); }
    void Run(double seconds) { harness().RunSeconds(seconds); }
    long Logged(std::string_view part) { return b.Logged(part); }
    long Sounds(std::string_view line) { return b.Sounds(line); }
    int Spawned(std::string_view templateName) { return uiPool->InstanceCount(templateName); }
    // The slot shown in pocket `pocket` (1-based).
    std::shared_ptr<kvx::UserSlot> Pocket(int pocket) { return screen->UserSlotList().at(pocket - 1); }
    std::string Look(int pocket) { return screen->SlotAnimatorList.at(pocket - 1)->CurrentAnimation.value_or(""); }
    void SetEnergy(int energy, int stack = 0) {
        data().SetUserEnergy(energy);
        data().SetStackEnergy(stack);
    }
    // The slot of `slot` shows `type` `amount` at `rarity` (a change notice: its pocket plays the entry).
    void SetSlot(int slot, const std::string& type, int amount, int rarity) {
        auto userSlot = rules().GetUserSlot(slot);
        userSlot->SetCurrentSlotRewardType(type);
        userSlot->SetCurrentRewardAmount(amount);
        userSlot->SetCurrentRarity(rarity);
    }
    // Until the map ball waits at the launcher again (the turn has been completed).
    ::testing::AssertionResult RunUntilBallWaits() {
        return harness().RunUntil("the turn", [&] { return launcher->HasMapBall(); });
    }

    std::string seed;
    BoardWorld b;
    engine::Transform* depth3 = nullptr;
    engine::ObjectPool* uiPool = nullptr;
    kvx::UISpawnPoolManager* uiPoolManager = nullptr;
    kvx::MapPanelView* screen = nullptr;
    kvx::MapView* board = nullptr;
    kvx::MapControllerView* launcher = nullptr;

private:
    template <class T>
    static T* Shell(const char* name) {
        auto& o = engine::GameObject::Create(name);
        T* view = &o.AddComponent<T>();
        o.SetActive(false);
        return view;
    }
    // The panels the map screen opens, as the map scene holds them (shells, they say what they were asked).
    void MakeShells() {
        b.views->AttackNotificationPanelView = Shell<kvx::AttackNotificationPanelView>("AttackNotificationPanel");
        b.views->FBConnectPanelView = Shell<kvx::FBConnectPanelView>("FBConnectPanel");
        b.views->PurchaseEnergyPanelView = Shell<kvx::PurchaseEnergyPanelView>("PurchaseEnergyPanel");
        b.views->EarnFBEnergyPanelView = Shell<kvx::EarnFBEnergyPanelView>("EarnFBEnergyPanel");
        b.views->ToggleEnergyPanelView = Shell<kvx::ToggleEnergyPanelView>("ToggleEnergyPanel");
    }

    void MakeUIPool(engine::GameObject& canvas) {
        auto& o = engine::GameObject::Create("UIPool", &canvas.GetTransform());
        auto& holder = engine::GameObject::Create("Templates", &o.GetTransform());
        holder.SetActive(false);
        uiPool = &o.AddComponent<engine::ObjectPool>();
        for (const std::string& file : kScreenContent) {
            if (file.rfind("Prefabs/UI/Effects/", 0) != 0) continue;
            const std::string path = file.substr(0, file.size() - 5);
            engine::GameObject* original = b.platform().GetResources().Load(path);
            EXPECT_NE(original, nullptr) << path;
            if (original) uiPool->templates.push_back(&engine::GameObject::Instantiate(*original, &holder.GetTransform()));
        }
        uiPoolManager = &o.AddComponent<kvx::UISpawnPoolManager>();
        uiPoolManager->PoolName = "UIPool";
        uiPoolManager->Init();
        b.views->ActiveUIPoolManager = uiPoolManager;
    }
};

}  // namespace maptest
