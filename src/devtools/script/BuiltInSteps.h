#pragma once
// The built-in steps and probes of developer scripts, one group per source file. Each Add function
// puts its group into a registry; later features add their own groups the same way (a file with an
// Add...Steps function, called from AddBuiltInSteps or by the code that owns the feature).
//
//   time and log    wait SECONDS | wait-log TEXT [timeout SECONDS] | expect-log TEXT | expect-log-count TEXT N
//   input           tap TARGET | hold TARGET SECONDS | drag TARGET to TARGET [over SECONDS] | type TEXT
//                   (TARGET: an object's path, or "world X Y")
//   probes          expect PROBE [ARGUMENT] VALUE | set-setting KEY VALUE
//                   (PROBE: text PATH, active PATH, setting KEY, coins, gems, energy, food, pet-level PET, name,
//                   launch-energy, shoot-count)
//   services        http PATH STATUS [BODY] [after SECONDS] | http PATH timeout | http PATH refused [after SECONDS]
//                   | reachability none|carrier|lan | social-login succeed|fail [after SECONDS]
//                   | video watched|closed|fails|unavailable [after SECONDS]
//   developer       screenshot NAME | skip-tutorials | skip-init-tutorial | earn coins|gems|energy AMOUNT
//                   | set-energy AMOUNT | set-launch-energy AMOUNT
//                   | reveal-rewards GROUP... [paused]
//   navigation      check-host HOST; probes scenes, music, exists PATH
//   board           launch [hold SECONDS] | frenzy-launch | aim DEGREES | auto on|off | upgrade NODE
//                   | wait-map-ball | autoplay on|off; probes map-ball, shots, turn-ends, auto; the shot log
//   attack          attack COUNT | wait-attack SECONDS [since-tap] | tap-aim NODE | tap-revenge PLAYER
//                   | add-history TYPE PLAYER SECONDS_AGO [COINS]; probes aims, aims-shown, attack-scale, explosions,
//                   damaged, revenge-rows, attack-target, attacks-left, attack-count, attack-queue
//   steal           steal-log | open-steal BALLS | steal-launch [all] | steal-confirm; probes steal-balls, steal-ball,
//                   steal-coin, steal-weight, steal-count; the steal log
//   purchases       buy SKU [completed|failed|cancelled] [after SECONDS]; probes purchasing, purchase-count PRODUCT
//   progress        activate-launch-energy 5|10 SECONDS | unlock-map MAP | pending-attack [no-reload]; probes node-level NODE,
//                   node-damaged NODE, node-skeleton NODE, node-look NODE, stars, display-star, scroll PATH
//   ledger          ledger; the ledger every run prints at its end, the payments as they happen
//   tutorial        tutorial-start ID | tutorial-finish ID | tutorial-continue; probes tutorial ID, tutorial-shown,
//                   sound-playing ID
//   kinds           hit-node NODE | set-node-hits NODE COUNT | set-dungeon-level LEVEL; probes node-hits
//                   NODE, ball-body
//   scenery         play-map MAP | steal-target MAP
//   map 5           pass-switch; probes guardians-on, lava-balls, valkyrie, valkyrie-switch
//   travel          complete-map MAP [but-one] | owe-follow-up-pack PRODUCT | cast-skill PET
//                   | drag-carousel UNITS [over SECONDS]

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
}

}  // namespace kvx::script
