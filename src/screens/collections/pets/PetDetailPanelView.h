#pragma once
// The description of a pet offered in a pack, a popup of the main scene: the pet's name and skeleton, its
// active skill and its passive skill (or the box saying it has none), with the amounts of its current
// level (level 1 for a pet not hatched).

#include "data/entities/Records.h"
#include "data/entities/UserPet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class PetDetailPanelView : public BasePanelView {
    QV_COMPONENT(PetDetailPanelView)

public:
    // Set in the scene.
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::Text> PetNameText;
    engine::Ref<engine::GameObject> NoPassiveSkillContainer;
    engine::Ref<engine::GameObject> PassiveSkillContainer;
    engine::Ref<engine::Image> PassiveSkillIcon;
    engine::Ref<engine::Text> PassiveSkillNameText;
    engine::Ref<engine::Text> PassiveSkillDescriptionText;
    engine::Ref<engine::GameObject> ActiveSkillContainer;
    engine::Ref<engine::Image> ActiveSkillIcon;
    engine::Ref<engine::Text> ActiveSkillNameText;
    engine::Ref<engine::Text> ActiveSkillDescriptionText;

    // Shows the popup for `pet`; a pet without a player row is warned of and shows nothing.
    void Init(std::shared_ptr<Pet> pet);

private:
    std::shared_ptr<UserPet> _userPet;
};

}  // namespace kvx
