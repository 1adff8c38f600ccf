#pragma once
// A building with a blade that turns slowly all the time. A hit of the map ball spins it at full speed
// for MaxSpeedDuration seconds of game time, then it slows down to its idle speed in 1 s and turns on for
// 1 s more; every full turn the blade makes from the hit to that end pays the node reward of the
// building's level (the count starts at 0 at the hit; the excess over 360 degrees is dropped). A hit
// while a spin runs is ignored: no bounce, no longer spin. The building never counts hits with the
// rules. Speeds are degrees per physics step (0.02 s): the idle 1 is 50 degrees a second, the spin 7.2
// one turn a second.
//
// A coin reward shows its coins over the building at every paid turn; a gem, energy or food reward, or
// a level without a reward row, shows none. While the node needs repair the blade is hidden and stands.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/anim/Tween.h"
#include "engine/loop/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <memory>

namespace kvx {

struct NodeReward;

class RotateNodeView : public BaseNodeView {
    QV_COMPONENT(RotateNodeView)

public:
    // Seconds of game time of the slowing down after a spin, and of the idle turning that still pays.
    static constexpr float kSlowDownSeconds = 1;
    static constexpr double kTailSeconds = 1;
    static constexpr float kFullTurn = 360;

    // Set in the scene.
    engine::Ref<engine::SpriteRenderer> RotateBlade;
    float InitialSpeed = 1;      // degrees per physics step
    float MaxSpeed = 7.2f;       // degrees per physics step
    float MaxSpeedDuration = 3;  // seconds of game time

    // The base's, then the reward of the new level, the blade sprite node id + "_" + level + "_rotate" of
    // the map atlas, and the look.
    void OnNodeLevelChanged() override;
    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void DisableNode() override;
    // The animator and the blade.
    void UpdateStolenAppearance(engine::Color color) override;
    using BaseNodeView::UpdateNodeAppearance;
    // "State1Base" (the damaged look while the node needs repair, on the player's own map).
    virtual void UpdateNodeAppearance();

    // The blade's turn of one physics step, and the payment of a full turn while spinning.
    void FixedUpdate() override;

    float CurrentSpeed() const { return _currentSpeed; }
    bool IsMaxSpeed() const { return _isMaxSpeed; }

private:
    engine::Task StartMaxSpeed();

    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    float _currentSpeed = 2;
    bool _isMaxSpeed = false;
    float _totalAngle = 0;
    std::shared_ptr<engine::Tweener> _slowDown;
};

}  // namespace kvx
