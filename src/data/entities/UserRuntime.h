#pragma once
// The derived state of the running game, never stored: energy cap and recharge period, coin multiplier, the
// count of affordable upgrades, the dungeon boss and countdown, and the frenzy flags. All members start at
// zero or false.

#include "data/entities/Entity.h"

namespace kvx {

class UserRuntime final : public Entity {
    using Self = UserRuntime;

    // Game time of the last one-second step of this record.
    KVX_PROPERTY(float, LastUpdateTime)
    // The energy cap.
    KVX_NOTIFY_PROPERTY(int, TotalEnergy)
    // Seconds per energy recharge.
    KVX_PROPERTY(int, EnergyRechargeTime)
    // Coin factor of building hits and of the slot coin reward.
    KVX_PROPERTY(float, CoinMultiplier)
    // Buildings of the current map whose next coin-priced level the player can afford.
    KVX_NOTIFY_PROPERTY(int, CanUpgradeCount)
    // Boss hit points left, never below 0.
    KVX_NOTIFY_PROPERTY(int, DungeonBossHP)
    KVX_PROPERTY(int, DungeonBossTotalHP)
    KVX_PROPERTY(bool, DungeonStarted)
    KVX_PROPERTY(bool, DungeonPaused)
    // Seconds left in the dungeon.
    KVX_NOTIFY_PROPERTY(int, DungeonRemainTime)
    // The first free ball of a frenzy has been launched.
    KVX_PROPERTY(bool, FrenzyStarted)
    KVX_NOTIFY_PROPERTY(bool, FrenzyFinished)
};

}  // namespace kvx
