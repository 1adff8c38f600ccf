// The map screen's cheat panel pressed as a player presses it (group "cheats" of --script-help).
#include "devtools/cheat/CheatPanelView.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptViews.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "screens/map/MapPanelView.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kvx::script {

namespace {

// How long the panel may take to show after the cheat button's tap, and the command to log after its
// button's tap, in real seconds.
constexpr double kAnswerSeconds = 3;

// Puts a comma and a space before every name but the first, so commands A and B give "A, B". The
// step's help and its refusal of an unknown name both use this text, so they follow the panel's
// own table.
std::string CommandList() {
    std::string names;
    for (std::string_view command : CheatPanelView::kCommands) names += (names.empty() ? "" : ", ") + std::string(command);
    return names;
}

// The active button of the panel whose click calls `handler` on the panel itself, or null.
engine::GameObject* BoundButton(CheatPanelView& panel, const std::string& handler) {
    // A button matches when one of its calls names this component type, this method and this very
    // panel's object, so the same handler bound on another object does not count. The first match
    // is taken.
    for (engine::Button* button : panel.GetGameObject().GetComponentsInChildren<engine::Button>(false))
        for (const engine::BoundCall& call : button->onClick)
            if (call.component == CheatPanelView::kTypeName && call.method == handler &&
                call.target.Get() == &panel.GetGameObject())
                return &button->GetGameObject();
    return nullptr;
}

// Where the object is once the layouts have placed it (a panel shown this frame has not been laid out yet).
ScreenLocator CentreOf(engine::GameObject& object) {
    // The object is held by reference handle and tested each time the locator runs, because it can
    // be destroyed or hidden between the making of the tap and the moment its point is needed.
    return [target = engine::Ref<engine::GameObject>(&object)](ScriptContext& context) -> ScreenPoint {
        if (!target || !target->ActiveInHierarchy()) return std::string("the object to tap has gone");
        engine::Canvas::ForceUpdateCanvases(context.Platform());
        return engine::Canvas::ScreenCenterOf(*target);
    };
}

// Opens the panel through the map screen's cheat button when it is closed, taps the active button bound to
// the command's handler, and passes at the panel's "cheat: NAME" (the log steps go on after that line).
class CheatStep final : public Step {
public:
    // The command is moved into command_ first, and the other two members read command_ rather
    // than the emptied parameter. This relies on command_ being declared before handler_ and
    // line_. Command X gives the line "cheat: X".
    explicit CheatStep(std::string command)
        : command_(std::move(command)), handler_(CheatPanelView::HandlerOf(command_)), line_("cheat: " + command_) {}

    // Runs as a small state machine whose phases are separate ifs, so one poll can pass through
    // several: with the panel already open, the first poll goes from Start through Press and
    // begins the tap. The views are looked up afresh on every poll, so a map screen that goes away
    // midway stops the script instead of leaving a stale pointer in use.
    StepResult Poll(ScriptContext& context) override {
        // Unscaled time keeps the waits in real seconds, whatever the game's time scale is.
        const engine::Ticks now = context.Platform().GetClock().UnscaledTicks();
        ViewManager* views = RunningViews();
        MapPanelView* screen = views ? views->MapPanelView.Get() : nullptr;
        CheatPanelView* panel = views ? views->CheatPanelView.Get() : nullptr;
        if (!screen || !screen->GetGameObject().ActiveInHierarchy())
            return StepResult::Stop("the map screen is not loaded");
        if (!panel) return StepResult::Stop("the map scene has no cheat panel");

        if (phase_ == Phase::Start) {
            // An open panel skips the Open phase, so the map screen's button is neither tapped nor
            // required to be visible.
            if (panel->IsShowing()) {
                phase_ = Phase::Press;
            } else {
                engine::GameObject* button = screen->CheatButton.Get();
                if (!button || !button->ActiveInHierarchy())
                    return StepResult::Stop("the map screen's cheat button is hidden (cheats off, or a frenzy runs)");
                tap_ = TapAt(CentreOf(*button));
                phase_ = Phase::Open;
            }
        }
        if (phase_ == Phase::Open) {
            // tap_ is set only until the tap has passed; later polls in this phase skip this block
            // and just wait for the panel. The wait is counted from the end of the tap, so the
            // time the tap takes to play is not charged to it.
            if (tap_) {
                StepResult tapped = tap_->Poll(context);
                // A tap that is still running or has failed hands its own result to the caller
                // unchanged.
                if (tapped.state != StepResult::State::Passed) return tapped;
                tap_.reset();
                since_ = now;
            }
            if (!panel->IsShowing()) {
                if (now - since_ > engine::SecondsToTicks(kAnswerSeconds))
                    return StepResult::Stop("the tap on the cheat button did not open the panel (is something over it?)");
                return StepResult::Running("waiting for the cheat panel to open");
            }
            phase_ = Phase::Press;
        }
        if (phase_ == Phase::Press) {
            // The search must wait until the panel shows, since it finds active buttons only.
            engine::GameObject* button = BoundButton(*panel, handler_);
            if (!button)
                return StepResult::Stop(fmt::format("no active button is bound to CheatPanelView.{}", handler_));
            // The path is copied now because the messages of later polls need it, when the button
            // may no longer exist.
            path_ = button->Path();
            // Taken before the tap starts, so a line logged while the tap is still playing is
            // found, and one left by an earlier use of the same cheat is not. With 40 lines logged
            // so far, the search begins at index 40.
            from_ = context.LogLineCount();
            tap_ = TapAt(CentreOf(*button));
            phase_ = Phase::Tap;
        }
        if (phase_ == Phase::Tap) {
            StepResult tapped = tap_->Poll(context);
            if (tapped.state != StepResult::State::Passed) return tapped;
            tap_.reset();
            since_ = now;
            phase_ = Phase::Logged;
        }
        // The log is searched before the time limit is checked, so a line that is already there
        // passes even on a late poll. The whole line must be equal; a longer line that contains
        // the text does not match.
        for (std::size_t i = from_, n = context.LogLineCount(); i < n; ++i)
            if (context.LogLine(i) == line_) {
                context.MatchedLogLine(i);
                return StepResult::Passed(fmt::format("by {}", path_));
            }
        if (now - since_ > engine::SecondsToTicks(kAnswerSeconds))
            return StepResult::Stop(fmt::format("the tap on {} brought no \"{}\" (is something over it?)", path_, line_));
        return StepResult::Running(fmt::format("waiting for \"{}\"", line_));
    }

private:
    enum class Phase { Start, Open, Press, Tap, Logged };
    // Keep this order: the constructor derives the second and third from the first.
    std::string command_, handler_, line_;
    Phase phase_ = Phase::Start;
    // The tap being played: on the cheat button in Open, on the command's button in Tap, null
    // otherwise.
    std::unique_ptr<Step> tap_;
    // When the latest tap passed, in unscaled ticks; both time limits count from it.
    engine::Ticks since_ = 0;
    std::size_t from_ = 0;
    std::string path_;
};

}  // namespace

void AddCheatSteps(StepRegistry& registry) {
    registry.BeginGroup("cheats",
                        "The map screen's cheat panel, as a player presses it; its button shows with cheats on (the "
                        "skin's switch, or the step cheats on). Every command logs \"cheat: NAME\", and what it moves "
                        "in the player record is recorded under the ledger source cheats.");
    registry.AddStep("cheat", "cheat NAME",
                     "on the map screen, open the cheat panel by its button when it is closed, tap the active button "
                     "bound to the command's handler (On + NAME + ButtonClick) and pass at \"cheat: NAME\" (the log "
                     "steps go on after that line); it stops the script when the map screen is not loaded, the cheat "
                     "button is hidden or no button is bound to the handler. NAME is one of " +
                         CommandList(),
                     [](StepArgs& args) -> std::unique_ptr<Step> {
        std::string command = args.Text("NAME");
        // The name is checked while the step is being built, so a misspelt command is reported
        // with the list of valid ones rather than surfacing in Poll as a handler without a button.
        const auto& commands = CheatPanelView::kCommands;
        if (std::find(commands.begin(), commands.end(), command) == commands.end())
            args.Fail(fmt::format("NAME \"{}\" is not a command of the cheat panel ({})", command, CommandList()));
        return std::make_unique<CheatStep>(std::move(command));
    });
}

}  // namespace kvx::script
