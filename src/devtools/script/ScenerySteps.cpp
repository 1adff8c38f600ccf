// The developer steps of the maps' scenery (group "scenery" of --script-help).
#include "data/dao/Daos.h"
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace kvx::script {

void AddScenerySteps(StepRegistry& registry) {
    registry.BeginGroup("scenery");
    registry.AddStep("play-map", "play-map MAP",
                     "open map MAP when it is locked, make it the current map and reload the map screen on it (wait "
                     "for \"scene loaded: Map\" afterwards)", [](StepArgs& args) {
        const std::int64_t map = args.Integer("MAP");
        args.End();
        return Do([map](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            std::shared_ptr<ViewManager> views;
            if (!rules) return StepResult::Failed("the rules service has not started");
            if (!tavro::SC::TryResolve(views) || !views) return StepResult::Failed("the view manager has not started");
            // The range is checked on the 64-bit value before the cast: 4294967297 would otherwise
            // shrink to map 1. A number outside 1 to 1000 ends in the same "no map" failure as a
            // map the player lacks.
            const auto userMap = map > 0 && map <= 1000 ? rules->GetUserMap(static_cast<int>(map)) : nullptr;
            if (!userMap) return StepResult::Failed(fmt::format("the player has no map {}", map));
            // A map that is already unlocked skips this, so repeating the step does not unlock it
            // twice. The pending mark is set before the rules are asked to unlock the map.
            if (!userMap->IsUnlocked()) {
                userMap->SetPendingUnlock(true);
                rules->UnlockUserMap(userMap);
            }
            // The current map is changed before the reload is asked for, so the screen is not
            // reloaded while the rules still name the old map.
            rules->UpdateCurrentMapId(static_cast<int>(map));
            views->ReloadMap(static_cast<int>(map));
            return StepResult::Passed(fmt::format("map {} is the current map", map));
        });
    });
    registry.AddStep("steal-target", "steal-target MAP",
                     "make the simulated player of map MAP with the lowest id the next steal target (the steal coins "
                     "stay)", [](StepArgs& args) {
        const std::int64_t map = args.Integer("MAP");
        args.End();
        return Do([map](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            std::shared_ptr<FakePlayer> target;
            // The whole dictionary is searched for the lowest id, so the choice does not depend on
            // its order: with players 7 and 3 on the map, 3 is taken whichever comes first. A map
            // number without players, however odd, leaves target null and fails below.
            for (const auto& [id, player] : rules->FakePlayerDict())
                if (player->MapId == map && (!target || id < target->PlayerId)) target = player;
            if (!target) return StepResult::Failed(fmt::format("no simulated player plays map {}", map));
            const auto& fakePlayer = rules->UserFakePlayer();
            // The row is changed in memory first and then handed to the DAO, so the running rules
            // and the saved data name the same player.
            fakePlayer->SetNextStealPlayerId(target->PlayerId);
            UserFakePlayerDao::Save(*fakePlayer);
            return StepResult::Passed(fmt::format("player {} is the next steal target", target->PlayerId));
        });
    });
}

}  // namespace kvx::script
