#pragma once
// The built-in steps and probes of developer scripts, one group per source file. Each Add function
// puts its group into a registry; later features add their own groups the same way (a file with an
// Add...Steps function, called from AddBuiltInSteps or by the code that owns the feature).
//
// Each Add function begins its group (StepRegistry::BeginGroup) and gives every step and probe its usage
// and what it does; `quorvell --script-help` prints them, and docs/SCRIPTS.md holds that text.

#include "devtools/script/ScriptStep.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace kvx::script {

class ScriptContext;

// A screen point, or why there is none (which stops the script).
using ScreenPoint = std::variant<engine::Vec2, std::string>;
// Where a gesture goes, found when its step runs.
using ScreenLocator = std::function<ScreenPoint(ScriptContext&)>;
// The screen point where the main camera shows `world`.
ScreenPoint ScreenPointOfWorld(ScriptContext& context, engine::Vec2 world);
// A tap at the point `locate` finds; passes once the scripted input has played it.
std::unique_ptr<Step> TapAt(ScreenLocator locate);
// A drag from the point `from` finds to the one `to` finds, one move a frame over `seconds`.
std::unique_ptr<Step> DragAt(ScreenLocator from, ScreenLocator to, double seconds);

void AddTimeAndLogSteps(StepRegistry& registry);
void AddInputSteps(StepRegistry& registry);
void AddProbeSteps(StepRegistry& registry);
void AddServiceSteps(StepRegistry& registry);
void AddDeveloperSteps(StepRegistry& registry);
void AddNavigationSteps(StepRegistry& registry);
void AddBoardSteps(StepRegistry& registry);
void AddAttackSteps(StepRegistry& registry);
void AddPurchaseSteps(StepRegistry& registry);
void AddProgressSteps(StepRegistry& registry);
void AddStealSteps(StepRegistry& registry);
void AddLedgerSteps(StepRegistry& registry);
void AddTutorialSteps(StepRegistry& registry);
void AddKindSteps(StepRegistry& registry);
void AddScenerySteps(StepRegistry& registry);
void AddMap5Steps(StepRegistry& registry);
void AddTravelSteps(StepRegistry& registry);
void AddDungeonSteps(StepRegistry& registry);
void AddChestSteps(StepRegistry& registry);
void AddStoreSteps(StepRegistry& registry);
void AddCheatSteps(StepRegistry& registry);

inline void AddBuiltInSteps(StepRegistry& registry) {
    AddTimeAndLogSteps(registry);
    AddInputSteps(registry);
    AddProbeSteps(registry);
    AddServiceSteps(registry);
    AddDeveloperSteps(registry);
    AddNavigationSteps(registry);
    AddBoardSteps(registry);
    AddAttackSteps(registry);
    AddPurchaseSteps(registry);
    AddProgressSteps(registry);
    AddStealSteps(registry);
    AddLedgerSteps(registry);
    AddTutorialSteps(registry);
    AddKindSteps(registry);
    AddScenerySteps(registry);
    AddMap5Steps(registry);
    AddTravelSteps(registry);
    AddDungeonSteps(registry);
    AddChestSteps(registry);
    AddStoreSteps(registry);
    AddCheatSteps(registry);
}

}  // namespace kvx::script
