// The player's progress as a script sets it up and reads it (group "progress" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "framework/SC.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "rules/UserService.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>

namespace kvx::script {

namespace {

// A reading of the player's building `argument`.
ProbeReading ReadNode(ScriptContext& context, const std::string& argument,
                      const std::function<std::string(const UserNode&)>& read) {
    // The checks go from the script's own mistake to the state of the game: a malformed id, then
    // no rules service, then a building the player lacks. Each has its own text, and `read` runs
    // only when all three hold.
    const auto id = ParseWhole<int>(argument);
    if (!id) return ProbeReading::Unreadable(fmt::format("NODE must be a building id, not \"{}\"", argument));
    std::shared_ptr<UserService> rules = context.Rules();
    if (!rules) return ProbeReading::Unreadable("the rules service has not started");
    const auto node = rules->GetUserNode(*id);
    // A missing building has no reading at all, so a wait-for on it keeps waiting until the player
    // has it.
    if (!node) return ProbeReading::Unreadable(fmt::format("the player has no building {}", *id));
    return ProbeReading::Of(read(*node));
}

// A reading of the skeleton of the board's first view of building `argument`.
ProbeReading ReadNodeView(const std::string& argument, const std::function<std::string(NodeAnimator&)>& read) {
    const auto id = ParseWhole<int>(argument);
    if (!id) return ProbeReading::Unreadable(fmt::format("NODE must be a building id, not \"{}\"", argument));
    std::shared_ptr<ViewManager> views;
    // The three tests must stay in this order, as each one makes the next safe to evaluate.
    if (!tavro::SC::TryResolve(views) || !views || !views->MapView)
        return ProbeReading::Unreadable("no map board is loaded");
    // Empty slots, views without a player's building and views without an animator are passed
    // over. If the first view of the building has no animator, a later one that has it answers
    // instead.
    for (const auto& view : views->MapView->NodeViewList)
        if (view && view->UserNode && view->UserNode->NodeId() == *id && view->NodeAnimator)
            return ProbeReading::Of(read(*view->NodeAnimator));
    // Reached both when no view carries the id and when none of those that do has an animator.
    return ProbeReading::Unreadable(fmt::format("the board has no view of building {}", *id));
}

}  // namespace

void AddProgressSteps(StepRegistry& registry) {
    registry.BeginGroup("progress",
                        "The player's progress as a script sets it up and reads it, through the rules' own "
                        "operations.");
    registry.AddStep("activate-launch-energy", "activate-launch-energy 5|10 SECONDS",
                     "add SECONDS to the timed activation of that launch energy, as a \"TimesFive\" reward does",
                     [](StepArgs& args) {
        // Choice is given only these two words, so anything but "5" is 10 here.
        const int launchEnergy = args.Choice("LAUNCH_ENERGY", {"5", "10"}) == "5" ? 5 : 10;
        const double seconds = args.Seconds("SECONDS");
        args.End();
        return Do([launchEnergy, seconds](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The rules answer false for a launch energy they have no row for. That has to stop
            // the step, because the report below reads through the same row.
            if (!rules->AddLaunchEnergyActiveTime(launchEnergy, static_cast<float>(seconds)))
                return StepResult::Failed(fmt::format("launch energy {} has no activation row", launchEnergy));
            // Reports the whole time left on the activation, so a second use of the step can show
            // more than the SECONDS it was given.
            return StepResult::Passed(
                fmt::format("{} s left", rules->GetUserLaunchEnergyConfig(launchEnergy)->ActiveRemainTime()));
        });
    });
    registry.AddStep("unlock-map", "unlock-map MAP",
                     "open map MAP as the completion of the map it requires does (marked pending, then unlocked); the "
                     "current map stays", [](StepArgs& args) {
        const std::int64_t map = args.Integer("MAP");
        args.End();
        return Do([map](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The range is tested on the 64-bit number before it is narrowed: 4294967297 would
            // otherwise turn into map 1. A number outside 1 to 1000 gives null and ends in the
            // same text as a map the player lacks.
            const auto userMap = map > 0 && map <= 1000 ? rules->GetUserMap(static_cast<int>(map)) : nullptr;
            if (!userMap) return StepResult::Failed(fmt::format("the player has no map {}", map));
            // Keep this order: the map is first marked pending, the state in which the completion
            // of the map before it leaves it, and then unlocked from there.
            userMap->SetPendingUnlock(true);
            rules->UnlockUserMap(userMap);
            return StepResult::Passed(fmt::format("{} maps unlocked", rules->GetUnlockMapCount()));
        });
    });
    registry.AddStep("pending-attack", "pending-attack [no-reload]",
                     "a simulated player's attack through the rules, which must end pending (no shield or pet blocks "
                     "it); the map is reloaded and its set-up applies it (no-reload: the next map entry applies it, "
                     "e.g. the run's first)", [](StepArgs& args) {
        // Before the first map entry of a run there is no map to reload: that entry applies the attack.
        const bool reload = !args.Keyword("no-reload");
        // The keyword is taken off before this call, so that End sees only what is left over.
        args.End();
        return Do([reload](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            std::shared_ptr<ViewManager> views;
            // Both services are checked before the attack is made, so a step that fails on either
            // has changed nothing in the player's record.
            if (!rules) return StepResult::Failed("the rules service has not started");
            // With no-reload the view manager is neither looked up nor needed: `views` stays null
            // and is not used below.
            if (reload && (!tavro::SC::TryResolve(views) || !views))
                return StepResult::Failed("the view manager has not started");
            rules->ApplyFakePlayerAttack(1, true, 0);
            // Only a pending attack leaves something for a map entry to apply, so a blocked one
            // fails the step before any reload.
            if (!rules->HasPendingAttack()) return StepResult::Failed("the attack did not end pending (blocked)");
            // The reload has to follow the attack, since it is the map's set-up that applies what
            // is pending; the other way round the new board would be set up without it.
            if (reload) views->ReloadMap(0);
            return StepResult::Passed();
        });
    });
    registry.AddProbe("node-level", "node-level NODE",
                      "the level of the player's building NODE",
                      true, [](ScriptContext& context, const std::string& node) {
        // Reads the level in the player's record; what the board shows for the same building is
        // read with `node-skeleton` and `node-look`.
        return ReadNode(context, node, [](const UserNode& n) { return std::to_string(n.Level()); });
    });
    registry.AddProbe("node-damaged", "node-damaged NODE",
                      "true while building NODE needs repair",
                      true, [](ScriptContext& context, const std::string& node) {
        return ReadNode(context, node, [](const UserNode& n) { return std::string(n.NeedRepair() ? "true" : "false"); });
    });
    registry.AddProbe("node-skeleton", "node-skeleton NODE",
                      "the skeleton file the board's first view of building NODE shows, or none",
                      true, [](ScriptContext&, const std::string& node) {
        return ReadNodeView(node, [](NodeAnimator& animator) {
            // "none" means that the view is there but has no world skeleton; without a view or a
            // board the probe is unreadable.
            return animator.WorldSkeleton ? animator.WorldSkeleton->skeletonDataPath : std::string("none");
        });
    });
    registry.AddProbe("node-look", "node-look NODE",
                      "the animation that view plays now, or none", true, [](ScriptContext&, const std::string& node) {
        // The animation is optional, so a view that plays nothing reads "none". As it is read at
        // one moment, a short animation can be over before a script looks.
        return ReadNodeView(node, [](NodeAnimator& animator) { return animator.CurrentAnimation.value_or("none"); });
    });
    registry.AddProbe("scroll", "scroll PATH",
                      "the vertical position of the scroll view at PATH, 0 (bottom) to 1 (top), two decimals",
                      true, [](ScriptContext& context, const std::string& path) {
        engine::GameObject* object = context.Platform().GetScenes().FindPath(path, true);
        // A missing object and an object without a scroll view both leave this null and share one
        // problem text.
        auto* scroll = object ? object->GetComponent<engine::ScrollRect>() : nullptr;
        if (!scroll) return ProbeReading::Unreadable(fmt::format("no scroll view \"{}\"", path));
        // Two fixed decimals make the text predictable: the top is "1.00" and the middle "0.50",
        // so an expectation written as "1" fails. A position of 0.996 already reads "1.00".
        return ProbeReading::Of(fmt::format("{:.2f}", scroll->VerticalNormalizedPosition()));
    });
    registry.AddProbe("stars", "stars", "the player's stars", false, [](ScriptContext& context, const std::string&) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        // The stars the player owns, held apart from the number on the map screen that
        // `display-star` reads.
        return ProbeReading::Of(std::to_string(rules->UserData()->UserStar()));
    });
    registry.AddProbe("display-star", "display-star",
                      "the stars the map screen shows", false, [](ScriptContext& context, const std::string&) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        // A script can compare this with `stars` to see whether the screen's number has caught up
        // with the player's.
        return ProbeReading::Of(std::to_string(rules->UserData()->DisplayStar()));
    });
}

}  // namespace kvx::script
