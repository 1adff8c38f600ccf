#pragma once
// The tentacle boss of the second dungeon kind (the scene "Dungeon_2"): it stands in the middle of the
// table with four tentacles around it that wear down under the ball, vanish and grow back; charged
// cannons on the lanes fire a cannon ball at the boss when the ball touches them. Every RageRequireHP of
// counted boss damage starts a rage of RageDuration seconds: the tentacles turn immune (pose "Loop2") and
// whirlpools open on a random choice of spots.
//
// Every number comes from the scene, one record per dungeon level in each of the three lists (item
// level - 1). Init checks the played level's records and warns once per problem (map, level, list); the
// fight then goes on without what is missing: a missing record is taken at its defaults (no rage,
// tentacles that fall at the first hit and stay gone, cannons in their scene state), a tentacle without a
// spot stays where the scene put it, a relay index outside 1 to 4 is ignored, and a whirlpool spot without
// a template, a delay or a pooled object is left out of the choice.
//
// A counted boss hit (ball or cannon ball) makes the boss invincible for BossDamagedInvincibleTime seconds
// of game time, tinted red; the rage count pauses while a rage runs, and a hit that ends the boss starts
// no rage. The rage loop sound starts 1.77 s of game time into a rage, only while that rage still runs,
// and stops with the rage, or when the boss goes with its scene.
//
// Log lines (game time, three decimals): "dungeon2 boss hit: damage D, hp H, rage count R at T",
// "dungeon2 boss hit: ignored at T", "dungeon2 tentacle I: hp H at T" / "gone at T" / "grown at T",
// "dungeon2 cannon C: fired at T", "dungeon2 cannon ball: lands at T", "dungeon2 rage: start at T,
// duration D, whirlpools [S, ...]", "dungeon2 rage: end at T".

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/physics/Collider2D.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/Animators.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class Dungeon2Cannon;
class Dungeon2Swirl;

struct Dungeon2Tentacle {
    engine::Ref<TransitionAnimator> TentacleAnimator;
    engine::Ref<engine::Collider2D> TentacleCollider;
    float CurrentHP = 0;
    float RemainRespawnPeriod = 0;

    QV_RECORD(Dungeon2Tentacle)
};

struct Dungeon2BossConfig {
    int RageRequireHP = 0;
    float RageDuration = 0;
    engine::Ref<WaypointPath> TentacleSpotList;
    engine::Ref<WaypointPath> SwirlSpotList;
    std::vector<engine::Ref<engine::GameObject>> SwirlTemplateList;
    std::vector<float> SwirlSpawnDelayList;
    int SwirlSpawnCount = 0;

    QV_RECORD(Dungeon2BossConfig)
};

struct Dungeon2TentacleConfig {
    int HP = 0;
    float RespawnPeriod = 0;

    QV_RECORD(Dungeon2TentacleConfig)
};

struct Dungeon2CannonConfig {
    int CannonDamage = 0;
    float CannonRechargePeriod = 0;

    QV_RECORD(Dungeon2CannonConfig)
};

// The problems of the records of one level as "Field: what is wrong" (none when the level plays as
// designed): a record in each list, every value above 0, a tentacle spot for each of the four
// tentacles, and a template and a delay for every whirlpool spot. What else the fight needs (the
// tentacles, the pool's templates) is the scene's, checked by Init and by the content check.
struct Dungeon2Records {
    const Dungeon2BossConfig* boss = nullptr;
    const Dungeon2TentacleConfig* tentacle = nullptr;
    const Dungeon2CannonConfig* cannon = nullptr;
};
std::vector<std::string> Dungeon2RecordProblems(const Dungeon2Records& records);

class Dungeon2 : public DungeonView {
    QV_COMPONENT(Dungeon2)

public:
    static constexpr std::string_view kCannonBallTemplate = "Dungeon2CannonBall";
    static constexpr std::string_view kExplosionTemplate = "DungeonExplosion";
    static constexpr std::string_view kRoarSound = "SFX_dungeon_2_boss_roar";
    static constexpr std::string_view kTentacleAppearSound = "SFX_dungeon_2_tentacle_appear";
    static constexpr std::string_view kCannonBallHitSound = "SFX_dungeon_2_cannon_ball_hit";
    static constexpr std::string_view kRageIntroSound = "SFX_dungeon_2_boss_rage_intro";
    static constexpr std::string_view kRageLoopSound = "SFX_dungeon_2_boss_rage_loop";
    static constexpr std::string_view kRageOutroSound = "SFX_dungeon_2_boss_rage_outro";
    static constexpr engine::Color kDamagedTint{0.8f, 0.3f, 0.3f, 1};
    static constexpr int kTentacleCount = 4;
    // The intro's real-time camera shake; the game seconds of a rage before its loop sound.
    static constexpr float kShakeDelay = 0.75f;
    static constexpr float kShakeSeconds = 1.9f;
    static constexpr float kRageLoopDelay = 1.77f;
    // A cannon ball's flight (game time) and the real seconds until it hits, then until its explosion goes.
    static constexpr float kCannonBallFlight = 0.3f;
    static constexpr float kCannonBallHitDelay = 0.3f;
    static constexpr float kExplosionSeconds = 2;
    static constexpr float kClearDelay = 2;

    engine::Ref<::kvx::BossAnimator> BossAnimator;
    engine::Ref<engine::Collider2D> BossCollider;
    engine::Ref<engine::GameObject> BossContainer;
    engine::Ref<engine::Transform> CastContainer;
    std::vector<Dungeon2Tentacle> TentacleList;
    std::vector<engine::Ref<Dungeon2Cannon>> CannonList;
    float BossDamagedInvincibleTime = 1;
    std::vector<Dungeon2BossConfig> LevelBossConfigList;
    std::vector<Dungeon2TentacleConfig> LevelTentacleConfigList;
    std::vector<Dungeon2CannonConfig> LevelCannonConfigList;

    void Init(DungeonControllerView* dungeonController, int mapId) override;
    void PlayBossIntroAnimation(Callback callback) override;
    void PlayBossDefeatAnimation(Callback callback) override;
    void StopBoss() override;
    void StartDungeon() override;
    void BossTakeDamage(int damage, engine::Vec3 hitPosition) override;
    void ObstacleTakeDamage(int index, int damage) override;

    // A charged cannon the ball touched fires at the boss from `fireSpot`.
    void FireCannonBall(engine::Transform& fireSpot);
    // A cannon ball, explosion or whirlpool back to the world pool (a whirlpool's pending intro cancelled).
    void Despawn(engine::GameObject& object);
    // Vulnerable again, the tint white.
    void ResetBossDamageCooldownTime();
    void Update() override;
    void OnDestroy() override;

    // ---- read-outs (tests, probes) ----
    int RageRemainHP() const { return _rageRemainHP; }
    float RageRemainTime() const { return _bossRageRemainTime; }
    bool IsInRage() const { return _invincible; }
    float InvincibleTime() const { return _bossDamagedInvincibleTime; }
    const std::vector<engine::Ref<Dungeon2Swirl>>& Swirls() const { return _swirlList; }
    int Level() const { return _level; }
    // The place (from 1) of `cannon` in CannonList; 0 when it is not there.
    int CannonNumber(const Dungeon2Cannon& cannon) const;
    // The problems Init found, as it warned them.
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    void InitTentacleList();
    void InitCannonList();
    void RespawnTentacle(std::size_t index);
    void BossEnterRage();
    void BossQuitRage();
    void SpawnSwirl();
    engine::Task FireCannonBallAnimation(engine::Vec3 from);
    engine::Task ClearCastContainer();
    void CheckRecords();
    // The whirlpool spots a rage may choose (template, delay and pooled object present).
    std::vector<int> UsableSwirlSpots() const;
    float TentacleHP() const { return _currentTentacleConfig ? static_cast<float>(_currentTentacleConfig->HP) : 0; }
    std::string Now() const;

    std::optional<Dungeon2BossConfig> _currentBossConfig;
    std::optional<Dungeon2TentacleConfig> _currentTentacleConfig;
    std::optional<Dungeon2CannonConfig> _currentCannonConfig;
    int _rageRemainHP = 0;
    float _bossRageRemainTime = 0;
    bool _invincible = false;
    float _bossDamagedInvincibleTime = 0;
    std::vector<engine::Ref<Dungeon2Swirl>> _swirlList;
    // Never set: the rage timer, the respawns and the invincibility run on after the end.
    bool _dungeonFinish = false;
    bool _inited = false;
    int _level = 0;
    int _mapId = 0;
    // Counts rages, so that a rage's loop sound cannot start in a later one.
    int _rageSerial = 0;
    std::vector<std::string> _problems;
};

}  // namespace kvx
