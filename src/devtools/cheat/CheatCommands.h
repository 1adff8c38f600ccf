#pragma once
// What the cheat panel's commands do to the player's rows, through the rules' own operations: the
// commands that walk the buildings, maps, pets and cards of the player, check a configuration row or pick
// among the pack offers. Each works on the rows as they stand, logs what it refuses and changes nothing
// then, and answers whether the panel goes on (reloads the map, opens the fight). The panel runs them under
// the ledger source "cheats" (CheatPanelView.h), so whatever an operation here earns or spends is recorded
// there.

#include <memory>
#include <vector>

namespace kvx {

class UserNode;
class UserService;

class CheatCommands {
public:
    // The launch energy whose timed activation LaunchEnergy unlocks, and for how long.
    static constexpr int kLaunchEnergy = 5;
    static constexpr int kLaunchEnergySeconds = 10;
    // BeforeCompleteMap's levels: the first building at most at kShortLevel goes there, the ones after it to
    // kFullLevel.
    static constexpr int kShortLevel = 4;
    static constexpr int kFullLevel = 5;

    explicit CheatCommands(UserService& rules) : rules_(rules) {}

    // The buildings of `mapId` that can be attacked (Node.CanAttack), in UserNodeDict order.
    std::vector<std::shared_ptr<UserNode>> AttackableNodes(int mapId);

    // The player's launch-energy row of 5 active for 10 s, saved; false (a warning, nothing changed) when
    // the player has no such row.
    bool UnlockLaunchEnergy();
    // Every building of `mapId` whose next level costs coins rises one level: the price earned, then the
    // rules' upgrade. A building at its top level or with a price in another currency stays.
    void UpgradeByCoins(int mapId);
    // The attackable buildings of `mapId` one upgrade short of all at level 5: the first one at level 4 or
    // lower goes to 4, every one after it to 5, through the rules' upgrades. A building stops at its top
    // level (an information line names it). The coins and the gems the upgrades took are given back.
    void BeforeCompleteMap(int mapId);
    // Every attackable building of `mapId` damaged, saved.
    void BreakAllNodes(int mapId);
    // The dungeon building of `mapId` charged to its trigger count, saved: true. At level 1 or already
    // charged it logs why and changes nothing: false (also for a map without a dungeon building).
    bool ChargeDungeon(int mapId);
    // Makes sure the map row of `mapId` has a dungeon configuration for its fight: true when it has one, or
    // has been given the one of the dungeon building's level - 1. Below level 2, or without that
    // configuration row, it logs a warning and changes nothing: false.
    bool PrepareBoss(int mapId);
    // The next simulated attack on the player due in one second; the next simulated theft likewise.
    void BringAttackDue();
    void BringTheftDue();
    // Every player map row unlocked, saved.
    void UnlockAllMaps();
    // Every pet that has a next level one level up (a pet not owned comes to level 1).
    void UpgradeAllPets();
    // Every card one copy more; a card not yet unlocked is unlocked and gives stars of its rarity.
    void AddAllCards();
    // Every card at 0 copies (unlocked cards stay unlocked).
    void ClearAllCards();
    // Of the two timed pack offers the running one, or of two the one with fewer seconds left (the second
    // on equal times), ends in one second, saved: true. False, nothing saved, when neither runs.
    bool SkipOnePack();

private:
    // Upgrades `node` until it reaches `level` or its top level (logged); false when it had to stop below.
    bool UpgradeTo(const std::shared_ptr<UserNode>& node, int level);

    UserService& rules_;
};

}  // namespace kvx
