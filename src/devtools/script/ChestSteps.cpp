// Chests opened and staged in the main scene's chest panels (group "chests" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptViews.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"
#include "screens/collections/chests/EarnBonusChestPanelView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardBackgroundView.h"

#include <fmt/format.h>

#include <limits>
#include <memory>

namespace kvx::script {

namespace {

// A chest id or pet id that fits a 32-bit column.
int Id(StepArgs& args, std::string_view what) {
    // Read as 64 bits so that a value too large for an int is seen before it is narrowed:
    // 2147483647 is accepted and 2147483648 is refused. Negative ids within the range pass.
    const std::int64_t id = args.Integer(what);
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        args.Fail(fmt::format("{} is out of range", what));
    return static_cast<int>(id);
}

// Sums up a chest for the step's result, for example "chest 7: 3 cards, gems 50, food 20". A null
// chest is a valid input and gets its own text.
std::string Opened(int chestId, const std::shared_ptr<ChestInfo>& chest) {
    if (!chest) return fmt::format("chest {} has no chest row", chestId);
    return fmt::format("chest {}: {} cards, gems {}, food {}", chestId, chest->EarnCardInfoList.size(),
                       chest->RewardGem, chest->RewardFood);
}

}  // namespace

// Both steps read their ids while being built and capture them by value; the rules and the views
// are looked up only when the step runs.
void AddChestSteps(StepRegistry& registry) {
    registry.BeginGroup("chests",
                        "Chests opened through the rules (UserService.EarnChest, which records their gems and food "
                        "under the ledger source chests) and staged in the main scene's chest panels.");
    registry.AddStep("open-chest", "open-chest ID [PET]",
                     "open chest ID for the current map and show it in the chest panel "
                     "(EarnChestPanelView.Init(info, PET or 0, false, none)); PET is only handed to the panel, not "
                     "granted; an ID without a chest row hands the panel no record", [](StepArgs& args) {
        const int chestId = Id(args, "ID");
        // PET may be left out, and 0 then stands for no pet.
        const int petId = args.AtEnd() ? 0 : Id(args, "PET");
        args.End();
        return Do([chestId, petId](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            ViewManager* views = RunningViews();
            // Both checks come before EarnChest because that call records the rewards: a missing
            // panel must fail the step before anything is earned.
            if (!rules) return StepResult::Failed("the rules service has not started");
            if (!views || !views->EarnChestPanelView) return StepResult::Failed("the view manager has no chest panel");
            std::shared_ptr<ChestInfo> chest = rules->EarnChest(chestId, rules->UserData()->CurrentMapId());
            // The text has to be made before the chest is moved into the panel; afterwards the
            // pointer is null and the result would claim that there is no chest row.
            const std::string detail = Opened(chestId, chest);
            views->EarnChestPanelView->Init(std::move(chest), petId, false, nullptr);
            return StepResult::Passed(detail);
        });
    });
    registry.AddStep("open-bonus-chest", "open-bonus-chest ID",
                     "open chest ID (map 0), bring up the reward backdrop and announce the chest in the bonus chest "
                     "banner; its collect opens the chest panel, whose close logs \"bonus chest done\"",
                     [](StepArgs& args) {
        const int chestId = Id(args, "ID");
        args.End();
        return Do([chestId](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            ViewManager* views = RunningViews();
            if (!rules) return StepResult::Failed("the rules service has not started");
            if (!views || !views->EarnBonusChestPanelView) return StepResult::Failed("the view manager has no bonus chest panel");
            // Map 0 is passed here, where open-chest passes the player's current map.
            std::shared_ptr<ChestInfo> chest = rules->EarnChest(chestId, 0);
            const std::string detail = Opened(chestId, chest);
            // The backdrop is optional: without one the banner still opens and the step still
            // passes.
            if (views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
            // The step passes as soon as the banner is set up. The callback logs later, when it is
            // called, so a script that needs the end of the sequence has to wait for that line.
            views->EarnBonusChestPanelView->Init(std::move(chest), [] { engine::Log::Info("bonus chest done"); });
            return StepResult::Passed(detail);
        });
    });
}

}  // namespace kvx::script
