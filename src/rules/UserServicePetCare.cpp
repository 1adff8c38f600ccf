// Pets and skills: level-ups, equipping and feeding.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

namespace kvx {

// Levels pets up, equips them and feeds them to cast their active skill. Each step works on the
// level rows cached on the pet record: a level-up needs the next row, while feeding takes its
// price, amount and cooldown from the current one. UpdatePetLevel refreshes that cache, so it has
// to follow a level change. The food balance is compared in CanCastActiveSkill, while
// CastActiveSkill tests only that the pet has a level row.
bool UserService::UpgradeUserPet(const std::shared_ptr<::kvx::UserPet>& userPet) {
    if (!userPet) {
        engine::Log::Warning("upgrade pet: no pet");
        return false;
    }
    // A level without a level row is never reached: a pet at its top level stays there, and the reward
    // that would have levelled it grants nothing (not even the star).
    if (!userPet->NextPetLevel()) {
        engine::Log::Warning("pet {} is at its top level {}; no level up", userPet->PetId(), userPet->Level());
        return false;
    }
    EarnStar(1);
    userPet->SetLevel(userPet->Level() + 1);
    // Must come after SetLevel: it links the rows of the new level, and the passive skill amounts
    // are summed from them.
    UpdatePetLevel(userPet);
    UserPetDao::Save(*userPet);
    // Going from level 0 to 1 is when a pet is first gained; it is equipped only if no pet is (id
    // 0).
    if (userPet->Level() == 1 && UserData()->EquippedPetId() == 0) EquipPet(userPet);
    if (const auto& pet = userPet->Pet()) {
        if (pet->PassiveSkillId == PassiveSkillId::EnergyRechargeBuff)
            UpdateEnergyRechargeTime();
        else if (pet->PassiveSkillId == PassiveSkillId::TotalEnergyAdd)
            UpdateTotalEnergy();
    }
    return true;
}

void UserService::EquipPet(const std::shared_ptr<::kvx::UserPet>& userPet) {
    if (!userPet) return;
    const auto& data = UserData();
    data->SetEquippedPetId(userPet->PetId());
    UserDataDao::Save(*data);
}

bool UserService::CanCastActiveSkill(const std::shared_ptr<::kvx::UserPet>& userPet) {
    // Food equal to the price is enough: 5 food pays for a cast that costs 5.
    return userPet && userPet->CurrentPetLevel() && UserData()->UserFood() >= userPet->CurrentPetLevel()->ActivePetFood;
}

void UserService::CastActiveSkill(const std::shared_ptr<::kvx::UserPet>& userPet) {
    if (!userPet || !userPet->CurrentPetLevel()) {
        engine::Log::Warning("cast active skill: pet {} is not owned", userPet ? userPet->PetId() : 0);
        return;
    }
    const auto level = userPet->CurrentPetLevel();
    SpendFood(level->ActivePetFood);
    const int skill = userPet->Pet() ? userPet->Pet()->ActiveSkillId : 0;
    switch (skill) {
        case ActiveSkillId::EarnEnergy:
            EarnEnergy(TruncateToInt32(level->ActiveSkillAmount));
            UserData()->SetTriggerSkillPetId(userPet->PetId());
            break;
        case ActiveSkillId::EarnGem:
            EarnGem(TruncateToInt32(level->ActiveSkillAmount));
            UserData()->SetTriggerSkillPetId(userPet->PetId());
            break;
        case ActiveSkillId::EarnCoin:
            EarnCoin(TruncateToInt64(level->ActiveSkillAmount));
            UserData()->SetTriggerSkillPetId(userPet->PetId());
            break;
        default:
            // Timed and chance skills: the feed adds to what is left of the running time.
            userPet->SetActiveSkillRemainTime(
                SaturatingAdd(userPet->ActiveSkillRemainTime(), level->ActiveSkillDuration));
            CheckStartTutorial(TutorialId::PetFinishDialog);
            break;
    }
    // The cooldown is set to the level's full time, not added to what was left.
    userPet->SetFeedCooldownRemainTime(level->FeedCooldownTime);
    UserPetDao::Save(*userPet);
}

}  // namespace kvx
