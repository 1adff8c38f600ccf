/*
 * Fills a popup with one pet's name, animation and skills, reading everything from the player's
 * own row for that pet rather than from the record passed in. Init does all the work in one pass,
 * and the shared ShowPetSkills fills both skill boxes.
 */
#include "screens/collections/pets/PetDetailPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/pets/PetSkillLook.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"

namespace kvx {

QV_DEFINE_COMPONENT(PetDetailPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(PetAnimator);
    QV_FIELD(PetNameText);
    QV_FIELD(NoPassiveSkillContainer);
    QV_FIELD(PassiveSkillContainer);
    QV_FIELD(PassiveSkillIcon);
    QV_FIELD(PassiveSkillNameText);
    QV_FIELD(PassiveSkillDescriptionText);
    QV_FIELD(ActiveSkillContainer);
    QV_FIELD(ActiveSkillIcon);
    QV_FIELD(ActiveSkillNameText);
    QV_FIELD(ActiveSkillDescriptionText);
}

void PetDetailPanelView::Init(std::shared_ptr<Pet> pet) {
    auto rules = UserService();
    // A null `pet` also gives a null row, so one test covers both cases; the warning then prints
    // id 0.
    _userPet = pet ? rules->GetUserPet(pet->PetId) : nullptr;
    if (!_userPet || !_userPet->Pet()) {
        engine::Log::Warning("PetDetailPanelView: pet {} is not one of the player's pets; nothing is shown",
                             pet ? pet->PetId : 0);
        return;
    }
    // Show comes only after the row is checked, so a refused pet does not open the popup.
    Show();
    LogCall("PetDetailPanelView.Init", pet);
    const int petId = _userPet->PetId();
    if (PetAnimator) {
        PetAnimator->Init(petId);
        PetAnimator->PlayAnimation(PetAnimationType::Idle, true);
    }
    if (PetNameText) PetNameText->SetText(rules->GetOtherText(OtherTextType::PetName, petId));
    // ShowPetSkills reports whether there is a passive skill, and the "none" box is shown exactly
    // when there is not.
    const bool hasPassive =
        ShowPetSkills(ViewManager(), *rules, *_userPet,
                      {ActiveSkillIcon.Get(), ActiveSkillNameText.Get(), ActiveSkillDescriptionText.Get()},
                      {PassiveSkillContainer.Get(), PassiveSkillIcon.Get(), PassiveSkillNameText.Get(),
                       PassiveSkillDescriptionText.Get()});
    SetShown(NoPassiveSkillContainer, !hasPassive);
}

}  // namespace kvx
