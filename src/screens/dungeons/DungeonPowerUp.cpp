/*
 * Runs one pick-up's life, from Init through the lifetime countdown in Update to its return to its
 * Dungeon 1. A ball's touch and the end of the countdown both finish in Leave, whose _leaving flag
 * lets only the first one through. Animation callbacks carry the _life they were made in and do
 * nothing once it has changed.
 */
#include "screens/dungeons/DungeonPowerUp.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/DungeonContacts.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_RECORD(DungeonPowerUpConfig) {
    QV_FIELD(CastCount);
    QV_FIELD(CastCooldownPeriod);
    QV_FIELD(LessThanCount);
    QV_FIELD(SpawnDuration);
    QV_FIELD(PowerUpType);
    QV_FIELD(PowerUpSpotList);
}

QV_DEFINE_COMPONENT(DungeonPowerUp) {
    QV_BASE(BaseView);
    QV_FIELD(PowerUpAnimator);
}

using T = TransitionAnimationType;

void DungeonPowerUp::Init(::kvx::Dungeon1* dungeon, ::kvx::PowerUpType powerUpType, float spawnDuration) {
    ++_life;
    _powerUpType = powerUpType;
    _dungeon = dungeon;
    _spawnDuration = spawnDuration;
    _almostDisappear = false;
    _enabled = true;
    _leaving = false;
    if (!PowerUpAnimator) return;
    engine::Ref<DungeonPowerUp> self = this;
    const int life = _life;
    PowerUpAnimator->PlayAnimation(T::TransitionIn, false, [self, life] {
        // Only while it is still live: a warning or a leave that came first keeps its animation.
        if (!self || self->_life != life || self->_leaving || self->_almostDisappear) return;
        self->_enabled = true;
        self->PowerUpAnimator->PlayAnimation(T::Loop, true);
    });
}

void DungeonPowerUp::Update() {
    // PickUp also sets the lifetime to 0, so this return keeps a picked pick-up from expiring as
    // well.
    if (_spawnDuration <= 0) return;
    _spawnDuration -= GetPlatform().GetClock().DeltaTime();
    // The flag makes this a single switch: a lifetime of 5 s warns after about 1.9 s, one of 3 s
    // on its first Update.
    if (_spawnDuration <= kWarningSeconds && !_almostDisappear) {
        _almostDisappear = true;
        if (PowerUpAnimator) PowerUpAnimator->PlayAnimation(T::Loop2, true);
    }
    if (_spawnDuration <= 0) {
        _enabled = false;
        Leave(T::TransitionOut);
    }
}

void DungeonPowerUp::PickUp(engine::GameObject& other) {
    if (!_enabled || !IsDungeonBall(other)) return;
    if (auto* sound = SoundManager()) sound->Play(kEarnSound);
    auto rules = UserService();
    if (rules) rules->ApplyPowerUp(_powerUpType, 0, 1);
    // Cleared before Leave, so further contacts during the leaving animation apply nothing more.
    _enabled = false;
    _spawnDuration = 0;
    engine::Log::Info("dungeon power-up: picked, stack {}", rules && rules->UserPowerUp ? rules->UserPowerUp->StackCount() : 0);
    Leave(T::TransitionOut2);
}

void DungeonPowerUp::Leave(std::string_view animation) {
    if (_leaving) return;
    _leaving = true;
    if (!PowerUpAnimator) {
        Despawn();
        return;
    }
    engine::Ref<DungeonPowerUp> self = this;
    const int life = _life;
    PowerUpAnimator->StopAnimation();
    PowerUpAnimator->PlayAnimation(animation, false, [self, life] {
        if (self && self->_life == life) self->Despawn();
    });
}

void DungeonPowerUp::Despawn() {
    // On a new object Init makes the life 1 and the leave captures 1; here it becomes 2, so a
    // repeated callback no longer matches, nor does it once the next Init makes it 3.
    ++_life;  // once per life, whatever calls back again
    if (_dungeon) _dungeon->Despawn(*this);
}

}  // namespace kvx
