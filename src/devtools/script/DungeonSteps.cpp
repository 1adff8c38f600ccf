// The dungeon scenes as a script plays them (group "dungeons" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/DungeonAutoPlayer.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptViews.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "data/entities/UserPowerUp.h"
#include "framework/Constants.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <limits>

namespace kvx::script {

namespace {

// Null both without a view manager and without a dungeon. Steps and probes call it each time they
// run and keep no pointer, because the scene can be unloaded between two of them.
DungeonControllerView* RunningController() {
    ViewManager* views = RunningViews();
    return views ? views->DungeonControllerView.Get() : nullptr;
}

// Fails the run when the autoplayer of the loaded dungeon has found the ball stuck.
class DungeonAutoPlayWatch final : public ScriptWatch {
public:
    // The player is looked up anew on each poll, so leaving the dungeon simply gives nothing to
    // report. One that is switched off is passed over too, even if it still holds a failure text.
    std::optional<std::string> Poll(ScriptContext&) override {
        DungeonControllerView* controller = RunningController();
        auto* player = controller ? controller->GetComponent<DungeonAutoPlayer>() : nullptr;
        if (player && player->Enabled() && player->Failure()) return "dungeon-autoplay: " + *player->Failure();
        return std::nullopt;
    }
};

// "absent", "appearing", "live" or "frozen" (DungeonControllerView.h).
std::string BallState(const DungeonControllerView& controller) {
    // The order of the tests matters. A ball waiting for its release is frozen as well, so the
    // pending release is asked about before the body, or "appearing" would read as "frozen". The
    // last test is the same one the autoplayer uses to call a ball live.
    if (!controller.DungeonBall) return "absent";
    if (controller.IsReleasePending()) return "appearing";
    engine::GameObject& ball = controller.DungeonBall->GetGameObject();
    const auto* body = ball.GetComponent<engine::Rigidbody2D>();
    const auto* collider = ball.GetComponent<engine::Collider2D>();
    return body && collider && body->IsDynamic() && collider->Enabled() ? "live" : "frozen";
}

}  // namespace

// Registers steps, which act and can fail, and probes, which only read and answer Unreadable when
// there is nothing to read. Both look up the views or the rules at the moment they run.
void AddDungeonSteps(StepRegistry& registry) {
    registry.BeginGroup("dungeons", "The dungeon scene that is loaded: its ball, flippers and boss.");
    registry.AddStep("open-dungeon", "open-dungeon [CROWN]",
                     "open the current map's dungeon from the map screen, as its entrance does "
                     "(ViewManager.OpenDungeon(0, CROWN)); CROWN forces the result's crowns, -1 (the default) "
                     "plays the fight (wait for \"scene loaded: Dungeon_<map>\" afterwards); fails without a loaded "
                     "map scene", [](StepArgs& args) {
        // Stays -1 when no CROWN is written: "open-dungeon" calls OpenDungeon(0, -1) and
        // "open-dungeon 3" calls OpenDungeon(0, 3).
        int crown = -1;
        if (!args.AtEnd()) {
            const std::int64_t value = args.Integer("CROWN");
            // Tested at 64 bits, before the cast, so a huge number cannot wrap round into the
            // allowed range.
            if (value < -1 || value > 3) args.Fail("CROWN is -1 to 3");
            crown = static_cast<int>(value);
        }
        args.End();
        return Do([crown](ScriptContext& context) {
            ViewManager* views = RunningViews();
            if (!views) return StepResult::Failed("the view manager has not started");
            // The view manager can be running while another scene is up, so the map scene is asked
            // for separately before anything is opened.
            if (!context.Platform().GetScenes().GetSceneByName(SceneName::Map).IsLoaded())
                return StepResult::Failed("no map scene is loaded: a dungeon opens from the map screen");
            views->OpenDungeon(0, crown);
            return StepResult::Passed(fmt::format("the dungeon of map {}", views->CurrentMapId));
        });
    });
    registry.AddStep("dungeon-autoplay", "dungeon-autoplay on|off",
                     "a developer player of the loaded dungeon's flippers (on) or none (off): while the live ball is "
                     "in a flipper's strike box (across from its pivot to 0.2 beyond its tip, up from 0.3 below to "
                     "0.9 above its pivot) and not rising faster than 2 units/s it presses that flipper's arrow key, "
                     "holds it 0.12 s and rests 0.1 s (game time, nothing random), and lets both flippers rest 1 s when "
                     "the ball has stayed within 0.5 of a point for 2 s (juggled at a flipper's root); a live ball "
                     "that moves less than 0.05 in 8 s of game time fails the run, naming where it is; and it plays a "
                     "result through: 1 s "
                     "(real time) after each shows, it taps the result card's button, the chest panel's confirm and "
                     "the bonus chest banner's collect button", [](StepArgs& args) {
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        args.End();
        return Do([on](ScriptContext& context) {
            DungeonControllerView* controller = RunningController();
            if (!controller) return StepResult::Failed("no dungeon is loaded");
            auto* player = controller->GetComponent<DungeonAutoPlayer>();
            if (on) {
                // An existing player is used again. A second component from a repeated "on" would
                // press the same two keys on its own timing.
                if (!player) player = &controller->GetGameObject().AddComponent<DungeonAutoPlayer>();
                player->SetEnabled(true);
                // The component only stores its failure text; this watch is what turns it into a
                // failure of the run.
                context.Watch<DungeonAutoPlayWatch>();
            } else if (player) {
                // The keys go up before the component is disabled: with no further updates, a hold
                // in progress would never reach its end and the arrow key would stay down. Without
                // a player "off" has nothing to do and still passes.
                player->ReleaseKeys();
                player->SetEnabled(false);
            }
            return StepResult::Passed(on ? "on" : "off");
        });
    });
    registry.AddStep("set-dungeon-time", "set-dungeon-time SECONDS",
                     "the loaded dungeon's countdown at SECONDS left (UserRuntime.DungeonRemainTime); it goes on "
                     "from there, and 0 ends the fight as the time running out does; fails without a loaded dungeon",
                     [](StepArgs& args) {
        const std::int64_t seconds = args.Integer("SECONDS");
        // The upper limit also makes the later cast to int exact.
        if (seconds < 0 || seconds > 86400) args.Fail("SECONDS is 0 to 86400");
        args.End();
        return Do([seconds](ScriptContext& context) {
            ViewManager* views = RunningViews();
            std::shared_ptr<UserService> rules = context.Rules();
            // The countdown lives in the rules' runtime data and not in the scene, so the loaded
            // dungeon has to be tested for separately; otherwise the value would be set with no
            // fight to use it.
            if (!views || !views->DungeonPanelView || !RunningController())
                return StepResult::Failed("no dungeon is loaded");
            if (!rules || !rules->UserRuntime) return StepResult::Failed("the rules service has not started");
            rules->UserRuntime->SetDungeonRemainTime(static_cast<int>(seconds));
            return StepResult::Passed(fmt::format("{} s left", seconds));
        });
    });
    registry.AddProbe("dungeon-ball", "dungeon-ball",
                      "the loaded dungeon's ball: absent, appearing (frozen at its spawn point until its release), "
                      "live or frozen", false, [](ScriptContext&, const std::string&) {
        DungeonControllerView* controller = RunningController();
        // Kept apart from "absent", which means that a dungeon is loaded but has no ball at the
        // moment.
        if (!controller) return ProbeReading::Unreadable("no dungeon is loaded");
        return ProbeReading::Of(BallState(*controller));
    });
    registry.AddProbe("boss-hp", "boss-hp",
                      "the boss hit points of the dungeon run", false, [](ScriptContext& context, const std::string&) {
        // Read from the runtime data without asking for a loaded dungeon, so the answer is
        // whatever that data holds, also outside a fight.
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules || !rules->UserRuntime) return ProbeReading::Unreadable("the rules service has not started");
        return ProbeReading::Of(std::to_string(rules->UserRuntime->DungeonBossHP()));
    });
    registry.AddProbe("boss-spot", "boss-spot",
                      "the spot of the loaded flying boss (Dungeon 1): where it stands, or where it flies to",
                      false, [](ScriptContext&, const std::string&) {
        ViewManager* views = RunningViews();
        // The cast gives null for a missing dungeon view as well as for a dungeon of another type,
        // so the one test below covers both.
        auto* boss = views ? dynamic_cast<Dungeon1*>(views->DungeonView.Get()) : nullptr;
        if (!boss) return ProbeReading::Unreadable("no dungeon with a flying boss is loaded");
        return ProbeReading::Of(std::to_string(boss->WaypointIndex()));
    });
    registry.AddProbe("power-up", "power-up",
                      "the dungeon ball's power-up: TYPE STACK REFERENCE (None, DoubleDamage or Color; stacks 0 "
                      "to 2; the ball colour)", false, [](ScriptContext& context, const std::string&) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        const auto& powerUp = rules->UserPowerUp;
        // Having no power-up is a normal state, so it reads in the same three-part form as the
        // others and a script can compare the text directly.
        if (!powerUp) return ProbeReading::Of("None 0 0");
        const PowerUpType type = powerUp->PowerUpType();
        // A type other than the two named reads as "None", though its own stack and reference
        // still follow. A Color power-up with stack 1 and reference 4 reads "Color 1 4".
        const char* name = type == PowerUpType::DoubleDamage ? "DoubleDamage" : type == PowerUpType::Color ? "Color" : "None";
        return ProbeReading::Of(fmt::format("{} {} {}", name, powerUp->StackCount(), powerUp->ReferenceId()));
    });
}

}  // namespace kvx::script
