/*
 * Takes a pooled box through one life after another: Init starts it untouchable, EnableCollider
 * makes it lie, and a ball contact or a removal sends it into Leave. The enabled collider is
 * itself the lying state, so whichever of the two switches it off first decides how the box goes.
 * The life number binds a leaving animation's callback to the life that began it.
 */
#include "screens/dungeons/dungeon4/Dungeon4ColorBox.h"

#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonContacts.h"
#include "screens/dungeons/dungeon4/Dungeon4.h"

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon4ColorBox) {
    QV_BASE(BaseView);
    QV_FIELD(Collider2D);
    QV_FIELD(ColorBoxAnimator);
}

using T = TransitionAnimationType;

std::string Dungeon4ColorBox::SkeletonPath(int color) {
    return std::string(kSkeletonPrefix) + std::to_string(color) + std::string(kSkeletonSuffix);
}

void Dungeon4ColorBox::Init(::kvx::Dungeon4* dungeon, int color) {
    // A leave begun in life 3 finds 4 here and does nothing.
    ++_life;
    _dungeon = dungeon;
    if (Collider2D) Collider2D->SetEnabled(false);
    _color = color;
    if (!ColorBoxAnimator) return;
    ColorBoxAnimator->Init(SkeletonPath(color));
    ColorBoxAnimator->PlayAnimation(T::Loop, true);
}

void Dungeon4ColorBox::EnableCollider() {
    if (Collider2D) Collider2D->SetEnabled(true);
}

void Dungeon4ColorBox::Collect(engine::GameObject& other) {
    if (!IsLying() || !IsDungeonBall(other)) return;
    if (auto rules = UserService()) rules->ApplyPowerUp(PowerUpType::Color, _color, 1);
    // Off before Leave, so that a second contact or a rage's end finds the box no longer lying.
    Collider2D->SetEnabled(false);
    if (_dungeon) _dungeon->LogBox("collected", _color);
    Leave(T::TransitionOut2);
}

void Dungeon4ColorBox::PlayDespawnAnimation() {
    if (!IsLying()) return;
    Collider2D->SetEnabled(false);
    if (_dungeon) _dungeon->LogBox("removed", _color);
    Leave(T::TransitionOut);
}

void Dungeon4ColorBox::Leave(std::string_view animation) {
    engine::Ref<Dungeon4ColorBox> self = this;
    const int life = _life;
    const auto despawn = [self, life] {
        if (!self || self->_life != life) return;
        ++self->_life;  // once per life, whatever calls back again
        if (self->_dungeon) self->_dungeon->Despawn(*self);
    };
    if (!ColorBoxAnimator) {
        // Without an animator nothing would call back, so the box goes home at once.
        despawn();
        return;
    }
    ColorBoxAnimator->PlayAnimation(animation, false, despawn);
}

}  // namespace kvx
