/*
 * Collects the log lines of a scripted run and answers what steps ask about the rules service, the
 * frame length and the clock. The log registers itself as a sink for its whole lifetime; lines
 * come in through Write, and the searches read the kept ones under the same mutex. Positions are
 * plain indexes into lines that are only ever appended, which is why a cursor held elsewhere stays
 * valid.
 */
#include "devtools/script/ScriptContext.h"

#include "engine/Platform.h"
#include "framework/SC.h"
#include "rules/TimeManager.h"
#include "rules/UserService.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace kvx::script {

ScriptLog::ScriptLog() { engine::Log::AddSink(this); }

ScriptLog::~ScriptLog() {
    engine::Log::RemoveSink(this);
    std::fflush(stdout);
}

// Printing and keeping share one lock, so lines logged from several threads are kept in the order
// they are printed. The runner's own lines repeat the text of a step; if they were kept, a log
// step could match itself.
void ScriptLog::Write(engine::LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    fmt::print("[{}] {}\n", engine::ToString(level), message);
    if (!message.starts_with(kOwnPrefix)) lines_.emplace_back(message);
}

std::optional<std::size_t> ScriptLog::Find(std::string_view part, std::size_t from) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].find(part) != std::string::npos) return i;
    return std::nullopt;
}

std::size_t ScriptLog::Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& line : lines_)
        if (line.find(part) != std::string::npos) ++count;
    return count;
}

// An index past the end gives an empty string instead of failing.
std::string ScriptLog::Line(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return index < lines_.size() ? lines_[index] : std::string();
}

std::size_t ScriptLog::LineCount() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::shared_ptr<::kvx::UserService> ScriptContext::Rules() const {
    // The clock is registered once the player rows are made; before that the rules have nothing to act on.
    std::shared_ptr<TimeManager> clock;
    std::shared_ptr<::kvx::UserService> rules;
    // The clock is resolved only as a sign that the player exists; the rules are not looked up
    // until it is there and alive.
    if (!tavro::SC::TryResolve(clock) || !tavro::IsAlive(clock)) return nullptr;
    tavro::SC::TryResolve(rules);
    return rules;
}

int ScriptContext::FramesFor(double seconds) const {
    const engine::Ticks frame = platform_.Options().frameTicks > 0 ? platform_.Options().frameTicks
                                                                    : engine::kDefaultFrameTicks;
    // Part of a frame counts as a whole one: a delay worth 2.5 frames takes 3, and 0 seconds is
    // raised to 1 below.
    const double frames = std::ceil(static_cast<double>(engine::SecondsToTicks(seconds)) / static_cast<double>(frame));
    return std::max(1, static_cast<int>(frames));
}

std::string ScriptContext::Stamp() const {
    const engine::Clock& clock = platform_.GetClock();
    return fmt::format("frame {}, {:.3f} s", clock.FrameCount(), clock.UnscaledTime());
}

}  // namespace kvx::script
