/*
 * Reads a script into steps and drives them between frames, reporting each result to the log and
 * keeping the counts behind the exit code. Load turns the file into lines through ParseScript; the
 * constructor then takes over the log output and the HTTP client and makes the watches. The frame
 * loop calls Advance until it answers true, and Finish closes the run. The position current_ and
 * the flag stopped_ decide between them whether the script has ended.
 */
#include "devtools/script/ScriptRunner.h"

#include "devtools/script/DailySpinLog.h"
#include "devtools/script/Ledger.h"
#include "devtools/script/PaymentWatch.h"
#include "devtools/script/ScriptHttpClient.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace kvx::script {

std::optional<std::vector<ScriptLine>> ParseScript(std::string_view text, std::string_view name,
                                                   const StepRegistry& registry) {
    std::vector<ScriptLine> lines;
    bool readable = true;
    int number = 0;
    std::size_t start = 0;
    // With <= a text that ends in a newline gets one more, empty pass, which is skipped as blank;
    // start then lies past the size and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Blank lines and comments are counted too, so the number is the one an editor shows.
        ++number;
        const std::size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || raw[first] == '#') continue;
        const std::size_t last = raw.find_last_not_of(" \t\r");
        std::string trimmed(raw.substr(first, last - first + 1));
        // Caught line by line, so a single reading reports the problems of the whole script and
        // not just the first.
        try {
            lines.push_back({number, trimmed, registry.Make(Tokenize(trimmed))});
        } catch (const ScriptSyntaxError& e) {
            engine::Log::Error("{}{}:{}: {}", ScriptLog::kOwnPrefix, name, number, e.what());
            readable = false;
        }
    }
    if (!readable) return std::nullopt;
    return lines;
}

std::unique_ptr<ScriptRunner> ScriptRunner::Load(engine::Platform& platform, const std::filesystem::path& file,
                                                 const StepRegistry& registry) {
    // Read as bytes, without newline translation; ParseScript trims the \r of Windows line ends
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("{}cannot read the script {}", ScriptLog::kOwnPrefix, file.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto lines = ParseScript(text.str(), file.filename().string(), registry);
    if (!lines) return nullptr;
    return std::make_unique<ScriptRunner>(platform, std::move(*lines));
}

ScriptRunner::ScriptRunner(engine::Platform& platform, std::vector<ScriptLine> lines)
    : platform_(platform), lines_(std::move(lines)) {
    // The log goes to standard output through ScriptLog, without the console's wall-clock stamps.
    engine::Log::SetConsoleEnabled(false);
    engine::Network& network = platform.GetNetwork();
    // SetHttp(nullptr) hands over the client in use, which the scripted one then wraps. The
    // reference below is taken before the move and stays good because the object itself does not
    // move, only its ownership.
    auto http = std::make_unique<ScriptHttpClient>(platform, network.SetHttp(nullptr));
    ScriptHttpClient& scripted = *http;
    network.SetHttp(std::move(http));
    context_ = std::make_unique<ScriptContext>(platform, log_, scripted);
    // The order matters: Finish goes through the watches backwards, so the ledger, made first,
    // reports after the others.
    context_->Watch<Ledger>();
    context_->Watch<PaymentWatch>();
    context_->Watch<DailySpinLog>();
    engine::SceneManager& scenes = platform.GetScenes();
    // The handlers use context_ for the stamp, so they are subscribed after it is made.
    sceneLoaded_ = scenes.SceneLoaded.Subscribe([this](engine::Scene scene, engine::LoadSceneMode) {
        engine::Log::Info("scene loaded: {} ({})", scene.Name(), context_->Stamp());
    });
    sceneUnloaded_ = scenes.SceneUnloaded.Subscribe([this](engine::Scene scene) {
        engine::Log::Info("scene unloaded: {} ({})", scene.Name(), context_->Stamp());
    });
}

// This body runs before the members are destroyed, so the console is back on before log_ gives up
// its sink.
ScriptRunner::~ScriptRunner() { engine::Log::SetConsoleEnabled(true); }

bool ScriptRunner::Advance() {
    // Goes by index and fetches the list anew each time, because a Poll is given the context and
    // may add a watch, which can move the vector's storage.
    for (std::size_t i = 0; i < context_->Watches().size() && !Ended(); ++i)
        if (std::optional<std::string> failure = context_->Watches()[i]->Poll(*context_)) {
            ++failed_;
            stopped_ = true;
            engine::Log::Error("{}FAILED ({}): {}", ScriptLog::kOwnPrefix, context_->Stamp(), *failure);
            if (current_ < lines_.size())
                engine::Log::Error("{}the steps from line {} on are not run", ScriptLog::kOwnPrefix,
                                   lines_[current_].number);
        }
    // Steps that finish at once are run one after another in the same frame; the first that is
    // still running ends this call and is polled again in the next one.
    while (!Ended()) {
        ScriptLine& line = lines_[current_];
        StepResult result = line.step->Poll(*context_);
        if (result.state == StepResult::State::Running) return false;
        Report(line, result);
        ++current_;
        // A failure without stopsScript is only counted, and the loop goes on to the next step. As
        // current_ has already moved on, the message below appears only when steps are really left
        // out.
        if (result.state == StepResult::State::Failed && result.stopsScript) {
            stopped_ = true;
            if (current_ < lines_.size())
                engine::Log::Error("{}the steps after line {} are not run", ScriptLog::kOwnPrefix, line.number);
        }
    }
    return true;
}

void ScriptRunner::Report(const ScriptLine& line, const StepResult& result) {
    const bool passed = result.state == StepResult::State::Passed;
    (passed ? passed_ : failed_) += 1;
    std::string text = fmt::format("{}line {} {} ({}): {}", ScriptLog::kOwnPrefix, line.number,
                                   passed ? "passed" : "FAILED", context_->Stamp(), line.text);
    if (!result.detail.empty()) text += (passed ? " -> " : ": ") + result.detail;
    engine::Log::Write(passed ? engine::LogLevel::Info : engine::LogLevel::Error, text);
}

int ScriptRunner::Finish() {
    // A second call neither finishes the watches nor logs the totals again; it just answers the
    // same code.
    if (!finished_) {
        finished_ = true;
        // Only the step that was due is reported as failed; the ones after it get no line of their
        // own. That one failure is enough for exit code 1.
        if (!Ended()) {
            Report(lines_[current_], StepResult::Failed("the run ended before this step did"));
            stopped_ = true;
        }
        const auto& watches = context_->Watches();
        for (auto watch = watches.rbegin(); watch != watches.rend(); ++watch)
            if (std::optional<std::string> failure = (*watch)->Finish(*context_)) {
                ++failed_;
                engine::Log::Error("{}FAILED ({}): {}", ScriptLog::kOwnPrefix, context_->Stamp(), *failure);
            }
        engine::Log::Info("{}{} passed, {} failed", ScriptLog::kOwnPrefix, passed_, failed_);
    }
    return failed_ == 0 ? 0 : 1;
}

}  // namespace kvx::script
