// The steps of time and the log (group "time and log" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"

#include <fmt/format.h>

namespace kvx::script {

namespace {

// How long wait-log waits when the script does not say.
constexpr double kDefaultLogTimeoutSeconds = 30;

// Passes once `seconds` of real (unscaled) time have run from its first poll: waits go on while a
// panel stops game time.
class WaitStep final : public Step {
public:
    explicit WaitStep(double seconds) : ticks_(engine::SecondsToTicks(seconds)) {}

    StepResult Poll(ScriptContext& context) override {
        const engine::Ticks now = context.Platform().GetClock().UnscaledTicks();
        if (!start_) start_ = now;
        return now - *start_ >= ticks_ ? StepResult::Passed() : StepResult::Running();
    }

private:
    engine::Ticks ticks_;
    std::optional<engine::Ticks> start_;
};

// The line the log steps match, moving the log cursor past it; none when no line has come yet.
std::optional<StepResult> MatchLogLine(ScriptContext& context, const std::string& part) {
    std::optional<std::size_t> line = context.FindLogLine(part);
    if (!line) return std::nullopt;
    context.MatchedLogLine(*line);
    return StepResult::Passed(context.LogLine(*line));
}

std::string NoLine(const std::string& part) { return fmt::format("no log line contains \"{}\"", part); }

// Pauses the application at its first poll and resumes it once `seconds` of the clock's source have passed
// (the paused loop runs no frame, but its time goes on); passes at the resume.
class PauseStep final : public Step {
public:
    explicit PauseStep(double seconds) : ticks_(engine::SecondsToTicks(seconds)) {}

    StepResult Poll(ScriptContext& context) override {
        engine::Application& app = context.Platform().GetApplication();
        const engine::Ticks now = context.Platform().GetClock().Source().Elapsed();
        if (!start_) {
            if (app.IsPaused()) return StepResult::Failed("the application is paused already");
            start_ = now;
            app.Pause();
        }
        if (now - *start_ < ticks_) return StepResult::Running("paused");
        app.Resume();
        return StepResult::Passed();
    }

private:
    engine::Ticks ticks_;
    std::optional<engine::Ticks> start_;
};

}  // namespace

void AddTimeAndLogSteps(StepRegistry& registry) {
    registry.BeginGroup("time and log",
                        "The log steps look only after the line the previous log step matched (expect-log-count "
                        "leaves that place where it is), so a script checks the order of what it waits for.");
    registry.AddStep("wait", "wait SECONDS", "let that much time run", [](StepArgs& args) -> std::unique_ptr<Step> {
        return std::make_unique<WaitStep>(args.Seconds("SECONDS"));
    });
    registry.AddStep("wait-log", "wait-log TEXT [timeout SECONDS]",
                     "wait (default 30 s) for a log line containing TEXT", [](StepArgs& args) {
        std::string part = args.Text("TEXT");
        double timeout = args.SecondsAfter("timeout").value_or(kDefaultLogTimeoutSeconds);
        return Until(timeout, [part](ScriptContext& context) {
            return MatchLogLine(context, part).value_or(StepResult::Running(NoLine(part)));
        });
    });
    // Counts the whole run's lines, wherever the log cursor stands, and leaves the cursor there.
    registry.AddStep("expect-log-count", "expect-log-count TEXT N",
                     "exactly N lines of the whole run so far contain TEXT", [](StepArgs& args) {
        std::string part = args.Text("TEXT");
        const std::int64_t expected = args.Integer("N");
        return Do([part, expected](ScriptContext& context) {
            const std::size_t count = context.CountLogLines(part);
            const std::string seen = fmt::format("{} lines contain \"{}\"", count, part);
            return static_cast<std::int64_t>(count) == expected ? StepResult::Passed(seen)
                                                               : StepResult::Failed(seen + fmt::format(", expected {}", expected));
        });
    });
    registry.AddStep("pause-app", "pause-app SECONDS",
                     "pause the application for SECONDS, as when the player leaves the game, then resume it: the pause "
                     "saves the progress, the resume applies the time away (the simulated players' due theft among it)",
                     [](StepArgs& args) -> std::unique_ptr<Step> {
        return std::make_unique<PauseStep>(args.Seconds("SECONDS"));
    });
    registry.AddStep("expect-log", "expect-log TEXT", "a log line containing TEXT has come", [](StepArgs& args) {
        std::string part = args.Text("TEXT");
        return Do([part](ScriptContext& context) {
            return MatchLogLine(context, part).value_or(StepResult::Failed(NoLine(part)));
        });
    });
}

}  // namespace kvx::script
