// Tutorial steps as a script walks them (group "tutorial" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "data/entities/UserTutorial.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"
#include "ui/tutorial/TutorialListView.h"
#include "ui/tutorial/TutorialView.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kvx::script {

namespace {

// Lets a script start, finish and continue tutorial steps and read their state. Start and finish
// go to UserService through WithStep, which checks that the step exists. Continue works on the
// screen instead: Overlay finds the list view, ShownTemplates collects its live templates, and
// ContinueButtonOf picks the button once a template is ready. Because that takes some frames,
// continue polls, with this constant as its limit in seconds. The probes change nothing, so a
// script can read the outcome of a step with them.
constexpr double kContinueTimeoutSeconds = 10;

// Null before the view manager is registered or while it has no tutorial list. ShownTemplates
// turns that into an empty list, so tutorial-continue goes on waiting, while the tutorial-shown
// probe tests for it and reports it.
TutorialListView* Overlay() {
    std::shared_ptr<ViewManager> views;
    if (!tavro::SC::TryResolve(views) || !views) return nullptr;
    return views->TutorialListView.Get();
}

// The templates on the overlay that stay past this frame.
std::vector<TutorialView*> ShownTemplates() {
    std::vector<TutorialView*> shown;
    // Only direct children of the overlay count. A template marked for destruction can still be
    // among them in this frame; without the DestroyPending test a continue could press the button
    // of the step just left.
    if (TutorialListView* overlay = Overlay())
        for (const auto& child : overlay->GetGameObject().Children())
            if (auto* view = child->GetComponent<TutorialView>(); view && !child->DestroyPending()) shown.push_back(view);
    return shown;
}

// The active button of a template that calls its continue, once the template is all on screen (its
// blocker gone, its bubble faded in).
engine::Button* ContinueButtonOf(const TutorialView& view) {
    // A template that has no blocker, or below no bubble, counts as ready in that respect. A
    // bubble at alpha 0.9 still holds the press back.
    if (view.PreStartBlocker && view.PreStartBlocker->ActiveSelf()) return nullptr;
    if (view.TutorialBubble && view.TutorialBubble->Alpha() < 1) return nullptr;
    // The button is recognised by the method name its click calls, not by its object name, so
    // renaming OnContinueButtonClick means changing the text here too. The first active match
    // wins.
    for (engine::Button* button : view.GetGameObject().GetComponentsInChildren<engine::Button>(false))
        for (const auto& call : button->onClick)
            if (call.method == "OnContinueButtonClick" && button->IsActiveAndEnabled()) return button;
    return nullptr;
}

// Shared by start and finish. It reads ID when the step is built, then at run time checks the
// rules and the tutorial row before calling run, so run may use GetUserTutorial(id) without a null
// test. The function is moved into the step, which outlives this call.
std::unique_ptr<Step> WithStep(StepArgs& args, std::function<StepResult(UserService&, int)> run) {
    const int id = static_cast<int>(args.Integer("ID"));
    args.End();
    return Do([id, run = std::move(run)](ScriptContext& context) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return StepResult::Failed("the rules service has not started");
        if (!rules->GetUserTutorial(id)) return StepResult::Failed(fmt::format("no tutorial step {}", id));
        return run(*rules, id);
    });
}

}  // namespace

void AddTutorialSteps(StepRegistry& registry) {
    registry.BeginGroup("tutorial", "Tutorial steps as a script walks them, through the rules' own operations.");
    registry.AddStep("tutorial-start", "tutorial-start ID",
                     "start tutorial step ID as the screen that owns it does; fails when the rules refuse (the step "
                     "is not None, or the step it waits for is not finished)", [](StepArgs& args) {
        return WithStep(args, [](UserService& rules, int id) {
            // The action type is read after the refusal, so the message tells which state the step
            // is in: one that is already Started or Finished can be told from one still at None
            // that waits for another step.
            if (!rules.CheckStartTutorial(id))
                return StepResult::Failed(fmt::format("the rules refuse to start step {} (it is {})", id,
                                                      rules.GetUserTutorial(id)->ActionType()));
            return StepResult::Passed();
        });
    });
    registry.AddStep("tutorial-finish", "tutorial-finish ID",
                     "finish tutorial step ID as the screen that owns it does", [](StepArgs& args) {
        return WithStep(args, [](UserService& rules, int id) {
            // The call's outcome isn't examined, so the step passes either way; the "tutorial"
            // probe shows whether the state became Finished.
            rules.CheckFinishTutorial(id);
            return StepResult::Passed();
        });
    });
    registry.AddStep("tutorial-continue", "tutorial-continue",
                     "press the continue button of the tutorial step on screen once its template is all there "
                     "(blocker gone, bubble faded in; waits at most 10 s of real time)", [](StepArgs& args) {
        args.End();
        return Until(kContinueTimeoutSeconds, [](ScriptContext&) {
            for (TutorialView* view : ShownTemplates())
                if (engine::Button* button = ContinueButtonOf(*view)) {
                    // One press per step: the return leaves both loops at the first ready
                    // template, so others on the overlay aren't pressed.
                    button->Press();
                    return StepResult::Passed(fmt::format("step {}", view->TutorialId()));
                }
            // Not a failure: Until asks again until a button is ready or the time limit is
            // reached.
            return StepResult::Running("no template on the overlay shows a continue button");
        });
    });
    registry.AddProbe("tutorial", "tutorial ID",
                      "the step's action type: None, Started or Finished",
                      true, [](ScriptContext& context, const std::string& argument) {
        // The argument arrives as text. One that isn't a whole number is reported as unreadable,
        // apart from an id that parses but has no row.
        const auto id = ParseWhole<int>(argument);
        if (!id) return ProbeReading::Unreadable(fmt::format("\"{}\" is not a tutorial id", argument));
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        std::shared_ptr<UserTutorial> row = rules->GetUserTutorial(*id);
        if (!row) return ProbeReading::Unreadable(fmt::format("no tutorial step {}", *id));
        return ProbeReading::Of(row->ActionType());
    });
    registry.AddProbe("sound-playing", "sound-playing ID",
                      "true while a sound of that audio id plays", true, [](ScriptContext&, const std::string& id) {
        std::shared_ptr<SoundManager> sound;
        // The id is handed on as text, without parsing, unlike the tutorial id above.
        if (!tavro::SC::TryResolve(sound) || !sound) return ProbeReading::Unreadable("no sound manager");
        return ProbeReading::Of(sound->IsPlaying(id) ? "true" : "false");
    });
    registry.AddProbe("tutorial-shown", "tutorial-shown",
                      "the ids of the templates on the tutorial overlay, joined by \",\", or none",
                      false, [](ScriptContext&, const std::string&) {
        // Keeps a missing overlay apart from an empty one, which reads "none".
        if (!Overlay()) return ProbeReading::Unreadable("the tutorial overlay is not loaded");
        std::string ids;
        // The comma goes before each id but the first, so templates 3 and 4 read "3,4".
        for (TutorialView* view : ShownTemplates()) ids += (ids.empty() ? "" : ",") + std::to_string(view->TutorialId());
        return ProbeReading::Of(ids.empty() ? "none" : ids);
    });
}

}  // namespace kvx::script
