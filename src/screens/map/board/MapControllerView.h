#pragma once
// The launcher of the map board, under the "WorldRoot" of the "Map" scene: the swinging shoot arrow,
// the one map ball every paid shot re-uses, and the free frenzy balls taken from the world pool. It
// places a ball at the launcher, pushes it along the arrow when asked (LaunchForce along the arrow's
// angle, torque -5), counts frenzy balls in flight, hides or despawns a ball that has dropped through a
// slot pocket, and goes on shooting automatically after each turn while the view manager's MapAutoLaunch
// is on and the shot can be paid.
//
// The map ball cycles: waiting at the launcher (static; HasMapBall) -> flying (dynamic) -> in a pocket
// (static, hidden 0.2 s of real time later) -> waiting again once the map screen has paid the turn. A
// ball placed at the launcher again within those 0.2 s stays shown: the delayed hiding only acts on the
// ball it was started for. Frenzy balls cycle waiting -> flying -> back to the pool, at most one waiting
// at a time; the next one is placed FrenzySpawnAfterLaunch after each launch.
//
// A map launch needs internet reachability (the no-connection panel opens without a retry, nothing is
// spent); frenzy launches never test it. The arrow sweeps in game time. No map launch starts while game
// time stands still (a tutorial bubble, a panel that pauses the game): the ball could not move, and the
// buttons that wait for it at the launcher would refuse until it landed. An automatic launch due then
// follows in the first frame that game time runs again.

#include "engine/anim/Sequence.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kvx {

class UserRuntime;

class MapControllerView : public BaseView {
    QV_COMPONENT(MapControllerView)

public:
    static constexpr std::string_view kMapBallPath = "Prefabs/World/Map/MapBall";
    static constexpr std::string_view kFrenzyBallTemplate = "FrenzyBall";
    // The spin every launch gives the ball.
    static constexpr float kLaunchTorque = -5;
    // Seconds of real time between a pocket and the hiding of the map ball (and the display arrow's fade).
    static constexpr float kHideAfterPocketSeconds = 0.2f;

    // Set in the scene.
    engine::Ref<engine::Transform> ShootArrow;
    engine::Ref<engine::SpriteRenderer> DisplayArrow;
    engine::Ref<engine::Transform> MapParent;
    float FrenzySpawnAfterLaunch = 0.2f;
    // Seconds of one half sweep of the arrow (two legs).
    float ArrowRotatePeriod = 0.5f;
    int LaunchForce = 400;

    // Notices for observers (the developer scripts' shot log): a ball was pushed along the arrow (its
    // kind, the ball, the angle in degrees), and a ball dropped through pocket `index` (raised once the
    // launcher has taken it, before the map screen pays the pocket).
    engine::Event<BallType, engine::GameObject&, float> BallLaunched;
    engine::Event<int, BallType, engine::GameObject&> BallPocketed;

    // Also takes the balls that the pockets of the view manager's board announce from now on.
    void Init();
    // True while a map ball waits at the launcher.
    bool HasMapBall() const { return static_cast<bool>(_spawnedMapBall); }
    // Launches the waiting map ball when the shot can be paid, the internet is reachable and game time runs.
    void CheckLaunchMapBall();
    void CheckLaunchFrenzyBall();
    // True while game time stands still (time scale 0).
    bool IsGameTimeStopped() const;
    void CheckSpawnMapBall();
    void CheckSpawnFrenzyBall();
    // A turn has been paid (Map), or a frenzy ball reached a pocket (Frenzy).
    void CheckRespawnBall(BallType ballType);
    // A ball left a pocket's trigger.
    void DespawnBall(engine::GameObject& ball);
    // Takes the waiting map ball away (deactivated and forgotten).
    void CheckDespawnMapBall();

    // The frenzy countdown, and an automatic launch held back while game time stood still.
    void Update() override;

    // The single map ball (none before Init), the waiting frenzy ball, the frenzy balls in flight.
    engine::GameObject* MapBallObject() const { return _mapBallObject.Get(); }
    engine::GameObject* SpawnedFrenzyBall() const { return _spawnedFrenzyBall.Get(); }
    int FrenzyBallCount() const { return _frenzyBallCount; }
    const std::shared_ptr<engine::Sequence>& ShootArrowSequence() const { return _shootArrowSequence; }
    // The hidden-arrow switch: the shoot arrow scaled away, the display arrow shown at each launch.
    void SetTestHideArrow(bool hide) { _testHideArrow = hide; }

private:
    void InitShootArrowSequence();
    // Puts `ball` at the launcher: active, at (0, arrow's world y, 0), static, flag and trail cleared.
    void PlaceAtLauncher(engine::GameObject& ball, bool resetRotation);
    // Dynamic, pushed along the arrow, spun.
    void Push(engine::GameObject& ball);
    // Switches automatic shooting off when the shot cannot be paid; launches while it stays on.
    void ContinueAutoLaunch();
    void OnFrenzyFinishedChanged();
    engine::Task HideMapBall(std::uint64_t placement);
    // A pocket took `ball`: the launcher despawns it, then the map screen pays the pocket.
    void OnBallPocketed(int index, BallType ballType, engine::GameObject& ball);

    std::shared_ptr<::kvx::UserRuntime> _userRuntime;
    int _frenzyBallCount = 0;
    float _frenzySpawnRemainTime = 0;
    engine::Ref<engine::GameObject> _mapBallObject;
    engine::Ref<engine::GameObject> _spawnedMapBall;
    engine::Ref<engine::GameObject> _spawnedFrenzyBall;
    std::shared_ptr<engine::Sequence> _shootArrowSequence;
    bool _testHideArrow = false;
    // An automatic launch came due while game time stood still.
    bool _autoLaunchWhenTimeRuns = false;
    // Counts every placing of the map ball at the launcher.
    std::uint64_t _mapBallPlacements = 0;
    engine::Subscription _pocketed;
};

}  // namespace kvx
