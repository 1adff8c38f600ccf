#pragma once
// One fire rock of Dungeon 1 (the world pool's template "Dungeon1Fire"), dropped along the fire path of
// the spot where the boss stopped. Init starts its lifetime (game time) with "TransitionIn", then
// "Loop"; when the lifetime runs out, or the dungeon ball touches it (DungeonContacts.h), it breaks once:
// "SFX_dungeon_1_rock_break", its collider off, "TransitionOut", then back to the pool through its
// Dungeon 1. A ball's touch also shows the plain "DungeonBallImpact" where the rock was. A rock changes
// nothing in the rules.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <string_view>

namespace kvx {

class Dungeon1;

class Dungeon1Fire : public BaseView {
    QV_COMPONENT(Dungeon1Fire)

public:
    static constexpr std::string_view kTemplate = "Dungeon1Fire";
    static constexpr std::string_view kBreakSound = "SFX_dungeon_1_rock_break";

    engine::Ref<engine::Collider2D> Collider2D;
    engine::Ref<TransitionAnimator> RockAnimator;

    void Init(::kvx::Dungeon1* dungeon, float spawnDuration);
    // Breaks the rock (once per life).
    void DespawnFire();
    void Update() override;
    void OnCollisionEnter2D(engine::GameObject& other) override { Touch(other); }
    void OnTriggerEnter2D(engine::GameObject& other) override { Touch(other); }

    bool IsBroken() const { return _broken; }
    float SpawnDuration() const { return _spawnDuration; }

private:
    void Touch(engine::GameObject& other);

    engine::Ref<::kvx::Dungeon1> _dungeon;
    float _spawnDuration = 0;
    bool _broken = false;
    int _life = 0;
};

}  // namespace kvx
