#pragma once
// The board of map 5: a MapView with volcanoes and its own turn end.
//
// - Volcanoes (one Map5VolcanoConfig each) rest "Idle" for a random time between their cooldown
//   bounds, play "Attack", and 0.18 s later throw VolcanoBallCount lava balls (the pooled
//   "Map5VolcanoBall"), one every VolcanoBallInterval seconds, onto random spots around themselves.
//   They run in game time in every board mode, steal runs included, from Init on, whether a ball is in
//   play or not.
// - A lava ball jumps 0.5 s onto its spot and fades out ("TransitionOut") where it lands. Whatever
//   enters its trigger during the jump ends it at once; a body that does keeps its horizontal speed,
//   loses its vertical speed and is pushed up by VolcanoBallForce with a torque of -5. An ending lava
//   ball pushes nothing more.
// - The turn end, in every board mode: the board's own, then the explorers and flame statues count a
//   turn of rest, and when all four guardians are on they switch off and the dungeon building recounts
//   ("map 5 guardians reset").
//
// Spikes (Map5Spike) are scene objects of the same board that raise and lower a collider in real time:
// 1 s after they start, then up for NoSpikeDuration (1 s) and down for SpikeActiveDuration (0.5 s).

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/physics/Collider2D.h"
#include "screens/map/board/MapView.h"
#include "ui/Animators.h"
#include "ui/BaseAnimator.h"
#include "ui/base/BaseView.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct Map5VolcanoAnimationType {
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Attack = "Attack";
};

// A volcano's skeletal animator. AddAnimatorEvent keeps a callback for the skeleton's events.
class Map5VolcanoAnimator final : public BaseAnimator {
    QV_COMPONENT(Map5VolcanoAnimator)

public:
    using AnimatorEvent = std::function<void(Map5VolcanoAnimator&, const std::string&)>;

    void AddAnimatorEvent(AnimatorEvent callback);
    // Forwards an event of the skeleton to the kept callback.
    void OnNodeAnimatorEvent(const std::string& text);

private:
    AnimatorEvent _callback;
};

struct Map5VolcanoConfig {
    engine::Ref<Map5VolcanoAnimator> Volcano;
    // Seconds of game time: the bounds of the rest between bursts.
    float MinCooldownPeriod = 0;
    float MaxCooldownPeriod = 0;

    QV_RECORD(Map5VolcanoConfig)
};

class Map5VolcanoBall : public BaseView {
    QV_COMPONENT(Map5VolcanoBall)

public:
    static constexpr std::string_view kTemplateName = "Map5VolcanoBall";
    static constexpr float kJumpSeconds = 0.5f;       // game time
    static constexpr float kWidthSeconds = 0.25f;     // game time
    static constexpr int kFlyingOrder = -4;           // drawing order while it grows
    static constexpr int kLandedOrder = 0;
    static constexpr float kTorque = -5;              // newton-metres on a ball it pushes

    // Set on the template.
    engine::Ref<TransitionAnimator> BallAnimator;

    void FlyToTarget(engine::Transform& target, float volcanoBallForce, float volcanoBallLaunchSpeed, float xRange,
                     float minY, float maxY);
    // Ends the lava ball (once); a given object with a body is pushed up.
    void CheckDespawn(engine::GameObject* ball);
    bool IsDespawning() const { return _isDespawning; }

    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    std::shared_ptr<engine::Tweener> _tweener;
    std::shared_ptr<engine::Tweener> _moveSequence;
    float _volcanoBallForce = 0;
    bool _isDespawning = false;
};

class Map5 : public MapView {
    QV_COMPONENT(Map5)

public:
    static constexpr double kAttackLeadSeconds = 0.18;  // from "Attack" to the first lava ball
    static constexpr int kGuardianCount = 4;
    static constexpr std::string_view kGuardiansResetLine = "map 5 guardians reset";

    std::vector<Map5VolcanoConfig> VolcanoConfigList;
    int VolcanoBallCount = 5;
    float VolcanoBallInterval = 0.2f;  // seconds of game time after each lava ball
    int VolcanoBallForce = 150;
    float VolcanoBallLaunchSpeed = 0.6f;
    float VolcanoBallXRange = 0.5f;
    float VolcanoBallMinY = -0.3f;
    float VolcanoBallMaxY = -0.1f;

    void Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) override;
    void OnBallDespawned() override;

private:
    engine::Task VolcanoAnimation(std::size_t index);
    std::vector<engine::TaskHandle> _volcanoTasks;
};

class Map5Spike : public engine::Behaviour {
    QV_COMPONENT(Map5Spike)

public:
    static constexpr double kStartSeconds = 1;  // real time before the first rise

    float NoSpikeDuration = 1;       // seconds of real time standing
    float SpikeActiveDuration = 0.5f;  // seconds of real time down
    engine::Ref<TransitionAnimator> Spike;
    engine::Ref<engine::Collider2D> Collider;

    void Start() override;

private:
    engine::Task Toggle();
};

}  // namespace kvx
