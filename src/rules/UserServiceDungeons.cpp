// Dungeon rules: the dungeon row of a map, one run's boss hit points and countdown, and the ball's power-up.
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

// Prepares and runs one dungeon attempt, with the boss hit points, the remaining time and the
// started and paused flags kept in the shared runtime state. InitDungeon comes first and leaves
// the run waiting; StartDungeon then lets UpdateDungeonCountdown take time off. BossTakeDamage
// lowers the hit points, and at 0 the countdown stands still. The ball's power-up is a separate
// object, made on first use, whose stack count grows up to a fixed limit.
std::shared_ptr<::kvx::DungeonConfig> UserService::GetDungeonConfig(int mapId, int level) {
    return FirstRow(DungeonConfigList(),
                    [&](const ::kvx::DungeonConfig& row) { return row.MapId == mapId && row.Level == level; });
}

std::shared_ptr<::kvx::UserNode> UserService::GetDungeonNode(int mapId) {
    for (const auto& userNode : GetUserNodesOnMap(mapId)) {
        const auto& level = userNode->CurrentNodeLevel();
        if (level && level->DisplayType == NodeDisplayType::Dungeon) return userNode;
    }
    engine::Log::Warning("map {} has no dungeon node", mapId);
    return nullptr;
}

void UserService::ForceUpdateDungeon(const std::shared_ptr<::kvx::UserMap>& userMap, int level) {
    // Replaces the config that InitDungeon would otherwise keep. If the level has no row, null is
    // stored, and InitDungeon then looks the config up from the map's node.
    userMap->SetDungeonConfig(GetDungeonConfig(userMap->MapId(), level));
}

int UserService::DungeonDurationWithSkill(int duration, const std::shared_ptr<::kvx::PetLevel>& skillLevel) {
    if (!skillLevel || !tavro::SecureRandom::Chance(skillLevel->ActiveSkillChance)) return duration;
    // The skill amount is the added share: 30 with an amount of 0.5 becomes 45. Without a skill
    // level, or when the chance fails, the duration comes back unchanged.
    return ScaleToInt32(duration, skillLevel->ActiveSkillAmount + 1.0f);
}

bool UserService::InitDungeon(const std::shared_ptr<::kvx::UserMap>& userMap) {
    const int mapId = userMap->MapId();
    // A config already on the map is used as it is, so one set by ForceUpdateDungeon is not looked
    // up again.
    if (!userMap->DungeonConfig()) {
        const auto dungeonNode = GetDungeonNode(mapId);
        if (!dungeonNode) return false;
        // The config level is one below the node's level: a node at level 3 uses the config of
        // level 2.
        const int dungeonLevel = dungeonNode->Level() - 1;
        auto config = GetDungeonConfig(mapId, dungeonLevel);
        if (!config) {
            engine::Log::Warning("map {} has no dungeon config of level {}; the dungeon cannot start", mapId,
                                 dungeonLevel);
            return false;
        }
        userMap->SetDungeonConfig(std::move(config));
    }
    const auto& config = userMap->DungeonConfig();

    // The runtime is first written here, after every check that can return false, so a failed call
    // leaves the earlier run's state as it was.
    auto& runtime = Runtime();
    runtime.SetDungeonBossTotalHP(config->TotalHP);
    runtime.SetDungeonBossHP(config->TotalHP);
    runtime.SetDungeonStarted(false);
    // The pet's skill is a chance at every entry; it does not have to be running.
    const auto pet = GetUserPetByActiveSkillId(ActiveSkillId::DungeonDurationAddChance);
    runtime.SetDungeonRemainTime(
        DungeonDurationWithSkill(config->DungeonDuration, pet ? pet->CurrentPetLevel() : nullptr));
    // Called just to make sure that the power-up object exists; one that is already there keeps
    // its stacks.
    PowerUp();
    return true;
}

void UserService::StartDungeon() {
    auto& runtime = Runtime();
    // A second start is ignored, so it does not lift a pause. A run with no time left cannot
    // start.
    if (runtime.DungeonStarted() || runtime.DungeonRemainTime() <= 0) return;
    runtime.SetDungeonStarted(true);
    runtime.SetDungeonPaused(false);
}

void UserService::PauseDungeon(bool pause) { Runtime().SetDungeonPaused(pause); }

void UserService::BossTakeDamage(const std::shared_ptr<::kvx::UserMap>& /*userMap*/, int damage) {
    if (damage <= 0) return;
    auto& runtime = Runtime();
    const int hp = runtime.DungeonBossHP();
    // Hit points stop at 0: 50 damage on 30 leaves 0, not -20.
    runtime.SetDungeonBossHP(damage < hp ? hp - damage : 0);
}

void UserService::UpdateDungeonCountdown() {
    auto& runtime = Runtime();
    if (!runtime.DungeonStarted() || runtime.DungeonPaused() || runtime.DungeonRemainTime() <= 0 ||
        runtime.DungeonBossHP() <= 0)
        return;
    // Takes off one unit per call, so the caller's rhythm sets the speed of the countdown.
    runtime.SetDungeonRemainTime(runtime.DungeonRemainTime() - 1);
}

::kvx::UserPowerUp& UserService::PowerUp() {
    if (!UserPowerUp) {
        UserPowerUp = std::make_shared<::kvx::UserPowerUp>();
        UserPowerUp->SetPowerUpType(PowerUpType::None);
        UserPowerUp->SetReferenceId(0);
        UserPowerUp->SetStackCount(0);
    }
    return *UserPowerUp;
}

void UserService::ApplyPowerUp(::kvx::PowerUpType powerUpType, int referenceId, int count) {
    auto& powerUp = PowerUp();
    powerUp.SetPowerUpType(powerUpType);
    // An id of 0 or less keeps the id from the earlier power-up.
    if (referenceId > 0) powerUp.SetReferenceId(referenceId);
    // The new count is added to the stacks already held, and the sum is then cut to
    // MAX_STACK_COUNT.
    powerUp.SetStackCount(std::min(SaturatingAdd(powerUp.StackCount(), count), MAX_STACK_COUNT));
}

void UserService::ResetPowerUp() {
    auto& powerUp = PowerUp();
    // Clears the id and the stacks; the power-up type keeps its last value.
    powerUp.SetReferenceId(0);
    powerUp.SetStackCount(0);
}

}  // namespace kvx
