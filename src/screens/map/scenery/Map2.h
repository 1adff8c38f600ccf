#pragma once
// The board of map 2. Besides the board's own work it sails the pirate ships and fires their volleys,
// in every mode of the board (own map, steal target, report), from Init on, in game time.
//
// A ship sails its route 0, 1, ..., last, pauses WaitDuration at the end, starts a volley and sails
// back to 0 while the volley runs, pauses, starts a volley, and so on; one trip from end to end takes
// NodeMoveDuration. A damaged ship keeps sailing but starts no volley. A volley waits PreFireDuration,
// fires FireCount cannon balls at the first other ship of the list, FireInterval apart, and 2 s after
// the last wait returns the explosions of its own and of older volleys that are still out. Every
// explosion is listed once, under the newest volley that spawned it; an entry leaves the list when its
// explosion goes back to the pool, so a pooled explosion spawned again by a newer volley is never
// returned by an older volley's end.

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "screens/map/board/MapView.h"
#include "screens/map/board/WaypointPath.h"

#include <memory>
#include <vector>

namespace kvx {

class Map2Pirate;

struct Map2PirateConfig {
    engine::Ref<Map2Pirate> Pirate;
    engine::Ref<WaypointPath> NodePath;
    float NodeMoveDuration = 0;  // seconds of one trip from the first waypoint to the last
    float PreFireDuration = 0;   // seconds before a volley's first shot
    float FireInterval = 0;      // seconds after each shot
    int FireCount = 0;           // shots per volley
    float WaitDuration = 0;      // seconds of the pause at each end of the route

    // Runtime state.
    std::shared_ptr<engine::Tweener> MovingTweener;
    int CurrentWaypointIndex = 0;
    bool ReversePath = false;

    QV_RECORD(Map2PirateConfig)
};

class Map2 : public MapView {
    QV_COMPONENT(Map2)

public:
    static constexpr std::string_view kExplosionTemplate = "Map2AttackExplosion";
    // Seconds between a volley's last wait and the return of its explosions.
    static constexpr double kExplosionReturnSeconds = 2;

    std::vector<Map2PirateConfig> PirateConfigList;

    void Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) override;

    // Lists a spawned explosion under the volley `volley` that fired its cannon ball (0: none).
    void AddToExplosionList(engine::GameObject& explosion, int volley = 0);
    // Explosions listed and not returned yet.
    std::size_t ExplosionCount() const { return _attackExplosionList.size(); }
    // Volleys started so far.
    int VolleyCount() const { return _volleyCount; }

private:
    struct ListedExplosion {
        engine::Ref<engine::GameObject> Explosion;
        int Volley = 0;
    };

    void CheckUpdatePirate();
    engine::Task PirateMoveToNextWaypoint(int configIndex, int generation);
    engine::Task PirateFireCannonBall(int configIndex, int generation);
    // Starts the leg to the config's CurrentWaypointIndex.
    void SailLeg(int configIndex, int generation);
    // Returns the listed explosions of volleys up to `volley` that are still out, and forgets them.
    void ReturnExplosions(int volley);

    std::vector<ListedExplosion> _attackExplosionList;
    int _volleyCount = 0;
    int _generation = 0;  // a new Init leaves the sailing and volleys of the last one behind
};

}  // namespace kvx
