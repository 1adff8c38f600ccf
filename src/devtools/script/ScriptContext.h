#pragma once
// What the steps of a developer script run against: the engine platform, the log lines of the run,
// the scripted HTTP answers, and the rules service once start-up has made the player.

#include "engine/core/Log.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Platform;
}

namespace kvx {
class UserService;
}

namespace kvx::script {

class ScriptHttpClient;

// The run's log: every line is printed to standard output as "[level] text" (the console's own
// output, with its wall-clock stamps, is off meanwhile, so two runs print the same lines), and kept for
// the log steps, except the runner's own "script: " lines.
class ScriptLog final : public engine::LogSink {
public:
    static constexpr std::string_view kOwnPrefix = "script: ";

    ScriptLog();
    ~ScriptLog() override;
    ScriptLog(const ScriptLog&) = delete;
    ScriptLog& operator=(const ScriptLog&) = delete;

    void Write(engine::LogLevel level, std::string_view message) override;

    // The first kept line at or after `from` that contains `part`.
    std::optional<std::size_t> Find(std::string_view part, std::size_t from) const;
    // The kept lines that contain `part`.
    std::size_t Count(std::string_view part) const;
    std::string Line(std::size_t index) const;
    std::size_t LineCount() const;

private:
    mutable std::mutex mutex_;  // the HTTP client's threads may log
    std::vector<std::string> lines_;
};

class ScriptContext;

// Something that follows the whole run beside the steps (the map board's shot log, the ledger): made by
// the steps that need it (the ledger by the runner, for every run), polled before every frame, and told
// when the run ends, the watch made last first.
class ScriptWatch {
public:
    virtual ~ScriptWatch() = default;
    // A failure stops the script; the runner reports it.
    virtual std::optional<std::string> Poll(ScriptContext& context) = 0;
    // A failure at the end fails the run; the runner reports it.
    virtual std::optional<std::string> Finish(ScriptContext&) { return std::nullopt; }
};

class ScriptContext {
public:
    ScriptContext(engine::Platform& platform, ScriptLog& log, ScriptHttpClient& http)
        : platform_(platform), log_(log), http_(http) {}

    engine::Platform& Platform() const { return platform_; }
    ScriptHttpClient& Http() const { return http_; }

    // Log steps look only after the line the previous log step matched, so a script checks their order.
    // The first line from there that contains `part`.
    std::optional<std::size_t> FindLogLine(std::string_view part) const { return log_.Find(part, logCursor_); }
    // The next log step starts after line `index`.
    void MatchedLogLine(std::size_t index) { logCursor_ = index + 1; }
    std::string LogLine(std::size_t index) const { return log_.Line(index); }
    // The lines kept so far: the index the next line will have.
    std::size_t LogLineCount() const { return log_.LineCount(); }
    // The lines of the whole run so far that contain `part`.
    std::size_t CountLogLines(std::string_view part) const { return log_.Count(part); }

    // The rules service once start-up has initialised the player (the game clock runs); null before.
    std::shared_ptr<::kvx::UserService> Rules() const;
    // Frames of the platform's frame length that `seconds` take, at least 1 (the SDK stand-ins count
    // their delays in frames).
    int FramesFor(double seconds) const;
    // "frame F, T s": the frame count and the real (unscaled) time of the run.
    std::string Stamp() const;

    // The watch of type W, made on first use.
    template <class W>
    W& Watch() {
        for (const auto& watch : watches_)
            if (auto* found = dynamic_cast<W*>(watch.get())) return *found;
        watches_.push_back(std::make_unique<W>());
        return static_cast<W&>(*watches_.back());
    }
    const std::vector<std::unique_ptr<ScriptWatch>>& Watches() const { return watches_; }

private:
    engine::Platform& platform_;
    ScriptLog& log_;
    ScriptHttpClient& http_;
    std::size_t logCursor_ = 0;
    std::vector<std::unique_ptr<ScriptWatch>> watches_;
};

}  // namespace kvx::script
