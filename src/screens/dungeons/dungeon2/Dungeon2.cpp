/*
 * Runs the boss fight of Dungeon 2: a boss that enters a timed rage after enough damage, tentacles
 * that fall and grow back, cannon balls that hurt the boss, and whirlpools cast during a rage.
 * Init picks the level's records, the intro sets up tentacles and cannons, and StartDungeon opens
 * the fight. Hits then arrive through BossTakeDamage and ObstacleTakeDamage, while Update counts
 * down the rage, the respawns and the boss's invincible time. A tentacle's state is the name of
 * its current animation, so changing an animation changes what hits and callbacks do.
 */
#include "screens/dungeons/dungeon2/Dungeon2.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectPool.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/dungeon2/Dungeon2Cannon.h"
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <memory>

namespace kvx {

// CurrentHP and RemainRespawnPeriod are the running state of a tentacle; RespawnTentacle
// overwrites both, so values set in the scene last only until the intro.
QV_DEFINE_RECORD(Dungeon2Tentacle) {
    QV_FIELD(TentacleAnimator);
    QV_FIELD(TentacleCollider);
    QV_FIELD(CurrentHP);
    QV_FIELD(RemainRespawnPeriod);
}
// The three whirlpool lists run in parallel: spot i of SwirlSpotList uses template i and delay i.
QV_DEFINE_RECORD(Dungeon2BossConfig) {
    QV_FIELD(RageRequireHP);
    QV_FIELD(RageDuration);
    QV_FIELD(TentacleSpotList);
    QV_FIELD(SwirlSpotList);
    QV_FIELD(SwirlTemplateList);
    QV_FIELD(SwirlSpawnDelayList);
    QV_FIELD(SwirlSpawnCount);
}
QV_DEFINE_RECORD(Dungeon2TentacleConfig) {
    QV_FIELD(HP);
    QV_FIELD(RespawnPeriod);
}
QV_DEFINE_RECORD(Dungeon2CannonConfig) {
    QV_FIELD(CannonDamage);
    QV_FIELD(CannonRechargePeriod);
}

QV_DEFINE_COMPONENT(Dungeon2) {
    QV_BASE(DungeonView);
    QV_FIELD(BossAnimator);
    QV_FIELD(BossCollider);
    QV_FIELD(BossContainer);
    QV_FIELD(CastContainer);
    QV_FIELD(TentacleList);
    QV_FIELD(CannonList);
    QV_FIELD(BossDamagedInvincibleTime);
    QV_FIELD(LevelBossConfigList);
    QV_FIELD(LevelTentacleConfigList);
    QV_FIELD(LevelCannonConfigList);
}

namespace {

using B = BossAnimationType;
using T = TransitionAnimationType;

constexpr engine::Color kWhite{1, 1, 1, 1};

std::vector<engine::Vec3> WaypointsOf(const engine::Ref<WaypointPath>& path) {
    return path ? path->Waypoints() : std::vector<engine::Vec3>{};
}

// Completion callbacks use this to see whether their animation is still the current one, and
// ObstacleTakeDamage to see whether a tentacle can be hit.
bool Playing(const BaseAnimator& animator, std::string_view name) {
    return animator.CurrentAnimation && *animator.CurrentAnimation == name;
}

SpawnPoolManager* WorldPool(::kvx::ViewManager* views) { return views ? views->ActiveWorldPoolManager.Get() : nullptr; }

// The world pool can spawn `name`.
bool PoolHolds(const SpawnPoolManager* pool, std::string_view name) {
    if (!pool || !pool->Pool()) return false;
    const auto& templates = pool->Pool()->templates;
    return std::any_of(templates.begin(), templates.end(),
                       [&](const engine::Ref<engine::GameObject>& t) { return t && t->Name() == name; });
}

}  // namespace

std::string Dungeon2::Now() const { return fmt::format("{:.3f}", GetPlatform().GetClock().Time()); }

// Counts from 1 in the order of CannonList, so the second cannon gives 2; 0 means the cannon is
// not in the list.
int Dungeon2::CannonNumber(const Dungeon2Cannon& cannon) const {
    for (std::size_t i = 0; i < CannonList.size(); ++i)
        if (CannonList[i].Get() == &cannon) return static_cast<int>(i) + 1;
    return 0;
}

void Dungeon2::Init(DungeonControllerView* dungeonController, int mapId) {
    DungeonView::Init(dungeonController, mapId);
    _mapId = mapId;
    _level = UserMap && UserMap->DungeonConfig() ? UserMap->DungeonConfig()->Level : 0;
    // Level 1 is index 0. At level 0, a map without a dungeon row, the index wraps round to a huge
    // number, but the test of _level comes first; a level past the end of the list gives no record
    // either.
    const auto pick = [this](const auto& list) {
        using Record = typename std::decay_t<decltype(list)>::value_type;
        const std::size_t index = static_cast<std::size_t>(_level - 1);
        return _level >= 1 && index < list.size() ? std::optional<Record>(list[index]) : std::nullopt;
    };
    _currentBossConfig = pick(LevelBossConfigList);
    _currentTentacleConfig = pick(LevelTentacleConfigList);
    _currentCannonConfig = pick(LevelCannonConfigList);
    CheckRecords();
    // With a count of 0, as without a boss record, BossTakeDamage never starts a rage.
    _rageRemainHP = _currentBossConfig ? _currentBossConfig->RageRequireHP : 0;
    _bossRageRemainTime = 0;
    _invincible = false;
    _bossDamagedInvincibleTime = 0;
    _swirlList.clear();
    _inited = true;
    if (BossContainer) BossContainer->SetActive(false);
}

// Checks the records without the world pool. A null pointer stands for a missing record and skips
// that record's field checks; an empty result means that no problem was found.
std::vector<std::string> Dungeon2RecordProblems(const Dungeon2Records& records) {
    std::vector<std::string> problems;
    const auto add = [&](std::string text) { problems.push_back(std::move(text)); };
    const auto positive = [&](std::string_view field, auto value) {
        // Written as a negation so that a NaN is reported as well.
        if (!(value > 0)) add(fmt::format("{}: {} is not above 0", field, value));
    };
    if (!records.boss) add("LevelBossConfigList: no record; no rage");
    if (!records.tentacle) add("LevelTentacleConfigList: no record; tentacles fall at the first hit");
    if (!records.cannon) add("LevelCannonConfigList: no record; cannons keep their scene state");
    if (const Dungeon2BossConfig* boss = records.boss) {
        positive("RageRequireHP", boss->RageRequireHP);
        positive("RageDuration", boss->RageDuration);
        positive("SwirlSpawnCount", boss->SwirlSpawnCount);
        const std::size_t tentacleSpots = WaypointsOf(boss->TentacleSpotList).size();
        if (tentacleSpots < Dungeon2::kTentacleCount)
            add(fmt::format("TentacleSpotList: {} spots for {} tentacles", tentacleSpots, Dungeon2::kTentacleCount));
        const std::size_t swirlSpots = WaypointsOf(boss->SwirlSpotList).size();
        if (boss->SwirlTemplateList.size() < swirlSpots)
            add(fmt::format("SwirlTemplateList: {} templates for {} whirlpool spots", boss->SwirlTemplateList.size(),
                            swirlSpots));
        if (boss->SwirlSpawnDelayList.size() < swirlSpots)
            add(fmt::format("SwirlSpawnDelayList: {} delays for {} whirlpool spots", boss->SwirlSpawnDelayList.size(),
                            swirlSpots));
        // Stops at the shorter length, since a missing tail is already reported above: with 5
        // spots and 3 templates this looks at entries 0 to 2.
        for (std::size_t i = 0; i < std::min(swirlSpots, boss->SwirlTemplateList.size()); ++i)
            if (!boss->SwirlTemplateList[i])
                add(fmt::format("SwirlTemplateList: no template for whirlpool spot {}", i));
    }
    if (const Dungeon2TentacleConfig* tentacle = records.tentacle) {
        positive("HP", tentacle->HP);
        positive("RespawnPeriod", tentacle->RespawnPeriod);
    }
    if (const Dungeon2CannonConfig* cannon = records.cannon) {
        positive("CannonDamage", cannon->CannonDamage);
        positive("CannonRechargePeriod", cannon->CannonRechargePeriod);
    }
    return problems;
}

// Adds to Dungeon2RecordProblems what needs the scene: the tentacle count and the world pool. Each
// problem is logged and kept in _problems; none of them stops the fight.
void Dungeon2::CheckRecords() {
    _problems.clear();
    const auto warn = [&](std::string text) {
        engine::Log::Warning("Dungeon2 (map {}, level {}): {}", _mapId, _level, text);
        _problems.push_back(std::move(text));
    };
    const auto address = [](const auto& record) { return record ? &*record : nullptr; };
    for (std::string& problem : Dungeon2RecordProblems(
             {address(_currentBossConfig), address(_currentTentacleConfig), address(_currentCannonConfig)}))
        warn(std::move(problem));
    if (TentacleList.size() != kTentacleCount)
        warn(fmt::format("TentacleList: {} tentacles, the fight has {}", TentacleList.size(), kTentacleCount));
    if (!_currentBossConfig) return;
    const Dungeon2BossConfig& boss = *_currentBossConfig;
    SpawnPoolManager* pool = WorldPool(ViewManager());
    const std::size_t swirlSpots = WaypointsOf(boss.SwirlSpotList).size();
    for (std::size_t i = 0; i < std::min(swirlSpots, boss.SwirlTemplateList.size()); ++i)
        if (const auto& templ = boss.SwirlTemplateList[i]; templ && !PoolHolds(pool, templ->Name()))
            warn(fmt::format("SwirlTemplateList: \"{}\" (whirlpool spot {}) is not in the world pool", templ->Name(),
                             i));
}

// Indices, from 0 and rising, of the spots that have a template, a delay and a pool entry.
// SpawnSwirl relies on these checks when it indexes the lists without testing again.
std::vector<int> Dungeon2::UsableSwirlSpots() const {
    std::vector<int> spots;
    if (!_currentBossConfig) return spots;
    const Dungeon2BossConfig& boss = *_currentBossConfig;
    SpawnPoolManager* pool = WorldPool(const_cast<Dungeon2*>(this)->ViewManager());
    const std::size_t count = WaypointsOf(boss.SwirlSpotList).size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= boss.SwirlTemplateList.size() || i >= boss.SwirlSpawnDelayList.size()) continue;
        const auto& templ = boss.SwirlTemplateList[i];
        if (!templ || !PoolHolds(pool, templ->Name())) continue;
        spots.push_back(static_cast<int>(i));
    }
    return spots;
}

void Dungeon2::PlayBossIntroAnimation(Callback callback) {
    PlayRoaringIntro(BossContainer.Get(), BossAnimator.Get(), std::move(callback), kRoarSound, kShakeDelay, kShakeSeconds);
    InitTentacleList();
    InitCannonList();
    _bossRageRemainTime = 0;
}

void Dungeon2::InitTentacleList() {
    const auto spots =
        _currentBossConfig ? WaypointsOf(_currentBossConfig->TentacleSpotList) : std::vector<engine::Vec3>{};
    for (std::size_t i = 0; i < TentacleList.size(); ++i) {
        Dungeon2Tentacle& tentacle = TentacleList[i];
        // A tentacle without a spot of its own stays where the scene put it but grows all the
        // same.
        if (tentacle.TentacleAnimator && i < spots.size() && i < kTentacleCount)
            tentacle.TentacleAnimator->GetTransform().SetPosition(spots[i]);
        RespawnTentacle(i);
    }
}

void Dungeon2::InitCannonList() {
    const float period = _currentCannonConfig ? _currentCannonConfig->CannonRechargePeriod : 0;
    for (const auto& cannon : CannonList)
        if (cannon) cannon->Init(this, period);
}

// Used by the intro and by Update at the end of a respawn period. The hit points are full at once,
// but the tentacle can't be hit until the callback has moved it on to Loop.
void Dungeon2::RespawnTentacle(std::size_t index) {
    if (_dungeonFinish || index >= TentacleList.size()) return;
    Dungeon2Tentacle& tentacle = TentacleList[index];
    tentacle.CurrentHP = TentacleHP();
    tentacle.RemainRespawnPeriod = 0;
    if (auto* sound = SoundManager()) sound->Play(kTentacleAppearSound);
    if (!tentacle.TentacleAnimator) return;
    engine::Ref<Dungeon2> self = this;
    tentacle.TentacleAnimator->PlayAnimation(T::TransitionIn, false, [self, index] {
        if (!self || index >= self->TentacleList.size()) return;
        Dungeon2Tentacle& grown = self->TentacleList[index];
        // Another animation may have taken over meanwhile, such as the TransitionOut of
        // PlayBossDefeatAnimation; going on would bring a leaving tentacle back.
        if (!grown.TentacleAnimator || !Playing(*grown.TentacleAnimator, T::TransitionIn)) return;
        if (grown.TentacleCollider) grown.TentacleCollider->SetEnabled(true);
        grown.TentacleAnimator->PlayAnimation(self->_invincible ? T::Loop2 : T::Loop, true);
        engine::Log::Info("dungeon2 tentacle {}: grown at {}", index + 1, self->Now());
    });
}

void Dungeon2::StartDungeon() {
    if (DungeonController) DungeonController->CheckSpawnBall(true, true);
    if (BossAnimator) BossAnimator->PlayAnimation(B::Idle, true);
    DungeonView::StartDungeon();
}

void Dungeon2::BossTakeDamage(int damage, engine::Vec3) {
    // Cannon balls come through here too, so one that lands within this time does no damage. With
    // a BossDamagedInvincibleTime of 0.5, a hit at 10.0 s shuts out further hits until about 10.5
    // s.
    if (_bossDamagedInvincibleTime > 0) {
        engine::Log::Info("dungeon2 boss hit: ignored at {}", Now());
        return;
    }
    _bossDamagedInvincibleTime = BossDamagedInvincibleTime;
    if (BossAnimator) BossAnimator->SetColor(kDamagedTint);
    auto rules = UserService();
    if (rules) rules->BossTakeDamage(UserMap, damage);
    const int hp = rules && rules->UserRuntime ? rules->UserRuntime->DungeonBossHP() : 0;
    // During a rage the count stays at or below 0, so hits lower the hit points but neither count
    // nor start another rage. With RageRequireHP 5 and hits of 2 the count goes 3, 1, -1: the
    // third hit starts the rage, and BossQuitRage sets 5 again.
    const bool counting = _rageRemainHP > 0;
    if (counting) _rageRemainHP -= damage;
    engine::Log::Info("dungeon2 boss hit: damage {}, hp {}, rage count {} at {}", damage, hp, _rageRemainHP, Now());
    // The hit that defeats the boss starts no rage: hp was read after the rules took the damage.
    if (counting && _rageRemainHP <= 0 && hp > 0) BossEnterRage();
}

void Dungeon2::ObstacleTakeDamage(int index, int damage) {
    if (index < 1 || index > static_cast<int>(TentacleList.size()) || index > kTentacleCount) return;
    const std::size_t at = static_cast<std::size_t>(index - 1);
    Dungeon2Tentacle& tentacle = TentacleList[at];
    // Only a tentacle in Loop takes damage: one that is growing, falling, gone or in Loop2 ignores
    // the hit.
    if (_invincible || !tentacle.TentacleAnimator || !Playing(*tentacle.TentacleAnimator, T::Loop)) return;
    // With 3 hit points and hits of 2, the first leaves 1 and the second -1, which brings the
    // tentacle down.
    if (tentacle.CurrentHP > 0) tentacle.CurrentHP -= static_cast<float>(damage);
    engine::Log::Info("dungeon2 tentacle {}: hp {} at {}", index, tentacle.CurrentHP, Now());
    if (tentacle.CurrentHP > 0) return;
    engine::Ref<Dungeon2> self = this;
    tentacle.TentacleAnimator->PlayAnimation(T::TransitionOut, false, [self, at] {
        if (!self || at >= self->TentacleList.size()) return;
        Dungeon2Tentacle& gone = self->TentacleList[at];
        if (!gone.TentacleAnimator || !Playing(*gone.TentacleAnimator, T::TransitionOut)) return;
        if (gone.TentacleCollider) gone.TentacleCollider->SetEnabled(false);
        // The respawn period starts only when the fall has ended. A period of 0 would leave the
        // tentacle down, because Update counts only positive ones.
        gone.RemainRespawnPeriod = self->_currentTentacleConfig ? self->_currentTentacleConfig->RespawnPeriod : 0;
        gone.TentacleAnimator->PlayAnimation(T::None, true);
        engine::Log::Info("dungeon2 tentacle {}: gone at {}", at + 1, self->Now());
    });
}

void Dungeon2::BossEnterRage() {
    // Shields the tentacles only: BossTakeDamage doesn't look at it, so the boss can still be
    // hurt.
    _invincible = true;
    // A number for each rage, which lets the delayed loop sound tell its own rage from a later
    // one.
    const int rage = ++_rageSerial;
    auto* sound = SoundManager();
    if (sound) sound->Play(kRageIntroSound);
    if (BossContainer) {
        engine::Ref<Dungeon2> self = this;
        // The loop sound belongs to this rage: it does not start once the rage is over.
        engine::TweenScale(BossContainer->GetTransform(), 1, kRageLoopDelay)
            ->SetLiveness(engine::AliveWhile(GetGameObject()))
            ->OnComplete([self, rage] {
                if (!self || self->_rageSerial != rage || self->_bossRageRemainTime <= 0) return;
                if (auto* loop = self->SoundManager()) loop->Play(kRageLoopSound);
            });
    }
    if (BossAnimator) BossAnimator->PlayAnimation(B::Attack, true);
    // Set before SpawnSwirl, which logs it. It must be above 0, since Update calls BossQuitRage
    // only when a positive time runs out.
    _bossRageRemainTime = _currentBossConfig ? _currentBossConfig->RageDuration : 0;
    for (Dungeon2Tentacle& tentacle : TentacleList) {
        // Fallen and growing tentacles are left alone; a growing one turns to Loop2 in its own
        // callback.
        if (tentacle.CurrentHP <= 0 || !tentacle.TentacleAnimator || !Playing(*tentacle.TentacleAnimator, T::Loop))
            continue;
        if (tentacle.TentacleCollider) tentacle.TentacleCollider->SetEnabled(true);
        tentacle.TentacleAnimator->PlayAnimation(T::Loop2, true);
    }
    SpawnSwirl();
}

void Dungeon2::SpawnSwirl() {
    std::vector<int> chosen;
    if (_currentBossConfig) {
        const std::vector<int> usable = UsableSwirlSpots();
        // A negative count is raised to 0, as the cast would turn it into a huge number and take
        // every usable spot.
        const std::size_t keep = static_cast<std::size_t>(std::max(0, _currentBossConfig->SwirlSpawnCount));
        // Takes the first entries of a random order, so no spot comes twice. With usable spots 0,
        // 2, 3, a count of 2 and the order 2, 0, 1, the chosen are 3 and 0, sorted to 0 and 3.
        for (std::size_t position : tavro::SecureRandom::RandomOrder(usable.size())) {
            if (chosen.size() >= keep) break;
            chosen.push_back(usable[position]);
        }
        std::sort(chosen.begin(), chosen.end());
    }
    std::string spots;
    for (int spot : chosen) spots += (spots.empty() ? "" : ", ") + std::to_string(spot);
    engine::Log::Info("dungeon2 rage: start at {}, duration {}, whirlpools [{}]", Now(), _bossRageRemainTime, spots);
    SpawnPoolManager* pool = WorldPool(ViewManager());
    if (!pool) return;
    const Dungeon2BossConfig* boss = _currentBossConfig ? &*_currentBossConfig : nullptr;
    const auto waypoints = boss ? WaypointsOf(boss->SwirlSpotList) : std::vector<engine::Vec3>{};
    for (int spot : chosen) {
        const auto at = static_cast<std::size_t>(spot);
        engine::GameObject* object =
            pool->Spawn(boss->SwirlTemplateList[at]->Name(), CastContainer.Get(), waypoints[at]);
        auto* swirl = object ? object->GetComponent<Dungeon2Swirl>() : nullptr;
        if (!swirl) {
            if (object) pool->Despawn(*object);
            engine::Log::Warning("Dungeon2 (level {}): whirlpool spot {} spawned no Dungeon2Swirl", _level, spot);
            continue;
        }
        swirl->Init(this, boss->SwirlSpawnDelayList[at], spot);
        _swirlList.push_back(swirl);
    }
}

void Dungeon2::BossQuitRage() {
    auto* sound = SoundManager();
    // Comes before the hit-point test, so the loop sound ends even when the boss was defeated
    // during the rage.
    if (sound && sound->IsPlaying(kRageLoopSound)) sound->Stop(kRageLoopSound);
    auto rules = UserService();
    const int hp = rules && rules->UserRuntime ? rules->UserRuntime->DungeonBossHP() : 0;
    // A defeated boss keeps its defeat animation; Idle would replace it.
    if (hp <= 0) return;
    _invincible = false;
    if (BossAnimator) BossAnimator->PlayAnimation(B::Idle, true);
    if (sound) sound->Play(kRageOutroSound);
    _bossRageRemainTime = 0;
    _rageRemainHP = _currentBossConfig ? _currentBossConfig->RageRequireHP : 0;
    engine::Log::Info("dungeon2 rage: end at {}", Now());
    for (Dungeon2Tentacle& tentacle : TentacleList)
        if (tentacle.TentacleAnimator && Playing(*tentacle.TentacleAnimator, T::Loop2))
            tentacle.TentacleAnimator->PlayAnimation(T::Loop, true);
    for (const auto& swirl : _swirlList)
        if (swirl && swirl->Enabled) swirl->PlayDespawnAnimation();
    _swirlList.clear();
}

void Dungeon2::FireCannonBall(engine::Transform& fireSpot) {
    if (auto* sound = SoundManager()) sound->Play(kCannonBallHitSound);
    // The position is passed by value, so the task doesn't depend on the cannon's transform after
    // this call.
    StartTask(FireCannonBallAnimation(fireSpot.Position()));
}

engine::Task Dungeon2::FireCannonBallAnimation(engine::Vec3 from) {
    SpawnPoolManager* pool = WorldPool(ViewManager());
    engine::GameObject* ball = pool ? pool->Spawn(kCannonBallTemplate, CastContainer.Get(), from) : nullptr;
    // The target is fixed when the ball is fired: for a boss at x 0, y 2 it lies between x -0.25
    // and 0.25 and between y 2.1 and 2.65, wherever the boss moves later.
    const engine::Vec3 boss = BossAnimator ? BossAnimator->GetTransform().Position() : GetTransform().Position();
    const float dx = tavro::SecureRandom::Range(-0.25f, 0.25f);
    const float dy = tavro::SecureRandom::Range(0.1f, 0.65f);
    const engine::Vec3 target{boss.x + dx, boss.y + dy, boss.z};
    if (ball) {
        engine::Ref<Dungeon2> self = this;
        engine::Ref<engine::GameObject> flying = ball;
        engine::TweenJump(ball->GetTransform(), target, -1, 1, kCannonBallFlight)
            ->SetEase(engine::Ease::Linear)
            ->SetLiveness(engine::AliveWhile(*ball))
            ->OnComplete([self, flying] {
                if (self && flying) self->Despawn(*flying);
            });
    }
    // The damage follows this wait, not the end of the jump, so it comes even if the pool gave no
    // ball.
    co_await engine::WaitRealtime(kCannonBallHitDelay);
    engine::Log::Info("dungeon2 cannon ball: lands at {}", Now());
    engine::GameObject* explosion = pool ? pool->Spawn(kExplosionTemplate, CastContainer.Get(), target) : nullptr;
    // Subject to the same invincible time as a hit of the dungeon ball; without a cannon record
    // the damage is 0.
    BossTakeDamage(_currentCannonConfig ? _currentCannonConfig->CannonDamage : 0, target);
    engine::Ref<engine::GameObject> held = explosion;
    co_await engine::WaitRealtime(kExplosionSeconds);
    if (held) Despawn(*held);
}

void Dungeon2::Despawn(engine::GameObject& object) {
    if (auto* swirl = object.GetComponent<Dungeon2Swirl>()) swirl->Forget();
    SpawnPoolManager* pool = WorldPool(ViewManager());
    if (pool) pool->Despawn(object, 0);
}

void Dungeon2::ResetBossDamageCooldownTime() {
    _bossDamagedInvincibleTime = 0;
    if (BossAnimator) BossAnimator->SetColor(kWhite);
}

// Stops the cannon ball tasks, so a ball still in the air does no damage; its jump is a tween, not
// a task, and still ends in Despawn.
void Dungeon2::StopBoss() { StopAllTasks(); }

void Dungeon2::PlayBossDefeatAnimation(Callback) {
    // Must come before StartTask below, or StopAllTasks would stop the clearing task as well.
    StopBoss();
    if (BossAnimator) {
        BossAnimator->StopAnimation();
        BossAnimator->PlayAnimation(B::Defeat, false);
    }
    for (Dungeon2Tentacle& tentacle : TentacleList) {
        if (!tentacle.TentacleAnimator) continue;
        // Played without a callback, so unlike a fall in ObstacleTakeDamage this sets no respawn
        // period.
        tentacle.TentacleAnimator->PlayAnimation(T::TransitionOut, false);
        tentacle.TentacleAnimator->AppendAnimation(T::None, true);
    }
    for (const auto& swirl : _swirlList)
        if (swirl && swirl->Enabled) swirl->PlayDespawnAnimation();
    _swirlList.clear();
    StartTask(ClearCastContainer());
}

// Also takes back explosions whose own task StopBoss ended before it could despawn them.
engine::Task Dungeon2::ClearCastContainer() {
    co_await engine::WaitRealtime(kClearDelay);
    if (!CastContainer) co_return;
    // The children are collected first, because a despawn may take one out of the container and
    // shift the indices of the rest.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (std::size_t i = 0; i < CastContainer->ChildCount(); ++i)
        children.emplace_back(&CastContainer->GetChild(i).GetGameObject());
    // Waiting whirlpools (inactive) too: their intros are cancelled on the way.
    for (const auto& child : children)
        if (child) Despawn(*child);
}

void Dungeon2::Update() {
    if (_dungeonFinish) return;
    const float dt = GetPlatform().GetClock().DeltaTime();
    if (_bossRageRemainTime > 0) {
        _bossRageRemainTime -= dt;
        if (_bossRageRemainTime <= 0) BossQuitRage();
    }
    // RemainRespawnPeriod is a scene field, so a value left in it must not grow a tentacle before
    // Init has picked the records.
    if (_inited)
        for (std::size_t i = 0; i < TentacleList.size(); ++i) {
            Dungeon2Tentacle& tentacle = TentacleList[i];
            if (tentacle.RemainRespawnPeriod <= 0) continue;
            tentacle.RemainRespawnPeriod -= dt;
            if (tentacle.RemainRespawnPeriod <= 0) RespawnTentacle(i);
        }
    if (_bossDamagedInvincibleTime > 0) {
        _bossDamagedInvincibleTime -= dt;
        if (_bossDamagedInvincibleTime <= 0) ResetBossDamageCooldownTime();
    }
}

void Dungeon2::OnDestroy() {
    // The rage loop goes with the scene, never playing on over the map.
    auto* sound = SoundManager();
    // BossQuitRage doesn't run when the scene goes in mid-rage, so the sound has to be stopped
    // here too.
    if (sound && sound->IsPlaying(kRageLoopSound)) sound->Stop(kRageLoopSound);
    DungeonView::OnDestroy();
}

}  // namespace kvx
