/*
 * Runs the fight as a loop: BossMoveToNextWaypoint flies one move, its completion starts
 * BossArriveSpotAction, and that may drop rocks, waits and starts the next move. Init has to come
 * first, since it picks the level's records that the later methods read; StartDungeon then starts
 * the loop and the pick-up timer. _waypointIndex links the parts: it selects both the next move
 * and the fire path. Update counts down the rock, pick-up and invincibility timers apart from the
 * loop. StopBoss ends the loop through _stopped, which only Init clears.
 */
#include "screens/dungeons/Dungeon1.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "screens/dungeons/Dungeon1Fire.h"
#include "screens/dungeons/Dungeon1Obstacle.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace kvx {

QV_DEFINE_RECORD(Dungeon1BossConfig) {
    QV_FIELD(Speed);
    QV_FIELD(EaseType);
    QV_FIELD(MinWaitTime);
    QV_FIELD(MaxWaitTime);
    QV_FIELD(BossSpotList);
}
QV_DEFINE_RECORD(Dungeon1FireConfig) {
    QV_FIELD(CastFireCooldownPeriod);
    QV_FIELD(FireSpawnDuration);
    QV_FIELD(FireSpotList);
}
QV_DEFINE_RECORD(Dungeon1ObstacleConfig) { QV_FIELD(ObstacleSpotList); }

// BossPathSequence and the underscore members are not listed, because they are fight state that
// the methods here set while running.
QV_DEFINE_COMPONENT(Dungeon1) {
    QV_BASE(DungeonView);
    QV_FIELD(BossAnimator);
    QV_FIELD(BossCollider);
    QV_FIELD(BossContainer);
    QV_FIELD(CastContainer);
    QV_FIELD(BossDamagedInvincibleTime);
    QV_FIELD(LevelBossConfigList);
    QV_FIELD(LevelFireConfigList);
    QV_FIELD(LevelObstacleConfigList);
    QV_FIELD(LevelPowerUpConfigList);
}

namespace {

using B = BossAnimationType;

constexpr engine::Color kWhite{1, 1, 1, 1};

// The spot the boss of `level` starts at; none for a level without a walk.
std::optional<int> StartSpot(int level) {
    // Each start is also a spot where the walk can rest. At level 3 that matters, because
    // Dungeon1Legs has no leg from spot 1 or 3.
    switch (level) {
        case 1: return 1;
        case 2: return 0;
        case 3: return 2;
        default: return std::nullopt;
    }
}

// The spots a level's walk reads: 3 at level 1, 5 at level 3; level 2 needs two distinct positions.
std::size_t SpotsNeeded(int level) { return level == 1 ? 3 : level == 3 ? 5 : level == 2 ? 2 : 0; }

// Keeps the first occurrence of each position in path order, so spots A, B, A, C give A, B, C.
std::vector<engine::Vec3> DistinctPositions(const std::vector<engine::Vec3>& spots) {
    std::vector<engine::Vec3> distinct;
    for (const engine::Vec3& spot : spots)
        if (std::find(distinct.begin(), distinct.end(), spot) == distinct.end()) distinct.push_back(spot);
    return distinct;
}

// A null path reads as an empty one, so callers have only the empty case to handle.
std::vector<engine::Vec3> WaypointsOf(const engine::Ref<WaypointPath>& path) {
    return path ? path->Waypoints() : std::vector<engine::Vec3>{};
}

}  // namespace

std::vector<int> Dungeon1Legs(int level, int current, const std::vector<engine::Vec3>& spots) {
    const int count = static_cast<int>(spots.size());
    // This check comes before the switch because level 2 reads spots[current] without a check of
    // its own.
    if (current < 0 || current >= count) return {};
    switch (level) {
        case 1:
            if (count < 3) return {};
            // Every move from an outer spot goes back to the middle, so the random choice below is
            // made only from spot 1.
            if (current != 1) return {1};
            return {tavro::SecureRandom::value() > 0.5f ? 0 : 2};
        // Chooses among positions, not indices, so a position listed twice is no likelier than the
        // others and the boss cannot be sent to where it already is. With spots A, B, A, C and
        // current 2, the candidates are B and C, which return 1 or 3.
        case 2: {
            std::vector<engine::Vec3> candidates;
            for (const engine::Vec3& position : DistinctPositions(spots))
                if (!(position == spots[current])) candidates.push_back(position);
            const engine::Vec3* chosen = tavro::SecureRandom::UniformPick(candidates);
            // There is no candidate when all spots share one position.
            if (!chosen) return {};
            // The search takes the first match: in A, B, A, C a move to A returns 0, not 2. It
            // always finds one, since the candidates were copied from spots.
            return {static_cast<int>(std::find(spots.begin(), spots.end(), *chosen) - spots.begin())};
        }
        case 3:
            if (count < 5) return {};
            if (current == 0) return {1, 2};
            if (current == 4) return {3, 2};
            if (current == 2) {
                if (tavro::SecureRandom::value() > 0.5f) return {1, 0};
                return {3, 4};
            }
            // Spots 1 and 3 are only flown through: each move above ends at 0, 2 or 4, so a walk
            // that starts at 2 does not rest on them.
            return {};
        default: return {};
    }
}

std::vector<int> Dungeon1StopSpots(int level, int spotCount) {
    if (level == 1) return {0, 1, 2};
    if (level == 3) return {0, 2, 4};
    // Level 2 may stop at any spot, and levels without a walk take this path too.
    std::vector<int> all;
    for (int i = 0; i < spotCount; ++i) all.push_back(i);
    return all;
}

std::vector<std::string> Dungeon1Problems(int level, const Dungeon1Records& records) {
    std::vector<std::string> problems;
    const auto missing = [&](std::string_view list) {
        problems.push_back(fmt::format("{}: no record for level {}", list, level));
    };
    if (!records.boss) missing("LevelBossConfigList");
    if (!records.fire) missing("LevelFireConfigList");
    if (!records.obstacle) missing("LevelObstacleConfigList");
    if (!records.powerUp) missing("LevelPowerUpConfigList");
    // Stays 0 without a boss record. The fire check below then has no stops to test at level 2,
    // while levels 1 and 3 still test their fixed ones.
    std::size_t spotCount = 0;
    if (const Dungeon1BossConfig* boss = records.boss) {
        // Written as a negated comparison so that NaN is reported as well as 0 and negative
        // speeds.
        if (!(boss->Speed > 0)) problems.push_back(fmt::format("Speed: {} is not above 0", boss->Speed));
        if (boss->MinWaitTime > boss->MaxWaitTime)
            problems.push_back(
                fmt::format("MinWaitTime: {} is above MaxWaitTime {}", boss->MinWaitTime, boss->MaxWaitTime));
        if (!engine::ParseEase(boss->EaseType))
            problems.push_back(fmt::format("EaseType: \"{}\" is no ease", boss->EaseType));
        const auto spots = WaypointsOf(boss->BossSpotList);
        spotCount = spots.size();
        // The chain reports one problem at most, so a missing path is not also listed as having
        // too few spots. Level 2 counts distinct positions, because two spots at the same place
        // would leave no move.
        if (!boss->BossSpotList)
            problems.push_back("BossSpotList: no path");
        else if (level == 2 && DistinctPositions(spots).size() < 2)
            problems.push_back(
                fmt::format("BossSpotList: {} distinct positions, level 2 needs 2", DistinctPositions(spots).size()));
        else if (level != 2 && spots.size() < SpotsNeeded(level))
            problems.push_back(
                fmt::format("BossSpotList: {} spots, level {} needs {}", spots.size(), level, SpotsNeeded(level)));
    }
    // An empty list is accepted as a level without rocks. Once it has entries, each stop needs its
    // own path: at level 3 a list of three valid paths covers stops 0 and 2, and only spot 4 is
    // reported.
    if (const Dungeon1FireConfig* fire = records.fire; fire && !fire->FireSpotList.empty())
        for (int stop : Dungeon1StopSpots(level, static_cast<int>(spotCount)))
            if (stop >= static_cast<int>(fire->FireSpotList.size()) || !fire->FireSpotList[stop])
                problems.push_back(fmt::format("FireSpotList: no fire path for spot {}", stop));
    if (records.powerUp && !records.powerUp->PowerUpSpotList) problems.push_back("PowerUpSpotList: no path");
    return problems;
}

std::string Dungeon1::Where() const { return fmt::format("scene {}, level {}", GetGameObject().GetScene().Name(), _level); }

std::vector<engine::Vec3> Dungeon1::BossSpots() const {
    return _currentBossConfig ? WaypointsOf(_currentBossConfig->BossSpotList) : std::vector<engine::Vec3>{};
}

void Dungeon1::Init(DungeonControllerView* dungeonController, int mapId) {
    DungeonView::Init(dungeonController, mapId);
    auto rules = UserService();
    // Clears the power-up so that no stack is carried into this fight.
    if (rules) rules->ResetPowerUp();
    _level = UserMap && UserMap->DungeonConfig() ? UserMap->DungeonConfig()->Level : 0;
    const auto pick = [this](const auto& list) {
        using Record = typename std::decay_t<decltype(list)>::value_type;
        // At level 0 the subtraction wraps to a huge index, which is why the next line tests
        // _level before the index. Level 3 with a list of two gives index 2, which is out of
        // range, so there is no record.
        const std::size_t index = static_cast<std::size_t>(_level - 1);
        return _level >= 1 && index < list.size() ? std::optional<Record>(list[index]) : std::nullopt;
    };
    _currentBossConfig = pick(LevelBossConfigList);
    _currentFireConfig = pick(LevelFireConfigList);
    _currentObstacleConfig = pick(LevelObstacleConfigList);
    _currentPowerUpConfig = pick(LevelPowerUpConfigList);

    // The pointers refer to the optional members, and Dungeon1Problems uses them only during the
    // call. A null pointer stands for a missing record.
    const auto address = [](const auto& record) { return record ? &*record : nullptr; };
    const auto problems = Dungeon1Problems(
        _level, {address(_currentBossConfig), address(_currentFireConfig), address(_currentObstacleConfig),
                 address(_currentPowerUpConfig)});
    for (const std::string& problem : problems) engine::Log::Error("Dungeon1 ({}): {}", Where(), problem);

    // Set first so that a missing record or an unknown name ends up linear instead of keeping the
    // ease of an earlier Init.
    _ease = engine::Ease::Linear;
    if (_currentBossConfig)
        if (auto ease = engine::ParseEase(_currentBossConfig->EaseType)) _ease = *ease;
    const auto spots = BossSpots();
    // Repeats the conditions that Dungeon1Problems reports, because here they decide whether
    // StartDungeon starts the walk. Without them the move would divide by a zero speed or have no
    // leg to fly.
    _canMove = _currentBossConfig && _currentBossConfig->Speed > 0 && StartSpot(_level) &&
               (_level == 2 ? DistinctPositions(spots).size() >= 2 : spots.size() >= SpotsNeeded(_level));

    // One entry per pick-up spot, keyed by its index in the path. Null marks the spot as free, and
    // SpawnPowerUp considers only these keys.
    _powerUpSpotDict.clear();
    if (_currentPowerUpConfig)
        for (std::size_t i = 0; i < WaypointsOf(_currentPowerUpConfig->PowerUpSpotList).size(); ++i)
            _powerUpSpotDict[static_cast<int>(i)] = nullptr;
    // At 0 the first stop can drop rocks at once. The pick-up timer also rests at 0, but Update
    // ignores it there until StartDungeon gives it a period.
    _fireCooldownTime = 0;
    _powerUpCooldownTime = 0;
    _bossDamagedInvincibleTime = 0;
    _stopped = false;
    // Comes last because it needs _level and the boss record chosen above.
    InitBossPosition();
}

void Dungeon1::InitBossPosition() {
    if (BossContainer) BossContainer->SetActive(false);
    const auto spots = BossSpots();
    const auto start = StartSpot(_level);
    // Falls back to spot 0 when the start is beyond the path: level 3 starts at 2, so a path of
    // two spots gives 0. With no spots the index is still 0 and the container keeps its position.
    _waypointIndex = start && *start < static_cast<int>(spots.size()) ? *start : 0;
    if (BossContainer && _waypointIndex < static_cast<int>(spots.size()))
        BossContainer->GetTransform().SetPosition(spots[_waypointIndex]);
}

void Dungeon1::PlayBossIntroAnimation(Callback callback) {
    PlayRoaringIntro(BossContainer.Get(), BossAnimator.Get(), std::move(callback), kRoarSound, kShakeDelay, kShakeSeconds);
    engine::Ref<Dungeon1> self = this;
    // This tween serves as a timer: what counts is its completion, which places the obstacle. It
    // runs on unscaled time, so a changed game speed does not shift the landing.
    engine::TweenScale(GetTransform(), 1, kObstacleDelay)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            if (self) self->PlaceObstacle();
        });
}

void Dungeon1::PlaceObstacle() {
    const auto spots = _currentObstacleConfig ? WaypointsOf(_currentObstacleConfig->ObstacleSpotList)
                                              : std::vector<engine::Vec3>{};
    // The pick is null for an empty list, so a level without obstacle spots leaves here without a
    // warning; the warning below is for a pool that gave no object.
    const engine::Vec3* spot = tavro::SecureRandom::UniformPick(spots);
    if (!spot) return;
    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    engine::GameObject* object = pool ? pool->Spawn(Dungeon1Obstacle::kTemplate, CastContainer.Get(), *spot) : nullptr;
    if (!object) {
        engine::Log::Warning("Dungeon1 ({}): no \"{}\" in the world pool; no obstacle", Where(),
                             Dungeon1Obstacle::kTemplate);
        return;
    }
    if (auto* obstacle = object->GetComponent<Dungeon1Obstacle>()) obstacle->Init();
    engine::Log::Info("dungeon 1 obstacle: at ({:.2f}, {:.2f})", spot->x, spot->y);
}

void Dungeon1::PlayBossDefeatAnimation(Callback) {
    // Must come before the defeat animation; otherwise a move or wait still under way could start
    // another animation over it.
    StopBoss();
    if (!BossAnimator) return;
    BossAnimator->StopAnimation();
    BossAnimator->PlayAnimation(B::Defeat, false);
}

void Dungeon1::StopBoss() {
    // Set before the sequence is killed, so that a completion callback which still runs finds the
    // flag and starts no arrival task.
    _stopped = true;
    if (BossPathSequence) BossPathSequence->Kill(false);
    BossPathSequence.reset();
    // Ends an arrival task that is still in its wait, which would otherwise go on to the next
    // move.
    StopAllTasks();
}

void Dungeon1::StartDungeon() {
    // Starts with a full period, so a period of 10 puts the first cast 10 seconds into the fight.
    // With a period of 0 nothing is cast, because Update acts only on a timer above 0.
    _powerUpCooldownTime = _currentPowerUpConfig ? _currentPowerUpConfig->CastCooldownPeriod : 0;
    if (DungeonController) DungeonController->CheckSpawnBall(true, true);
    if (_canMove)
        BossMoveToNextWaypoint();
    else if (BossAnimator)
        BossAnimator->PlayAnimation(B::Idle, true);
    DungeonView::StartDungeon();
}

void Dungeon1::BossMoveToNextWaypoint() {
    if (BossPathSequence) BossPathSequence->Kill(false);
    BossPathSequence.reset();
    // The arrival task also relies on this check after its wait, since it calls this method
    // without testing _stopped itself.
    if (_stopped || !BossContainer || !_currentBossConfig) return;
    engine::Platform& platform = GetPlatform();
    auto sequence = platform.GetTweens().CreateSequence();
    BossPathSequence = sequence;
    const auto spots = BossSpots();
    const std::vector<int> legs = Dungeon1Legs(_level, _waypointIndex, spots);
    engine::Transform& boss = BossContainer->GetTransform();
    // Durations are worked out before anything moves, so each leg is measured from the end of the
    // previous one, not from the boss's current position. At Speed 2, legs of 4 and 6 units take 2
    // and 3 seconds.
    engine::Vec3 from = _waypointIndex < static_cast<int>(spots.size()) ? spots[_waypointIndex] : boss.Position();
    for (int leg : legs) {
        const float duration = (spots[leg] - from).Length() / _currentBossConfig->Speed;
        sequence->Append(engine::TweenMove(boss, spots[leg], duration)->SetEase(_ease));
        from = spots[leg];
    }
    // Already names the destination while the boss is in flight; on arrival the same index selects
    // the fire path.
    if (!legs.empty()) _waypointIndex = legs.back();
    engine::Log::Info("dungeon 1 boss: to spot {}", _waypointIndex);
    if (BossAnimator) BossAnimator->PlayAnimation(B::Move, true);
    engine::Ref<Dungeon1> self = this;
    sequence->SetLiveness(engine::AliveWhile(boss))->OnComplete([self] {
        if (self && !self->_stopped) self->StartTask(self->BossArriveSpotAction());
    });
    sequence->Play();
}

engine::Task Dungeon1::BossArriveSpotAction() {
    const bool dropped = CheckSpawnFire();
    // Counts the spots of the fire path, not the objects the pool handed out. The index was
    // checked by CheckSpawnFire, which returns true only for an existing path.
    const std::size_t rocks =
        dropped ? WaypointsOf(_currentFireConfig->FireSpotList[static_cast<std::size_t>(_waypointIndex)]).size() : 0;
    engine::Log::Info("dungeon 1 boss: at spot {}, {} rocks", _waypointIndex, rocks);
    if (BossAnimator) {
        if (dropped) {
            BossAnimator->PlayAnimation(B::Attack, false);
            BossAnimator->AppendAnimation(B::Idle, true);
        } else {
            BossAnimator->PlayAnimation(B::Idle, true);
        }
    }
    // The boss record is present here, because the task is started only by a move, and a move
    // returns early without one.
    const float wait = tavro::SecureRandom::Range(_currentBossConfig->MinWaitTime, _currentBossConfig->MaxWaitTime);
    co_await engine::WaitSeconds(wait);
    BossMoveToNextWaypoint();
}

bool Dungeon1::CheckSpawnFire() {
    if (_fireCooldownTime > 0 || !_currentFireConfig) return false;
    const auto& paths = _currentFireConfig->FireSpotList;
    const auto index = static_cast<std::size_t>(_waypointIndex);
    const bool hasPath = index < paths.size() && paths[index];
    if (hasPath) SpawnFire();
    // Restarts even when the spot has no path, so such a stop uses up the drop: with a period of
    // 5, a stop 3 seconds later gets no rocks either.
    _fireCooldownTime = _currentFireConfig->CastFireCooldownPeriod;
    return hasPath;
}

void Dungeon1::SpawnFire() {
    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    if (!pool) return;
    // Relies on CheckSpawnFire having checked the record, the index and the path.
    for (const engine::Vec3& spot : WaypointsOf(_currentFireConfig->FireSpotList[static_cast<std::size_t>(_waypointIndex)])) {
        engine::GameObject* object = pool->Spawn(Dungeon1Fire::kTemplate, CastContainer.Get(), spot);
        if (!object) continue;
        if (auto* fire = object->GetComponent<Dungeon1Fire>())
            fire->Init(this, _currentFireConfig->FireSpawnDuration);
        else
            pool->Despawn(*object);
    }
}

int Dungeon1::PresentPowerUpCount() const {
    return static_cast<int>(
        std::count_if(_powerUpSpotDict.begin(), _powerUpSpotDict.end(), [](const auto& entry) { return bool(entry.second); }));
}

bool Dungeon1::CheckSpawnPowerUp() {
    if (_powerUpCooldownTime > 0 || !_currentPowerUpConfig) return false;
    const DungeonPowerUpConfig& config = *_currentPowerUpConfig;
    // LessThanCount is a threshold for casting, not a cap. With LessThanCount 2 and CastCount 3,
    // one present pick-up allows three more, which makes four; with two present only the timer
    // restarts.
    if (config.PowerUpSpotList && PresentPowerUpCount() < config.LessThanCount) {
        SpawnPowerUp(config.CastCount);
        return true;
    }
    _powerUpCooldownTime = config.CastCooldownPeriod;
    return false;
}

void Dungeon1::SpawnPowerUp(int castPowerUpCount) {
    const DungeonPowerUpConfig& config = *_currentPowerUpConfig;
    const auto spots = WaypointsOf(config.PowerUpSpotList);
    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    int placed = 0;
    for (int n = 0; n < castPowerUpCount && pool; ++n) {
        // Rebuilt on each pass, because the pick-up placed in the pass before has taken its spot.
        // When none is free the cast ends early with fewer than asked.
        std::vector<int> free;
        for (const auto& [key, powerUp] : _powerUpSpotDict)
            if (!powerUp && key < static_cast<int>(spots.size())) free.push_back(key);
        const int* key = tavro::SecureRandom::UniformPick(free);
        if (!key) break;
        engine::GameObject* object = pool->Spawn(DungeonPowerUp::kTemplate, CastContainer.Get(), spots[*key]);
        auto* powerUp = object ? object->GetComponent<DungeonPowerUp>() : nullptr;
        if (!powerUp) {
            // An object without the component goes back to the pool, and its spot stays free
            // because the map is written only after this check.
            if (object) pool->Despawn(*object);
            break;
        }
        _powerUpSpotDict[*key] = powerUp;
        powerUp->Init(this, config.PowerUpType, config.SpawnDuration);
        ++placed;
    }
    // Restarts however many were placed, so a full board or a missing pool delays the next try by
    // a whole period.
    _powerUpCooldownTime = config.CastCooldownPeriod;
    engine::Log::Info("dungeon 1 pick-ups: {} placed, {} present", placed, PresentPowerUpCount());
}

void Dungeon1::BossTakeDamage(int damage, engine::Vec3) {
    if (_bossDamagedInvincibleTime > 0) return;
    // Starts before the rules are looked up, so the hit tints and protects the boss even when
    // there is no rules service.
    _bossDamagedInvincibleTime = BossDamagedInvincibleTime;
    if (BossAnimator) BossAnimator->SetColor(kDamagedTint);
    auto rules = UserService();
    if (!rules) return;
    rules->BossTakeDamage(UserMap, damage);
    // Follows the damage call, so the power-up is still in place while the hit is counted.
    rules->ResetPowerUp();
}

void Dungeon1::ResetBossDamageCooldownTime() {
    // Update can arrive here with a slightly negative timer; 0 is the resting value that lets the
    // next hit count.
    _bossDamagedInvincibleTime = 0;
    if (BossAnimator) BossAnimator->SetColor(kWhite);
}

void Dungeon1::Despawn(Dungeon1Fire& fire) {
    auto* views = ViewManager();
    if (views && views->ActiveWorldPoolManager) views->ActiveWorldPoolManager->Despawn(fire.GetGameObject(), 0);
}

// The spot is freed before the object returns to the pool; a leftover entry would keep the spot
// taken and count towards PresentPowerUpCount.
void Dungeon1::Despawn(DungeonPowerUp& powerUp) {
    for (auto& [key, held] : _powerUpSpotDict)
        if (held.Get() == &powerUp) held = nullptr;
    auto* views = ViewManager();
    if (views && views->ActiveWorldPoolManager) views->ActiveWorldPoolManager->Despawn(powerUp.GetGameObject(), 0);
}

void Dungeon1::Update() {
    const float dt = GetPlatform().GetClock().DeltaTime();
    // Only clamped at 0: nothing happens when it runs out, and the next stop reads it in
    // CheckSpawnFire.
    if (_fireCooldownTime > 0) _fireCooldownTime = std::max(0.0f, _fireCooldownTime - dt);
    if (_powerUpCooldownTime > 0) {
        _powerUpCooldownTime -= dt;
        // Runs once per expiry, because both outcomes of CheckSpawnPowerUp set the timer again.
        if (_powerUpCooldownTime <= 0) CheckSpawnPowerUp();
    }
    if (_bossDamagedInvincibleTime > 0) {
        _bossDamagedInvincibleTime -= dt;
        if (_bossDamagedInvincibleTime <= 0) ResetBossDamageCooldownTime();
    }
}

}  // namespace kvx
