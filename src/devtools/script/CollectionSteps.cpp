// The collections' panels as a script opens them (group "collections" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptViews.h"
#include "rules/UserService.h"
#include "screens/collections/pets/PetDetailPanelView.h"
#include "screens/map/MapPanelView.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <memory>

namespace kvx::script {

// Both steps call the code behind a button directly instead of playing a tap, so they need the
// panels to be loaded but no button to be visible or uncovered.
void AddCollectionSteps(StepRegistry& registry) {
    registry.BeginGroup("collections", "The quest panel and the pet detail, opened as their buttons open them.");
    registry.AddStep("open-quest", "open-quest",
                     "open the quest panel as the map screen's quest button does (MapPanelView.OnQuestButtonClick; "
                     "the button itself stays hidden)",
                     [](StepArgs&) {
        return Do([](ScriptContext&) {
            ViewManager* views = RunningViews();
            // Null both when no view manager runs and when it has no map screen, so the one check
            // below covers the two cases.
            MapPanelView* map = views ? views->MapPanelView.Get() : nullptr;
            if (!map) return StepResult::Stop("no map screen is loaded");
            map->OnQuestButtonClick();
            return StepResult::Passed();
        });
    });
    registry.AddStep("open-pet-detail", "open-pet-detail PET",
                     "open the pet detail of pet PET as a pack's pet button does (the main scene's panel); fails "
                     "naming an unknown pet",
                     [](StepArgs& args) {
        const auto pet = static_cast<int>(args.Integer("PET"));
        // Only the pet's number is captured; its row is fetched when the step runs, from the rules
        // service running at that time.
        return Do([pet](ScriptContext& context) {
            ViewManager* views = RunningViews();
            std::shared_ptr<UserService> rules = context.Rules();
            if (!views || !rules || !views->PetDetailPanelView)
                return StepResult::Stop("the main scene has no pet detail panel");
            // The row is looked up before the sound and the panel are touched, so an unknown pet
            // stops the script with nothing played or opened.
            std::shared_ptr<Pet> row = rules->GetPet(pet);
            if (!row) return StepResult::Stop(fmt::format("no pet {}", pet));
            // Plays the general button sound by hand, since no button is pressed here. Without a
            // sound manager the panel opens silently.
            if (auto* sound = views->SoundManager()) sound->PlayButtonGeneral();
            views->PetDetailPanelView->Init(row);
            return StepResult::Passed();
        });
    });
}

}  // namespace kvx::script
