#pragma once
// The world of the building-kind tests: the board world (BoardWorld.h) on a configuration whose map 1
// has a building of every kind with reward rows, a skeleton for every node and level with every look the
// kinds play and the "DropCoinView" template in the world pool.

#include "screens/map/BoardWorld.h"

#include "engine/anim/SkeletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "screens/map/buildings/DropRewardNodeView.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace maptest {

// Map 1: 101 pays 10 coins (20 at level 2), 102 starts damaged, 103 pays 2 gems, 104 is a multiplier
// (+2, +3 at level 2), 105 pays 7.9 coins at level 1 and has no reward row at level 2, 106 pays 30 coins
// after 3 hits, 109 is the dungeon entrance (100 hits, open at level 2).
inline constexpr std::string_view kKindsSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 100000), ('InitialGem', 100), ('InitialEnergy', 10);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES (1, 0, 3, 0), (2, 1, 0, 0);
INSERT INTO node (node_id, map_id, trigger_hit_count, init_need_repair) VALUES
  (101, 1, 1, 0), (102, 1, 1, 1), (103, 1, 1, 0), (104, 1, 1, 0), (105, 1, 1, 0), (106, 1, 3, 0), (109, 1, 100, 0);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, frenzy_coin, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 5, 10, 'Normal'), (101, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (102, 1, '', 0, 0, 5, 10, 'Normal'), (102, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (103, 1, '', 0, 0, 5, 10, 'Normal'), (103, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (104, 1, '', 0, 0, 5, 10, 'Normal'), (104, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (105, 1, '', 0, 0, 5, 10, 'Normal'), (105, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (106, 1, '', 0, 0, 5, 10, 'Normal'), (106, 2, 'Coin', 100, 1, 7, 10, 'Normal'),
  (109, 1, 'MapExp', 0, 0, 0, 0, 'Dungeon'), (109, 2, 'MapExp', 10, 0, 0, 0, 'Dungeon');
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight) VALUES
  (101, 1, 'Coin', 10, 1), (101, 2, 'Coin', 20, 1), (102, 1, 'Coin', 10, 1), (102, 2, 'Coin', 10, 1),
  (103, 1, 'Gem', 2, 1), (103, 2, 'Gem', 2, 1), (104, 1, 'CoinMultiplier', 2, 1), (104, 2, 'CoinMultiplier', 3, 1),
  (105, 1, 'Coin', 7.9, 1), (106, 1, 'Coin', 30, 1), (106, 2, 'Coin', 40, 1),
  (109, 1, 'Dungeon', 0, 1), (109, 2, 'Dungeon', 0, 1);
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (1, 1, 0, 50, 30), (2, 1, 1, 100, 60);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0), (5, 0);
INSERT INTO tutorial (tutorial_id) VALUES (103), (601);
)";

// Every look the building kinds play; transitions and collects last 0.5 s.
inline constexpr std::string_view kKindsSkeleton = R"({"animations": [
  {"name": "State1", "duration": 1, "loop": true}, {"name": "State2", "duration": 1, "loop": true},
  {"name": "State3", "duration": 1, "loop": true}, {"name": "State1Base", "duration": 1},
  {"name": "State1To2", "duration": 0.5}, {"name": "State1To3", "duration": 0.5}, {"name": "State2To3", "duration": 0.5},
  {"name": "State2Collect", "duration": 0.5}, {"name": "State3Collect", "duration": 0.5},
  {"name": "Move", "duration": 1, "loop": true}, {"name": "MoveBack", "duration": 1, "loop": true},
  {"name": "MoveToInactive", "duration": 0.5}, {"name": "MoveBackToInactive", "duration": 0.5},
  {"name": "Inactive", "duration": 1, "loop": true}, {"name": "InactiveToMove", "duration": 0.5},
  {"name": "Damaged", "duration": 1, "loop": true},
  {"name": "TransitionIn", "duration": 0.3}, {"name": "Idle", "duration": 1, "loop": true}]})";

struct KindsWorld : BoardWorld {
    KindsWorld() : BoardWorld(kKindsSeed) {
        for (int node : {101, 102, 103, 104, 105, 106, 109})
            for (int level : {1, 2})
                Write("Animations/SkeletonData/Map1/" + std::to_string(node) + "_" + std::to_string(level) +
                          "_SkeletonData.json",
                      kKindsSkeleton);
        Write("Animations/SkeletonData/Kinds_SkeletonData.json", kKindsSkeleton);
        MakeDropCoinTemplate();
        rules().UpdateLaunchEnergy(1);
    }

    // Floating coin texts shown so far (each starts with the coin sound).
    long CoinTexts() { return Sounds("play SFX_coin 1"); }
    // The coins recorded under `source` so far.
    std::int64_t Paid(std::string_view source, kvx::Balance balance = kvx::Balance::Coin) {
        return rules().CurrencyMoveRecord.Of(balance, source);
    }
    std::string Look(kvx::BaseNodeView& view) { return view.NodeAnimator->CurrentAnimation.value_or("none"); }
    void RunSteps(int steps) {
        const auto target = physics().StepCount() + steps;
        while (physics().StepCount() < target) harness().RunFrames(1);
    }
    // A contact of a new ball named `ball`, made far from the board.
    void Hit(kvx::BaseNodeView& view, const std::string& ball = "MapBall") {
        view.OnObjectEnter2D(MakeBall(ball, {50, 50}));
    }

private:
    void MakeDropCoinTemplate() {
        engine::GameObject* holder = pool->GetGameObject().FindChild("Templates");
        auto& coin = engine::GameObject::Create("DropCoinView", &holder->GetTransform());
        auto& trigger = coin.AddComponent<engine::CircleCollider2D>();
        trigger.radius = 0.15f;
        trigger.isTrigger = true;
        coin.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = "Animations/SkeletonData/Kinds_SkeletonData";
        coin.AddComponent<kvx::DropCoinView>().TransitionAnimator = &coin.AddComponent<kvx::TransitionAnimator>();
        pool->templates.push_back(&coin);
    }
};

}  // namespace maptest
