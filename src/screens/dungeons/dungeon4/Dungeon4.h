#pragma once
// The colour boss of the fourth dungeon kind (the scene "Dungeon_4"): it hops between the spots of its
// level and alternates between two modes. In a rage it takes a colour (a pick from the distinct colours
// of ColorList), throws a colour box onto every empty box spot, ignores hits for 1.2 s of real time and
// runs once along the rage path; only a coloured ball hurts it then: its own colour heavily
// (CorrectColorHitDamage) and it is stunned where it stands, another colour lightly
// (WrongColorHitDamage). After the run or the stun it hops back to spot 0 of its boss spots; in normal
// mode it rests a random time and hops along its level's walk (Dungeon4NextSpot); every counted hit
// deals normal damage, counts the next rage down (it comes when the count-down is exactly 0) and throws
// one box. Every contact takes the ball's colour away, also an ignored one. The boss is drawn over the
// ball while it hops or when the ball is at least 0.1 above it.
//
// Every number comes from the scene, one Dungeon4BossConfig per dungeon level (LevelBossConfigList
// [level - 1]). Init checks the played level's record and warns of each problem naming map, level and
// field (Dungeon4Problems); the fight then goes on: a missing record is taken at its defaults, with fewer
// than two rage spots a rage ends where it starts (with none the boss stays where the scene put it),
// without a colour no rage comes and the boss stays in normal mode, a speed of 0 completes a move at
// once, a walk step to a spot that does not exist hops in place, and a drop with an empty colour bag
// stops with a warning. Once stopped (time up, defeat) the boss starts no move: a stun that runs out
// then leaves it where it stands.
//
// Log lines (game time, three decimals): "dungeon4 rage: start colour C at T", "dungeon4 rage: end at T",
// "dungeon4 stun: start at T", "dungeon4 stun: end at T", "dungeon4 hop: spot S at T" (a normal-mode
// hop), "dungeon4 hit: ball colour C, mode rage|normal|stunned, damage D|ignored at T", and the boxes'
// "dungeon4 box: drop spot S colour C at T, out L, bag B", "... collected colour C at T", "... removed
// colour C at T", "... returned colour C at T, out L, bag B" (L the boxes that exist, B the colours left
// in the bag: L + B is the bag's size).

#include "engine/anim/Sequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/Animators.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class Dungeon4ColorBox;
class SpawnPoolManager;

struct Dungeon4BossConfig {
    engine::Ref<WaypointPath> BossSpotList;
    float NormalSpeed = 0;  // world units per second
    int NormalForce = 0;
    float MinWaitTime = 0;
    float MaxWaitTime = 0;
    // Waypoint 0: where a rage starts; the last: where it ends.
    engine::Ref<WaypointPath> BossRageSpotList;
    int RageRequireHP = 0;
    float RageSpeed = 0;
    int RageForce = 0;
    float StunnedDuration = 0;
    engine::Ref<WaypointPath> ColorBoxSpotList;
    // The bag of box colours (1 to 3, repeats allowed); its distinct values are the rage colours.
    std::vector<int> ColorList;
    int NormalHitDamage = 0;
    int CorrectColorHitDamage = 0;
    int WrongColorHitDamage = 0;

    QV_RECORD(Dungeon4BossConfig)
};

// The next spot of the normal-mode walk of `level` from spot `from` for the random value `v` (0 to 1):
// levels 1 and 2 walk five spots around spot 0 (1-2 and 3-4 linked), level 3 two chains 1-2-3 and 5-6-7
// hanging from spot 0; any other level or spot stays where it is.
int Dungeon4NextSpot(int level, int from, float v);
// The boss spots the walk of `level` visits (5 at levels 1 and 2, 8 at level 3, else 0).
std::size_t Dungeon4SpotsNeeded(int level);
// The problems of `config` (null: no record) for `level`, as "Field: what is wrong": the spots of the
// walk, the rage path, the colour bag (colours 1 to 3 only, each rage colour in it, at least as many
// entries as box spots), speeds and damage values above 0, the wait bounds, RageRequireHP a positive
// multiple of NormalHitDamage. None when the level can be played as it stands.
std::vector<std::string> Dungeon4Problems(int level, const Dungeon4BossConfig* config);

class Dungeon4 : public DungeonView {
    QV_COMPONENT(Dungeon4)

public:
    static constexpr std::string_view kRoarSound = "SFX_dungeon_1_boss_roar";
    static constexpr std::string_view kHitSound = "SFX_boss_hit";
    // The skeleton the boss is drawn with: every animation name the boss plays.
    static constexpr std::string_view kBossSkeleton = "Animations/SkeletonData/Dungeon/Dungeon4Boss_SkeletonData";
    static constexpr engine::Color kDamagedTint{0.5f, 0.3f, 0.3f, 1};
    // The intro's real-time camera shake.
    static constexpr float kShakeDelay = 1.3f;
    static constexpr float kShakeSeconds = 1.2f;
    // The real-time waits of a rage start, of a mode change and before the hop to a rage.
    static constexpr float kIntoRageSeconds = 1.3f;
    static constexpr float kDropSeconds = 1.2f;
    static constexpr float kNoDropSeconds = 0.4f;
    static constexpr float kOutOfRageSeconds = 1.033f;
    static constexpr float kToRageDelay = 0.5f;
    static constexpr float kRageEndDelay = 1;
    // A box's flight: power, game seconds.
    static constexpr float kBoxJumpPower = 0.8f;
    static constexpr float kBoxFlightSeconds = 0.4f;

    engine::Ref<::kvx::BossAnimator> BossAnimator;
    engine::Ref<engine::PointEffector2D> BossPointEffector;
    engine::Ref<engine::Collider2D> BossCollider;
    engine::Ref<engine::GameObject> BossContainer;
    engine::Ref<engine::Transform> CastContainer;
    float BossDamagedInvincibleTime = 1;
    std::vector<Dungeon4BossConfig> LevelBossConfigList;

    std::shared_ptr<engine::Sequence> BossPathSequence;

    void Init(DungeonControllerView* dungeonController, int mapId) override;
    void PlayBossIntroAnimation(Callback callback) override;
    void PlayBossDefeatAnimation(Callback callback) override;
    void StopBoss() override;
    void StartDungeon() override;
    void Update() override;

    // A contact of the ball of colour `dungeonBallColor` (0 to 3) with the boss's collider.
    void Dungeon4BossTakeDamage(int dungeonBallColor, engine::Vec3 hitPosition);
    // Vulnerable again, the tint white.
    void ResetBossDamageCooldownTime();
    // Up to `count` boxes onto empty box spots, each with a colour out of the bag.
    void DropColorBoxes(int count);
    // A box whose leaving animation has played: its colour back into the bag, its spot empty, pooled.
    void Despawn(Dungeon4ColorBox& box);
    // "colour C at T" for the box lines.
    void LogBox(std::string_view what, int color);

    // ---- read-outs (tests, probes) ----
    bool IsRaging() const { return _isRaging; }
    bool IsDamageDisabled() const { return _disableDamage; }
    int RageColor() const { return _rageColor; }
    int RageRemainHP() const { return _rageRemainHP; }
    int WaypointIndex() const { return _waypointIndex; }
    int RageWaypointIndex() const { return _rageWaypointIndex; }
    float InvincibleTime() const { return _bossDamagedInvincibleTime; }
    float MoveRemainTime() const { return _bossMoveRemainTime; }
    float StunnedRemainTime() const { return _bossStunnedRemainTime; }
    const std::vector<int>& BossColors() const { return _bossColorList; }
    // The colours left in the bag.
    const std::vector<int>& ColorBag() const { return _currentBossConfig.ColorList; }
    // The box spots: the box holding each (null: empty).
    const std::map<int, engine::Ref<Dungeon4ColorBox>>& ColorBoxSpots() const { return _colorBoxDict; }
    // The boxes that exist (flying, lying or leaving).
    int BoxesOut() const { return static_cast<int>(_boxesOut.size()); }
    int Level() const { return _level; }
    // The problems Init found, as it warned them.
    const std::vector<std::string>& Problems() const { return _problems; }
    double GameTime() const;

private:
    void InitBoss();
    bool HasEmptyColorBoxSpot() const;
    void RemoveColorBoxes();
    void CheckUpdateBossSortingOrder();
    void BossMoveToNextWaypoint();
    void BossArriveSpotAction();
    void BossQuitRage(bool stun);
    void BossQuitStunned();
    engine::Task BossEnterRage();
    engine::Task BossToggleMode(bool toRage, float delay);
    // A hop of the container to `target` at `speed` (0: at once) with the animator's arc, collider off.
    std::shared_ptr<engine::Sequence> NewHop(engine::Vec3 target, float speed);
    // Kills the current move and stores a new empty one.
    std::shared_ptr<engine::Sequence> NewPathSequence();
    void PlayPathSequence(std::function<void(Dungeon4&)> onComplete);
    void Hit(int damage);
    int BossHP() const;
    int BallSortingOrder() const;
    SpawnPoolManager* WorldPool();
    std::vector<engine::Vec3> BossSpots() const;
    std::vector<engine::Vec3> RageSpots() const;
    std::string Now() const;
    void Warn(const std::string& problem);

    Dungeon4BossConfig _currentBossConfig;
    std::map<int, engine::Ref<Dungeon4ColorBox>> _colorBoxDict;
    std::vector<engine::Ref<Dungeon4ColorBox>> _boxesOut;
    std::vector<int> _bossColorList;
    float _bossDamagedInvincibleTime = 0;
    float _bossMoveRemainTime = 0;
    float _bossStunnedRemainTime = 0;
    bool _disableDamage = false;
    bool _isRaging = false;
    int _rageRemainHP = 0;
    int _waypointIndex = 0;
    int _rageWaypointIndex = 0;
    int _rageColor = 0;
    int _level = 0;
    int _mapId = 0;
    // Set by StopBoss: the timers still run down, but start no move.
    bool _stopped = false;
    std::vector<std::string> _problems;
};

}  // namespace kvx
