// Pets and skills: lookups, levels and skill amounts.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

// Links each pet record to its configuration and level rows at start-up, then answers lookups and
// skill amounts from those links. InitUserPet has to run first, as it also fills the index from
// active skill to pet that GetActiveSkillAmount goes through. Passive amounts are summed over the
// pets, while an active amount comes from the single pet indexed for that skill.
void UserService::InitUserPet() {
    for (const auto& [petId, pet] : PetDict()) {
        const auto userPet = RowOrCreate<UserPetDao>(UserPetDict(), petId, [&](::kvx::UserPet& row) {
            row.SetPetId(petId);
            row.SetLevel(0);
            row.SetActiveSkillRemainTime(0);
            row.SetFeedCooldownRemainTime(0);
        });
        userPet->SetPet(pet);
        UpdatePetLevel(userPet);

        // The pet is already linked at this point, so without an active skill it still counts for
        // passive amounts.
        if (pet->ActiveSkillId <= 0) {
            engine::Log::Warning("pet {} does not have active skill", petId);
            continue;
        }
        // One pet per active skill: the first in table order keeps it.
        if (!ActiveSkillPetDict.TryAdd(pet->ActiveSkillId, userPet))
            engine::Log::Warning("pet {} has active skill {} of pet {}; the first pet keeps it", petId,
                                 pet->ActiveSkillId, ActiveSkillPetDict.At(pet->ActiveSkillId)->PetId());
    }
}

std::shared_ptr<::kvx::Pet> UserService::GetPet(int petId) { return FindRecord(PetDict(), petId); }

std::shared_ptr<::kvx::PetLevel> UserService::GetPetLevel(int petId, int level) {
    return FirstRow(PetLevelList(), [&](const auto& row) { return row.PetId == petId && row.Level == level; });
}

std::shared_ptr<::kvx::UserPet> UserService::GetUserPet(int petId) { return FindRecord(UserPetDict(), petId); }

void UserService::UpdatePetLevel(const std::shared_ptr<::kvx::UserPet>& userPet) {
    if (!userPet) return;
    userPet->SetCurrentPetLevel(GetPetLevel(userPet->PetId(), userPet->Level()));
    // At level 5 this caches rows 5 and 6. A null next row is what UpgradeUserPet takes as the top
    // level.
    userPet->SetNextPetLevel(GetPetLevel(userPet->PetId(), userPet->Level() + 1));
}

float UserService::GetPassiveSkillAmount(int passiveSkillId) {
    float sum = 0;
    for (const auto& [petId, userPet] : UserPetDict()) {
        const auto& pet = userPet->Pet();
        const auto& level = userPet->CurrentPetLevel();
        // Records exist for pets still at level 0, so the level test keeps those out of the sum.
        if (userPet->Level() > 0 && level && pet && pet->PassiveSkillId == passiveSkillId)
            sum += level->PassiveSkillAmount;
    }
    return sum;
}

float UserService::GetActiveSkillAmount(int activeSkillId) {
    const auto userPet = GetUserPetByActiveSkillId(activeSkillId);
    // The amount counts only while the skill's timer is running; otherwise it is 0.
    if (!userPet || !userPet->CurrentPetLevel() || userPet->ActiveSkillRemainTime() <= 0) return 0;
    return userPet->CurrentPetLevel()->ActiveSkillAmount;
}

std::shared_ptr<::kvx::UserPet> UserService::GetUserPetByActiveSkillId(int activeSkillId) {
    return FindRecord(ActiveSkillPetDict, activeSkillId);
}

}  // namespace kvx
