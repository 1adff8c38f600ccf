#pragma once
// The vocabulary of developer scripts: a step is one line, its first word the step's name and the rest
// its arguments (words, numbers, or "double-quoted texts" with \" and \\ inside). A registry maps each
// step name to the factory that reads its arguments and makes the step, and each probe name (what
// `expect` reads: an object's text, a rules value, a stored setting) to its reader. Every entry carries
// its usage and what it does, in groups, and --script-help prints them (ScriptReference.h). The built-in
// steps and probes are in BuiltInSteps.h; other code adds its own to ScriptSteps() before a run.
//
// A step is made when the script is read (so every line is checked before anything runs) and polled
// by the runner once per frame, before the frame, until it answers passed or failed.

#include <charconv>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::script {

class ScriptContext;
class StepRegistry;

// The whole of `text` read as a number of type T (a probe's argument, say), or none.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A script line that cannot be read: the runner reports it with the line number and runs nothing.
class ScriptSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    bool quoted = false;  // written "like this": always text, never a keyword or a number
};

// The words of one line; a syntax error for an unclosed quote or a bad escape.
std::vector<Token> Tokenize(std::string_view line);

// A step's arguments, read front to back. Every reader throws ScriptSyntaxError naming what the step
// expected, so factories read straight through and finish with End().
class StepArgs {
public:
    StepArgs(const StepRegistry& registry, std::string step, std::vector<Token> tokens)
        : registry_(registry), step_(std::move(step)), tokens_(std::move(tokens)) {}

    // The registry the step is made from (its probes, for steps that read them).
    const StepRegistry& Registry() const { return registry_; }
    const std::string& Step() const { return step_; }
    bool AtEnd() const { return next_ >= tokens_.size(); }
    // The next argument of any kind; `what` names it in the error.
    Token Next(std::string_view what);
    std::string Text(std::string_view what) { return Next(what).text; }
    double Number(std::string_view what);
    // A number of seconds, zero or more.
    double Seconds(std::string_view what);
    std::int64_t Integer(std::string_view what);
    // One of `words` (unquoted).
    std::string Choice(std::string_view what, std::initializer_list<std::string_view> words);
    // Takes the next argument when it is the unquoted word `keyword`.
    bool Keyword(std::string_view keyword);
    // "KEYWORD SECONDS" when it comes next, else none.
    std::optional<double> SecondsAfter(std::string_view keyword);
    // The arguments must all have been read.
    void End();

    [[noreturn]] void Fail(std::string_view message) const;

private:
    const StepRegistry& registry_;
    std::string step_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

struct StepResult {
    enum class State { Running, Passed, Failed };
    State state = State::Running;
    std::string detail;  // what was seen (passed) or what went wrong (failed)
    bool stopsScript = false;  // a failure after which the following steps cannot make sense

    // `detail`: what a waiting step has seen so far (reported when it times out).
    static StepResult Running(std::string detail = {}) { return {State::Running, std::move(detail)}; }
    static StepResult Passed(std::string detail = {}) { return {State::Passed, std::move(detail)}; }
    static StepResult Failed(std::string detail) { return {State::Failed, std::move(detail)}; }
    // A failure that ends the script: a time-out, or an action whose target is not there.
    static StepResult Stop(std::string detail) { return {State::Failed, std::move(detail), true}; }
};

class Step {
public:
    virtual ~Step() = default;
    virtual StepResult Poll(ScriptContext& context) = 0;
};

// A step done in one poll.
std::unique_ptr<Step> Do(std::function<StepResult(ScriptContext&)> run);
// A step polled until `check` answers something other than Running. After `timeoutSeconds` of real
// (unscaled) time from its first poll it stops the script with "timed out after S s" and the detail
// of the last Running answer. No time-out when `timeoutSeconds` is none.
std::unique_ptr<Step> Until(std::optional<double> timeoutSeconds, std::function<StepResult(ScriptContext&)> check);

// What a probe read: a value, or why there is none.
struct ProbeReading {
    std::optional<std::string> value;
    std::string problem;

    static ProbeReading Of(std::string v) { return {std::move(v), {}}; }
    static ProbeReading Unreadable(std::string why) { return {std::nullopt, std::move(why)}; }
};

class StepRegistry {
public:
    using Factory = std::function<std::unique_ptr<Step>(StepArgs&)>;
    using ProbeRead = std::function<ProbeReading(ScriptContext&, const std::string& argument)>;

    struct StepEntry {
        std::string usage;    // "wait SECONDS"
        std::string meaning;  // "let that much time run"
        Factory make;
    };
    struct ProbeEntry {
        std::string usage;  // "text PATH"
        std::string meaning;
        bool takesArgument = false;
        ProbeRead read;
    };
    // The steps and probes added after one BeginGroup, each list in the order of adding.
    struct Group {
        std::string name;
        std::string about;  // what the group's entries share (a log they start, a word they read), or empty
        std::vector<std::string> steps;
        std::vector<std::string> probes;
    };

    // The group the entries added next belong to; a name begun before goes on where it ended. Entries
    // added before any group belong to "other".
    void BeginGroup(std::string name, std::string about = {});
    // A later entry of the same name replaces the earlier one, and moves to the group begun last.
    void AddStep(std::string name, std::string usage, std::string meaning, Factory make);
    void AddProbe(std::string name, std::string usage, std::string meaning, bool takesArgument, ProbeRead read);
    const StepEntry* FindStep(std::string_view name) const;
    const ProbeEntry* FindProbe(std::string_view name) const;
    const std::map<std::string, StepEntry, std::less<>>& Steps() const { return steps_; }
    const std::map<std::string, ProbeEntry, std::less<>>& Probes() const { return probes_; }
    // In the order they were begun.
    const std::vector<Group>& Groups() const { return groups_; }

    // The step of one tokenized line (its first token names it); ScriptSyntaxError when it cannot be made.
    std::unique_ptr<Step> Make(std::vector<Token> tokens) const;

private:
    Group& CurrentGroup();

    std::map<std::string, StepEntry, std::less<>> steps_;
    std::map<std::string, ProbeEntry, std::less<>> probes_;
    std::vector<Group> groups_;
    std::size_t current_ = 0;  // index into groups_, when there is one
};

// The registry the game's --script option uses: the built-in steps and probes, and whatever other code
// has added.
StepRegistry& ScriptSteps();

}  // namespace kvx::script
