#pragma once
// The pinball controller of a dungeon scene: the world's gravity, the one dungeon ball, the two flippers
// and their timed slow-down.
//
// The ball object is made once by Init (from "Prefabs/World/Dungeon/DungeonBall", under DungeonContainer)
// and only activated, placed and deactivated afterwards. Its states:
//   absent    inactive, no DungeonBall bound;
//   appearing placed at its spawn point, frozen (collider off, body static), growing from 0.1 to 1.3 over
//             BallRespawnCooldown seconds of game time with the appear effect playing; its release
//             (EnableBall) is due at the end of that time;
//   live      collider on, body dynamic with BallGravityScale;
//   frozen    collider off, body static, still bound (a result).
// A spawn while a ball is spawned changes nothing. Each spawn with a cooldown schedules its own release;
// a DisableBall or DespawnBall from outside the spawn cancels it, so a frozen ball stays frozen. Without
// a ball template (or one without a DungeonBall) every spawn is refused with a warning.
//
// The flippers are hinge joints whose motors are driven in every physics step: raised, the left one at
// +FlipperForce degrees per second and the right one at -FlipperForce, lowered the other way round, each
// with the maximum torque its joint had when the scene started. A slow-down multiplies a flipper's speed
// for its time in physics steps and tints its picture red, then white again.
//
// Log lines (game time T in seconds): "dungeon ball spawn: initial|respawn (x, y), cooldown yes|no, game
// time T", "dungeon ball release: game time T", "dungeon ball freeze: game time T" (a DisableBall from
// outside the spawn), "dungeon ball drain: game time T", "dungeon flippers slowed: F for D s, x M".

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/dungeons/Flipper.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kvx {

class DungeonBall;

class DungeonControllerView : public BaseView {
    QV_COMPONENT(DungeonControllerView)

public:
    static constexpr std::string_view kBallPath = "Prefabs/World/Dungeon/DungeonBall";
    static constexpr std::string_view kAppearSound = "SFX_dungeon_ball_appear";
    // The ball's scale at its spawn and at its release.
    static constexpr float kSpawnScale = 0.1f;
    static constexpr float kReleaseScale = 1.3f;
    // Seconds of the flipper tint to red and back to white.
    static constexpr float kTintSeconds = 0.1f;

    // Set in the scene.
    engine::Ref<engine::Transform> DungeonContainer;
    engine::Ref<TransitionAnimator> DungeonBallAppear;
    engine::Ref<engine::HingeJoint2D> LeftFlipper;
    engine::Ref<engine::HingeJoint2D> RightFlipper;
    engine::Ref<engine::SpriteRenderer> LeftFlipperSprite;
    engine::Ref<engine::SpriteRenderer> RightFlipperSprite;
    // The motor speed of a moving flipper, degrees per second.
    float FlipperForce = 50000;
    // World gravity along y (units per second squared).
    float Gravity = -10;
    float BallGravityScale = 1;
    engine::Vec3 BallInitialPosition;
    engine::Vec3 BallRespawnPosition;
    // Seconds of game time between a spawn and the release.
    float BallRespawnCooldown = 1.5f;

    // The ball bound by the last spawn; null while none is spawned.
    engine::Ref<::kvx::DungeonBall> DungeonBall;

    // Gravity, the flipper flags and the ball object; the appear effect hidden. Logs
    // "DungeonControllerView.Init()".
    void Init();
    // The flipper motors as the scene set them; the right joint's bodies stop colliding.
    void Start() override;
    // Drives both flipper motors and counts the slow-downs down.
    void FixedUpdate() override;

    // Spawns the ball at BallInitialPosition (init) or BallRespawnPosition, bound; with `cooldown` it
    // appears and is released BallRespawnCooldown seconds later, without it stays as its body was.
    void CheckSpawnBall(bool cooldown, bool init);
    // Release, freeze and removal of the bound ball; without one EnableBall and DisableBall do nothing.
    void EnableBall();
    void DisableBall();
    // Nothing before Init. The power-up goes back to none (UserService.ResetPowerUp).
    void DespawnBall();
    // The ball drained: despawned, then spawned again at its respawn point (with `cooldown`).
    void BallReachBottomZone(bool cooldown);

    void LeftFlipperUp() { _isLeftUp = true; }
    void LeftFlipperDown() { _isLeftUp = false; }
    void RightFlipperUp() { _isRightUp = true; }
    void RightFlipperDown() { _isRightUp = false; }
    // `flipper` at `multiplier` times its speed for `duration` seconds of physics time, replacing a
    // slow-down in force; a duration of 0 or less or an unknown flipper does nothing.
    void SlowFlipper(float duration, float multiplier, Flipper flipper);

    // ---- read-outs (tests, developer scripts) ----
    engine::GameObject* BallObject() const { return _ballObject.Get(); }
    bool IsBallSpawned() const { return _isBallSpawned; }
    // A spawn's release is due.
    bool IsReleasePending() const { return _pendingRelease != 0; }
    bool IsInited() const { return _inited; }
    bool IsLeftUp() const { return _isLeftUp; }
    bool IsRightUp() const { return _isRightUp; }
    float SlowRemainTime(Flipper flipper) const;
    float SlowMultiplier(Flipper flipper) const;
    engine::JointMotor2D LeftFlipperMotor() const { return _leftFlipperMotor; }
    engine::JointMotor2D RightFlipperMotor() const { return _rightFlipperMotor; }

private:
    // The motor speed of one flipper this step (its slow-down counted down), before the sign.
    float StepForce(float& remainTime, float multiplier, const engine::Ref<engine::SpriteRenderer>& sprite,
                    std::shared_ptr<engine::Tweener>& tint);
    void Tint(const engine::Ref<engine::SpriteRenderer>& sprite, std::shared_ptr<engine::Tweener>& tint,
              engine::Color color);
    // Collider off, body static.
    void Freeze();
    double GameTime() const;

    engine::Ref<engine::GameObject> _ballObject;
    engine::JointMotor2D _leftFlipperMotor;
    engine::JointMotor2D _rightFlipperMotor;
    bool _isBallSpawned = false;
    bool _inited = false;
    bool _isLeftUp = false;
    bool _isRightUp = false;
    float _slowLeftFlipperRemainTime = 0;
    float _slowRightFlipperRemainTime = 0;
    float _slowLeftFlipperMultiplier = 1;
    float _slowRightFlipperMultiplier = 1;
    // The spawns so far, and the one whose release is due (0: none).
    std::uint64_t _spawnCount = 0;
    std::uint64_t _pendingRelease = 0;
    std::shared_ptr<engine::Tweener> _ballScaleTween;
    std::shared_ptr<engine::Tweener> _leftTint;
    std::shared_ptr<engine::Tweener> _rightTint;
};

}  // namespace kvx
