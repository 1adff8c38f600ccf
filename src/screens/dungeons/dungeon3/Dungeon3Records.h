#pragma once
// The records of the booth fight (Dungeon3): the enemy kinds, the booths and the level settings as the
// scene sets them, the queue entry of an enemy out of the booths, and the names of the booth states and
// of the booth skeleton's animations.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class CapsuleCollider2D;
}

namespace kvx {

class Dungeon3BoothAnimator;
class WaypointPath;

// One enemy kind of a level.
struct Dungeon3EnemyConfig {
    int EnemyId = 0;  // 1, 2 or 3
    int IdleDamage = 0;
    int AttackDamage = 0;
    float IdleDuration = 0;  // 0 or less: idles for good
    float MinAttackDuration = 1;
    float MaxAttackDuration = 1.5f;
    float AttackRefreshDuration = 0;
    float DamagedRefreshDuration = 0;
    int EnemyCount = 0;
    float ColliderScale = 1;  // kept for the scene data; read by nothing
    int BombCount = 0;
    float BombTravelDuration = 0;
    float BombDelay = 0;
    float BombForce = 0;

    QV_RECORD(Dungeon3EnemyConfig)
};

// One booth: its scene objects, and its state while a fight runs.
struct Dungeon3Booth {
    engine::Ref<Dungeon3BoothAnimator> EnemyAnimator;
    engine::Ref<engine::Transform> Enemy1AttackSpot;
    std::vector<engine::Ref<engine::Transform>> Enemy2AttackSpots;
    engine::Ref<WaypointPath> BombSpot;
    engine::Ref<engine::CapsuleCollider2D> Collider;

    // ---- run time ----
    const Dungeon3EnemyConfig* EnemyConfig = nullptr;  // null: empty
    std::string BoothState;                            // empty until the first enemy has entered
    float RemainTime = 0;

    QV_RECORD(Dungeon3Booth)
};

// The settings of one dungeon level.
struct Dungeon3BossConfig {
    std::vector<Dungeon3Booth> BoothList;
    std::vector<Dungeon3EnemyConfig> EnemyConfigList;
    float BossFlipperSlowDuration = 2;
    float BossFlipperSlowMultiplier = 0.25f;

    QV_RECORD(Dungeon3BossConfig)
};

// An enemy out of the booths, re-entering when RemainTime has run down.
struct PendingEnemyConfig {
    const Dungeon3EnemyConfig* EnemyConfig = nullptr;
    const Dungeon3Booth* PreviousBooth = nullptr;
    float RemainTime = 0;
};

struct BoothState {
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Attack = "Attack";
    static constexpr std::string_view None = "None";
};

// The parts of an enemy's life in its booth; each kind has one animation per part.
enum class EnemyPart { Intro, TransitionIn, Idle, IdleToPending, Pending, Attack, TransitionOut };

struct Dungeon3BoothAnimationType {
#define KVX_BOOTH_ANIMATION(name) static constexpr std::string_view name = #name
    KVX_BOOTH_ANIMATION(None);
    KVX_BOOTH_ANIMATION(Booth);
    KVX_BOOTH_ANIMATION(Enemy1Intro);
    KVX_BOOTH_ANIMATION(Enemy1TransitionIn);
    KVX_BOOTH_ANIMATION(Enemy1Idle);
    KVX_BOOTH_ANIMATION(Enemy1IdleToPending);
    KVX_BOOTH_ANIMATION(Enemy1Pending);
    KVX_BOOTH_ANIMATION(Enemy1Attack);
    KVX_BOOTH_ANIMATION(Enemy1TransitionOut);
    KVX_BOOTH_ANIMATION(Enemy2Intro);
    KVX_BOOTH_ANIMATION(Enemy2TransitionIn);
    KVX_BOOTH_ANIMATION(Enemy2Idle);
    KVX_BOOTH_ANIMATION(Enemy2IdleToPending);
    KVX_BOOTH_ANIMATION(Enemy2Pending);
    KVX_BOOTH_ANIMATION(Enemy2Attack);
    KVX_BOOTH_ANIMATION(Enemy2TransitionOut);
    KVX_BOOTH_ANIMATION(Enemy3Intro);
    KVX_BOOTH_ANIMATION(Enemy3TransitionIn);
    KVX_BOOTH_ANIMATION(Enemy3Idle);
    KVX_BOOTH_ANIMATION(Enemy3IdleToPending);
    KVX_BOOTH_ANIMATION(Enemy3Pending);
    KVX_BOOTH_ANIMATION(Enemy3Attack);
    KVX_BOOTH_ANIMATION(Enemy3TransitionOut);
#undef KVX_BOOTH_ANIMATION

    // The animation of `part` for enemy kind `enemyId`; None for a kind other than 1 to 3.
    static std::string_view Of(int enemyId, EnemyPart part);
};

}  // namespace kvx
