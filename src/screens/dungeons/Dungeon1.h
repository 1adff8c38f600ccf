#pragma once
// The flying boss of the first dungeon kind (the scenes "Dungeon_1" and "Dungeon_5"): it flies between the
// spots of its level, drops fire rocks along the fire path of a spot where it stops, and pick-ups of the
// level's power-up appear on free pick-up spots on a timer; one rock obstacle lands during its intro.
//
// Every number comes from the scene, one record per dungeon level in each of the four lists (item
// level - 1). The level also picks the walk (Dungeon1Legs):
//   level 1  starts at spot 1; 1 -> 0 or 2 (a fresh value above 0.5: 0) -> 1 -> ...
//   level 2  starts at spot 0; each move to a uniformly chosen distinct position other than the one it
//            stands on (the first spot of that position)
//   level 3  starts at spot 2; 0 -> 1 -> 2, 2 -> 1 -> 0 or 2 -> 3 -> 4, 4 -> 3 -> 2: it stops at 0, 2, 4
//   other    no leg
// Each leg lasts its distance / Speed seconds of game time with the record's ease. At a stop the boss
// drops rocks when the fire cooldown is over ("Attack", then "Idle"; else "Idle"), waits a random time
// between the wait bounds and flies on, until StopBoss.
//
// A counted hit makes the boss invincible for BossDamagedInvincibleTime seconds of game time, tinted red,
// and uses up the ball's power-up; hits while invincible change nothing.
//
// Init checks the current level's records and logs each problem (scene, level, field) as an error; the
// fight then goes on without what is missing: no record, a Speed of 0 or too few spots for the walk mean
// no moves (the boss stays at its start spot, or at spot 0); a spot without a fire path drops no rocks; no
// pick-up spots mean no pick-ups (the cast timer still restarts); an unknown ease is linear.
//
// Log lines: "dungeon 1 boss: to spot N" (each move), "dungeon 1 boss: at spot N, R rocks" (each stop),
// "dungeon 1 obstacle: at (x, y)", "dungeon 1 pick-ups: N placed, P present" (each cast).

#include "engine/anim/Ease.h"
#include "engine/anim/Sequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/physics/Collider2D.h"
#include "screens/dungeons/DungeonPowerUp.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/Animators.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class Dungeon1Fire;

struct Dungeon1BossConfig {
    // World units per second.
    float Speed = 0;
    // An ease name (engine::ParseEase).
    std::string EaseType;
    float MinWaitTime = 0;
    float MaxWaitTime = 0;
    engine::Ref<WaypointPath> BossSpotList;

    QV_RECORD(Dungeon1BossConfig)
};

struct Dungeon1FireConfig {
    float CastFireCooldownPeriod = 0;
    float FireSpawnDuration = 0;
    // One path per boss spot (same index): where that spot's rocks fall.
    std::vector<engine::Ref<WaypointPath>> FireSpotList;

    QV_RECORD(Dungeon1FireConfig)
};

struct Dungeon1ObstacleConfig {
    engine::Ref<WaypointPath> ObstacleSpotList;

    QV_RECORD(Dungeon1ObstacleConfig)
};

// The spots of one move of the boss at `level` from spot `current` among `spots`, in order (the last is
// where it stops); empty for a level without a walk or when the spots do not allow one. Takes the fresh
// random values the walk needs.
std::vector<int> Dungeon1Legs(int level, int current, const std::vector<engine::Vec3>& spots);
// The spots the boss of `level` stops at (level 1: 0 to 2, level 3: 0, 2, 4, level 2: all `spotCount`).
std::vector<int> Dungeon1StopSpots(int level, int spotCount);
// The problems of the records of `level` as "Field: what is wrong" (none when the level can be played).
struct Dungeon1Records {
    const Dungeon1BossConfig* boss = nullptr;
    const Dungeon1FireConfig* fire = nullptr;
    const Dungeon1ObstacleConfig* obstacle = nullptr;
    const DungeonPowerUpConfig* powerUp = nullptr;
};
std::vector<std::string> Dungeon1Problems(int level, const Dungeon1Records& records);

class Dungeon1 : public DungeonView {
    QV_COMPONENT(Dungeon1)

public:
    static constexpr std::string_view kRoarSound = "SFX_dungeon_1_boss_roar";
    static constexpr engine::Color kDamagedTint{0.8f, 0.3f, 0.3f, 1};
    // The intro's camera shake, and the real seconds before the obstacle lands.
    static constexpr float kShakeDelay = 0.55f;
    static constexpr float kShakeSeconds = 1.9f;
    static constexpr float kObstacleDelay = 1;

    engine::Ref<::kvx::BossAnimator> BossAnimator;
    engine::Ref<engine::Collider2D> BossCollider;
    engine::Ref<engine::GameObject> BossContainer;
    engine::Ref<engine::Transform> CastContainer;
    float BossDamagedInvincibleTime = 1;
    std::vector<Dungeon1BossConfig> LevelBossConfigList;
    std::vector<Dungeon1FireConfig> LevelFireConfigList;
    std::vector<Dungeon1ObstacleConfig> LevelObstacleConfigList;
    std::vector<DungeonPowerUpConfig> LevelPowerUpConfigList;

    std::shared_ptr<engine::Sequence> BossPathSequence;

    void Init(DungeonControllerView* dungeonController, int mapId) override;
    void PlayBossIntroAnimation(Callback callback) override;
    void PlayBossDefeatAnimation(Callback callback) override;
    void StopBoss() override;
    void StartDungeon() override;
    void BossTakeDamage(int damage, engine::Vec3 hitPosition) override;

    // A broken rock back to the pool.
    void Despawn(Dungeon1Fire& fire);
    // A pick-up's spot freed, the pick-up back to the pool.
    void Despawn(DungeonPowerUp& powerUp);
    // Vulnerable again, the tint white.
    void ResetBossDamageCooldownTime();
    void Update() override;

    // ---- read-outs (tests, probes) ----
    int WaypointIndex() const { return _waypointIndex; }
    int Level() const { return _level; }
    float FireCooldownTime() const { return _fireCooldownTime; }
    float PowerUpCooldownTime() const { return _powerUpCooldownTime; }
    float InvincibleTime() const { return _bossDamagedInvincibleTime; }
    // The pick-ups on their spots (null: free), by spot.
    const std::map<int, engine::Ref<DungeonPowerUp>>& PowerUpSpots() const { return _powerUpSpotDict; }
    int PresentPowerUpCount() const;
    // Whether the boss walks at all (Init found what the level's walk needs).
    bool CanMove() const { return _canMove; }
    bool IsStopped() const { return _stopped; }

private:
    void InitBossPosition();
    void BossMoveToNextWaypoint();
    engine::Task BossArriveSpotAction();
    bool CheckSpawnFire();
    void SpawnFire();
    bool CheckSpawnPowerUp();
    void SpawnPowerUp(int castPowerUpCount);
    void PlaceObstacle();
    std::vector<engine::Vec3> BossSpots() const;
    // "scene Dungeon_1, level 2".
    std::string Where() const;

    std::optional<Dungeon1BossConfig> _currentBossConfig;
    std::optional<Dungeon1FireConfig> _currentFireConfig;
    std::optional<Dungeon1ObstacleConfig> _currentObstacleConfig;
    std::optional<DungeonPowerUpConfig> _currentPowerUpConfig;
    std::map<int, engine::Ref<DungeonPowerUp>> _powerUpSpotDict;
    float _fireCooldownTime = 0;
    float _powerUpCooldownTime = 0;
    float _bossDamagedInvincibleTime = 0;
    int _waypointIndex = 0;
    int _level = 0;
    engine::Ease _ease = engine::Ease::Linear;
    bool _canMove = false;
    bool _stopped = false;
};

}  // namespace kvx
