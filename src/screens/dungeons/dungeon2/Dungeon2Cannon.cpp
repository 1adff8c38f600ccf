/*
 * Runs a cannon's charge cycle on a single countdown. Update lowers it, and the step that uses it
 * up starts the charging pose, whose end switches the collider on. OnContact passes the shot to
 * the Dungeon2 given in Init, switches the collider off and refills the countdown. Until Init has
 * set that Dungeon2, contacts are ignored.
 */
#include "screens/dungeons/dungeon2/Dungeon2Cannon.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/dungeons/DungeonContacts.h"
#include "screens/dungeons/dungeon2/Dungeon2.h"

#include <fmt/format.h>

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon2Cannon) {
    QV_BASE(BaseView);
    QV_FIELD(Collider2D);
    QV_FIELD(CannonAnimator);
}

using T = TransitionAnimationType;

void Dungeon2Cannon::Init(Dungeon2* dungeon2, float rechargePeriod) {
    _dungeon2 = dungeon2;
    _rechargePeriod = rechargePeriod;
    _remainRechargePeriod = rechargePeriod;
    if (rechargePeriod <= 0) return;
    if (CannonAnimator) CannonAnimator->PlayAnimation(T::Loop2, true);
    if (Collider2D) Collider2D->SetEnabled(false);
}

void Dungeon2Cannon::Update() {
    if (_remainRechargePeriod <= 0) return;
    _remainRechargePeriod -= GetPlatform().GetClock().DeltaTime();
    // Gets past here once per recharge: with 0.01 s left and a step of 0.02 s the rest becomes
    // -0.01, and the guard at the top then returns until a shot refills it.
    if (_remainRechargePeriod > 0) return;
    engine::Ref<Dungeon2Cannon> self = this;
    const auto charged = [self] {
        if (!self) return;
        if (self->Collider2D) self->Collider2D->SetEnabled(true);
        if (self->CannonAnimator) self->CannonAnimator->PlayAnimation(T::Loop, true);
    };
    if (!CannonAnimator) {
        charged();
        return;
    }
    CannonAnimator->PlayAnimation(T::TransitionIn, false, [self, charged] {
        // Counts only while TransitionIn is still the current animation; if another one has
        // replaced it, the collider stays off.
        if (self && self->CannonAnimator && self->CannonAnimator->CurrentAnimation == std::string(T::TransitionIn))
            charged();
    });
}

void Dungeon2Cannon::OnContact(engine::GameObject& other) {
    if (!IsDungeonBall(other) || !_dungeon2) return;
    // A discharged cannon's collider is off; a contact reported in the same step as the shot counts once.
    if (Collider2D && !Collider2D->Enabled()) return;
    engine::Log::Info("dungeon2 cannon {}: fired at {:.3f}", _dungeon2->CannonNumber(*this),
                      GetPlatform().GetClock().Time());
    _dungeon2->FireCannonBall(GetTransform());
    if (Collider2D) Collider2D->SetEnabled(false);
    if (CannonAnimator) {
        CannonAnimator->PlayAnimation(T::TransitionOut, false);
        CannonAnimator->AppendAnimation(T::Loop2, true);
    }
    _remainRechargePeriod = _rechargePeriod;
}

}  // namespace kvx
