/*
 * Sends each message to a console logger and to registered sinks, and prepares outside text for
 * printing on one line. One lazily built LogState holds the sink list, the console logger and its
 * filter; Write and the setters reach it under its mutex. The console level and switch apply to
 * the console alone, so sinks get every message. LogCapture is a sink that registers itself for
 * its lifetime and keeps the lines for later queries.
 */
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace {

// Sinks are held as plain pointers and not owned, so a sink must be removed before it is
// destroyed.
struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    std::shared_ptr<spdlog::logger> console;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;

    LogState() {
        console = spdlog::stderr_color_mt("quorvell");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Opens the logger's own filter fully, which leaves `consoleLevel` as the only threshold.
        console->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<LogSink*> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Sinks are called from a copy after the lock is released. The mutex is not recursive, so
        // a sink that logs, or adds or removes a sink, would otherwise deadlock.
        sinks = s.sinks;
        // The comparison relies on LogLevel growing with severity. The message goes in as an
        // argument, so braces in it are not read as a format.
        if (s.consoleEnabled && level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", message);
    }
    for (LogSink* sink : sinks) sink->Write(level, message);
}

// Gives a length of at most `limit` that does not split a UTF-8 character, stepping back over its
// continuation bytes, of which there are at most three. For the bytes 61 C3 A9 and a limit of 2,
// the cut would fall before A9, so it moves back to 1 and drops the whole character.
std::size_t CutLength(std::string_view text, std::size_t limit) {
    std::size_t cut = std::min(text.size(), limit);
    // A run of stray continuation bytes is cut anywhere.
    for (int back = 0; back < 3 && cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
         ++back)
        --cut;
    return cut;
}

// Escapes control characters so that the text cannot break the line, and doubles backslashes so
// that a real newline and a typed \n stay distinct. `limit` counts input bytes; the result can be
// longer.
std::string Outside(std::string_view text, std::size_t limit) {
    const std::string_view shown = text.substr(0, CutLength(text, limit));
    std::string out;
    out.reserve(shown.size() + 32);
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c >= 0x80) {
            if (const std::size_t length = Utf8SequenceAt(shown, i)) {
                out.append(shown.substr(i, length));
                i += length;
            } else {
                out += "\xEF\xBF\xBD";  // U+FFFD for each byte that starts no well-formed sequence
                ++i;
            }
            continue;
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out.push_back(static_cast<char>(c));
        ++i;
    }
    // Gives the full size before the cut: 300 bytes with a limit of 100 end in "... (300 bytes)".
    if (shown.size() < text.size()) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

void AddSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Drops every entry of this sink, so one call undoes repeated adds.
    std::erase(s.sinks, sink);
}

void SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

}  // namespace Log

// Captures only what is written between construction and destruction.
LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view message) { lines_.push_back({level, std::string(message)}); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Matches the whole line, as Count does; Contains is the one that accepts a part of it.
bool LogCapture::Has(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.text == text; });
}

bool LogCapture::Contains(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace engine
