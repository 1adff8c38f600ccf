/*
 * Runs each pirate ship with two tasks, one for sailing and one for volleys, that share the ship's
 * config record. Init starts both; a finished leg starts the sailing task again, and that task
 * starts the next volley after the pause at a route end. Cannon balls list their explosions here
 * under a volley number, by which a volley's end clears them. Sailing steps carry the generation
 * of the Init that started them and stop once a newer one has run.
 */
#include "screens/map/scenery/Map2.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "screens/map/scenery/Map2CannonBall.h"
#include "screens/map/scenery/Map2Pirate.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

#include <algorithm>

namespace kvx {

// The runtime fields are not registered here; CheckUpdatePirate resets them.
QV_DEFINE_RECORD(Map2PirateConfig) {
    QV_FIELD(Pirate);
    QV_FIELD(NodePath);
    QV_FIELD(NodeMoveDuration);
    QV_FIELD(PreFireDuration);
    QV_FIELD(FireInterval);
    QV_FIELD(FireCount);
    QV_FIELD(WaitDuration);
}

QV_DEFINE_COMPONENT(Map2) {
    QV_BASE(MapView);
    QV_FIELD(PirateConfigList);
}

namespace {

std::vector<engine::Vec3> RouteOf(const Map2PirateConfig& config) {
    return config.NodePath ? config.NodePath->Waypoints() : std::vector<engine::Vec3>{};
}

}  // namespace

void Map2::Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) {
    MapView::Init(mapMode, targetNodeList);
    CheckUpdatePirate();
}

// Puts each ship that has a route back at its first waypoint. Raising the generation first makes
// sailing steps still waiting from an earlier call see another number and stop. With a single
// waypoint the ship is placed and can fire one volley, but the sailing task ends at once.
void Map2::CheckUpdatePirate() {
    const int generation = ++_generation;
    for (std::size_t i = 0; i < PirateConfigList.size(); ++i) {
        Map2PirateConfig& config = PirateConfigList[i];
        if (config.MovingTweener) config.MovingTweener->Kill();
        config.MovingTweener.reset();
        config.CurrentWaypointIndex = 0;
        config.ReversePath = false;
        const auto route = RouteOf(config);
        if (!config.Pirate || route.empty()) continue;
        config.Pirate->GetTransform().SetPosition(route.front());
        StartTask(PirateFireCannonBall(static_cast<int>(i), generation));
        StartTask(PirateMoveToNextWaypoint(static_cast<int>(i), generation));
    }
}

// ---- sailing ------------------------------------------------------------------------------------------

engine::Task Map2::PirateMoveToNextWaypoint(int configIndex, int generation) {
    Map2PirateConfig& config = PirateConfigList.at(configIndex);
    const int count = static_cast<int>(RouteOf(config).size());
    if (!config.Pirate || count < 2) co_return;
    const int next = config.CurrentWaypointIndex + (config.ReversePath ? -1 : 1);
    config.CurrentWaypointIndex = next;
    // Stepping past either end turns the ship towards that end's neighbour. With three waypoints,
    // arriving at 2 gives next = 3 and the ship heads back to 1; arriving at 0 gives -1 and it
    // heads for 1 again.
    if (next >= count || next < 0) {
        config.ReversePath = next >= count;
        config.CurrentWaypointIndex = next >= count ? count - 2 : 1;
        co_await engine::WaitSeconds(config.WaitDuration);
        if (generation != _generation) co_return;
        StartTask(PirateFireCannonBall(configIndex, generation));
    }
    SailLeg(configIndex, generation);
}

void Map2::SailLeg(int configIndex, int generation) {
    Map2PirateConfig& config = PirateConfigList.at(configIndex);
    const auto route = RouteOf(config);
    if (!config.Pirate || route.size() < 2) return;
    Map2Pirate& pirate = *config.Pirate;
    // The animation is chosen once per leg, so damage or repair during a leg is picked up here
    // when the next one starts.
    if (pirate.NodeAnimator) {
        const bool damaged = pirate.UserNode && pirate.UserNode->NeedRepair();
        pirate.NodeAnimator->PlayAnimation(damaged ? std::string_view(pirate.DamagedAnimation)
                                                   : std::string_view(NodeAnimationType::Move),
                                           true);
    }
    // Every leg takes the same time whatever its length: 6 s over four waypoints gives 2 s a leg.
    const float seconds = config.NodeMoveDuration / static_cast<float>(route.size() - 1);
    engine::Ref<Map2> self = this;
    config.MovingTweener = engine::TweenMove(pirate.GetTransform(), route[config.CurrentWaypointIndex], seconds)
                               ->SetEase(engine::Ease::Linear)
                               ->OnComplete([self, configIndex, generation] {
                                   if (self && generation == self->_generation)
                                       self->StartTask(self->PirateMoveToNextWaypoint(configIndex, generation));
                               });
}

// ---- volleys ------------------------------------------------------------------------------------------

engine::Task Map2::PirateFireCannonBall(int configIndex, int generation) {
    Map2PirateConfig& config = PirateConfigList.at(configIndex);
    // Damage is checked only here; a volley already started goes on firing.
    if (!config.Pirate || (config.Pirate->UserNode && config.Pirate->UserNode->NeedRepair())) co_return;
    const int volley = ++_volleyCount;
    co_await engine::WaitSeconds(config.PreFireDuration);
    if (generation != _generation) co_return;
    Map2Pirate* target = nullptr;
    for (const auto& other : PirateConfigList)
        if (other.Pirate && other.Pirate.Get() != config.Pirate.Get()) {
            target = other.Pirate.Get();
            break;
        }
    if (!target) co_return;
    // With a PreFireDuration of 1, an interval of 0.5 and three shots, the balls leave at about 1,
    // 1.5 and 2 s, and the explosions are returned at about 4.5 s.
    for (int shot = 0; shot < config.FireCount; ++shot) {
        if (config.Pirate && target)
            if (Map2CannonBall* ball = config.Pirate->FireCannonBall(target->GetTransform())) ball->Volley = volley;
        co_await engine::WaitSeconds(config.FireInterval);
    }
    co_await engine::WaitSeconds(kExplosionReturnSeconds);
    ReturnExplosions(volley);
}

// ---- explosions ---------------------------------------------------------------------------------------

void Map2::AddToExplosionList(engine::GameObject& explosion, int volley) {
    // An object listed already was returned and has been spawned again: only its new entry counts.
    std::erase_if(_attackExplosionList, [&](const ListedExplosion& e) { return e.Explosion.Get() == &explosion; });
    _attackExplosionList.push_back({&explosion, volley});
}

// Ending volley 3 drops entries numbered 0 to 3 and keeps 4. Inactive explosions are forgotten
// without a second return. The list is finished before any object is handed back.
void Map2::ReturnExplosions(int volley) {
    std::vector<engine::GameObject*> out;
    std::erase_if(_attackExplosionList, [&](const ListedExplosion& e) {
        if (!e.Explosion) return true;  // destroyed with its scene
        if (e.Volley > volley) return false;
        if (e.Explosion->ActiveSelf()) out.push_back(e.Explosion.Get());
        return true;
    });
    auto* views = ViewManager();
    for (engine::GameObject* explosion : out) {
        if (views && views->ActiveWorldPoolManager)
            views->ActiveWorldPoolManager->Despawn(*explosion);
        else
            engine::GameObject::Destroy(explosion);
    }
}

}  // namespace kvx
