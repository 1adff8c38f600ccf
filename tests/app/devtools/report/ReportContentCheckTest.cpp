// The content check of the report scene on a copy of the built package whose report panel lists four
// drop counters and whose first pocket plays a skeleton without the pocket looks.
#include "app/GameTypes.h"
#include "devtools/addressed/AddressedContent.h"
#include "devtools/checks/ContentCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Replaces the first occurrence only. When the text is not found, the assertion leaves this
// function but not the calling test, which goes on with the file unpatched and is already marked
// as failed.
void Patch(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // Opening the file for writing empties it, so its text must have been read in full by now. The
    // unnamed stream closes at the end of the statement, so later readers see the whole file.
    std::ofstream(file) << text;
}

TEST(ReportContentCheck, AReportPanelWithFourDropCountersOrAPocketWithoutItsLooksFails) {
    const std::filesystem::path package = QUORVELL_PACKAGE_DIR;
    engine::TempDir copy;
    // The copy takes the patches, so the built package stays as it is for other tests.
    std::filesystem::copy(package / "assets", copy.Path() / "assets", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(package / "app.gamedata", copy.Path() / "app.gamedata");
    const auto panel = copy.Path() / "assets/Prefabs/UI/Report/MapReportPanel.json";
    // The comma and line break go with the entry, which keeps the list valid JSON with four of its
    // five counters.
    Patch(panel, "\"MapReportPanel/Counts/Badge4/Count4\",\n", "");
    // The first match is the first pocket's skeleton, so the expected problems name index 0 and
    // the other pockets keep theirs.
    Patch(panel, "\"skeletonDataPath\": \"Animations/SkeletonData/UI/Slot_SkeletonData\"",
          "\"skeletonDataPath\": \"Animations/SkeletonData/UI/Hint_SkeletonData\"");
    const auto problems = kvx::CheckContent(copy.Path() / "assets", kvx::RegisterGameTypes,
                                            kvx::GameAddressedContent(copy.Path() / "app.gamedata"),
                                            copy.Path() / "app.gamedata")
                              .Problems;
    const std::string where = "scenes/MapReport.json: UIRoot/MapReportPanel MapReportPanelView: ";
    // The patched skeleton is the first pocket's only.
    std::vector<std::string> expected;
    for (const char* look : {"Idle1", "TransitionIn2", "Idle2", "TransitionIn3", "Idle3", "TransitionOut2", "TransitionOut3"})
        expected.push_back(where + "the skeleton \"Animations/SkeletonData/UI/Hint_SkeletonData\" of field "
                                   "\"SlotAnimatorList[0]\" has no animation \"" + look + "\"");
    expected.push_back(where + "list \"SlotTextList\" has 4 entries, not 5 (used by MapReportPanelView.Init)");
    // Seven missing animations and one short list, in this order and nothing else, so the
    // unpatched rest of the content must be free of problems too.
    EXPECT_EQ(problems, expected);
}

}  // namespace
