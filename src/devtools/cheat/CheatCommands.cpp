/*
 * Carries out debug commands on the player's rows. A command finds its rows through UserService,
 * then either calls the service's earn, spend and upgrade operations or sets a field and saves the
 * row through its DAO. The rows are shared pointers, so a change is made on the player's own row
 * and not on a copy. BeforeCompleteMap has the longest path: AttackableNodes picks the buildings,
 * UpgradeTo raises them step by step, and SetBack restores the balances afterwards.
 */
#include "devtools/cheat/CheatCommands.h"

#include "data/dao/Daos.h"
#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <cstdint>

namespace kvx {

namespace {

// Earns or spends what brings `balance` from `now` back to `before`.
template <class Earn, class Spend>
void SetBack(std::int64_t before, std::int64_t now, Earn earn, Spend spend) {
    // One branch runs at most, and its amount is positive: 100 before and 70 now earns 30, 100
    // before and 130 now spends 30, and equal balances do nothing.
    if (now < before) earn(before - now);
    if (now > before) spend(now - before);
}

}  // namespace

std::vector<std::shared_ptr<UserNode>> CheatCommands::AttackableNodes(int mapId) {
    std::vector<std::shared_ptr<UserNode>> nodes;
    // A row without its node configuration is skipped, since neither the map nor CanAttack can be
    // read from it. The order matters to BeforeCompleteMap, which treats the first suitable
    // building differently.
    for (const auto& [nodeId, userNode] : rules_.UserNodeDict())
        if (const auto& node = userNode->Node(); node && node->MapId == mapId && node->CanAttack)
            nodes.push_back(userNode);
    return nodes;
}

bool CheatCommands::UnlockLaunchEnergy() {
    const auto row = rules_.GetUserLaunchEnergyConfig(kLaunchEnergy);
    if (!row) {
        engine::Log::Warning("the player has no launch-energy row of {}; no launch energy is unlocked", kLaunchEnergy);
        return false;
    }
    row->SetActiveRemainTime(kLaunchEnergySeconds);
    UserLaunchEnergyConfigDao::Save(*row);
    return true;
}

void CheatCommands::UpgradeByCoins(int mapId) {
    // The buildings are chosen first: an upgrade moves the next level on.
    std::vector<std::shared_ptr<UserNode>> chosen;
    for (const auto& [nodeId, userNode] : rules_.UserNodeDict()) {
        const auto& node = userNode->Node();
        const auto& next = userNode->NextNodeLevel();
        // `next` is null at the top level, so it is tested before its price is read.
        if (node && node->MapId == mapId && next && next->UnlockType == CurrencyType::Coin) chosen.push_back(userNode);
    }
    for (const auto& userNode : chosen) {
        // The price is earned building by building, just before the upgrade that needs it, so the
        // upgrade does not depend on the coins the player held.
        rules_.EarnCoin(userNode->NextNodeLevel()->UnlockAmount);
        rules_.UpgradeUserNode(userNode);
    }
}

// Climbs one level per pass, because each level has its own price and currency: from 2 to 4 it
// pays for level 3, then for level 4. A node already at or above `level` returns true untouched.
bool CheatCommands::UpgradeTo(const std::shared_ptr<UserNode>& node, int level) {
    while (node->Level() < level) {
        if (!node->NextNodeLevel()) {
            engine::Log::Info("BeforeCompleteMap: node {} stops at its top level {}, below {}", node->NodeId(),
                              node->Level(), level);
            return false;
        }
        // Kept to detect a pass that gained nothing. Without that test the loop would hand over
        // the same price again and again.
        const int before = node->Level();
        // The price is handed over first: a gem price above the gems held would be refused.
        rules_.EarnCurrency(node->NextNodeLevel()->UnlockType, node->NextNodeLevel()->UnlockAmount);
        rules_.UpgradeUserNode(node);
        // The rules refuse a building whose map has no row (logged there): nothing more can be done for it.
        if (node->Level() == before) return false;
    }
    return true;
}

void CheatCommands::BeforeCompleteMap(int mapId) {
    const auto& data = rules_.UserData();
    // Both balances must be read before the first upgrade, as UpgradeTo earns prices in either
    // currency.
    const std::int64_t coins = data->UserCoin();
    const std::int64_t gems = data->UserGem();
    bool shortOne = false;
    for (const auto& node : AttackableNodes(mapId)) {
        // With levels 5, 3 and 2, the first building is passed over, the second goes to 4 and the
        // third to 5. A building already at 4 takes the short place without an upgrade. When all
        // are above 4, nothing is upgraded.
        if (!shortOne && node->Level() > kShortLevel) continue;
        UpgradeTo(node, shortOne ? kFullLevel : kShortLevel);
        shortOne = true;
    }
    // The balances are set back to what they were: an upgrade refused after its price was handed over
    // would otherwise leave that price with the player.
    SetBack(coins, data->UserCoin(), [&](std::int64_t n) { rules_.EarnCoin(n); },
            [&](std::int64_t n) { rules_.SpendCoin(n); });
    SetBack(gems, data->UserGem(), [&](std::int64_t n) { rules_.EarnGem(static_cast<int>(n)); },
            [&](std::int64_t n) { rules_.SpendGem(static_cast<int>(n)); });
}

void CheatCommands::BreakAllNodes(int mapId) {
    for (const auto& node : AttackableNodes(mapId)) {
        // Only the repair flag changes; the building keeps its level.
        node->SetNeedRepair(true);
        UserNodeDao::Save(*node);
    }
}

bool CheatCommands::ChargeDungeon(int mapId) {
    const auto dungeon = rules_.GetDungeonNode(mapId);
    if (!dungeon || !dungeon->Node()) return false;
    if (dungeon->Level() <= 1) {
        engine::Log::Info("dungeon not ready at level 1");
        return false;
    }
    const int trigger = dungeon->Node()->TriggerHitCount;
    // A count above the trigger also counts as charged and is not lowered: with a trigger of 5, a
    // count of 3 becomes 5 and a count of 6 stays.
    if (dungeon->CurrentHitCount() >= trigger) {
        engine::Log::Info("dungeon already at ready state");
        return false;
    }
    dungeon->SetCurrentHitCount(trigger);
    UserNodeDao::Save(*dungeon);
    return true;
}

bool CheatCommands::PrepareBoss(int mapId) {
    const auto userMap = rules_.GetUserMap(mapId);
    if (!userMap) {
        engine::Log::Warning("map {} has no player row; the boss fight does not open", mapId);
        return false;
    }
    // Tested before the dungeon building, so a configuration already on the row is kept whatever
    // the building's level is now.
    if (userMap->DungeonConfig()) return true;
    const auto dungeon = rules_.GetDungeonNode(mapId);
    if (!dungeon) return false;
    if (dungeon->Level() < 2) {
        engine::Log::Warning("dungeon level is 0, need to upgrade dungeon node first");
        return false;
    }
    // A building at level 3 uses the configuration of level 2. The test above keeps this number at
    // 1 or more.
    const int level = dungeon->Level() - 1;
    auto config = rules_.GetDungeonConfig(mapId, level);
    if (!config) {
        engine::Log::Warning("map {} has no dungeon config of level {}; the boss fight does not open", mapId, level);
        return false;
    }
    // The configuration is put on the map row without a DAO call, unlike the changes of
    // ChargeDungeon.
    userMap->SetDungeonConfig(std::move(config));
    return true;
}

void CheatCommands::BringAttackDue() {
    const auto& fakePlayer = rules_.UserFakePlayer();
    // Leaves one second on the timer; the attack itself is not started here.
    fakePlayer->SetOnlineAttackRemainTime(1);
    UserFakePlayerDao::Save(*fakePlayer);
}

void CheatCommands::BringTheftDue() {
    const auto& fakePlayer = rules_.UserFakePlayer();
    fakePlayer->SetStealRemainTime(1);
    UserFakePlayerDao::Save(*fakePlayer);
}

void CheatCommands::UnlockAllMaps() {
    for (const auto& [mapId, userMap] : rules_.UserMapDict()) {
        userMap->SetIsUnlocked(true);
        UserMapDao::Save(*userMap);
    }
}

void CheatCommands::UpgradeAllPets() {
    // One call per pet, so a pet rises a single level per command however many remain. No price is
    // earned beforehand.
    for (const auto& [petId, userPet] : rules_.UserPetDict())
        if (userPet->NextPetLevel()) rules_.UpgradeUserPet(userPet);
}

void CheatCommands::AddAllCards() {
    for (const auto& [cardId, userCard] : rules_.UserCardDict()) {
        // Stars come only with the change from locked to unlocked, so running the command again
        // adds copies but no stars.
        if (!userCard->IsUnlocked()) {
            userCard->SetIsUnlocked(true);
            if (const auto& card = userCard->Card())
                rules_.EarnStar(card->Rarity);
            else
                engine::Log::Warning("card {} has no card row; it is unlocked without stars", cardId);
        }
        // The saturating add keeps a count at the top of its range from wrapping round.
        userCard->SetQuantity(SaturatingAdd(userCard->Quantity(), 1));
        UserCardDao::Save(*userCard);
    }
}

void CheatCommands::ClearAllCards() {
    for (const auto& [cardId, userCard] : rules_.UserCardDict()) {
        // The unlocked flag is left alone, so a later AddAllCards gives no stars for these cards a
        // second time.
        userCard->SetQuantity(0);
        UserCardDao::Save(*userCard);
    }
}

bool CheatCommands::SkipOnePack() {
    const auto& data = rules_.UserData();
    const int pack1 = data->Pack1RemainTime(), pack2 = data->Pack2RemainTime();
    if (pack1 <= 0 && pack2 <= 0) return false;
    // An idle second pack has to be tested apart: with 30 and 0, comparing the times alone would
    // pick the idle one. 30 and 20 picks the second, as does 20 and 20.
    if (pack1 > 0 && (pack2 <= 0 || pack1 < pack2))
        data->SetPack1RemainTime(1);
    else
        data->SetPack2RemainTime(1);
    UserDataDao::Save(*data);
    return true;
}

}  // namespace kvx
