/*
 * Turns the text of a script line into a step object that can be polled. Tokenize splits the line,
 * StepRegistry::Make finds the entry by the first token and passes the rest as StepArgs to its
 * factory, and the factory usually returns a step made with Do or Until. Problems in the text are
 * thrown as ScriptSyntaxError while the script is being read, so they surface before any step
 * runs. The registry also holds the probes and the groups that list both kinds of names.
 */
#include "devtools/script/ScriptStep.h"

#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvx::script {

// Quotes have a meaning only at the start of a word: a"b is one plain token with the quote in it,
// while "" gives an empty quoted token. The quoted flag is kept because keywords, numbers and step
// names must be written without quotes.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    auto blank = [&](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // Other escapes are refused rather than taken literally, and so is a backslash
                    // at the very end of the line.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw ScriptSyntaxError("only \\\" and \\\\ may follow a backslash in a quoted text");
                    // The escaped character is fetched here and appended below, past the test for
                    // the closing quote, so \" does not end the text.
                    c = line[i++];
                }
                token.text += c;
            }
            if (!closed) throw ScriptSyntaxError("a quoted text is not closed");
            // Refuses "a"b, which would otherwise fall silently into two tokens.
            if (i < line.size() && !blank(line[i])) throw ScriptSyntaxError("a quoted text must end its word");
        } else {
            while (i < line.size() && !blank(line[i])) token.text += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// ---- arguments ----------------------------------------------------------------------------------

void StepArgs::Fail(std::string_view message) const { throw ScriptSyntaxError(fmt::format("{}: {}", step_, message)); }

// Hands out the next token and moves past it; what names the missing argument in the error.
Token StepArgs::Next(std::string_view what) {
    if (AtEnd()) Fail(fmt::format("expects {}", what));
    return tokens_[next_++];
}

double StepArgs::Number(std::string_view what) {
    Token t = Next(what);
    double value = 0;
    const char* end = t.text.data() + t.text.size();
    // The whole token has to be used up, which the ptr test checks: "1.5" and "1e3" are read,
    // "12x" is not. from_chars does not depend on the locale and takes no leading plus sign; "inf"
    // and "nan" do parse and are refused by isfinite.
    auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    if (t.quoted || ec != std::errc() || ptr != end || !std::isfinite(value))
        Fail(fmt::format("{} must be a number, not \"{}\"", what, t.text));
    return value;
}

double StepArgs::Seconds(std::string_view what) {
    double value = Number(what);
    // Zero is allowed and -0.5 is not.
    if (value < 0) Fail(fmt::format("{} must not be negative", what));
    return value;
}

std::int64_t StepArgs::Integer(std::string_view what) {
    Token t = Next(what);
    std::int64_t value = 0;
    const char* end = t.text.data() + t.text.size();
    // "3.5" stops at the point and is refused because ptr is not at the end; a value too large for
    // 64 bits is reported through ec.
    auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    if (t.quoted || ec != std::errc() || ptr != end) Fail(fmt::format("{} must be a whole number, not \"{}\"", what, t.text));
    return value;
}

std::string StepArgs::Choice(std::string_view what, std::initializer_list<std::string_view> words) {
    Token t = Next(what);
    std::string list;
    // The list for the error text grows while the words are compared, so it is complete exactly
    // when none matched. Fail throws, which is why nothing is returned after it.
    for (std::string_view w : words) {
        if (!t.quoted && t.text == w) return t.text;
        list += (list.empty() ? "" : ", ") + std::string(w);
    }
    Fail(fmt::format("{} must be one of {}, not \"{}\"", what, list, t.text));
}

// Takes the token only when it matches and leaves it in place otherwise, so optional parts can be
// tried in turn. A quoted word is no keyword, which lets a script pass a text that happens to read
// like one.
bool StepArgs::Keyword(std::string_view keyword) {
    if (AtEnd() || tokens_[next_].quoted || tokens_[next_].text != keyword) return false;
    ++next_;
    return true;
}

// Empty only when the keyword is not next. Once the keyword has been taken, a missing or negative
// number is an error.
std::optional<double> StepArgs::SecondsAfter(std::string_view keyword) {
    if (!Keyword(keyword)) return std::nullopt;
    return Seconds(fmt::format("seconds after \"{}\"", keyword));
}

void StepArgs::End() {
    if (!AtEnd()) Fail(fmt::format("does not expect \"{}\"", tokens_[next_].text));
}

// ---- step shapes --------------------------------------------------------------------------------

namespace {

// Runs its function at each poll and returns the result as it is; a result other than Running
// makes that a single call.
class OnceStep final : public Step {
public:
    explicit OnceStep(std::function<StepResult(ScriptContext&)> run) : run_(std::move(run)) {}
    StepResult Poll(ScriptContext& context) override { return run_(context); }

private:
    std::function<StepResult(ScriptContext&)> run_;
};

// Polls a check until it gives a final result or the time-out has passed, measured in unscaled
// time.
class UntilStep final : public Step {
public:
    UntilStep(std::optional<double> timeout, std::function<StepResult(ScriptContext&)> check)
        : timeout_(timeout), check_(std::move(check)) {}

    StepResult Poll(ScriptContext& context) override {
        const engine::Ticks now = context.Platform().GetClock().UnscaledTicks();
        // Time starts at the first poll and not when the script is read, so earlier steps do not
        // use up the time-out.
        if (!start_) start_ = now;
        // The check comes before the time-out test, so a condition met in the very frame of the
        // deadline still counts, and a time-out of 0 allows exactly one check.
        StepResult result = check_(context);
        if (result.state != StepResult::State::Running) return result;
        if (timeout_ && now - *start_ >= engine::SecondsToTicks(*timeout_)) {
            std::string detail = fmt::format("timed out after {} s", *timeout_);
            // The detail of the last unfinished check is added to tell what was still being waited
            // for.
            if (!result.detail.empty()) detail += "; " + result.detail;
            // Stop rather than Failed: the steps after a wait that timed out are not run.
            return StepResult::Stop(std::move(detail));
        }
        return result;
    }

private:
    std::optional<double> timeout_;
    std::function<StepResult(ScriptContext&)> check_;
    std::optional<engine::Ticks> start_;
};

}  // namespace

std::unique_ptr<Step> Do(std::function<StepResult(ScriptContext&)> run) {
    return std::make_unique<OnceStep>(std::move(run));
}

// Without a time-out the step waits for as long as the run lasts.
std::unique_ptr<Step> Until(std::optional<double> timeoutSeconds, std::function<StepResult(ScriptContext&)> check) {
    return std::make_unique<UntilStep>(timeoutSeconds, std::move(check));
}

// ---- the registry -------------------------------------------------------------------------------

void StepRegistry::BeginGroup(std::string name, std::string about) {
    // Beginning a group that exists goes back to it, so several places can add to one group; its
    // text is replaced only by one that is not empty.
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == name; });
    if (it == groups_.end()) it = groups_.insert(groups_.end(), Group{std::move(name), std::move(about), {}, {}});
    else if (!about.empty()) it->about = std::move(about);
    // Kept as an index because a later insert may move the groups in memory.
    current_ = static_cast<std::size_t>(it - groups_.begin());
}

// Names added before any BeginGroup land in a group called "other".
StepRegistry::Group& StepRegistry::CurrentGroup() {
    if (groups_.empty()) BeginGroup("other");
    return groups_[current_];
}

void StepRegistry::AddStep(std::string name, std::string usage, std::string meaning, Factory make) {
    Group& group = CurrentGroup();
    // Registering a name again replaces its entry and moves it to the current group, so it is
    // listed once. The loop changes the lists inside the groups and not groups_ itself, so the
    // reference above stays valid.
    for (Group& g : groups_) std::erase(g.steps, name);
    group.steps.push_back(name);
    steps_[std::move(name)] = StepEntry{std::move(usage), std::move(meaning), std::move(make)};
}

void StepRegistry::AddProbe(std::string name, std::string usage, std::string meaning, bool takesArgument,
                            ProbeRead read) {
    Group& group = CurrentGroup();
    for (Group& g : groups_) std::erase(g.probes, name);
    group.probes.push_back(name);
    // The name is moved from here, so it has to be in the group's list already.
    probes_[std::move(name)] = ProbeEntry{std::move(usage), std::move(meaning), takesArgument, std::move(read)};
}

const StepRegistry::StepEntry* StepRegistry::FindStep(std::string_view name) const {
    auto it = steps_.find(name);
    return it == steps_.end() ? nullptr : &it->second;
}

const StepRegistry::ProbeEntry* StepRegistry::FindProbe(std::string_view name) const {
    auto it = probes_.find(name);
    return it == probes_.end() ? nullptr : &it->second;
}

std::unique_ptr<Step> StepRegistry::Make(std::vector<Token> tokens) const {
    if (tokens.empty()) throw ScriptSyntaxError("an empty step");
    // A copy, since the token is erased from the list below while its text is still needed.
    Token name = tokens.front();
    // A quoted first word is not looked up and is reported as an unknown step.
    const StepEntry* entry = name.quoted ? nullptr : FindStep(name.text);
    if (!entry) throw ScriptSyntaxError(fmt::format("unknown step \"{}\"", name.text));
    tokens.erase(tokens.begin());
    StepArgs args(*this, name.text, std::move(tokens));
    try {
        std::unique_ptr<Step> step = entry->make(args);
        // Catches leftover arguments even when the factory did not check for them, as in "buy gems
        // after 2 failed".
        args.End();
        return step;
    } catch (const ScriptSyntaxError& e) {
        // The usage is added here in one place, so factories and StepArgs need only name the
        // problem.
        throw ScriptSyntaxError(fmt::format("{} (usage: {})", e.what(), entry->usage));
    }
}

// Built with the built-in steps on the first call and shared from then on; as the reference is not
// const, callers can add steps of their own before a script is read.
StepRegistry& ScriptSteps() {
    static StepRegistry registry = [] {
        StepRegistry r;
        AddBuiltInSteps(r);
        return r;
    }();
    return registry;
}

}  // namespace kvx::script
