// The attack mode and the history as scripts play them (group "attack" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptViews.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/ui/Canvas.h"
#include "framework/SC.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackMapView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/attack/RevengeElementView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>
#include <string>
#include <vector>

namespace kvx::script {

namespace {

// Looked up through the view manager at each call instead of being kept, so a step polled over
// many frames follows scene changes. Null without a view manager, an attack controller or its map
// view; the callers turn that into a message or an empty list.
AttackMapView* AttackBoard() {
    ViewManager* views = RunningViews();
    AttackControllerView* controller = views ? views->AttackControllerView.Get() : nullptr;
    return controller ? controller->MapView() : nullptr;
}

// The panel is registered with the view manager separately from the controller, so it is looked up
// and checked for null on its own.
AttackPanelView* AttackPanel() {
    ViewManager* views = RunningViews();
    return views ? views->AttackPanelView.Get() : nullptr;
}

// Script integers are 64 bits wide, while the ids, counts and types passed on are int. A value
// such as 3000000000 is reported under the argument's name here, before the cast could turn it
// into a different number.
int IdArgument(StepArgs& args, std::string_view what) {
    const std::int64_t id = args.Integer(what);
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        args.Fail(fmt::format("{} is out of range", what));
    return static_cast<int>(id);
}

// The node ids of the aims shown (with `shown`, only those fading in or shown).
std::vector<int> AimNodes(bool shown = false) {
    // Stays empty without a board, so the two aim probes read none both for a missing attack map
    // and for a map without aims.
    std::vector<int> nodes;
    // With `shown`, an aim counts as soon as its sprite's alpha is above 0; one without a sprite
    // renderer is left out. Null entries in the list are skipped in both modes.
    if (AttackMapView* board = AttackBoard())
        for (const auto& aim : board->AttackAims())
            if (aim && (!shown || (aim->SpriteRenderer && aim->SpriteRenderer->GetColor().a > 0)))
                nodes.push_back(aim->NodeId);
    return nodes;
}

// Ids 3 and 7 give "3,7". The word none replaces an empty string, so a script has something to
// compare a probe's reading with.
std::string JoinedIds(const std::vector<int>& ids) {
    return ids.empty() ? std::string("none") : fmt::format("{}", fmt::join(ids, ","));
}

std::string JoinedTexts(const std::vector<std::string>& parts) {
    return parts.empty() ? std::string("none") : fmt::format("{}", fmt::join(parts, ","));
}

}  // namespace

// The outer lambda of a step reads and checks the arguments and captures plain values; the inner
// one looks the views up when it runs. No view pointer is captured, because the scene can load or
// unload between the two.
void AddAttackSteps(StepRegistry& registry) {
    registry.BeginGroup("attack", "The attack mode and the history.");
    registry.AddStep("attack", "attack COUNT",
                     "open the attack mode with COUNT attacks, as an \"Attack\" pocket does", [](StepArgs& args) {
        const int count = IdArgument(args, "COUNT");
        return Do([count](ScriptContext&) {
            ViewManager* views = RunningViews();
            if (!views) return StepResult::Stop("there is no view manager");
            views->OpenAttackMap(count);
            return StepResult::Passed();
        });
    });
    registry.AddStep("wait-attack", "wait-attack SECONDS [since-tap]",
                     "wait until SECONDS of real time after the attack scene's set-up (AttackControllerView.Init), or "
                     "after the tap that started the last attack; the timelines of the mode are measured from these "
                     "moments", [](StepArgs& args) {
        const double seconds = args.Seconds("SECONDS");
        const bool sinceTap = args.Keyword("since-tap");
        // The limit is 10 s beyond the wait asked for, which leaves time for slow frames:
        // wait-attack 3 may poll for up to 13 s.
        return Until(seconds + 10, [seconds, sinceTap](ScriptContext& context) {
            ViewManager* views = RunningViews();
            AttackControllerView* controller = views ? views->AttackControllerView.Get() : nullptr;
            if (!controller) return StepResult::Stop("no attack scene is loaded");
            // A negative time on the controller means that the moment has not happened. It stops
            // the step with its own message instead of being used as a start, which would make the
            // wait look long over.
            const double from = sinceTap ? controller->StrikeTime() : controller->InitTime();
            if (from < 0) return StepResult::Stop(sinceTap ? "no attack has started" : "the attack has not been set up");
            // Unscaled time goes on at the real rate when the game time is slowed or paused, so
            // the wait matches the real seconds promised in the help text.
            const double now = context.Platform().GetClock().UnscaledTime();
            // The small tolerance absorbs rounding in the subtraction: with 2.5 s asked for, a
            // difference of 2.4999999999 already passes instead of costing one more frame.
            if (now - from + 1e-9 < seconds) return StepResult::Running(fmt::format("{:.3f} s so far", now - from));
            return StepResult::Passed(fmt::format("{:.3f} s", now - from));
        });
    });
    registry.AddStep("tap-aim", "tap-aim NODE",
                     "tap the aim shown on building NODE of the attack map", [](StepArgs& args) {
        const int node = IdArgument(args, "NODE");
        // The lambda gives either a screen position or a text that says why there is none, and
        // TapAt receives both as a ScreenPoint.
        return TapAt([node](ScriptContext& context) -> ScreenPoint {
            AttackMapView* board = AttackBoard();
            if (!board) return std::string("no attack map is loaded");
            for (const auto& aim : board->AttackAims()) {
                if (!aim || aim->NodeId != node) continue;
                // Taken when the tap is made, so an aim that moves with the map is tapped where it
                // stands then.
                const engine::Vec3 at = aim->GetTransform().Position();
                return ScreenPointOfWorld(context, {at.x, at.y});
            }
            // The ids of the aims that do exist are listed, so a script with a wrong NODE can be
            // corrected from the message alone.
            return fmt::format("no aim on building {} (aims: {})", node, JoinedIds(AimNodes()));
        });
    });
    registry.AddStep("tap-revenge", "tap-revenge PLAYER",
                     "tap the select button of simulated player PLAYER's revenge row", [](StepArgs& args) {
        const int player = IdArgument(args, "PLAYER");
        return TapAt([player](ScriptContext& context) -> ScreenPoint {
            AttackPanelView* panel = AttackPanel();
            if (!panel) return std::string("no attack panel is loaded");
            for (const auto& row : panel->RevengeElements()) {
                // A row matches by its player's id; one without a player or a button text is
                // passed over, as it cannot be identified or tapped.
                if (!row || !row->FakePlayer || row->FakePlayer->PlayerId != player || !row->SelectButtonText) continue;
                // The row exposes just the text of its button, so the button itself is reached as
                // the text's parent.
                engine::Transform* button = row->SelectButtonText->GetTransform().Parent();
                // A matching row with a hidden button ends the search and gives the same message
                // as a missing row.
                if (!button || !button->GetGameObject().ActiveInHierarchy()) break;
                // Pending layout is applied first; otherwise the centre of a row that was just
                // added or moved could be read from its old place.
                engine::Canvas::ForceUpdateCanvases(context.Platform());
                return engine::Canvas::ScreenCenterOf(button->GetGameObject());
            }
            return fmt::format("no revenge row of player {} is shown", player);
        });
    });
    registry.AddStep("add-history", "add-history TYPE PLAYER SECONDS_AGO [COINS]",
                     "write one event into the history ring through the rules (its oldest row), SECONDS_AGO seconds "
                     "before now: TYPE 1 an attack, 2 a blocked attack, 3 a theft of COINS, 4 a pending attack",
                     [](StepArgs& args) {
        const int type = IdArgument(args, "TYPE");
        const int player = IdArgument(args, "PLAYER");
        const std::int64_t ago = args.Integer("SECONDS_AGO");
        // The upper bound keeps the later cast and its negation within int; a negative value would
        // place the event in the future.
        if (ago < 0 || ago > std::numeric_limits<int>::max()) args.Fail("SECONDS_AGO must be 0 or more");
        // COINS may be left out, and the event then carries 0 coins.
        const std::int64_t coins = args.AtEnd() ? 0 : args.Integer("COINS");
        return Do([=](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The rules take the time as an offset from now, so 90 seconds ago is passed as -90. A
            // false result means there was no row to write into.
            if (!rules->AddUserHistory(type, player, coins, -static_cast<int>(ago)))
                return StepResult::Failed("the history has no rows");
            return StepResult::Passed();
        });
    });

    registry.AddProbe("aims", "aims", "the node ids of the aims shown, in spawn order, joined by \",\", or none", false,
                      [](ScriptContext&, const std::string&) { return ProbeReading::Of(JoinedIds(AimNodes())); });
    registry.AddProbe("aims-shown", "aims-shown", "those of them fading in or shown", false,
                      [](ScriptContext&, const std::string&) { return ProbeReading::Of(JoinedIds(AimNodes(true))); });
    registry.AddProbe("attack-scale", "attack-scale",
                      "the attack map's scale, two decimals", false, [](ScriptContext&, const std::string&) {
        AttackMapView* board = AttackBoard();
        if (!board) return ProbeReading::Unreadable("no attack map is loaded");
        // The x scale stands for the whole map, and a scale of 1.256 reads 1.26.
        return ProbeReading::Of(fmt::format("{:.2f}", board->GetTransform().LocalScale().x));
    });
    registry.AddProbe("explosions", "explosions",
                      "the attack explosions shown", false, [](ScriptContext&, const std::string&) {
        ViewManager* views = RunningViews();
        AttackControllerView* controller = views ? views->AttackControllerView.Get() : nullptr;
        // The explosions are searched for under the controller's parent, since they need not be
        // children of the controller itself.
        engine::Transform* root = controller ? controller->GetTransform().Parent() : nullptr;
        if (!root) return ProbeReading::Unreadable("no attack scene is loaded");
        // An explosion is recognised by its object name, which must equal the template's exactly.
        // Each comparison adds 0 or 1, and the argument false leaves inactive objects out of the
        // search.
        int shown = 0;
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(false))
            shown += t->GetGameObject().Name() == AttackControllerView::kExplosionTemplate;
        return ProbeReading::Of(std::to_string(shown));
    });
    registry.AddProbe("damaged", "damaged",
                      "the node ids the attack map shows damaged, in view order, or none",
                      false, [](ScriptContext&, const std::string&) {
        AttackMapView* board = AttackBoard();
        if (!board) return ProbeReading::Unreadable("no attack map is loaded");
        // A building counts as damaged by the animation its view plays now, not by what the rules
        // hold, so the probe shows what is on the screen.
        std::vector<int> damaged;
        for (const auto& view : board->AttackMapNodeViewList)
            if (view && view->NodeAnimator && view->NodeAnimator->CurrentAnimation == view->DamagedAnimation)
                damaged.push_back(view->NodeId);
        return ProbeReading::Of(JoinedIds(damaged));
    });

    registry.AddProbe("revenge-rows", "revenge-rows",
                      "the revenge rows as Name:Random,Name:Revenge, in list order, or none",
                      false, [](ScriptContext&, const std::string&) {
        // Rows without a player or a button text are skipped. The part after the colon is the text
        // the button shows at the moment; without a panel the list is empty and reads none.
        std::vector<std::string> rows;
        if (AttackPanelView* panel = AttackPanel())
            for (const auto& row : panel->RevengeElements())
                if (row && row->FakePlayer && row->SelectButtonText)
                    rows.push_back(row->FakePlayer->Name + ":" + row->SelectButtonText->text);
        return ProbeReading::Of(JoinedTexts(rows));
    });
    registry.AddProbe("attack-target", "attack-target",
                      "the target player of the loaded attack, or none", false, [](ScriptContext&, const std::string&) {
        AttackPanelView* panel = AttackPanel();
        // No panel and a panel without a loaded attack read the same, so this probe can be polled
        // before the attack opens.
        if (!panel || !panel->Info()) return ProbeReading::Of("none");
        return ProbeReading::Of(std::to_string(panel->Info()->TargetPlayerId));
    });
    registry.AddProbe("attacks-left", "attacks-left",
                      "the attacks the loaded visit has left", false, [](ScriptContext&, const std::string&) {
        ViewManager* views = RunningViews();
        AttackControllerView* controller = views ? views->AttackControllerView.Get() : nullptr;
        if (!controller) return ProbeReading::Unreadable("no attack scene is loaded");
        // The count belongs to the visit and goes with its controller, unlike attack-count below,
        // which the rules keep.
        return ProbeReading::Of(std::to_string(controller->AttackCount()));
    });
    registry.AddProbe("attack-count", "attack-count",
                      "the attacks the player has made", false, [](ScriptContext& context, const std::string&) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        // Comes from the player's statistics in the rules and so can be read without an attack
        // scene.
        return ProbeReading::Of(std::to_string(rules->UserStats()->AttackCount()));
    });
    registry.AddProbe("attack-queue", "attack-queue",
                      "the simulated players' attacks queued on the player",
                      false, [](ScriptContext& context, const std::string&) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        // The queue is held on the player's own UserFakePlayer record, so this too needs the rules
        // and no scene.
        return ProbeReading::Of(std::to_string(rules->UserFakePlayer()->AttackQueue()));
    });
}

}  // namespace kvx::script
