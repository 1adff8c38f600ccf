/*
 * Takes a pooled whirlpool through one use: an optional hidden delay, the opening animation, an
 * open phase that stops the ball, a countdown after the catch, and the closing animation that
 * hands the object back to Dungeon2. Init starts each use afresh. Since animation callbacks can
 * outlive the use that started them, they carry its number and do nothing once it has changed.
 */
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "screens/dungeons/DungeonContacts.h"
#include "screens/dungeons/dungeon2/Dungeon2.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon2Swirl) {
    QV_BASE(BaseView);
    QV_FIELD(SwirlAnimator);
    QV_FIELD(ColliderList);
    QV_FIELD(HitDespawnPeriod);
}

using T = TransitionAnimationType;

namespace {
std::string Now(engine::Platform& platform) { return fmt::format("{:.3f}", platform.GetClock().Time()); }
}  // namespace

void Dungeon2Swirl::SetColliders(bool enabled) {
    for (const auto& collider : ColliderList)
        if (collider) collider->SetEnabled(enabled);
}

// Raising the use number disarms the animation callbacks, which cancelling delayed calls and tasks
// does not reach.
void Dungeon2Swirl::Forget() {
    ++_use;
    CancelDelayedCalls();
    StopAllTasks();
    _remainTimeToDespawn = 0;
    Enabled = false;
}

void Dungeon2Swirl::Init(Dungeon2* dungeon2, float delay, int spot) {
    // Whatever an earlier use of this pooled object left pending does not come.
    Forget();
    _closing = false;
    _dungeon2 = dungeon2;
    _spot = spot;
    SetColliders(false);
    if (delay > 0) {
        // Hidden for the delay, so PlayTransitionIn has to activate the object again before it
        // animates.
        GetGameObject().SetActive(false);
        DelayCall(delay, &Dungeon2Swirl::PlayTransitionIn);
    } else {
        PlayTransitionIn();
    }
}

void Dungeon2Swirl::PlayTransitionIn() {
    GetGameObject().SetActive(true);
    if (auto* sound = SoundManager()) sound->Play(kIntroSound);
    engine::Ref<Dungeon2Swirl> self = this;
    const int use = _use;
    const auto open = [self, use] {
        // Also refuses when closing has begun, or when already open, which would start a second
        // sound loop.
        if (!self || self->_use != use || self->_closing || self->Enabled) return;
        self->Enabled = true;
        self->SetColliders(true);
        if (self->SwirlAnimator) self->SwirlAnimator->PlayAnimation(T::Loop, true);
        self->StartTask(self->PlayLoopSound());
        engine::Log::Info("dungeon2 whirlpool {}: open at {}", self->_spot, Now(self->GetPlatform()));
    };
    if (SwirlAnimator)
        SwirlAnimator->PlayAnimation(T::TransitionIn, false, open);
    else
        open();
}

// Has no end of its own: StopAllTasks in Forget or PlayDespawnAnimation ends it.
engine::Task Dungeon2Swirl::PlayLoopSound() {
    while (true) {
        if (auto* sound = SoundManager()) sound->Play(kLoopSound);
        co_await engine::WaitSeconds(kLoopSoundPeriod);
    }
}

void Dungeon2Swirl::CheckCollision(engine::GameObject& other) {
    if (!Enabled || !IsDungeonBall(other)) return;
    if (auto* body = other.GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    // A further contact restarts the countdown: with a period of 1 s and a second touch after 0.4
    // s, closing starts 1.4 s after the first.
    _remainTimeToDespawn = HitDespawnPeriod;
    if (auto* sound = SoundManager()) sound->Play(kSuckSound);
    engine::Log::Info("dungeon2 whirlpool {}: catch at {}", _spot, Now(GetPlatform()));
}

void Dungeon2Swirl::Update() {
    if (_remainTimeToDespawn <= 0) return;
    _remainTimeToDespawn -= GetPlatform().GetClock().DeltaTime();
    if (_remainTimeToDespawn <= 0) PlayDespawnAnimation();
}

void Dungeon2Swirl::PlayDespawnAnimation() {
    if (_closing) return;
    StopAllTasks();
    _remainTimeToDespawn = 0;
    // The colliders stay on while closing; this flag is what makes CheckCollision turn the ball
    // away.
    Enabled = false;
    CancelDelayedCalls();
    _closing = true;
    engine::Log::Info("dungeon2 whirlpool {}: close at {}", _spot, Now(GetPlatform()));
    if (auto* sound = SoundManager()) sound->Play(kOutroSound);
    engine::Ref<Dungeon2Swirl> self = this;
    const int use = _use;
    const auto back = [self, use] {
        // Without the use check, a late end from an earlier use would despawn the object in the
        // middle of its next one.
        if (!self || self->_use != use) return;
        if (self->_dungeon2)
            self->_dungeon2->Despawn(self->GetGameObject());
    };
    if (SwirlAnimator)
        SwirlAnimator->PlayAnimation(T::TransitionOut, false, back);
    else
        back();
}

}  // namespace kvx
