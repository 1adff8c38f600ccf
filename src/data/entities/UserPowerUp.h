#pragma once
// The power-up the dungeon ball carries, never stored.

#include "data/entities/Entity.h"

namespace kvx {

// None 0, DoubleDamage 1, Color 2; the enumerators are defined with the game's other constant holders.
enum class PowerUpType : int;

class UserPowerUp final : public Entity {
    using Self = UserPowerUp;

    // Present in the record; nothing reads or writes it.
    KVX_PROPERTY(float, LastUpdateTime)
    KVX_PROPERTY(::kvx::PowerUpType, PowerUpType)
    // The colour number 1-3 for Color, 0 for none.
    KVX_PROPERTY(int, ReferenceId)
    // Stacks held, 0-2; raises "StackCount" on every set, also with an unchanged value.
    KVX_NOTIFY_ALWAYS_PROPERTY(int, StackCount)
};

}  // namespace kvx
