#pragma once
// The booth fight: no boss body, a band of enemies in booths. Each enemy enters a booth, idles
// (IdleDuration), winds up (a random time between the wind-up bounds) and strikes; the strike's "attack"
// event throws its bombs (kinds 1 and 2, Dungeon3Bomb) or sets off the explosion at both flippers that
// slows them (kind 3). A ball hit on an idling or attacking enemy (RefDungeon3BossTakeDamage) deals the
// kind's damage through the rules, tints it red and sends it out of the booths; an enemy whose attack
// resolved leaves too. Out of the booths it waits its refresh time (0.5 s at 0 or less) in the queue and
// re-enters another empty booth where there is one.
//
// The settings are one Dungeon3BossConfig per dungeon level (LevelBossConfigList[level - 1]). Scene data
// that cannot be fought as it stands is warned of, naming map, level and booth, and the fight goes on:
// no record or no enemies leave the booths empty; an enemy that finds no empty booth waits 0.5 s in the
// queue and tries again; a throw uses at most as many bombs as there are start points; a booth without a
// bomb path throws nothing.
//
// Log lines (game time, three decimals; B the booth's place in the level's list, from 1):
// "dungeon3 booth B: enemy K enters|idles|winds up|strikes at T", "dungeon3 booth B: enemy K leaves
// (damaged|attacked|stopped) at T", "dungeon3 hit: booth B enemy K state S damage D at T", "dungeon3
// explosion: booth B at T, flippers x M for D s"; the bombs log their own.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/dungeons/dungeon3/Dungeon3Records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class Dungeon3Bomb;
class Dungeon3BoothAnimator;
class SpawnPoolManager;

class Dungeon3 : public DungeonView {
    QV_COMPONENT(Dungeon3)

public:
    static constexpr float kIntroSeconds = 2.767f;
    static constexpr float kMinRefresh = 0.5f;
    static constexpr float kBombArc = 0.4f;
    static constexpr float kExplosionLeaveAfter = 0.3f;
    static constexpr float kExplosionReturnAfter = 0.3f;
    static constexpr std::string_view kExplosionTemplate = "DungeonExplosion";
    static constexpr std::string_view kAttackEvent = "attack";

    engine::Ref<engine::Transform> CastContainer;
    std::vector<Dungeon3BossConfig> LevelBossConfigList;

    void Init(DungeonControllerView* dungeonController, int mapId) override;
    void PlayBossIntroAnimation(Callback callback) override;
    void PlayBossDefeatAnimation(Callback callback) override;
    void StopBoss() override;
    void StartDungeon() override;
    void Update() override;

    void BossTakeDamage(Dungeon3BoothAnimator& enemyAnimator);
    using DungeonView::BossTakeDamage;
    void OnAnimatorEvent(Dungeon3BoothAnimator& enemyAnimator, const std::string& name);
    void AssignEnemyToBooth(const Dungeon3EnemyConfig& enemyConfig, const Dungeon3Booth* previousBooth,
                            bool playIntro);
    void BoothEnterCooldown(Dungeon3Booth& booth, float refreshDuration, bool damaged);
    void ApplyEnemyAttack(Dungeon3Booth& booth);
    void Despawn(Dungeon3Bomb& bomb);

    // ---- read-outs (tests) ----
    // The current level's booths; empty without a record.
    std::vector<Dungeon3Booth>& Booths() { return _currentBossConfig.BoothList; }
    const std::vector<PendingEnemyConfig>& PendingEnemies() const { return _pendingEnemyConfigList; }
    int BombsThrown() const { return _bombCount; }
    double GameTime() const;

private:
    engine::Task ApplyBossExplosion(Dungeon3Booth* booth);
    // Enters `booth` with its enemy: idle, collider on with the kind's size.
    void EnterIdle(Dungeon3Booth& booth);
    Dungeon3Booth* BoothOf(const Dungeon3BoothAnimator& animator);
    // The booth's place in the level's list, from 1.
    int BoothNumber(const Dungeon3Booth& booth) const;
    void LogBooth(const Dungeon3Booth& booth, std::string_view what);
    void ThrowBombs(Dungeon3Booth& booth, const Dungeon3EnemyConfig& enemy);
    SpawnPoolManager* WorldPool();

    Dungeon3BossConfig _currentBossConfig;
    std::vector<PendingEnemyConfig> _pendingEnemyConfigList;
    std::vector<PendingEnemyConfig> _removeList;
    int _bombCount = 0;
    int _level = 0;
    int _mapId = 0;
};

}  // namespace kvx
