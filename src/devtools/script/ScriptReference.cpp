/*
 * Builds the plain-text reference from the registry itself, so a step or probe that is registered
 * with its usage and meaning shows up without further work. The introduction comes first, then the
 * groups with their entries, and AppendWrapped lays out the running text. Everything is appended
 * to one string that the caller gets back.
 */
#include "devtools/script/ScriptReference.h"

#include "devtools/script/ScriptStep.h"

#include <string_view>

namespace kvx::script {

namespace {

constexpr std::size_t kWidth = 100;

constexpr std::string_view kIntroduction =
    "Developer scripts: build/quorvell --script FILE runs the steps of FILE against the game, headless or in "
    "the window, then quits (docs/SCRIPTS.md tells what a run prints). A script is a text file of steps, one a "
    "line; blank lines and lines starting with # are skipped. A step is its name and its arguments, separated "
    "by blanks; a text with blanks is written in double quotes (\\\" and \\\\ inside). Every line is read "
    "before the run starts: a line that cannot be read is reported with its number and nothing runs. A failed "
    "expectation lets the script go on; a time-out or a gesture whose target is missing stops it. Times are "
    "real (unscaled) seconds, virtual ones when headless, so they go on while a panel stops game time. The "
    "steps expect and wait-for read the probes that every group lists.";

// `text` wrapped at kWidth columns, every line starting with `indent` blanks.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent) {
    // Words are put together again with single blanks, so runs of blanks in the text vanish. Only
    // ' ' separates words.
    const std::string margin(indent, ' ');
    std::string line = margin;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(i, end - i);
        i = end;
        // Reached with an empty word when just blanks were left at the end of the text.
        if (word.empty()) break;
        // The 1 is the blank before the word: on a line of 94 columns a word of 5 makes exactly
        // 100 and stays, a word of 6 moves on. A word too long for any line is not split; the
        // first test keeps it from leaving an empty line before it.
        if (line.size() > indent && line.size() + 1 + word.size() > kWidth) {
            out += line + '\n';
            line = margin;
        }
        if (line.size() > indent) line += ' ';
        line += word;
    }
    if (line.size() > indent) out += line + '\n';
}

// The meaning is indented deeper than the usage, which sets the entries apart without blank lines.
void AppendEntry(std::string& out, std::string_view usage, std::string_view meaning) {
    AppendWrapped(out, usage, 2);
    AppendWrapped(out, meaning, 6);
}

}  // namespace

std::string ScriptReference(const StepRegistry& registry) {
    std::string out;
    AppendWrapped(out, kIntroduction, 0);
    for (const StepRegistry::Group& group : registry.Groups()) {
        // A group can be empty because it was begun and not filled, or because its names were
        // registered again under another group.
        if (group.steps.empty() && group.probes.empty()) continue;
        out += '\n' + group.name + '\n' + std::string(group.name.size(), '-') + '\n';
        if (!group.about.empty()) {
            AppendWrapped(out, group.about, 0);
            out += '\n';
        }
        for (const std::string& name : group.steps) {
            // A name enters a group's list in AddStep together with its entry, so the lookup finds
            // it and can be dereferenced; the probes below work the same way.
            const StepRegistry::StepEntry& step = *registry.FindStep(name);
            AppendEntry(out, step.usage, step.meaning);
        }
        for (const std::string& name : group.probes) {
            const StepRegistry::ProbeEntry& probe = *registry.FindProbe(name);
            AppendEntry(out, "probe " + probe.usage, probe.meaning);
        }
    }
    return out;
}

}  // namespace kvx::script
