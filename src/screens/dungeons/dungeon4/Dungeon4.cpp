/*
 * Runs a boss fight that moves between random hops, a coloured rage along a fixed path and a stun.
 * Init copies the level's record and clears the state; StartDungeon starts the first mode. Then
 * Update's timers, the tasks and BossPathSequence's completion callback hand control to one
 * another. Hits come in through Dungeon4BossTakeDamage, which lowers the HP and may end a rage,
 * call for one or drop a box. Colours leave the copied ColorList with each dropped box and return
 * in Despawn. StopBoss sets _stopped, which keeps the timers from starting another move.
 */
#include "screens/dungeons/dungeon4/Dungeon4.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/dungeon4/Dungeon4ColorBox.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace kvx {

QV_DEFINE_RECORD(Dungeon4BossConfig) {
    QV_FIELD(BossSpotList);
    QV_FIELD(NormalSpeed);
    QV_FIELD(NormalForce);
    QV_FIELD(MinWaitTime);
    QV_FIELD(MaxWaitTime);
    QV_FIELD(BossRageSpotList);
    QV_FIELD(RageRequireHP);
    QV_FIELD(RageSpeed);
    QV_FIELD(RageForce);
    QV_FIELD(StunnedDuration);
    QV_FIELD(ColorBoxSpotList);
    QV_FIELD(ColorList);
    QV_FIELD(NormalHitDamage);
    QV_FIELD(CorrectColorHitDamage);
    QV_FIELD(WrongColorHitDamage);
}

QV_DEFINE_COMPONENT(Dungeon4) {
    QV_BASE(DungeonView);
    QV_FIELD(BossAnimator);
    QV_FIELD(BossPointEffector);
    QV_FIELD(BossCollider);
    QV_FIELD(BossContainer);
    QV_FIELD(CastContainer);
    QV_FIELD(BossDamagedInvincibleTime);
    QV_FIELD(LevelBossConfigList);
}

namespace {

using B = BossAnimationType;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr int kColorCount = 3;
// Entry i is for colour i + 1, so these tables must list their animations in colour order.
constexpr std::array<std::string_view, kColorCount> kIdleToRage{B::IdleToRage1, B::IdleToRage2, B::IdleToRage3};
constexpr std::array<std::string_view, kColorCount> kRage{B::Rage1, B::Rage2, B::Rage3};
constexpr std::array<std::string_view, kColorCount> kRageToStunned{B::RageToStunned1, B::RageToStunned2,
                                                                   B::RageToStunned3};
constexpr std::array<std::string_view, kColorCount> kRageToIdle{B::Rage1ToIdle, B::Rage2ToIdle, B::Rage3ToIdle};

// The animation of colour `color` in `table`; empty for a colour other than 1 to 3.
std::string_view OfColor(const std::array<std::string_view, kColorCount>& table, int color) {
    return color >= 1 && color <= kColorCount ? table[static_cast<std::size_t>(color - 1)] : std::string_view{};
}

std::vector<engine::Vec3> WaypointsOf(const engine::Ref<WaypointPath>& path) {
    return path ? path->Waypoints() : std::vector<engine::Vec3>{};
}

// Seconds to cover `distance` at `speed`; a speed of 0 or less completes at once.
float Duration(float distance, float speed) { return speed > 0 ? distance / speed : 0; }

}  // namespace

// Picks a neighbour of `from` in the walk graph; v is expected in 0 to 1. On levels 1 and 2 spot 0
// joins two triangles, 0-1-2 and 0-3-4; on level 3 it joins two rings, 0-1-2-3 and 0-5-6-7. On
// level 1, v = 0.6 leads from 0 to 3, and from 3 to 4. An unknown level or spot returns `from`, so
// the boss stays where it is.
int Dungeon4NextSpot(int level, int from, float v) {
    const bool low = v <= 0.5f;
    if (level == 1 || level == 2) {
        switch (from) {
            case 0: return v <= 0.25f ? 1 : v <= 0.5f ? 2 : v <= 0.75f ? 3 : 4;
            case 1: return low ? 0 : 2;
            case 2: return low ? 0 : 1;
            case 3: return low ? 0 : 4;
            case 4: return low ? 0 : 3;
            default: return from;
        }
    }
    if (level == 3) {
        switch (from) {
            case 0: return v <= 0.25f ? 1 : v <= 0.5f ? 3 : v <= 0.75f ? 5 : 7;
            case 1:
            case 3: return low ? 0 : 2;
            case 2: return low ? 1 : 3;
            case 5:
            case 7: return low ? 0 : 6;
            case 6: return low ? 5 : 7;
            default: return from;
        }
    }
    return from;
}

// One more than the highest index in the graph of Dungeon4NextSpot: 4 on levels 1 and 2, 7 on
// level 3. Keep the two in step when the graph changes.
std::size_t Dungeon4SpotsNeeded(int level) { return level == 1 || level == 2 ? 5 : level == 3 ? 8 : 0; }

// Returns one line per problem, or an empty list when it finds none. It changes nothing and Init
// goes on regardless, so the fight code must still cope with short paths and an empty colour list.
std::vector<std::string> Dungeon4Problems(int level, const Dungeon4BossConfig* config) {
    std::vector<std::string> problems;
    if (!config) {
        problems.push_back(fmt::format("LevelBossConfigList: no record for level {}", level));
        return problems;
    }
    const Dungeon4BossConfig& c = *config;
    const auto add = [&]<class... A>(fmt::format_string<A...> pattern, A&&... args) {
        problems.push_back(fmt::format(pattern, std::forward<A>(args)...));
    };
    const std::size_t spots = WaypointsOf(c.BossSpotList).size();
    if (spots < Dungeon4SpotsNeeded(level))
        add("BossSpotList: {} spots, the walk of level {} needs {}", spots, level, Dungeon4SpotsNeeded(level));
    const std::size_t rageSpots = WaypointsOf(c.BossRageSpotList).size();
    if (rageSpots < 2) add("BossRageSpotList: {} spots, a rage runs along at least 2", rageSpots);
    const std::size_t boxSpots = WaypointsOf(c.ColorBoxSpotList).size();
    if (boxSpots == 0) add("ColorBoxSpotList: no box spot");
    if (c.ColorList.empty()) add("ColorList: no colour; no rage comes");
    for (int color : c.ColorList)
        if (color < 1 || color > kColorCount) add("ColorList: colour {} is not 1 to {}", color, kColorCount);
    for (int color = 1; color <= kColorCount && !c.ColorList.empty(); ++color)
        if (std::find(c.ColorList.begin(), c.ColorList.end(), color) == c.ColorList.end())
            add("ColorList: colour {} is not in the bag", color);
    if (c.ColorList.size() < boxSpots)
        add("ColorList: {} colours for {} box spots, each box keeps one out of the bag", c.ColorList.size(), boxSpots);
    if (!(c.NormalSpeed > 0)) add("NormalSpeed: {} is not above 0", c.NormalSpeed);
    if (!(c.RageSpeed > 0)) add("RageSpeed: {} is not above 0", c.RageSpeed);
    if (c.NormalForce <= 0) add("NormalForce: {} is not above 0", c.NormalForce);
    if (c.RageForce <= 0) add("RageForce: {} is not above 0", c.RageForce);
    if (c.MinWaitTime > c.MaxWaitTime) add("MinWaitTime: {} is above MaxWaitTime {}", c.MinWaitTime, c.MaxWaitTime);
    if (!(c.StunnedDuration > 0)) add("StunnedDuration: {} is not above 0", c.StunnedDuration);
    if (c.NormalHitDamage <= 0) add("NormalHitDamage: {} is not above 0", c.NormalHitDamage);
    if (c.CorrectColorHitDamage <= 0) add("CorrectColorHitDamage: {} is not above 0", c.CorrectColorHitDamage);
    if (c.WrongColorHitDamage <= 0) add("WrongColorHitDamage: {} is not above 0", c.WrongColorHitDamage);
    // Dungeon4BossTakeDamage subtracts NormalHitDamage and compares with exactly 0. With 30 and 10
    // the count runs 20, 10, 0 and the rage comes; with 25 it runs 15, 5, -5 and passes 0 by.
    // Testing NormalHitDamage first also keeps the % from dividing by zero.
    if (c.NormalHitDamage > 0 && (c.RageRequireHP <= 0 || c.RageRequireHP % c.NormalHitDamage != 0))
        add("RageRequireHP: {} is not a positive multiple of NormalHitDamage {}; the count-down would miss 0",
            c.RageRequireHP, c.NormalHitDamage);
    return problems;
}

// ---- set-up ----

std::string Dungeon4::Now() const { return fmt::format("{:.3f}", GameTime()); }

double Dungeon4::GameTime() const { return const_cast<Dungeon4*>(this)->GetPlatform().GetClock().Time(); }

void Dungeon4::Warn(const std::string& problem) {
    engine::Log::Warning("Dungeon4 (map {}, level {}): {}", _mapId, _level, problem);
    _problems.push_back(problem);
}

std::vector<engine::Vec3> Dungeon4::BossSpots() const { return WaypointsOf(_currentBossConfig.BossSpotList); }

std::vector<engine::Vec3> Dungeon4::RageSpots() const { return WaypointsOf(_currentBossConfig.BossRageSpotList); }

SpawnPoolManager* Dungeon4::WorldPool() {
    auto* views = ViewManager();
    return views ? views->ActiveWorldPoolManager.Get() : nullptr;
}

int Dungeon4::BossHP() const {
    auto rules = const_cast<Dungeon4*>(this)->UserService();
    return rules && rules->UserRuntime ? rules->UserRuntime->DungeonBossHP() : 0;
}

int Dungeon4::BallSortingOrder() const {
    const ::kvx::DungeonBall* ball = DungeonController ? DungeonController->DungeonBall.Get() : nullptr;
    return ball && ball->BallSprite ? ball->BallSprite->SortingOrder() : 0;
}

void Dungeon4::Init(DungeonControllerView* dungeonController, int mapId) {
    DungeonView::Init(dungeonController, mapId);
    _mapId = mapId;
    _level = UserMap && UserMap->DungeonConfig() ? UserMap->DungeonConfig()->Level : 0;
    const std::size_t index = static_cast<std::size_t>(_level - 1);
    const Dungeon4BossConfig* record = _level >= 1 && index < LevelBossConfigList.size() ? &LevelBossConfigList[index]
                                                                                          : nullptr;
    // A copy, because ColorList serves as the bag of box colours and changes during the fight; the
    // records in LevelBossConfigList stay as they were set. Without a record the defaults apply.
    _currentBossConfig = record ? *record : Dungeon4BossConfig{};
    _problems.clear();
    for (const std::string& problem : Dungeon4Problems(_level, record)) Warn(problem);
    // Collects each colour once: 1, 1, 2, 3, 3 gives 1, 2, 3. Rages draw from this list, so
    // neither copies in the bag nor boxes taken out of it change which colours can come.
    _bossColorList.clear();
    for (int color : _currentBossConfig.ColorList)
        if (std::find(_bossColorList.begin(), _bossColorList.end(), color) == _bossColorList.end())
            _bossColorList.push_back(color);
    _bossDamagedInvincibleTime = 0;
    _bossMoveRemainTime = 0;
    _bossStunnedRemainTime = 0;
    _disableDamage = false;
    _waypointIndex = 0;
    _rageColor = 0;
    _stopped = false;
    _boxesOut.clear();
    InitBoss();
}

void Dungeon4::InitBoss() {
    if (auto rules = UserService()) rules->ResetPowerUp();
    if (BossContainer) BossContainer->SetActive(false);
    _rageRemainHP = 0;
    // Without a colour no rage comes: the boss starts in normal mode.
    _isRaging = !_bossColorList.empty();
    _rageWaypointIndex = 0;
    const auto rageSpots = RageSpots();
    if (BossContainer && !rageSpots.empty()) BossContainer->GetTransform().SetPosition(rageSpots[0]);
    _colorBoxDict.clear();
    const std::size_t boxSpots = WaypointsOf(_currentBossConfig.ColorBoxSpotList).size();
    // The keys are the indexes of the box spots, which DropColorBoxes uses to look up the landing
    // position; null marks a free spot.
    for (std::size_t i = 0; i < boxSpots; ++i) _colorBoxDict[static_cast<int>(i)] = nullptr;
}

// ---- panel operations ----

void Dungeon4::PlayBossIntroAnimation(Callback callback) {
    PlayRoaringIntro(BossContainer.Get(), BossAnimator.Get(), std::move(callback), kRoarSound, kShakeDelay, kShakeSeconds);
}

void Dungeon4::PlayBossDefeatAnimation(Callback) {
    StopBoss();
    if (!BossAnimator) return;
    BossAnimator->StopAnimation();
    BossAnimator->PlayAnimation(B::Defeat, false);
}

// Ends the boss's movement until the next Init. Update keeps counting its timers after this, so
// _stopped is what holds back a hop when a wait or a stun runs out.
void Dungeon4::StopBoss() {
    _stopped = true;
    if (BossPathSequence) BossPathSequence->Kill(false);
    BossPathSequence.reset();
    StopAllTasks();
}

void Dungeon4::StartDungeon() {
    if (DungeonController) DungeonController->CheckSpawnBall(true, true);
    // A rage can start at once because InitBoss has already put the boss at the first rage spot;
    // normal mode first needs the hop to spot 0, which BossToggleMode makes.
    if (_isRaging)
        StartTask(BossEnterRage());
    else
        StartTask(BossToggleMode(false, 0));
    DungeonView::StartDungeon();
}

// ---- every frame ----

void Dungeon4::Update() {
    // Three timers in game time, where 0 or less means not running. Each acts once, in the frame
    // that uses it up: with 0.01 s left, a frame of 0.016 s sets it off and it goes back to 0.
    const float dt = GetPlatform().GetClock().DeltaTime();
    if (_bossDamagedInvincibleTime > 0) {
        _bossDamagedInvincibleTime -= dt;
        if (_bossDamagedInvincibleTime <= 0) ResetBossDamageCooldownTime();
    }
    if (_bossStunnedRemainTime > 0) {
        _bossStunnedRemainTime -= dt;
        if (_bossStunnedRemainTime <= 0) BossQuitStunned();
    }
    if (_bossMoveRemainTime > 0) {
        _bossMoveRemainTime -= dt;
        if (_bossMoveRemainTime <= 0) {
            _bossMoveRemainTime = 0;
            BossMoveToNextWaypoint();
        }
    }
    CheckUpdateBossSortingOrder();
}

// Draws the boss over the ball while the boss hops or the ball is at least 0.1 higher up, and
// under it otherwise. With the ball's order at 10 the boss gets 12 or 7.
void Dungeon4::CheckUpdateBossSortingOrder() {
    const ::kvx::DungeonBall* ball = DungeonController ? DungeonController->DungeonBall.Get() : nullptr;
    if (!ball || !ball->BallSprite || !BossAnimator) return;
    const int b = ball->BallSprite->SortingOrder();
    const bool hopping = BossAnimator->CurrentAnimation && *BossAnimator->CurrentAnimation == B::Jump;
    const bool ballAbove =
        ball->GetTransform().Position().y >= BossAnimator->GetTransform().Position().y + 0.1f;
    BossAnimator->SetSortingOrder(hopping || ballAbove ? b + 2 : b - 3);
}

// ---- moves ----

std::shared_ptr<engine::Sequence> Dungeon4::NewPathSequence() {
    if (BossPathSequence) BossPathSequence->Kill(false);
    BossPathSequence = GetPlatform().GetTweens().CreateSequence();
    return BossPathSequence;
}

// Builds a hop without starting it: the caller must follow with PlayPathSequence, whose completion
// step turns the collider back on. The container moves straight to the target while the animator
// jumps in local space and ends at the local origin, so the arc leaves the walk's position alone.
std::shared_ptr<engine::Sequence> Dungeon4::NewHop(engine::Vec3 target, float speed) {
    auto sequence = NewPathSequence();
    if (!BossContainer) return sequence;
    engine::Transform& boss = BossContainer->GetTransform();
    const float seconds = Duration((target - boss.Position()).Length(), speed);
    sequence->Append(engine::TweenMove(boss, target, seconds)->SetEase(engine::Ease::Linear));
    if (BossAnimator) {
        const float power = target.y < boss.Position().y ? 1.0f : 0.8f;
        sequence->Insert(0, engine::TweenLocalJump(BossAnimator->GetTransform(), {0, 0, 0}, power, 1, seconds)
                                ->SetEase(engine::Ease::Linear));
    }
    if (BossCollider) BossCollider->SetEnabled(false);
    if (BossAnimator) BossAnimator->PlayAnimation(B::Jump, true);
    return sequence;
}

void Dungeon4::PlayPathSequence(std::function<void(Dungeon4&)> onComplete) {
    if (!BossPathSequence) return;
    engine::Ref<Dungeon4> self = this;
    if (BossContainer) BossPathSequence->SetLiveness(engine::AliveWhile(BossContainer->GetTransform()));
    BossPathSequence->OnComplete([self, onComplete = std::move(onComplete)] {
        if (self) onComplete(*self);
    });
    BossPathSequence->Play();
}

void Dungeon4::BossMoveToNextWaypoint() {
    if (BossHP() <= 0 || _stopped) return;
    const float v = tavro::SecureRandom::value();
    if (!BossContainer) return;
    const engine::Vec3 here = BossContainer->GetTransform().Position();
    if (_isRaging) {
        // A rage leg does not use NewHop, so the collider stays on and the boss can be hit on the
        // way.
        auto sequence = NewPathSequence();
        const auto rageSpots = RageSpots();
        // A path of fewer than two spots has no leg: the arrival ends the rage where it is.
        if (static_cast<std::size_t>(_rageWaypointIndex + 1) < rageSpots.size()) {
            // The index is that of the leg's end. With 3 spots the legs run to 1 and then to 2,
            // and arriving at 2 ends the rage.
            ++_rageWaypointIndex;
            const engine::Vec3 target = rageSpots[static_cast<std::size_t>(_rageWaypointIndex)];
            const float seconds = Duration((target - here).Length(), _currentBossConfig.RageSpeed);
            sequence->Append(
                engine::TweenMove(BossContainer->GetTransform(), target, seconds)->SetEase(engine::Ease::Linear));
        }
        if (BossAnimator) {
            const std::string_view rage = OfColor(kRage, _rageColor);
            if (!rage.empty()) BossAnimator->PlayAnimation(rage, true);
        }
    } else {
        const auto spots = BossSpots();
        const int next = Dungeon4NextSpot(_level, _waypointIndex, v);
        // A step to a spot the level does not have hops in place.
        engine::Vec3 target = here;
        if (next >= 0 && static_cast<std::size_t>(next) < spots.size()) {
            _waypointIndex = next;
            target = spots[static_cast<std::size_t>(next)];
        }
        NewHop(target, _currentBossConfig.NormalSpeed);
        engine::Log::Info("dungeon4 hop: spot {} at {}", _waypointIndex, Now());
    }
    PlayPathSequence([](Dungeon4& self) { self.BossArriveSpotAction(); });
}

// In a rage, goes straight on to the next leg, or ends the rage without a stun at the last spot.
// In normal mode the boss idles for a random wait, and Update starts the next hop when it has run
// down.
void Dungeon4::BossArriveSpotAction() {
    if (BossCollider) BossCollider->SetEnabled(true);
    if (_isRaging) {
        const int last = static_cast<int>(RageSpots().size()) - 1;
        // Using >= also ends a rage on a path of 0 or 1 spots, where `last` is -1 or 0 and the
        // index is still 0.
        if (_rageWaypointIndex >= last)
            BossQuitRage(false);
        else
            BossMoveToNextWaypoint();
        return;
    }
    if (BossAnimator) BossAnimator->PlayAnimation(B::Idle, true);
    _bossMoveRemainTime = tavro::SecureRandom::Range(_currentBossConfig.MinWaitTime, _currentBossConfig.MaxWaitTime);
}

// ---- modes ----

engine::Task Dungeon4::BossEnterRage() {
    // Expects the boss at the first rage spot with _rageWaypointIndex at 0. The waits here use
    // real time, unlike the timers in Update.
    _isRaging = true;
    if (BossPointEffector) BossPointEffector->SetForceMagnitude(static_cast<float>(_currentBossConfig.RageForce));
    const auto order = tavro::SecureRandom::RandomOrder(_bossColorList.size());
    _rageColor = order.empty() ? 0 : _bossColorList[order.front()];
    engine::Log::Info("dungeon4 rage: start colour {} at {}", _rageColor, Now());
    const std::string_view intoRage = OfColor(kIdleToRage, _rageColor);
    if (BossAnimator && !intoRage.empty()) BossAnimator->PlayAnimation(intoRage, false);
    co_await engine::WaitRealtime(kIntoRageSeconds);
    const std::string_view rage = OfColor(kRage, _rageColor);
    if (BossAnimator && !rage.empty()) BossAnimator->PlayAnimation(rage, true);
    if (HasEmptyColorBoxSpot()) {
        // Asks for as many boxes as there are spots, and DropColorBoxes stops once none is free:
        // with 1 of 3 taken, 2 are dropped.
        DropColorBoxes(static_cast<int>(_colorBoxDict.size()));
        _disableDamage = true;
        co_await engine::WaitRealtime(kDropSeconds);
        _disableDamage = false;
    } else {
        co_await engine::WaitRealtime(kNoDropSeconds);
    }
    BossMoveToNextWaypoint();
}

// Ends a rage in one of two ways: stunned by a hit of the right colour, or run out at the last
// spot, when BossToggleMode leads back to normal mode. In the second case _isRaging stays true
// through kRageEndDelay, so balls without a colour still do nothing.
void Dungeon4::BossQuitRage(bool stun) {
    if (BossPathSequence) BossPathSequence->Kill(false);
    BossPathSequence.reset();
    RemoveColorBoxes();
    if (BossPointEffector) BossPointEffector->SetForceMagnitude(static_cast<float>(_currentBossConfig.NormalForce));
    engine::Log::Info("dungeon4 rage: end at {}", Now());
    if (stun) {
        _isRaging = false;
        if (BossAnimator) {
            const std::string_view toStunned = OfColor(kRageToStunned, _rageColor);
            if (toStunned.empty()) {
                BossAnimator->PlayAnimation(B::Stunned, true);
            } else {
                BossAnimator->PlayAnimation(toStunned, false);
                BossAnimator->AppendAnimation(B::Stunned, true);
            }
        }
        _bossStunnedRemainTime = _currentBossConfig.StunnedDuration;
        engine::Log::Info("dungeon4 stun: start at {}", Now());
    } else {
        StartTask(BossToggleMode(false, kRageEndDelay));
    }
    // Cleared only now because the stun branch needs the colour for its animation. No coloured
    // ball matches 0, so a hit before normal mode starts counts as the wrong colour.
    _rageColor = 0;
    _rageWaypointIndex = 0;
    _rageRemainHP = _currentBossConfig.RageRequireHP;
    // A stun of no length ends at once rather than holding the boss for good.
    if (stun && _bossStunnedRemainTime <= 0) BossQuitStunned();
}

void Dungeon4::BossQuitStunned() {
    _bossStunnedRemainTime = 0;
    if (BossAnimator) BossAnimator->SetColor(kWhite);
    engine::Log::Info("dungeon4 stun: end at {}", Now());
    // A stopped or defeated boss stays where it is: the stun's end starts no way back.
    if (!_stopped) StartTask(BossToggleMode(false, 0));
}

// Takes the boss to the start of a mode: spot 0 for normal, the first rage spot for a rage. On the
// way to a rage _isRaging stays false until the landing starts BossEnterRage.
engine::Task Dungeon4::BossToggleMode(bool toRage, float delay) {
    if (delay > 0) co_await engine::WaitRealtime(delay);
    if (!toRage) {
        _isRaging = false;
        // Finds the colour from the animation still playing, since BossQuitRage has already set
        // _rageColor to 0. After a stun no rage animation is playing, so none matches and only the
        // wait remains.
        if (BossAnimator && BossAnimator->CurrentAnimation)
            for (int color = 1; color <= kColorCount; ++color)
                if (*BossAnimator->CurrentAnimation == OfColor(kRage, color)) {
                    BossAnimator->PlayAnimation(OfColor(kRageToIdle, color), false);
                    break;
                }
        co_await engine::WaitRealtime(kOutOfRageSeconds);
    }
    if (!BossContainer) co_return;
    engine::Vec3 target = BossContainer->GetTransform().Position();
    float speed = 0;
    if (toRage) {
        _rageWaypointIndex = 0;
        const auto rageSpots = RageSpots();
        if (!rageSpots.empty()) target = rageSpots[0];
        speed = _currentBossConfig.RageSpeed;
    } else {
        _waypointIndex = 0;
        const auto spots = BossSpots();
        if (!spots.empty()) target = spots[0];
        speed = _currentBossConfig.NormalSpeed;
    }
    NewHop(target, speed);
    PlayPathSequence([toRage](Dungeon4& self) {
        if (!toRage) {
            self.BossArriveSpotAction();
            return;
        }
        // Turned on here because this landing bypasses BossArriveSpotAction, which would begin an
        // idle wait instead of the rage.
        if (self.BossCollider) self.BossCollider->SetEnabled(true);
        self.StartTask(self.BossEnterRage());
    });
}

// ---- hits ----

void Dungeon4::Hit(int damage) {
    if (auto rules = UserService()) rules->BossTakeDamage(UserMap, damage);
    // The tint stays until the invincible time or the stun runs out.
    if (damage >= 1 && BossAnimator) BossAnimator->SetColor(kDamagedTint);
}

// Judges a hit by the boss's mode. In a rage the right colour stuns, a wrong one only costs HP and
// a ball without colour is ignored. In a stun a hit only costs HP. In normal mode it also counts
// towards the next rage, or drops a box.
void Dungeon4::Dungeon4BossTakeDamage(int dungeonBallColor, engine::Vec3) {
    auto rules = UserService();
    // Comes before the checks below, so an ignored hit resets the power-up as well.
    if (rules) rules->ResetPowerUp();
    const bool stunned = _bossStunnedRemainTime > 0;
    const std::string_view mode = _isRaging ? "rage" : stunned ? "stunned" : "normal";
    const auto log = [&](const std::string& damage) {
        engine::Log::Info("dungeon4 hit: ball colour {}, mode {}, damage {} at {}", dungeonBallColor, mode, damage,
                          Now());
    };
    if ((dungeonBallColor == 0 && _isRaging) || _bossDamagedInvincibleTime > 0 || _disableDamage) {
        log("ignored");
        return;
    }
    _bossDamagedInvincibleTime = BossDamagedInvincibleTime;
    const Dungeon4BossConfig& c = _currentBossConfig;
    if (_isRaging) {
        const bool right = dungeonBallColor == _rageColor;
        const int damage = right ? c.CorrectColorHitDamage : c.WrongColorHitDamage;
        Hit(damage);
        log(std::to_string(damage));
        if (right && BossHP() > 0) BossQuitRage(true);
        return;
    }
    // Counts NormalHitDamage even for a coloured ball, so the count stays a multiple of it and can
    // reach exactly 0. Hits during a stun do not count.
    if (!stunned) _rageRemainHP -= c.NormalHitDamage;
    const int damage = dungeonBallColor == 0 ? c.NormalHitDamage : c.WrongColorHitDamage;
    Hit(damage);
    log(std::to_string(damage));
    if (BossHP() <= 0) return;
    if (_rageRemainHP == 0 && !_bossColorList.empty() && !_stopped) {
        // Cancels the wait at the current spot, or Update could start another hop during
        // kToRageDelay.
        _bossMoveRemainTime = 0;
        StartTask(BossToggleMode(true, kToRageDelay));
        return;
    }
    if (stunned) return;
    if (BossAnimator) {
        BossAnimator->PlayAnimation(B::Drop, false);
        BossAnimator->AppendAnimation(B::Idle, true);
    }
    DropColorBoxes(1);
}

void Dungeon4::ResetBossDamageCooldownTime() {
    _bossDamagedInvincibleTime = 0;
    if (BossAnimator) BossAnimator->SetColor(kWhite);
}

// ---- colour boxes ----

bool Dungeon4::HasEmptyColorBoxSpot() const {
    return std::any_of(_colorBoxDict.begin(), _colorBoxDict.end(), [](const auto& entry) { return !entry.second; });
}

void Dungeon4::LogBox(std::string_view what, int color) {
    engine::Log::Info("dungeon4 box: {} colour {} at {}", what, color, Now());
}

// Throws up to `count` boxes from the boss to free spots picked at random, and stops early when no
// spot, colour or pooled box is left. Each box keeps its colour out of the bag until Despawn puts
// it back.
void Dungeon4::DropColorBoxes(int count) {
    const auto spots = WaypointsOf(_currentBossConfig.ColorBoxSpotList);
    std::vector<int>& bag = _currentBossConfig.ColorList;
    for (int n = 0; n < count; ++n) {
        if (!HasEmptyColorBoxSpot()) return;
        if (bag.empty()) {
            engine::Log::Warning("Dungeon4 (map {}, level {}): the colour bag is empty; no box is dropped", _mapId,
                                 _level);
            return;
        }
        std::vector<int> keys;
        for (const auto& [key, box] : _colorBoxDict) keys.push_back(key);
        int spot = -1;
        for (std::size_t position : tavro::SecureRandom::RandomOrder(keys.size()))
            if (!_colorBoxDict[keys[position]]) {
                spot = keys[position];
                break;
            }
        // Picks an entry rather than a colour, so copies add weight: in a bag of 1, 1, 2 two of
        // the three entries give 1.
        const int color = bag[tavro::SecureRandom::RandomOrder(bag.size()).front()];
        SpawnPoolManager* pool = WorldPool();
        const engine::Vec3 from = BossAnimator ? BossAnimator->GetTransform().Position() : GetTransform().Position();
        engine::GameObject* object = pool ? pool->Spawn(Dungeon4ColorBox::kTemplate, CastContainer.Get(), from) : nullptr;
        auto* box = object ? object->GetComponent<Dungeon4ColorBox>() : nullptr;
        if (!box) {
            if (object) pool->Despawn(*object);
            engine::Log::Warning("Dungeon4 (map {}, level {}): no \"{}\" with its Dungeon4ColorBox in the world pool; "
                                 "no box is dropped",
                                 _mapId, _level, Dungeon4ColorBox::kTemplate);
            return;
        }
        // Done only after the spawn has succeeded, so a failed drop leaves the bag as it was. It
        // removes one copy: 1, 1, 2 becomes 1, 2.
        bag.erase(std::find(bag.begin(), bag.end(), color));
        box->Init(this, color);
        const engine::Vec3 target = spots[static_cast<std::size_t>(spot)];
        const int b = BallSortingOrder();
        // A box thrown upwards passes behind the boss, one thrown down or level in front. With the
        // ball's order at 10 that is 5 or 15, against 12 or 7 for the boss.
        if (box->ColorBoxAnimator) box->ColorBoxAnimator->SetSortingOrder(target.y > from.y ? b - 5 : b + 5);
        engine::Ref<Dungeon4> self = this;
        engine::Ref<Dungeon4ColorBox> flying = box;
        engine::TweenJump(object->GetTransform(), target, kBoxJumpPower, 1, kBoxFlightSeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetLiveness(engine::AliveWhile(*object))
            ->OnComplete([self, flying] {
                if (!self || !flying) return;
                if (flying->ColorBoxAnimator) flying->ColorBoxAnimator->SetSortingOrder(self->BallSortingOrder() - 5);
                flying->EnableCollider();
            });
        // The spot is taken at launch rather than on landing, so the next round of this loop
        // cannot choose it again.
        _colorBoxDict[spot] = box;
        _boxesOut.push_back(box);
        engine::Log::Info("dungeon4 box: drop spot {} colour {} at {}, out {}, bag {}", spot, color, Now(),
                          _boxesOut.size(), bag.size());
    }
}

// Frees every spot and starts the lying boxes' way out. A box's colour stays out of the bag until
// Despawn, so free spots do not mean a full bag.
void Dungeon4::RemoveColorBoxes() {
    for (auto& [key, box] : _colorBoxDict) {
        if (box && box->IsLying()) box->PlayDespawnAnimation();
        box = nullptr;
    }
}

void Dungeon4::Despawn(Dungeon4ColorBox& box) {
    if (box.Color() == 0) engine::Log::Warning("color box color is 0");
    _currentBossConfig.ColorList.push_back(box.Color());
    // Compared by address, because RemoveColorBoxes may have cleared the entry already and the
    // spot may hold a newer box, which must stay.
    for (auto& [key, held] : _colorBoxDict)
        if (held.Get() == &box) {
            held = nullptr;
            break;
        }
    _boxesOut.erase(std::remove_if(_boxesOut.begin(), _boxesOut.end(),
                                   [&](const engine::Ref<Dungeon4ColorBox>& out) { return !out || out.Get() == &box; }),
                    _boxesOut.end());
    engine::Log::Info("dungeon4 box: returned colour {} at {}, out {}, bag {}", box.Color(), Now(), _boxesOut.size(),
                      _currentBossConfig.ColorList.size());
    if (SpawnPoolManager* pool = WorldPool()) pool->Despawn(box.GetGameObject(), 0);
}

}  // namespace kvx
