#pragma once
// The scripted run of the game (the --script option): the steps of a text file, one a line, run
// against the real game while the frame loop goes on, headless or in the window.
//
// A script is read completely before the run; a line that cannot be read stops it from running. Blank
// lines and lines starting with '#' are skipped. While it runs, the runner prints the log (see
// ScriptLog), logs "scene loaded: NAME (frame F, T s)" and "scene unloaded: NAME (...)" for every scene
// event, one "script: line N passed|FAILED (...)" line per step, and at the end "script: N passed,
// M failed". A failed expectation lets the script go on; a time-out or a missing target stops it. The
// watches some steps start (ScriptContext::Watch) are polled before the steps; a watch's failure counts
// as a failed step and stops the script. Every run has the ledger (Ledger.h) among its watches: at the
// end it prints the ledger of the player record, and a ledger that does not balance fails the run.
//
// The runner puts a ScriptHttpClient in front of the platform's HTTP client for the `http` steps.

#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptStep.h"
#include "engine/core/Event.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Platform;
}

namespace kvx::script {

struct ScriptLine {
    int number = 0;
    std::string text;  // as written, without the surrounding blanks
    std::unique_ptr<Step> step;
};

// The steps of `text`; every line that cannot be read is logged as "script: NAME:LINE: problem" and
// none answered then.
std::optional<std::vector<ScriptLine>> ParseScript(std::string_view text, std::string_view name,
                                                   const StepRegistry& registry = ScriptSteps());

class ScriptRunner {
public:
    // The script file read and parsed; null (logged) when it cannot be read.
    static std::unique_ptr<ScriptRunner> Load(engine::Platform& platform, const std::filesystem::path& file,
                                              const StepRegistry& registry = ScriptSteps());

    ScriptRunner(engine::Platform& platform, std::vector<ScriptLine> lines);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Between two frames: polls the current step, and the ones after it while they finish at once.
    // True once the script has ended (every step done, or a step stopped it).
    bool Advance();
    bool Ended() const { return stopped_ || current_ >= lines_.size(); }
    // After the run: a step the run ended in the middle of counts as failed; the watches end (the one
    // made last first, so the ledger is the last), each failure of theirs counted; logs "script: N
    // passed, M failed" and answers the exit code, 0 when every step ran and passed.
    int Finish();

    int PassedCount() const { return passed_; }
    int FailedCount() const { return failed_; }
    ScriptContext& Context() { return *context_; }

private:
    void Report(const ScriptLine& line, const StepResult& result);

    engine::Platform& platform_;
    ScriptLog log_;
    std::unique_ptr<ScriptContext> context_;
    std::vector<ScriptLine> lines_;
    std::size_t current_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    int passed_ = 0;
    int failed_ = 0;
    engine::Subscription sceneLoaded_;
    engine::Subscription sceneUnloaded_;
};

}  // namespace kvx::script
