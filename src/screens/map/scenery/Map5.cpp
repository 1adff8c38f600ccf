/*
 * Runs the board's timed hazards as coroutines and adds steps to its turn end. Init starts one
 * endless task per volcano entry; each task spawns lava balls from the world pool and hands them
 * their flight values. A lava ball then lives on its own tweens until the landing or a trigger
 * contact, whichever comes first, sends it through CheckDespawn and back to the pool. Spikes run a
 * separate loop that uses their collider's enabled state as its memory.
 */
#include "screens/map/scenery/Map5.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/SecureRandom.h"
#include "screens/map/scenery/Map5Explorer.h"
#include "screens/map/scenery/Map5FlameStatue.h"
#include "screens/map/scenery/Map5Guardian.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map5VolcanoAnimator) { QV_BASE(BaseAnimator); }

QV_DEFINE_RECORD(Map5VolcanoConfig) {
    QV_FIELD(Volcano);
    QV_FIELD(MinCooldownPeriod);
    QV_FIELD(MaxCooldownPeriod);
}

QV_DEFINE_COMPONENT(Map5VolcanoBall) {
    QV_BASE(BaseView);
    QV_FIELD(BallAnimator);
}

QV_DEFINE_COMPONENT(Map5) {
    QV_BASE(MapView);
    QV_FIELD(VolcanoConfigList);
    QV_FIELD(VolcanoBallCount);
    QV_FIELD(VolcanoBallInterval);
    QV_FIELD(VolcanoBallForce);
    QV_FIELD(VolcanoBallLaunchSpeed);
    QV_FIELD(VolcanoBallXRange);
    QV_FIELD(VolcanoBallMinY);
    QV_FIELD(VolcanoBallMaxY);
}

QV_DEFINE_COMPONENT(Map5Spike) {
    QV_FIELD(NoSpikeDuration);
    QV_FIELD(SpikeActiveDuration);
    QV_FIELD(Spike);
    QV_FIELD(Collider);
}

// ---- the volcano's animator ---------------------------------------------------------------------------

void Map5VolcanoAnimator::AddAnimatorEvent(AnimatorEvent callback) {
    // One callback is kept: a second call replaces the first.
    _callback = std::move(callback);
    SetEventCallback([this](const std::string& text) { OnNodeAnimatorEvent(text); });
}

void Map5VolcanoAnimator::OnNodeAnimatorEvent(const std::string& text) {
    // Calling an empty std::function would throw, so events without a listener are dropped here.
    if (_callback) _callback(*this, text);
}

// ---- the lava ball ---------------------------------------------------------------------------------------

void Map5VolcanoBall::FlyToTarget(engine::Transform& target, float volcanoBallForce, float volcanoBallLaunchSpeed,
                                  float xRange, float minY, float maxY) {
    _volcanoBallForce = volcanoBallForce;
    // Pooled balls are reused, and a flag left from the last flight would make CheckDespawn return
    // at once.
    _isDespawning = false;
    const float x = tavro::SecureRandom::Range(-xRange, xRange);
    const float y = tavro::SecureRandom::Range(minY, maxY);
    // With the default ranges a volcano at (2, 3) gets landings with x from 1.5 to 2.5 and y from
    // 2.7 to 2.9, a little below its own position.
    const engine::Vec3 landing = target.Position() + engine::Vec3{x, y, 0};
    if (BallAnimator) {
        BallAnimator->PlayAnimation(TransitionAnimationType::Loop, true);
        BallAnimator->SetSortingOrder(kFlyingOrder);
    }
    engine::Ref<Map5VolcanoBall> self = this;
    // The launch speed is passed as the jump's power, so it shapes the height of the arc; the
    // flight time stays kJumpSeconds whatever its value.
    _moveSequence = engine::TweenJump(GetTransform(), landing, volcanoBallLaunchSpeed, 1, kJumpSeconds)
                        ->SetEase(engine::Ease::Linear)
                        ->OnComplete([self] {
                            if (self) self->CheckDespawn(nullptr);
                        });
    // The width tween doubles as a timer: halfway through the jump, at 0.25 of 0.5 s, the ball
    // moves to the landed drawing order.
    _tweener = engine::TweenScaleX(GetTransform(), 1, kWidthSeconds)->OnComplete([self] {
        if (self && self->BallAnimator) self->BallAnimator->SetSortingOrder(kLandedOrder);
    });
}

void Map5VolcanoBall::CheckDespawn(engine::GameObject* ball) {
    // Landing and trigger contact both come here, and several contacts may follow each other; the
    // first one wins, so the ball is despawned and pushes once.
    if (_isDespawning) return;
    if (_tweener) _tweener->Kill();
    _tweener.reset();
    // Killing the jump freezes the ball where it was touched and keeps the landing callback from
    // following.
    if (_moveSequence) _moveSequence->Kill();
    _moveSequence.reset();
    _isDespawning = true;
    engine::Ref<Map5VolcanoBall> self = this;
    auto despawn = [self] {
        // The fade-out may finish after the object has gone or been switched off; returning it to
        // the pool then would be a second return.
        if (!self || !self->GetGameObject().ActiveSelf()) return;
        auto* views = self->ViewManager();
        if (views && views->ActiveWorldPoolManager && views->ActiveWorldPoolManager->Pool())
            views->ActiveWorldPoolManager->Despawn(self->GetGameObject());
        else
            engine::GameObject::Destroy(&self->GetGameObject());
    };
    // Without a working animator nothing would call back at the end of a fade, so the ball goes at
    // once.
    if (BallAnimator && BallAnimator->AnimationState())
        BallAnimator->PlayAnimation(TransitionAnimationType::TransitionOut, false, despawn);
    else
        despawn();
    if (!ball) return;
    if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) {
        // Dropping the vertical speed makes the push equally strong for slow and fast falls: (3,
        // -6) becomes (3, 0) before the force is added.
        body->SetVelocity({body->Velocity().x, 0});
        body->AddForce(engine::Vec2{0, 1} * _volcanoBallForce);
        body->AddTorque(kTorque);
    }
}

void Map5VolcanoBall::OnTriggerEnter2D(engine::GameObject& other) { CheckDespawn(&other); }

// ---- the board -----------------------------------------------------------------------------------------------

void Map5::Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) {
    MapView::Init(mapMode, targetNodeList);
    // A repeated Init must end the old loops first, or each volcano would throw two sets of balls.
    for (auto& task : _volcanoTasks) task.Stop();
    _volcanoTasks.clear();
    for (std::size_t i = 0; i < VolcanoConfigList.size(); ++i) _volcanoTasks.push_back(StartTask(VolcanoAnimation(i)));
}

engine::Task Map5::VolcanoAnimation(std::size_t index) {
    while (true) {
        const Map5VolcanoConfig& config = VolcanoConfigList.at(index);
        if (!config.Volcano) co_return;
        config.Volcano->PlayAnimation(Map5VolcanoAnimationType::Idle, true);
        const double rest = tavro::SecureRandom::Range(config.MinCooldownPeriod, config.MaxCooldownPeriod);
        co_await engine::WaitSeconds(rest);
        // The entry is looked up again after the wait instead of through the earlier reference,
        // since the list or its volcano may have changed meanwhile.
        if (!VolcanoConfigList.at(index).Volcano) co_return;
        VolcanoConfigList.at(index).Volcano->PlayAnimation(Map5VolcanoAnimationType::Attack, false);
        co_await engine::WaitSeconds(kAttackLeadSeconds);
        // With 5 balls and 0.2 s between them, they leave 0.18, 0.38, 0.58, 0.78 and 0.98 s after
        // the attack starts, and the next rest begins at 1.18 s.
        for (int i = 0; i < VolcanoBallCount; ++i) {
            auto* volcano = VolcanoConfigList.at(index).Volcano.Get();
            auto* views = ViewManager();
            // A missing volcano, view manager or pool skips this ball but keeps the burst's
            // timing.
            if (volcano && views && views->ActiveWorldPoolManager) {
                engine::Transform& at = volcano->GetTransform();
                if (engine::GameObject* spawned = views->ActiveWorldPoolManager->Spawn(
                        Map5VolcanoBall::kTemplateName, GetTransform().Parent(), at.Position()))
                    if (auto* lava = spawned->GetComponent<Map5VolcanoBall>())
                        lava->FlyToTarget(at, static_cast<float>(VolcanoBallForce), VolcanoBallLaunchSpeed,
                                          VolcanoBallXRange, VolcanoBallMinY, VolcanoBallMaxY);
            }
            co_await engine::WaitSeconds(VolcanoBallInterval);
        }
    }
}

void Map5::OnBallDespawned() {
    MapView::OnBallDespawned();
    // Guardians are counted over the whole list before any is reset, because the reset needs the
    // full count.
    int guardiansOn = 0;
    for (const auto& view : NodeViewList) {
        if (!view || !view->UserNode) continue;
        if (auto* explorer = view->As<Map5Explorer>())
            explorer->UpdateRemainTurnCount();
        else if (auto* statue = view->As<Map5FlameStatue>())
            statue->UpdateRemainTurnCount();
        else if (auto* guardian = view->As<Map5Guardian>())
            guardiansOn += guardian->ToggleOn ? 1 : 0;
    }
    // With fewer on, their state is left alone and carries over to the next turn.
    if (guardiansOn != kGuardianCount) return;
    for (const auto& view : NodeViewList) {
        if (!view || !view->UserNode) continue;
        if (auto* guardian = view->As<Map5Guardian>())
            guardian->ResetToggleState();
        else if (auto* dungeon = view->As<Map5DungeonNode>())
            dungeon->UpdateGuardianOnCount();
    }
    engine::Log::Info("{}", kGuardiansResetLine);
}

// ---- spikes ---------------------------------------------------------------------------------------------------

void Map5Spike::Start() {
    // Toggle reads a disabled collider as lowered, so this makes its first step a rise.
    if (Collider) Collider->SetEnabled(false);
    if (Spike) Spike->PlayAnimation(TransitionAnimationType::None, false);
    StartTask(Toggle());
}

engine::Task Map5Spike::Toggle() {
    co_await engine::WaitRealtime(kStartSeconds);
    while (true) {
        // With no Collider this stays false, which is why the lowering branch can use Collider
        // without a test.
        const bool raised = Collider && Collider->Enabled();
        if (!raised) {
            if (Spike) {
                Spike->PlayAnimation(TransitionAnimationType::TransitionIn, false);
                Spike->AppendAnimation(TransitionAnimationType::Loop, true);
            }
            if (Collider) Collider->SetEnabled(true);
            // With the default times the spikes rise at 1 s, drop at 2 s and rise again at 2.5 s,
            // a cycle of 1.5 s.
            co_await engine::WaitRealtime(NoSpikeDuration);
        } else {
            if (Spike) {
                Spike->PlayAnimation(TransitionAnimationType::TransitionOut, false);
                Spike->AppendAnimation(TransitionAnimationType::None, false);
            }
            Collider->SetEnabled(false);
            co_await engine::WaitRealtime(SpikeActiveDuration);
        }
    }
}

}  // namespace kvx
