#include "screens/dungeons/dungeon3/Dungeon3.h"

#include "engine/anim/Ease.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/anim/Tween.h"
#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/dungeon3/Dungeon3BoothAnimator.h"
#include "screens/dungeons/dungeon3/Dungeon3Bomb.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

#include <algorithm>
#include <optional>

namespace kvx {

QV_DEFINE_RECORD(Dungeon3EnemyConfig) {
    QV_FIELD(EnemyId);
    QV_FIELD(IdleDamage);
    QV_FIELD(AttackDamage);
    QV_FIELD(IdleDuration);
    QV_FIELD(MinAttackDuration);
    QV_FIELD(MaxAttackDuration);
    QV_FIELD(AttackRefreshDuration);
    QV_FIELD(DamagedRefreshDuration);
    QV_FIELD(EnemyCount);
    QV_FIELD(ColliderScale);
    QV_FIELD(BombCount);
    QV_FIELD(BombTravelDuration);
    QV_FIELD(BombDelay);
    QV_FIELD(BombForce);
}

QV_DEFINE_RECORD(Dungeon3Booth) {
    QV_FIELD(EnemyAnimator);
    QV_FIELD(Enemy1AttackSpot);
    QV_FIELD(Enemy2AttackSpots);
    QV_FIELD(BombSpot);
    QV_FIELD(Collider);
}

QV_DEFINE_RECORD(Dungeon3BossConfig) {
    QV_FIELD(BoothList);
    QV_FIELD(EnemyConfigList);
    QV_FIELD(BossFlipperSlowDuration);
    QV_FIELD(BossFlipperSlowMultiplier);
}

QV_DEFINE_COMPONENT(Dungeon3) {
    QV_BASE(DungeonView);
    QV_FIELD(CastContainer);
    QV_FIELD(LevelBossConfigList);
}

std::string_view Dungeon3BoothAnimationType::Of(int enemyId, EnemyPart part) {
    using T = Dungeon3BoothAnimationType;
    static constexpr std::string_view kNames[3][7] = {
        {T::Enemy1Intro, T::Enemy1TransitionIn, T::Enemy1Idle, T::Enemy1IdleToPending, T::Enemy1Pending,
         T::Enemy1Attack, T::Enemy1TransitionOut},
        {T::Enemy2Intro, T::Enemy2TransitionIn, T::Enemy2Idle, T::Enemy2IdleToPending, T::Enemy2Pending,
         T::Enemy2Attack, T::Enemy2TransitionOut},
        {T::Enemy3Intro, T::Enemy3TransitionIn, T::Enemy3Idle, T::Enemy3IdleToPending, T::Enemy3Pending,
         T::Enemy3Attack, T::Enemy3TransitionOut},
    };
    if (enemyId < 1 || enemyId > 3) return T::None;
    return kNames[enemyId - 1][static_cast<int>(part)];
}

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kHitTint{0.8f, 0.3f, 0.3f, 1};

// The hit area of an enemy kind (width, height); none for another kind, which keeps the collider's size.
std::optional<engine::Vec2> CapsuleSize(int enemyId) {
    switch (enemyId) {
        case 1: return engine::Vec2{0.525f, 0.4f};
        case 2: return engine::Vec2{0.65f, 0.5f};
        case 3: return engine::Vec2{0.75f, 0.6f};
        default: return std::nullopt;
    }
}

// The enemy's picture in its booth: the kind's colour while the booth holds an enemy, clear while empty.
void ShowEnemy(Dungeon3Booth& booth) {
    static const engine::Color kKindColors[] = {{1, 0.85f, 0.35f, 1}, {0.45f, 0.85f, 1, 1}, {0.8f, 0.5f, 1, 1}};
    auto* sprite = booth.EnemyAnimator ? booth.EnemyAnimator->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    const int kind = booth.EnemyConfig ? booth.EnemyConfig->EnemyId : 0;
    sprite->SetColor(kind >= 1 && kind <= 3 ? kKindColors[kind - 1] : engine::Color{1, 1, 1, booth.EnemyConfig ? 1.0f : 0.0f});
}

void SetCollider(Dungeon3Booth& booth, bool enabled) {
    if (booth.Collider) booth.Collider->SetEnabled(enabled);
}

// A booth picked uniformly from `candidates` (each ordered by a fresh random value, the first taken).
Dungeon3Booth* PickBooth(const std::vector<Dungeon3Booth*>& candidates) {
    if (candidates.empty()) return nullptr;
    const auto order = tavro::SecureRandom::RandomOrder(candidates);
    return order.front();
}

}  // namespace

double Dungeon3::GameTime() const { return GetPlatform().GetClock().Time(); }

SpawnPoolManager* Dungeon3::WorldPool() {
    ::kvx::ViewManager* views = ViewManager();
    return views ? views->ActiveWorldPoolManager.Get() : nullptr;
}

int Dungeon3::BoothNumber(const Dungeon3Booth& booth) const {
    return static_cast<int>(&booth - _currentBossConfig.BoothList.data()) + 1;
}

void Dungeon3::LogBooth(const Dungeon3Booth& booth, std::string_view what) {
    engine::Log::Info("dungeon3 booth {}: enemy {} {} at {:.3f}", BoothNumber(booth),
                      booth.EnemyConfig ? booth.EnemyConfig->EnemyId : 0, what, GameTime());
}

Dungeon3Booth* Dungeon3::BoothOf(const Dungeon3BoothAnimator& animator) {
    for (auto& booth : _currentBossConfig.BoothList)
        if (booth.EnemyAnimator.Get() == &animator) return &booth;
    return nullptr;
}

void Dungeon3::Init(DungeonControllerView* dungeonController, int mapId) {
    DungeonView::Init(dungeonController, mapId);
    _mapId = mapId;
    _pendingEnemyConfigList.clear();
    _removeList.clear();
    _bombCount = 0;
    for (auto& config : LevelBossConfigList)
        for (auto& booth : config.BoothList)
            if (booth.EnemyAnimator) booth.EnemyAnimator->GetGameObject().SetActive(false);
    _level = UserMap && UserMap->DungeonConfig() ? UserMap->DungeonConfig()->Level : 0;
    if (_level < 1 || _level > static_cast<int>(LevelBossConfigList.size())) {
        engine::Log::Warning("Dungeon3: map {} level {} has no record ({} in the scene); the booths stay empty",
                             mapId, _level, LevelBossConfigList.size());
        _currentBossConfig = {};
        return;
    }
    _currentBossConfig = LevelBossConfigList[_level - 1];
    int enemies = 0;
    for (const auto& enemy : _currentBossConfig.EnemyConfigList) enemies += std::max(enemy.EnemyCount, 0);
    if (enemies == 0)
        engine::Log::Warning("Dungeon3: map {} level {} has no enemies; the booths stay empty", mapId, _level);
    engine::Ref<Dungeon3> self = this;
    for (auto& booth : _currentBossConfig.BoothList) {
        booth.EnemyConfig = nullptr;
        booth.BoothState.clear();
        booth.RemainTime = 0;
        SetCollider(booth, false);
        if (!booth.EnemyAnimator) {
            engine::Log::Warning("Dungeon3: map {} level {} booth {} has no EnemyAnimator", mapId, _level,
                                 BoothNumber(booth));
            continue;
        }
        booth.EnemyAnimator->AddAnimatorEvent([self](Dungeon3BoothAnimator& animator, const std::string& name) {
            if (self) self->OnAnimatorEvent(animator, name);
        });
        booth.EnemyAnimator->GetGameObject().SetActive(true);
        booth.EnemyAnimator->PlayAnimation(Dungeon3BoothAnimationType::Booth, false);
        ShowEnemy(booth);
    }
}

void Dungeon3::PlayBossIntroAnimation(Callback callback) {
    for (const auto& enemy : _currentBossConfig.EnemyConfigList)
        for (int i = 0; i < enemy.EnemyCount; ++i) AssignEnemyToBooth(enemy, nullptr, true);
    engine::TweenScale(GetTransform(), 1.0f, kIntroSeconds)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void Dungeon3::PlayBossDefeatAnimation(Callback) { StopBoss(); }

void Dungeon3::StartDungeon() {
    if (DungeonController) DungeonController->CheckSpawnBall(true, true);
    DungeonView::StartDungeon();
}

void Dungeon3::StopBoss() {
    StopAllTasks();
    for (auto& booth : _currentBossConfig.BoothList) {
        if (!booth.EnemyConfig) continue;
        SetCollider(booth, false);
        const bool wasLeaving = booth.BoothState == BoothState::None;
        booth.BoothState = BoothState::None;
        booth.RemainTime = 0;
        if (!wasLeaving) LogBooth(booth, "leaves (stopped)");
        if (!booth.EnemyAnimator) continue;
        auto& animator = *booth.EnemyAnimator;
        animator.StopAnimation();
        const std::string current = animator.CurrentAnimation.value_or("");
        if (current.find("TransitionOut") != std::string::npos || current.find("Booth") != std::string::npos)
            continue;
        animator.PlayAnimation(Dungeon3BoothAnimationType::Of(booth.EnemyConfig->EnemyId, EnemyPart::TransitionOut),
                               false);
    }
}

void Dungeon3::AssignEnemyToBooth(const Dungeon3EnemyConfig& enemyConfig, const Dungeon3Booth* previousBooth,
                                  bool playIntro) {
    std::vector<Dungeon3Booth*> empty;
    std::vector<Dungeon3Booth*> others;
    for (auto& booth : _currentBossConfig.BoothList) {
        if (booth.EnemyConfig) continue;
        empty.push_back(&booth);
        if (&booth != previousBooth) others.push_back(&booth);
    }
    Dungeon3Booth* booth = PickBooth(others);
    if (!booth) booth = PickBooth(empty);
    if (!booth) {
        engine::Log::Warning("Dungeon3: map {} level {}: enemy {} finds no empty booth; it tries again in {} s",
                             _mapId, _level, enemyConfig.EnemyId, kMinRefresh);
        _pendingEnemyConfigList.push_back({&enemyConfig, previousBooth, kMinRefresh});
        return;
    }
    booth->EnemyConfig = &enemyConfig;
    LogBooth(*booth, "enters");
    if (!booth->EnemyAnimator) {
        EnterIdle(*booth);
        return;
    }
    booth->EnemyAnimator->SetColor(kWhite);
    ShowEnemy(*booth);
    engine::Ref<Dungeon3> self = this;
    booth->EnemyAnimator->PlayAnimation(
        Dungeon3BoothAnimationType::Of(enemyConfig.EnemyId, playIntro ? EnemyPart::Intro : EnemyPart::TransitionIn),
        false, [self, booth] {
            if (self) self->EnterIdle(*booth);
        });
}

void Dungeon3::EnterIdle(Dungeon3Booth& booth) {
    if (!booth.EnemyConfig) return;
    const auto& enemy = *booth.EnemyConfig;
    if (booth.EnemyAnimator)
        booth.EnemyAnimator->PlayAnimation(Dungeon3BoothAnimationType::Of(enemy.EnemyId, EnemyPart::Idle), true);
    booth.BoothState = BoothState::Idle;
    booth.RemainTime = enemy.IdleDuration;
    if (booth.Collider) {
        if (auto size = CapsuleSize(enemy.EnemyId)) booth.Collider->SetSize(*size);
        booth.Collider->SetEnabled(true);
    }
    LogBooth(booth, "idles");
}

void Dungeon3::Update() {
    const float dt = GetPlatform().GetClock().DeltaTime();
    engine::Ref<Dungeon3> self = this;
    for (auto& booth : _currentBossConfig.BoothList) {
        if (!booth.EnemyConfig || booth.RemainTime <= 0) continue;
        booth.RemainTime -= dt;
        if (booth.RemainTime > 0) continue;
        const auto& enemy = *booth.EnemyConfig;
        Dungeon3Booth* at = &booth;
        if (booth.BoothState == BoothState::Idle) {
            booth.BoothState = BoothState::Attack;
            booth.RemainTime = tavro::SecureRandom::Range(enemy.MinAttackDuration, enemy.MaxAttackDuration);
            LogBooth(booth, "winds up");
            if (booth.EnemyAnimator)
                booth.EnemyAnimator->PlayAnimation(
                    Dungeon3BoothAnimationType::Of(enemy.EnemyId, EnemyPart::IdleToPending), false, [self, at] {
                        if (!self || !at->EnemyConfig || !at->EnemyAnimator) return;
                        at->EnemyAnimator->PlayAnimation(
                            Dungeon3BoothAnimationType::Of(at->EnemyConfig->EnemyId, EnemyPart::Pending), true);
                    });
        } else if (booth.BoothState == BoothState::Attack) {
            LogBooth(booth, "strikes");
            auto strikeOver = [self, at] {
                if (!self || !at->EnemyConfig || at->BoothState != BoothState::Attack) return;
                at->BoothState = BoothState::Idle;
                at->RemainTime = at->EnemyConfig->IdleDuration;
                self->LogBooth(*at, "idles");
            };
            if (booth.EnemyAnimator)
                booth.EnemyAnimator->PlayAnimation(Dungeon3BoothAnimationType::Of(enemy.EnemyId, EnemyPart::Attack),
                                                   false, strikeOver);
            else
                strikeOver();
        }
    }

    if (_pendingEnemyConfigList.empty()) return;
    const std::size_t count = _pendingEnemyConfigList.size();
    std::vector<bool> due(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = _pendingEnemyConfigList[i];
        if (entry.RemainTime > 0) entry.RemainTime -= dt;
        if (entry.RemainTime > 0) continue;
        due[i] = true;
        _removeList.push_back(entry);
    }
    // Re-entries may queue again (no empty booth), so the queue is trimmed before they run.
    std::vector<PendingEnemyConfig> kept;
    for (std::size_t i = 0; i < count; ++i)
        if (!due[i]) kept.push_back(_pendingEnemyConfigList[i]);
    _pendingEnemyConfigList = std::move(kept);
    auto entries = std::move(_removeList);
    _removeList.clear();
    for (const auto& entry : entries) AssignEnemyToBooth(*entry.EnemyConfig, entry.PreviousBooth, false);
}

void Dungeon3::BoothEnterCooldown(Dungeon3Booth& booth, float refreshDuration, bool damaged) {
    if (booth.BoothState == BoothState::None || !booth.EnemyConfig) return;
    SetCollider(booth, false);
    booth.BoothState = BoothState::None;
    if (damaged && booth.EnemyAnimator) booth.EnemyAnimator->SetColor(kHitTint);
    LogBooth(booth, damaged ? "leaves (damaged)" : "leaves (attacked)");
    engine::Ref<Dungeon3> self = this;
    Dungeon3Booth* at = &booth;
    auto left = [self, at, refreshDuration] {
        if (!self || !at->EnemyConfig) return;
        self->_pendingEnemyConfigList.push_back(
            {at->EnemyConfig, at, refreshDuration > 0 ? refreshDuration : kMinRefresh});
        at->BoothState = BoothState::None;
        at->EnemyConfig = nullptr;
        ShowEnemy(*at);
    };
    if (!booth.EnemyAnimator) {
        left();
        return;
    }
    booth.EnemyAnimator->PlayAnimation(
        Dungeon3BoothAnimationType::Of(booth.EnemyConfig->EnemyId, EnemyPart::TransitionOut), false, left);
}

void Dungeon3::BossTakeDamage(Dungeon3BoothAnimator& enemyAnimator) {
    Dungeon3Booth* booth = BoothOf(enemyAnimator);
    if (!booth || !booth->EnemyConfig) return;
    const auto& enemy = *booth->EnemyConfig;
    int damage = 0;
    if (booth->BoothState == BoothState::Idle)
        damage = enemy.IdleDamage;
    else if (booth->BoothState == BoothState::Attack)
        damage = enemy.AttackDamage;
    else
        return;
    engine::Log::Info("dungeon3 hit: booth {} enemy {} state {} damage {} at {:.3f}", BoothNumber(*booth),
                      enemy.EnemyId, booth->BoothState, damage, GameTime());
    if (auto rules = UserService()) rules->BossTakeDamage(UserMap, damage);
    BoothEnterCooldown(*booth, enemy.DamagedRefreshDuration, true);
}

void Dungeon3::OnAnimatorEvent(Dungeon3BoothAnimator& enemyAnimator, const std::string& name) {
    if (name != kAttackEvent) return;
    if (Dungeon3Booth* booth = BoothOf(enemyAnimator)) ApplyEnemyAttack(*booth);
}

void Dungeon3::ApplyEnemyAttack(Dungeon3Booth& booth) {
    if (!booth.EnemyConfig) return;
    const auto& enemy = *booth.EnemyConfig;
    if (enemy.EnemyId == 1 || enemy.EnemyId == 2) {
        ThrowBombs(booth, enemy);
        return;
    }
    if (enemy.EnemyId != 3) return;
    if (GetGameObject().ActiveInHierarchy()) StartTask(ApplyBossExplosion(&booth));
    engine::Log::Info("dungeon3 explosion: booth {} at {:.3f}, flippers x {} for {} s", BoothNumber(booth),
                      GameTime(), _currentBossConfig.BossFlipperSlowMultiplier,
                      _currentBossConfig.BossFlipperSlowDuration);
    if (DungeonController)
        DungeonController->SlowFlipper(_currentBossConfig.BossFlipperSlowDuration,
                                       _currentBossConfig.BossFlipperSlowMultiplier, Flipper::Both);
}

void Dungeon3::ThrowBombs(Dungeon3Booth& booth, const Dungeon3EnemyConfig& enemy) {
    if (!booth.BombSpot) {
        engine::Log::Warning("Dungeon3: map {} level {} booth {} has no BombSpot path; enemy {} throws nothing",
                             _mapId, _level, BoothNumber(booth), enemy.EnemyId);
        return;
    }
    std::vector<engine::Transform*> starts;
    if (enemy.EnemyId == 1) {
        if (booth.Enemy1AttackSpot) starts.push_back(booth.Enemy1AttackSpot.Get());
    } else {
        for (const auto& spot : booth.Enemy2AttackSpots)
            if (spot) starts.push_back(spot.Get());
    }
    auto landings = tavro::SecureRandom::RandomOrder(booth.BombSpot->Waypoints());
    std::size_t count = std::min<std::size_t>(landings.size(), static_cast<std::size_t>(std::max(enemy.BombCount, 0)));
    if (count > starts.size()) {
        engine::Log::Warning("Dungeon3: map {} level {} booth {}: enemy {} throws {} bombs from {} start points; "
                             "it throws {}",
                             _mapId, _level, BoothNumber(booth), enemy.EnemyId, count, starts.size(), starts.size());
        count = starts.size();
    }
    SpawnPoolManager* pool = WorldPool();
    if (count > 0 && !pool) {
        engine::Log::Warning("Dungeon3: no world pool; booth {} throws nothing", BoothNumber(booth));
        return;
    }
    engine::Ref<Dungeon3> self = this;
    Dungeon3Booth* at = &booth;
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vec3 start = starts[i]->Position();
        engine::GameObject* object = pool->Spawn(Dungeon3Bomb::kTemplate, CastContainer.Get(), start);
        auto* bomb = object ? object->GetComponent<Dungeon3Bomb>() : nullptr;
        if (!bomb) {
            engine::Log::Warning("Dungeon3: the world pool has no \"{}\" with a Dungeon3Bomb", Dungeon3Bomb::kTemplate);
            if (object) pool->Despawn(*object);
            return;
        }
        object->GetTransform().SetLocalScale({1, 1, 1});
        bomb->Number = ++_bombCount;
        bomb->Init(this, enemy.BombDelay, enemy.BombForce);
        const engine::Vec3 landing = landings[i];
        engine::Ref<Dungeon3Bomb> thrown = bomb;
        engine::TweenJump(object->GetTransform(), landing, landing.y < start.y ? kBombArc : 0.0f, 1,
                          enemy.BombTravelDuration)
            ->SetEase(engine::Ease::Linear)
            ->OnComplete([self, at, thrown] {
                if (thrown) thrown->StartBombCountdown();
                if (self && at->EnemyConfig)
                    self->BoothEnterCooldown(*at, at->EnemyConfig->AttackRefreshDuration, false);
            });
    }
}

engine::Task Dungeon3::ApplyBossExplosion(Dungeon3Booth* booth) {
    if (auto* camera = engine::Camera::Main(GetPlatform()))
        engine::TweenShakePosition(camera->GetTransform(), 0.5f, {0.2f, 0.3f, 0}, 10, 50, false, true)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(engine::UpdateType::Unscaled);
    std::vector<engine::Ref<engine::GameObject>> explosions;
    if (SpawnPoolManager* pool = WorldPool(); pool && DungeonController) {
        for (auto* flipper : {DungeonController->LeftFlipper.Get(), DungeonController->RightFlipper.Get()}) {
            if (!flipper) continue;
            if (auto* effect = pool->Spawn(kExplosionTemplate, CastContainer.Get(), flipper->GetTransform().Position()))
                explosions.emplace_back(effect);
        }
    }
    co_await engine::WaitSeconds(kExplosionLeaveAfter);
    if (booth->EnemyConfig) BoothEnterCooldown(*booth, booth->EnemyConfig->AttackRefreshDuration, false);
    co_await engine::WaitSeconds(kExplosionReturnAfter);
    if (SpawnPoolManager* pool = WorldPool())
        for (auto& effect : explosions)
            if (effect) pool->Despawn(*effect);
}

void Dungeon3::Despawn(Dungeon3Bomb& bomb) {
    if (SpawnPoolManager* pool = WorldPool())
        pool->Despawn(bomb.GetGameObject());
    else
        bomb.GetGameObject().SetActive(false);
}

}  // namespace kvx
