/*
 * Fills the skill widgets of a pet from its pet record. Sprite and name go through one helper per
 * skill, while the view manager writes both descriptions in a single call. Without a view manager
 * the names and the passive box's visibility are still set.
 */
#include "screens/collections/pets/PetSkillLook.h"

#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardIcon.h"

namespace kvx {

namespace {

void ShowSkill(ViewManager* views, UserService& rules, int skillId, engine::Image* icon, engine::Text* name) {
    if (views) ShowAtlasSprite(icon, views->IconAtlas, SkillSpriteName(skillId));
    // Has to follow the sprite change, since the native size is that of the sprite now set.
    if (icon) icon->SetNativeSize();
    if (name) name->SetText(rules.GetOtherText(OtherTextType::SkillName, skillId));
}

}  // namespace

std::string SkillSpriteName(int skillId) { return "icon_skill_" + std::to_string(skillId); }

bool ShowPetSkills(ViewManager* views, UserService& rules, const UserPet& userPet, const ActiveSkillBox& active,
                   const PassiveSkillBox& passive) {
    const auto& pet = userPet.Pet();
    // The boxes keep what they showed before, and the answer is the same as for a pet without a
    // passive skill.
    if (!pet) return false;
    ShowSkill(views, rules, pet->ActiveSkillId, active.icon, active.name);
    // Passive ids start at 1: an id of 0 hides the container and leaves its icon and name
    // untouched.
    const bool hasPassive = pet->PassiveSkillId >= 1;
    if (passive.container) passive.container->SetActive(hasPassive);
    if (hasPassive) ShowSkill(views, rules, pet->PassiveSkillId, passive.icon, passive.name);
    if (views) views->UpdateSkillDescriptionText(userPet, active.description, passive.description);
    return hasPassive;
}

}  // namespace kvx
