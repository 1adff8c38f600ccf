#pragma once
// The cannon ball of map 2's pirate ships (pooled as "Map2CannonBall"). It flies in game time: drawn at
// the ship's first drawing order for 0.15 s, then at the second, it jumps in 0.3 s (linear, one jump of
// 0.4 when it starts above the landing point, straight otherwise) to the target's position at launch
// plus a random offset (x in [-0.25, 0.25], y in [0.1, 0.55]). On landing it spawns the explosion
// "Map2AttackExplosion" there under the board, sounds "SFX_map_2_cannon_ball_hit" and goes back to the
// pool. A map or frenzy ball that touches it in flight ends the flight silently: the cannon ball goes
// back to the pool with an explosion where it was, and the ball keeps its horizontal velocity, loses its
// vertical one, is pushed up by the ship's force and turned by a torque of -5.

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <string_view>

namespace kvx {

class Map2;

class Map2CannonBall : public BaseView {
    QV_COMPONENT(Map2CannonBall)

public:
    static constexpr std::string_view kHitSound = "SFX_map_2_cannon_ball_hit";
    static constexpr float kSortingSeconds = 0.15f;
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kJumpHeight = 0.4f;
    static constexpr float kOffsetX = 0.25f;               // landing offset in [-0.25, 0.25]
    static constexpr float kOffsetYMin = 0.1f, kOffsetYMax = 0.55f;
    static constexpr float kKnockTorque = -5;

    // Set in the template.
    engine::Ref<engine::SpriteRenderer> Sprite;

    // The board whose explosion list takes the explosions, and the volley the shot belongs to (0: none).
    engine::Ref<Map2> Board;
    int Volley = 0;

    void FlyToTarget(engine::Transform& target, float cannonBallForce, int initFireSortingOrder,
                     int finishFireSortingOrder);
    void ClearTweener();

    // Where the flight lands.
    engine::Vec3 LandingPoint() const { return _landingPoint; }

    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void Land();
    void SpawnExplosion(engine::Vec3 at);
    void ReturnToPool();

    std::shared_ptr<engine::Tweener> _tweener;
    std::shared_ptr<engine::Tweener> _moveSequence;
    float _cannonBallForce = 0;
    engine::Vec3 _landingPoint{};
};

}  // namespace kvx
