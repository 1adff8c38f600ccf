/*
 * Runs one reusable ball object and two motor-driven flippers. Init must come first, since it
 * makes the inactive ball that CheckSpawnBall later activates, places and binds. A spawn with a
 * cooldown freezes the ball and leaves a delayed call to release it, and _pendingRelease decides
 * whether that call still counts. The flipper flags and slow-down timers are only stored by their
 * setters; FixedUpdate reads them and writes the motors in the next physics step.
 */
#include "screens/dungeons/DungeonControllerView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonBall.h"
#include "ui/base/CallLog.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(DungeonContainer);
    QV_FIELD(DungeonBallAppear);
    QV_FIELD(LeftFlipper);
    QV_FIELD(RightFlipper);
    QV_FIELD(LeftFlipperSprite);
    QV_FIELD(RightFlipperSprite);
    QV_FIELD(FlipperForce);
    QV_FIELD(Gravity);
    QV_FIELD(BallGravityScale);
    QV_FIELD(BallInitialPosition);
    QV_FIELD(BallRespawnPosition);
    QV_FIELD(BallRespawnCooldown);
}

namespace {

constexpr engine::Color kSlowTint{1, 0, 0, 1};
constexpr engine::Color kNormalTint{1, 1, 1, 1};

const char* FlipperName(Flipper flipper) {
    switch (flipper) {
        case Flipper::Both: return "Both";
        case Flipper::Left: return "Left";
        case Flipper::Right: return "Right";
    }
    // Reached only by a value outside the enumerators, which SlowFlipper turns away before it
    // logs.
    return "?";
}

}  // namespace

double DungeonControllerView::GameTime() const { return GetPlatform().GetClock().Time(); }

void DungeonControllerView::Init() {
    ClearDisposables();
    engine::PhysicsWorld::Of(GetPlatform()).SetGravity({0, Gravity});
    _isLeftUp = _isRightUp = false;
    _inited = true;
    LogCall("DungeonControllerView.Init");
    // A repeated Init keeps the ball it already has. The template is tested for its DungeonBall
    // before it is copied, because CheckSpawnBall uses that component without a null test.
    if (!_ballObject) {
        engine::GameObject* original = GetPlatform().GetResources().Load(kBallPath);
        if (!original) {
            engine::Log::Error("DungeonControllerView: no ball template \"{}\"; no ball can spawn", kBallPath);
        } else if (!original->GetComponent<::kvx::DungeonBall>()) {
            engine::Log::Error("DungeonControllerView: the ball template \"{}\" has no DungeonBall; no ball can spawn",
                               kBallPath);
        } else {
            if (!DungeonContainer)
                engine::Log::Warning("DungeonControllerView: no DungeonContainer; the ball is made under {}",
                                     GetGameObject().Path());
            engine::Transform* parent = DungeonContainer ? DungeonContainer.Get() : &GetTransform();
            _ballObject = &engine::GameObject::Instantiate(*original, parent);
            _ballObject->SetActive(false);
        }
    }
    if (DungeonBallAppear) DungeonBallAppear->GetGameObject().SetActive(false);
}

void DungeonControllerView::Start() {
    // Kept for the torque: FixedUpdate replaces the whole motor in each step and would otherwise
    // have no value to put back beside the new speed.
    if (LeftFlipper) _leftFlipperMotor = LeftFlipper->Motor();
    if (RightFlipper) {
        _rightFlipperMotor = RightFlipper->Motor();
        RightFlipper->enableCollision = false;
    }
}

void DungeonControllerView::Tint(const engine::Ref<engine::SpriteRenderer>& sprite,
                                 std::shared_ptr<engine::Tweener>& tint, engine::Color color) {
    // The running tween must go first, or a fade back to white could go on against a new fade to
    // red on the same sprite.
    if (tint) tint->Kill();
    tint = sprite ? engine::TweenColor(*sprite, color, kTintSeconds) : nullptr;
}

float DungeonControllerView::StepForce(float& remainTime, float multiplier,
                                       const engine::Ref<engine::SpriteRenderer>& sprite,
                                       std::shared_ptr<engine::Tweener>& tint) {
    if (remainTime <= 0) return FlipperForce;
    const float step = GetPlatform().GetClock().FixedDeltaTime();
    // The step that ends a slow-down is still slowed itself. With a step of 0.02 and a duration of
    // 0.1, five steps return FlipperForce * multiplier; after the fifth the rest is about 0, below
    // 0.01, so the time is set to exactly 0 and the sixth step is back at full speed.
    remainTime -= step;
    // Counted in whole steps: what is left of a step's rounding is no further step.
    if (remainTime < step / 2) {
        remainTime = 0;
        Tint(sprite, tint, kNormalTint);
    }
    return FlipperForce * multiplier;
}

void DungeonControllerView::FixedUpdate() {
    // StepForce runs before the joint is tested, so a slow-down also runs out on a side that has
    // no flipper joint. At a force of 50000 and a multiplier of 0.5, a raised left flipper gets
    // +25000 and a lowered one -25000; the right side has the signs reversed.
    const float left = StepForce(_slowLeftFlipperRemainTime, _slowLeftFlipperMultiplier, LeftFlipperSprite, _leftTint);
    if (LeftFlipper) LeftFlipper->SetMotor({_isLeftUp ? left : -left, _leftFlipperMotor.maxMotorTorque});
    const float right =
        StepForce(_slowRightFlipperRemainTime, _slowRightFlipperMultiplier, RightFlipperSprite, _rightTint);
    if (RightFlipper) RightFlipper->SetMotor({_isRightUp ? -right : right, _rightFlipperMotor.maxMotorTorque});
}

void DungeonControllerView::SlowFlipper(float duration, float multiplier, Flipper flipper) {
    if (duration <= 0) return;
    // The two tests below only exclude the opposite side, so without this check an unknown value
    // would pass both and slow both flippers.
    if (flipper != Flipper::Both && flipper != Flipper::Left && flipper != Flipper::Right) return;
    if (flipper != Flipper::Right) {
        // The new time replaces the old one and is not added: 3 s asked for with 2 s left gives 3
        // s, and 1 s asked for gives 1 s.
        _slowLeftFlipperRemainTime = duration;
        _slowLeftFlipperMultiplier = multiplier;
        Tint(LeftFlipperSprite, _leftTint, kSlowTint);
    }
    if (flipper != Flipper::Left) {
        _slowRightFlipperRemainTime = duration;
        _slowRightFlipperMultiplier = multiplier;
        Tint(RightFlipperSprite, _rightTint, kSlowTint);
    }
    engine::Log::Info("dungeon flippers slowed: {} for {} s, x {}", FlipperName(flipper), duration, multiplier);
}

float DungeonControllerView::SlowRemainTime(Flipper flipper) const {
    // Both is answered with the left flipper's value, here and in SlowMultiplier.
    return flipper == Flipper::Right ? _slowRightFlipperRemainTime : _slowLeftFlipperRemainTime;
}

float DungeonControllerView::SlowMultiplier(Flipper flipper) const {
    return flipper == Flipper::Right ? _slowRightFlipperMultiplier : _slowLeftFlipperMultiplier;
}

void DungeonControllerView::CheckSpawnBall(bool cooldown, bool init) {
    if (_isBallSpawned) return;
    if (!_ballObject) {
        engine::Log::Warning("DungeonControllerView: there is no dungeon ball (\"{}\"); the spawn is refused", kBallPath);
        return;
    }
    _isBallSpawned = true;
    _ballObject->SetActive(true);
    const engine::Vec3 at = init ? BallInitialPosition : BallRespawnPosition;
    engine::Transform& ball = _ballObject->GetTransform();
    ball.SetPosition(at);
    // Only after the move: the object is reused, and a trail cleared earlier could still draw a
    // streak from the ball's last place to the spawn point.
    if (auto* trail = _ballObject->GetComponentInChildren<engine::TrailRenderer>(true)) trail->Clear();
    DungeonBall = _ballObject->GetComponent<::kvx::DungeonBall>();
    DungeonBall->Init();
    engine::Log::Info("dungeon ball spawn: {} ({:.2f}, {:.2f}), cooldown {}, game time {:.3f}",
                      init ? "initial" : "respawn", at.x, at.y, cooldown ? "yes" : "no", GameTime());
    // Without a cooldown the ball is in play from here on; its scale, collider and body stay as
    // the last use left them.
    if (!cooldown) return;

    // Freeze and not DisableBall, which would also log a freeze that is no result.
    Freeze();
    if (auto* sound = SoundManager()) sound->Play(kAppearSound);
    if (DungeonBallAppear) {
        DungeonBallAppear->GetTransform().SetPosition(at);
        DungeonBallAppear->GetGameObject().SetActive(true);
        DungeonBallAppear->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    }
    // A ball drained while it was still growing leaves its tween running on the same transform,
    // where it would work against the new growth from 0.1.
    if (_ballScaleTween) _ballScaleTween->Kill();
    ball.SetLocalScale({kSpawnScale, kSpawnScale, kSpawnScale});
    _ballScaleTween = engine::TweenScale(ball, kReleaseScale, BallRespawnCooldown);
    // The delayed call is never cancelled, it is outnumbered. If spawn 1 is drained before its
    // release and spawn 2 follows, the first call finds 2 in _pendingRelease instead of 1 and does
    // nothing, so the second ball still gets its full cooldown.
    const std::uint64_t spawn = ++_spawnCount;
    _pendingRelease = spawn;
    DelayCall(BallRespawnCooldown, [this, spawn] {
        if (_pendingRelease == spawn) EnableBall();
    });
}

void DungeonControllerView::EnableBall() {
    if (!DungeonBall) return;
    // Cleared here too, so that a release made by hand is not repeated when the delayed call
    // arrives.
    _pendingRelease = 0;
    if (auto* collider = _ballObject->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
    if (DungeonBallAppear) {
        engine::Ref<TransitionAnimator> appear = DungeonBallAppear;
        // The effect is hidden only once its closing clip has played. The callback holds its own
        // Ref because the animator may be destroyed before then.
        DungeonBallAppear->PlayAnimation(TransitionAnimationType::TransitionOut, false, [appear] {
            if (appear) appear->GetGameObject().SetActive(false);
        });
    }
    if (auto* body = _ballObject->GetComponent<engine::Rigidbody2D>()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetGravityScale(BallGravityScale);
    }
    engine::Log::Info("dungeon ball release: game time {:.3f}", GameTime());
}

void DungeonControllerView::Freeze() {
    if (!DungeonBall) return;
    // The collider first: its contacts end without an exit, so a ball frozen in the drain stays there.
    if (auto* collider = _ballObject->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    if (auto* body = _ballObject->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
}

void DungeonControllerView::DisableBall() {
    if (!DungeonBall) return;
    // Without this a ball frozen while it is still appearing would be set loose when its cooldown
    // ends.
    _pendingRelease = 0;
    Freeze();
    engine::Log::Info("dungeon ball freeze: game time {:.3f}", GameTime());
}

void DungeonControllerView::DespawnBall() {
    if (!_inited) return;
    // Both are reset even when no ball is bound, so the next spawn is not refused and no old
    // release remains due.
    _isBallSpawned = false;
    _pendingRelease = 0;
    if (!DungeonBall) return;
    // The ball's subscription to the stack count ends before the power-up is reset, so the reset
    // does not play a buff change on a ball that is leaving.
    DungeonBall->ClearDisposables();
    if (auto rules = UserService()) rules->ResetPowerUp();
    _ballObject->SetActive(false);
    DungeonBall = nullptr;
}

void DungeonControllerView::BallReachBottomZone(bool cooldown) {
    engine::Log::Info("dungeon ball drain: game time {:.3f}", GameTime());
    // The order matters: CheckSpawnBall returns at once while _isBallSpawned is set, and
    // DespawnBall is what clears it.
    DespawnBall();
    CheckSpawnBall(cooldown, false);
}

}  // namespace kvx
