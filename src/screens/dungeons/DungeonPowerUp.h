#pragma once
// The timed pick-up Dungeon 1 places on its free pick-up spots (the world pool's template
// "DungeonPowerUp"), and the per-level record of when, where and how many are placed.
//
// States: Entering ("TransitionIn"), Live ("Loop"), Warning ("Loop2", from 3.1 s of lifetime left),
// Picked ("TransitionOut2", a ball touched it), Expiring ("TransitionOut", the lifetime ran out). Contacts
// count in the first three: a touch of the dungeon ball (DungeonContacts.h) plays "SFX_earn_power_up",
// applies the pick-up's power-up once (UserService.ApplyPowerUp(type, 0, 1): the stack grows up to 2) and
// logs "dungeon power-up: picked, stack S". The lifetime runs in game time; one of 0 or less never ends.
// When the leaving animation has played the pick-up asks its Dungeon 1 to free its spot and pool it, once.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Constants.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <string_view>

namespace kvx {

class Dungeon1;

struct DungeonPowerUpConfig {
    int CastCount = 0;
    // Seconds between two casts; 0 or less: never a cast.
    float CastCooldownPeriod = 0;
    // A cast happens only while fewer pick-ups than this are present.
    int LessThanCount = 0;
    // Seconds of one pick-up's lifetime.
    float SpawnDuration = 0;
    ::kvx::PowerUpType PowerUpType = ::kvx::PowerUpType::None;
    engine::Ref<WaypointPath> PowerUpSpotList;

    QV_RECORD(DungeonPowerUpConfig)
};

class DungeonPowerUp : public BaseView {
    QV_COMPONENT(DungeonPowerUp)

public:
    static constexpr std::string_view kTemplate = "DungeonPowerUp";
    static constexpr std::string_view kEarnSound = "SFX_earn_power_up";
    // Seconds of lifetime left from which the pick-up warns.
    static constexpr float kWarningSeconds = 3.1f;

    engine::Ref<TransitionAnimator> PowerUpAnimator;

    // Every field anew (the object comes from the pool).
    void Init(::kvx::Dungeon1* dungeon, ::kvx::PowerUpType powerUpType, float spawnDuration);
    void Update() override;
    void OnCollisionEnter2D(engine::GameObject& other) override { PickUp(other); }
    void OnTriggerEnter2D(engine::GameObject& other) override { PickUp(other); }

    // ---- read-outs (tests) ----
    bool IsEnabled() const { return _enabled; }
    bool IsAlmostDisappear() const { return _almostDisappear; }
    float SpawnDuration() const { return _spawnDuration; }
    ::kvx::PowerUpType Type() const { return _powerUpType; }

private:
    void PickUp(engine::GameObject& other);
    // Plays the leaving `animation` once, then hands the pick-up back to its Dungeon 1 (once).
    void Leave(std::string_view animation);
    void Despawn();

    engine::Ref<::kvx::Dungeon1> _dungeon;
    ::kvx::PowerUpType _powerUpType = ::kvx::PowerUpType::None;
    float _spawnDuration = 0;
    bool _almostDisappear = false;
    bool _enabled = false;
    // Counts the Init calls, so that a leave of an earlier life never despawns a reused object.
    int _life = 0;
    bool _leaving = false;
};

}  // namespace kvx
