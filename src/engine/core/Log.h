#pragma once
// The engine's log: three levels, fixed English messages, written to stderr and to any sinks that are
// attached (tests attach a LogCapture and assert the exact lines).

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

std::string_view ToString(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

namespace Log {

void Write(LogLevel level, std::string_view message);

inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

// Formatting forms; they need at least one argument so a plain text is never parsed as a pattern.
template <class A0, class... A>
void Info(fmt::format_string<A0, A...> pattern, A0&& a0, A&&... args) {
    Write(LogLevel::Info, fmt::format(pattern, std::forward<A0>(a0), std::forward<A>(args)...));
}
template <class A0, class... A>
void Warning(fmt::format_string<A0, A...> pattern, A0&& a0, A&&... args) {
    Write(LogLevel::Warning, fmt::format(pattern, std::forward<A0>(a0), std::forward<A>(args)...));
}
template <class A0, class... A>
void Error(fmt::format_string<A0, A...> pattern, A0&& a0, A&&... args) {
    Write(LogLevel::Error, fmt::format(pattern, std::forward<A0>(a0), std::forward<A>(args)...));
}

// Text from outside the process (a web body or header, a key of a saved table) made safe for one log
// line: control characters and backslashes are escaped (a line break as \n, an escape as \x1b), each
// byte that starts no well-formed UTF-8 sequence becomes U+FFFD, and text longer than `limit` bytes is
// cut there (never inside a sequence) and ends with "... (N bytes)", N being its full length.
inline constexpr std::size_t kOutsideTextLimit = 300;
std::string Outside(std::string_view text, std::size_t limit = kOutsideTextLimit);
// The length of `text` cut to at most `limit` bytes, not inside a UTF-8 sequence.
std::size_t CutLength(std::string_view text, std::size_t limit);

void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);

// Lines below this level are not written to stderr (sinks still get every line).
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);

}  // namespace Log

// A sink that keeps every line written while it lives; for tests and for the in-game console.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // True when some line is exactly `text` (any level).
    bool Has(std::string_view text) const;
    bool Has(LogLevel level, std::string_view text) const;
    // True when some line contains `part`.
    bool Contains(std::string_view part) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace engine
