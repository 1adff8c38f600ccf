#pragma once
// The skill boxes of a pet, as the pet screen and the pet detail show them: the active skill's icon
// ("icon_skill_" + id, native size), name and description, and the passive skill's box, hidden for a pet
// without one. The descriptions carry the amounts of the pet's current level.

#include "data/entities/UserPet.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace kvx {

class UserService;
class ViewManager;

struct ActiveSkillBox {
    engine::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::Text* description = nullptr;
};

struct PassiveSkillBox {
    engine::GameObject* container = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::Text* description = nullptr;
};

// "icon_skill_" + id (icon atlas).
std::string SkillSpriteName(int skillId);
// Fills both boxes; answers whether the pet has a passive skill.
bool ShowPetSkills(ViewManager* views, UserService& rules, const UserPet& userPet, const ActiveSkillBox& active,
                   const PassiveSkillBox& passive);

}  // namespace kvx
