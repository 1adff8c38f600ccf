// Configuration consistency checks for the developer tools: each reads whole configuration tables and
// writes one warning per row that breaks a rule of the configuration. Nothing is changed.
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <cstdint>
#include <set>
#include <string>

namespace kvx {

// Looks for gaps and bad values in the configuration and reports them through the log alone, so
// callers get no result. The checks are independent of each other and can run in any order, each
// walking its cached tables and resolving ids through the service's lookups. CheckCard collects
// the maps and rarities that occur on cards and tests their combinations, so a map with no card at
// all is not reported.
void UserService::CheckCard() {
    std::set<int> mapIds;
    std::set<int> rarities;
    for (const auto& [cardId, card] : CardDict()) {
        mapIds.insert(card->MapId);
        rarities.insert(card->Rarity);
    }
    // Cards of group 0 count for both groups. This mirrors a normal draw in EarnCard, where a
    // player of group 1 is given cards of groups 0 and 2.
    auto hasCard = [this](int mapId, int rarity, int otherLowRateGroup) {
        for (const auto& [cardId, card] : CardDict())
            if (card->MapId == mapId && card->Rarity == rarity &&
                (card->LowRateGroup == 0 || card->LowRateGroup == otherLowRateGroup))
                return true;
        return false;
    };
    for (int mapId : mapIds) {
        for (int rarity : rarities) {
            // The premium sets (map 0) have no cards of rarity 1 and 2.
            if (mapId == 0 && rarity <= 2) continue;
            // A map whose only cards of rarity 3 are in group 1 passes for group 1 and is reported
            // for group 2. One card of group 0 would satisfy both.
            for (int lowRateGroup : {1, 2})
                if (!hasCard(mapId, rarity, lowRateGroup))
                    engine::Log::Warning("no card found for map id {}, rarity {}, low rate group 0 + {}", mapId, rarity,
                                         lowRateGroup);
        }
    }
}

void UserService::CheckChest() {
    // The first term is widened to 64 bits, so the whole sum is made in that width and large
    // counts cannot overflow it.
    for (const auto& [chestId, chest] : ChestDict()) {
        // The reward tiles the chest screen would show (at most 9 fit): every card drawn has one, the
        // premium set's (P4Count, P5Count) as well.
        std::int64_t count = std::int64_t{chest->M1MaxCount} + chest->M2MaxCount + chest->M3MaxCount + chest->M4Count +
                             chest->M5Count + chest->P4Count + chest->P5Count + chest->A4Count + chest->A5Count;
        // Gem and food take one tile each, whatever the amount. Card counts adding up to 7 with
        // both of them give 9 and pass, and a bonus card configuration makes it 10, which is
        // reported.
        if (chest->RewardGem > 0) ++count;
        if (chest->RewardFood > 0) ++count;
        if (BonusCardConfigDict().Contains(chestId)) ++count;
        if (count >= 10) engine::Log::Warning("chest {} has max reward count {}", chestId, count);
    }
}

// Which fields are checked depends on the pet's active skill, so each level row is first matched
// to its pet. One row can give several warnings.
void UserService::CheckPetLevel() {
    for (const auto& level : PetLevelList()) {
        const auto pet = GetPet(level->PetId);
        if (!pet) {
            engine::Log::Warning("pet level {} of pet {} has no pet row; it is not checked", level->Level,
                                 level->PetId);
            // The pet is dereferenced below, so a row without one has to be left here.
            continue;
        }
        const int skill = pet->ActiveSkillId;
        // Only the field name is joined to the pattern. FormatComposite then fills the numbered
        // places with the pet, skill and level.
        auto warn = [&](std::string_view field) {
            const std::string pattern = std::string("pet {0} skill {1} level {2} wrong ").append(field);
            engine::Log::Warning(FormatComposite(
                pattern, {std::to_string(pet->PetId), std::to_string(skill), std::to_string(level->Level)}));
        };
        // A chance is a fraction above 0 and up to 1: 0.25 and 1 pass, while 0 and 25 are wrong.
        const bool chanceWrong = level->ActiveSkillChance <= 0 || level->ActiveSkillChance > 1;
        const bool amountWrong = level->ActiveSkillAmount <= 0;
        switch (skill) {
            // Chance skills need a chance and a duration. Their amount is not checked.
            case ActiveSkillId::AttackBonusChestChance:
            case ActiveSkillId::DungeonBonusChestChance:
            case ActiveSkillId::AttackBlockChance:
                if (chanceWrong) warn("ActiveSkillChance");
                if (level->ActiveSkillDuration <= 0) warn("ActiveSkillDuration");
                break;
            // Buff skills need an amount and a duration. Their chance is not checked.
            case ActiveSkillId::StealCoinBuff:
            case ActiveSkillId::AttackCoinBuff:
            case ActiveSkillId::NodeCoinBuff:
                if (amountWrong) warn("ActiveSkillAmount");
                if (level->ActiveSkillDuration <= 0) warn("ActiveSkillDuration");
                break;
            case ActiveSkillId::EarnCoin:
            case ActiveSkillId::EarnGem:
            case ActiveSkillId::EarnEnergy:
                // Instant skills: an amount and a cooldown, no duration.
                if (amountWrong) warn("ActiveSkillAmount");
                if (level->ActiveSkillDuration > 0) warn("ActiveSkillDuration");
                if (level->FeedCooldownTime <= 0) warn("FeedCooldownTime");
                break;
            // The one case that needs all three values: a chance, an amount and a duration of at
            // least 1.
            case ActiveSkillId::DungeonDurationAddChance:
                if (chanceWrong) warn("ActiveSkillChance");
                if (level->ActiveSkillDuration < 1) warn("ActiveSkillDuration");
                if (amountWrong) warn("ActiveSkillAmount");
                break;
            default:  // not an active skill
                break;
        }
    }
}

// Card, chest and pet rewards are checked by their reference, the types listed in amountChecked by
// their amount. A type in neither group passes unchecked.
void UserService::CheckReward() {
    for (const auto& reward : RewardList()) {
        const std::string_view type = reward->RewardType;
        bool referenceWrong = false;
        // Only the table that belongs to the type is searched, as the same id can exist in several
        // tables.
        if (type == RewardType::Card)
            referenceWrong = !GetCard(reward->RewardReferenceId);
        else if (type == RewardType::Chest)
            referenceWrong = !GetChest(reward->RewardReferenceId);
        else if (type == RewardType::Pet)
            referenceWrong = !GetPet(reward->RewardReferenceId);
        const bool amountChecked = type == RewardType::Coin || type == RewardType::Gem || type == RewardType::Energy ||
                                   type == RewardType::Food || type == RewardType::TimesFive ||
                                   type == RewardType::TimesFiveAndTen;
        if (referenceWrong)
            engine::Log::Warning("RewardGroup {} RewardType {} wrong RewardReferenceId", reward->RewardGroup, type);
        if (amountChecked && reward->RewardAmount <= 0)
            engine::Log::Warning("RewardGroup {} RewardType {} wrong RewardAmount", reward->RewardGroup, type);
    }
}

// Each fake player needs a level entry for each node of its own map: three players on a map with
// five nodes need 15 entries. Nodes of other maps are skipped before the lookup.
void UserService::CheckFakePlayer() {
    for (const auto& [playerId, fakePlayer] : FakePlayerDict())
        for (const auto& [nodeId, node] : NodeDict())
            if (node->MapId == fakePlayer->MapId && !GetFakePlayerNodeLevel(playerId, nodeId))
                engine::Log::Warning("FakePlayerNodeLevel player {} node {} not found", playerId, nodeId);
}

}  // namespace kvx
