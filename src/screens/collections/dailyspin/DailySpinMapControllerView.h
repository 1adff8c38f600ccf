#pragma once
// The launcher of the daily-spin board, under the "WorldRoot" of the "DailySpin" scene: the aim arrow
// that swings without pause (also during flights, reveals and while it is hidden) and the one map ball
// that every spin re-uses.
//
// The ball cycles: made hidden at Init -> waiting at the launcher (static, at world (0, the arrow's y);
// HasMapBall) -> flying after a launch (dynamic, pushed once along the arrow with LaunchForce and a
// torque of -20) -> put away (static, hidden) when it drops through a pocket -> waiting again when the
// panel's reveal readies it (CheckSpawnBall). A pocket hands the ball to the launcher and then the pocket
// to the daily-spin panel; without a panel (the report's board in Report mode) the launcher readies the
// next ball at once, and the report hears the pocket on the board's own notice.

#include "engine/anim/Sequence.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <string_view>

namespace kvx {

class DailySpinMapControllerView : public BaseView {
    QV_COMPONENT(DailySpinMapControllerView)

public:
    static constexpr std::string_view kMapBallPath = "Prefabs/World/Map/MapBall";
    // The spin every launch gives the ball.
    static constexpr float kLaunchTorque = -20;

    // Set in the scene.
    engine::Ref<engine::Transform> ShootArrow;
    engine::Ref<engine::Transform> MapParent;  // not used by the launcher
    // Seconds of one half swing of the arrow (two legs); a full swing is twice it.
    float ArrowRotatePeriod = 0.5f;
    int LaunchForce = 400;

    // Notices for observers (the developer scripts' spin log): the ball was pushed along the arrow (the
    // angle in degrees), and it dropped through pocket `index` (raised once the launcher has put it away,
    // before the panel is told).
    engine::Event<engine::GameObject&, float> BallLaunched;
    engine::Event<int, engine::GameObject&> BallPocketed;

    // Makes the one ball (hidden), takes the balls that the pockets of the view manager's board announce
    // from now on, and readies the ball.
    void Init();
    // True while the ball waits at the launcher.
    bool HasMapBall() const { return static_cast<bool>(_spawnedMapBall); }
    // Readies the ball at the launcher unless it waits there already; the first call starts the swing.
    void CheckSpawnBall();
    // Launches the waiting ball along the arrow; nothing without one.
    void CheckLaunchBall();
    // The ball's body static and its object hidden.
    void DespawnBall(engine::GameObject& ball);
    // Shows or hides the arrow and the ball (once made).
    void ToggleMapBall(bool show);

    engine::GameObject* MapBallObject() const { return _mapBallObject.Get(); }
    const std::shared_ptr<engine::Sequence>& ShootArrowSequence() const { return _shootArrowSequence; }

private:
    void OnBallPocketed(int index, engine::GameObject& ball);

    engine::Ref<engine::GameObject> _mapBallObject;
    engine::Ref<engine::GameObject> _spawnedMapBall;
    std::shared_ptr<engine::Sequence> _shootArrowSequence;
    engine::Subscription _pocketed;
};

}  // namespace kvx
