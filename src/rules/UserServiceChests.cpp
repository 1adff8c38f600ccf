// Chests and reward groups.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

// Opens chests and pays out reward groups, then returns what was given so that callers can show
// it. EarnChest is the centre: the chest sequences and the pet bonuses each settle on a chest id
// and end there. A sequence keeps its position in a saved player row, which moves on before the
// chest is opened. EarnChest and EarnRewardGroup each hold a local record object while they pay,
// so that the currency moves made inside them carry their source.
std::shared_ptr<::kvx::Chest> UserService::GetChest(int chestId) { return FindRecord(ChestDict(), chestId); }

std::shared_ptr<::kvx::ChestSequence> UserService::GetChestSequence(int sequence, int index) {
    return FirstRow(ChestSequenceList(),
                    [&](const auto& row) { return row.Sequence == sequence && row.Index == index; });
}

std::shared_ptr<::kvx::UserChestSequence> UserService::GetUserChestSequence(int sequence) {
    return FindRecord(UserChestSequenceDict(), sequence);
}

// A sequence is met once for each of its positions. This counts on RowOrCreate running the fill
// for a missing row alone; a fill on a later visit would put a player's index back to 1.
void UserService::InitUserChestSequence() {
    for (const auto& position : ChestSequenceList())
        RowOrCreate<UserChestSequenceDao>(UserChestSequenceDict(), position->Sequence,
                                          [&](::kvx::UserChestSequence& row) {
                                              row.SetSequence(position->Sequence);
                                              row.SetCurrentIndex(1);
                                          });
}

std::shared_ptr<ChestInfo> UserService::EarnChest(int chestId, int mapId) {
    const auto chest = GetChest(chestId);
    if (!chest) {
        engine::Log::Warning("cannot find chest {}", chestId);
        return nullptr;
    }
    // The gems, the food and the stars of the new cards.
    auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Chests);
    auto info = std::make_shared<ChestInfo>();
    info->ChestId = chest->ChestId;
    info->IconId = chest->IconId;
    info->RewardGem = chest->RewardGem;
    // Zero is skipped because EarnGem would still save the player data and record a move of 0.
    if (info->RewardGem > 0) EarnGem(info->RewardGem);
    info->RewardFood = chest->RewardFood;
    if (info->RewardFood > 0) EarnFood(info->RewardFood);

    // A draw that finds no card gives nothing to show, so it is left out of the list.
    auto& cards = info->EarnCardInfoList;
    // A count of 0 or less runs no draw, so a chest leaves out a rarity by holding 0. With a count
    // of 3 and one draw that finds nothing, the list gains two cards.
    auto draw = [&](int count, int rarity, int drawMapId, bool anyCard) {
        for (int i = 0; i < count; ++i)
            if (auto card = EarnCard(rarity, drawMapId, anyCard)) cards.push_back(std::move(*card));
    };
    // Each ranged count is drawn right before its own draws.
    draw(tavro::SecureRandom::Range(chest->M1MinCount, chest->M1MaxCount), 1, mapId, false);
    draw(tavro::SecureRandom::Range(chest->M2MinCount, chest->M2MaxCount), 2, mapId, false);
    draw(tavro::SecureRandom::Range(chest->M3MinCount, chest->M3MaxCount), 3, mapId, false);
    // From here on the counts are fixed numbers from the chest row, with no range to draw from.
    draw(chest->M4Count, 4, mapId, false);
    draw(chest->M5Count, 5, mapId, false);
    // The P counts pass map 0 in place of the caller's map; the A counts below pass the caller's
    // map with anyCard set.
    draw(chest->P4Count, 4, 0, false);
    draw(chest->P5Count, 5, 0, false);
    draw(chest->A4Count, 4, mapId, true);
    draw(chest->A5Count, 5, mapId, true);
    if (const auto bonusConfig = GetUserBonusCardConfig(chestId))
        if (auto card = EarnBonusCard(bonusConfig, mapId)) cards.push_back(std::move(*card));

    engine::Log::Info("====== earn chest {} ======", chestId);
    if (info->RewardGem > 0) engine::Log::Info("gem: {}", info->RewardGem);
    if (info->RewardFood > 0) engine::Log::Info("pet food: {}", info->RewardFood);
    for (const auto& card : cards)
        engine::Log::Info("earn card {} , rarity {} , isNew = {}", card.Card->CardId, card.Card->Rarity,
                          FormatBool(card.IsNew));
    engine::Log::Info("=========================");

    std::vector<std::shared_ptr<::kvx::Card>> cardList;
    cardList.reserve(cards.size());
    for (const auto& card : cards) cardList.push_back(card.Card);
    // Runs once after all draws, so a set finished by two cards of the same chest is checked with
    // both already earned.
    CheckUpdateUserCardSetCompleteByCard(cardList);
    return info;
}

// Null covers three cases: no player row, no table row at the current index, and a position that
// holds no chest. Only the last is silent.
std::shared_ptr<ChestInfo> UserService::CheckEarnChestSequence(int sequence) {
    const auto row = GetUserChestSequence(sequence);
    if (!row) {
        engine::Log::Warning("chest sequence {} has no player row", sequence);
        return nullptr;
    }
    const int index = row->CurrentIndex();
    const auto position = GetChestSequence(sequence, index);
    const auto& positions = ChestSequenceList();
    // The length is a count of rows, not the highest index, so the positions of a sequence must
    // run from 1 without gaps. With 4 positions, index 3 goes to 4, and 4 or 9 goes to 1.
    const auto length = std::count_if(positions.begin(), positions.end(),
                                      [sequence](const auto& p) { return p->Sequence == sequence; });
    // Past the last position (or from a position that was never valid) the sequence starts over.
    const int next = index < 1 || index >= length ? 1 : index + 1;
    // Saved before the position is tested, so a missing or empty position is passed over and the
    // next call does not stick on it.
    row->SetCurrentIndex(next);
    UserChestSequenceDao::Save(*row);

    if (!position) {
        engine::Log::Warning("chest sequence {} has no position {}", sequence, index);
        return nullptr;
    }
    // Chest id 0 means that this position gives nothing; the index has already moved past it.
    if (position->ChestId == 0) return nullptr;
    return EarnChest(position->ChestId, 0);
}

// For these skills the level's ActiveSkillChance decides whether a chest comes at all, and
// ActiveSkillAmount holds the id of the chest, not a quantity.
std::shared_ptr<ChestInfo> UserService::GetPetBonusChest(int activeSkillId) {
    const auto pet = GetUserPetByActiveSkillId(activeSkillId);
    if (!pet || !pet->CurrentPetLevel()) return nullptr;
    const auto& level = pet->CurrentPetLevel();
    if (!tavro::SecureRandom::Chance(level->ActiveSkillChance)) return nullptr;
    return EarnChest(TruncateToInt32(level->ActiveSkillAmount), 0);
}

std::shared_ptr<ChestInfo> UserService::GetAttackBonusChest() {
    return GetPetBonusChest(ActiveSkillId::AttackBonusChestChance);
}

std::shared_ptr<ChestInfo> UserService::GetDungeonBonusChest() {
    return GetPetBonusChest(ActiveSkillId::DungeonBonusChestChance);
}

std::vector<std::shared_ptr<::kvx::Reward>> UserService::GetRewardList(int rewardGroup) {
    std::vector<std::shared_ptr<::kvx::Reward>> rows;
    for (const auto& reward : RewardList())
        if (reward->RewardGroup == rewardGroup) rows.push_back(reward);
    return rows;
}

// Returns every row of the group, including the types that are not paid here, because callers
// handle those from the list. An unknown group gives an empty list.
std::vector<std::shared_ptr<::kvx::Reward>> UserService::EarnRewardGroup(int rewardGroup) {
    auto rows = GetRewardList(rewardGroup);
    // The currencies and a pet's star.
    auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Rewards);
    for (const auto& reward : rows) {
        const std::string& type = reward->RewardType;
        if (type == RewardType::Energy || type == RewardType::Coin || type == RewardType::Gem ||
            type == RewardType::Food) {
            EarnCurrency(type, TruncateToInt64(reward->RewardAmount));
        } else if (type == RewardType::TimesFive) {
            AddLaunchEnergyActiveTime(5, reward->RewardAmount);
        } else if (type == RewardType::TimesFiveAndTen) {
            // The whole amount goes to both multipliers and is not split: an amount of 60 adds 60
            // to the times-five time and 60 to the times-ten time.
            AddLaunchEnergyActiveTime(5, reward->RewardAmount);
            AddLaunchEnergyActiveTime(10, reward->RewardAmount);
        } else if (type == RewardType::Pet) {
            if (const auto pet = GetUserPet(reward->RewardReferenceId)) {
                UpgradeUserPet(pet);
            } else
                engine::Log::Warning("reward {} of group {}: no pet {}", reward->RewardId, rewardGroup,
                                     reward->RewardReferenceId);
        }
        // Chests, cards and daily-spin energy are opened or shown by the callers.
    }
    return rows;
}

}  // namespace kvx
