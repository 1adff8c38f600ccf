// The script reference: how it lists a registry, and docs/SCRIPTS.md holding the game's, so a step or
// probe added without its line there fails here.
#include "devtools/script/ScriptReference.h"
#include "devtools/script/ScriptStep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kvx::script {
namespace {

// A factory for steps that pass at once; the listing test registers it everywhere because it reads
// names, usages and descriptions and runs no step.
std::unique_ptr<Step> Nothing(StepArgs&) {
    return Do([](ScriptContext&) { return StepResult::Passed(); });
}

ProbeReading Zero(ScriptContext&, const std::string&) { return ProbeReading::Of("0"); }

// The registrations are interleaved on purpose: a group can be reopened, steps are listed before
// probes even when the probe was added first, and a name added again moves to the group of its
// latest registration. So "moved" is expected under "earlier" only, and "empty", which gets no
// entry, is not printed.
TEST(ScriptReference, ListsTheGroupsAndTheirEntriesAsRegistered) {
    StepRegistry registry;
    registry.AddStep("loose", "loose", "added before any group", Nothing);
    registry.BeginGroup("later", "What the later group shares.");
    registry.AddStep("moved", "moved", "replaced below", Nothing);
    registry.AddProbe("reading", "reading ARGUMENT", "a probe", true, Zero);
    registry.AddStep("stays", "stays", "the second step", Nothing);
    registry.BeginGroup("earlier");
    // With its indent of six, the first wrapped line ends after "ab" at exactly 100 characters; "
    // cd" would make it 103, so the break falls there.
    registry.AddStep("first", "first SECONDS",
                     "wrapped at a hundred columns, the words kept whole: one two three four five six seven eight "
                     "ab cd ef",
                     Nothing);
    registry.BeginGroup("later");
    registry.AddStep("back", "back", "the later group goes on", Nothing);
    registry.BeginGroup("earlier");
    registry.AddStep("moved", "moved TEXT", "the replacement, listed where it was added", Nothing);
    registry.BeginGroup("empty");

    const std::string text = ScriptReference(registry);
    const std::string listed =
        "\nother\n-----\n"
        "  loose\n      added before any group\n"
        "\nlater\n-----\nWhat the later group shares.\n\n"
        "  stays\n      the second step\n"
        "  back\n      the later group goes on\n"
        "  probe reading ARGUMENT\n      a probe\n"
        "\nearlier\n-------\n"
        "  first SECONDS\n"
        "      wrapped at a hundred columns, the words kept whole: one two three four five six seven eight ab\n"
        "      cd ef\n"
        "  moved TEXT\n      the replacement, listed where it was added\n";
    // Only the tail is compared, which leaves the text before the groups free to change. The size
    // check must stop the test first, since the unsigned subtraction below would wrap on a shorter
    // text.
    ASSERT_GE(text.size(), listed.size());
    EXPECT_EQ(text.substr(text.size() - listed.size()), listed);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

// The fenced block that follows the reference's marker in docs/SCRIPTS.md; empty when there is none.
std::string DocumentedReference() {
    std::ifstream in(std::filesystem::path(QUORVELL_TESTS_DIR) / ".." / "docs" / "SCRIPTS.md");
    std::string block, line;
    bool marked = false, inside = false;
    while (std::getline(in, line)) {
        if (inside) {
            // The block is returned only at its closing fence, so an unclosed block, like a file
            // that cannot be opened, ends in the empty result below.
            if (line == "```") return block;
            block += line + '\n';
        } else if (line.starts_with("<!-- script-help")) {
            marked = true;
        } else if (marked && line == "```text") {
            inside = true;
        }
    }
    return {};
}

TEST(ScriptReference, DocsHoldEveryStepAndProbeAsTheGamePrintsThem) {
    const StepRegistry& registry = ScriptSteps();
    const std::string documented = DocumentedReference();
    ASSERT_FALSE(documented.empty()) << "docs/SCRIPTS.md has no reference block";
    std::vector<std::string> missing;
    // The line break and indent before a usage and the line break after it make the match a whole
    // line, so a usage that merely begins another one does not count. These loops name what is
    // missing; the full comparison below also catches order and wording.
    for (const auto& [name, step] : registry.Steps())
        if (documented.find("\n  " + step.usage + "\n") == std::string::npos) missing.push_back("step " + name);
    for (const auto& [name, probe] : registry.Probes())
        if (documented.find("\n  probe " + probe.usage + "\n") == std::string::npos) missing.push_back("probe " + name);
    EXPECT_TRUE(missing.empty()) << "docs/SCRIPTS.md misses " << testing::PrintToString(missing);
    EXPECT_EQ(documented, ScriptReference(registry))
        << "docs/SCRIPTS.md's reference is not what build/quorvell --script-help prints; "
           "bash scripts/script-docs.sh writes it again";
}

}  // namespace
}  // namespace kvx::script
