// The merge of report files, and the report command's options.
#include "devtools/report/ReportMerge.h"
#include "devtools/report/ReportOptions.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads in binary so the comparison sees the exact bytes, line ends included. A file that can't be
// opened reads as an empty string, so a merge that wrote nothing shows up as a mismatch in the
// caller's comparison.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kHeader = "angle slot1 slot2 slot3 slot4 slot5 dungeon_hit_count max_node_coin\n";

// Rows pair up by angle: slot and dungeon counts add, while the last column keeps the larger
// value. For angle 0, hits are 0 + 2 = 2 and the largest shot is max(20, 40) = 40. For angle 90, 7
// hits plus the 64-bit maximum stay at that maximum instead of wrapping negative.
TEST(ReportMerge, SumsTheDropsAndHitsOfEachAngleAndKeepsTheLargestShot) {
    engine::TempDir dir;
    const auto a = dir.Write("a.txt", std::string(kHeader) + "0 1 2 3 4 0 0 20\n90 5 0 0 0 5 7 9223372036854775807\n");
    const auto b = dir.Write("b.txt", std::string(kHeader) + "0 1 1 1 1 6 2 40\n90 0 0 10 0 0 9223372036854775807 3\n");
    ASSERT_EQ(kvx::MergeReports(dir.Path() / "out.txt", {a, b}), 0);
    EXPECT_EQ(Read(dir.Path() / "out.txt"),
              std::string(kHeader) + "0 2 3 4 5 6 2 40\n90 5 0 10 0 5 9223372036854775807 9223372036854775807\n");
}

// Buildings are matched by id, and one found in only some of the files is still kept: 102 is
// missing from the first and lands between 101 and 104. Its sum, the 64-bit maximum plus 1, stays
// at the maximum. The two closing lines add up separately, 3000 + 200 + 0 = 3200 and 10 + 5 + 0 =
// 15.
TEST(ReportMerge, SumsTheCoinsOfEveryBuildingOfEitherRunAndBothTotals) {
    engine::TempDir dir;
    const auto a = dir.Write("a.txt", "101, 500\n104, 7\n3000\n10\n");
    const auto b = dir.Write("b.txt", "101, 20\n102, 9223372036854775807\n104, 1\n200\n5\n");
    const auto c = dir.Write("c.txt", "102, 1\n0\n0\n");
    ASSERT_EQ(kvx::MergeReports(dir.Path() / "out.txt", {a, b, c}), 0);
    EXPECT_EQ(Read(dir.Path() / "out.txt"), "101, 520\n102, 9223372036854775807\n104, 8\n3200\n15\n");
}

TEST(ReportMerge, RefusesOtherAnglesMixedKindsAndMalformedLinesNamingFileAndLine) {
    engine::TempDir dir;
    const auto good = dir.Write("good.txt", std::string(kHeader) + "0 1 2 3 4 0 0 20\n5 1 1 1 1 1 0 3\n");
    struct Case {
        const char* what;
        const char* text;
        const char* message;  // after "merge: " and the file's path
    };
    const Case cases[] = {
        {"another angle", "0 1 2 3 4 0 0 20\n10 1 1 1 1 1 0 3\n", ":3: the angles differ"},
        {"fewer angles", "0 1 2 3 4 0 0 20\n", ":3: the angles differ"},
        {"a missing number", "0 1 2 3 4 0 20\n5 1 1 1 1 1 0 3\n", ":2: expected eight whole numbers"},
        {"a word", "0 1 2 3 4 0 0 20\n5 1 x 1 1 1 0 3\n", ":3: expected eight whole numbers"},
    };
    for (const Case& c : cases) {
        const auto bad = dir.Write("bad.txt", std::string(kHeader) + c.text);
        // Puts known content back before each case, so a refused merge that had already opened or
        // emptied the output would be noticed.
        dir.Write("out.txt", "kept");
        // A capture for each case, because the first two expect the same message and one must not
        // pass on the other's log.
        engine::LogCapture log;
        EXPECT_EQ(kvx::MergeReports(dir.Path() / "out.txt", {good, bad}), 1) << c.what;
        EXPECT_TRUE(log.Contains("merge: " + bad.string() + c.message)) << c.what;
        EXPECT_EQ(Read(dir.Path() / "out.txt"), "kept") << c.what << ": OUT untouched";
    }
    // Well formed on its own; it is refused only because a launch-angle report comes before it.
    // Listed first in the second merge, it lets the malformed separator in the other file be the
    // error.
    const auto coins = dir.Write("coins.txt", "101, 5\n1\n2\n");
    const auto word = dir.Write("word.txt", "101; 5\n1\n2\n");
    engine::LogCapture log;
    EXPECT_EQ(kvx::MergeReports(dir.Path() / "out.txt", {good, coins}), 1);
    EXPECT_TRUE(log.Contains("merge: " + coins.string() + ":1: a node-coin report among launch-angle reports"));
    EXPECT_EQ(kvx::MergeReports(dir.Path() / "out.txt", {coins, word}), 1);
    EXPECT_TRUE(log.Contains("merge: " + word.string() + ":1: expected \"{building id}, {coins}\""));
    EXPECT_EQ(Read(dir.Path() / "out.txt"), "kept");
}

TEST(ReportOptions, RefusesEachBadValueNamingItsOption) {
    engine::TempDir dir;
    dir.Write("assets/Prefabs/World/Map/Map1.json", "{}");
    dir.Write("assets/Prefabs/World/Pool/Map1PoolManager.json", "{}");
    dir.Write("assets/Prefabs/World/Map/DailySpinMap.json", "{}");
    struct Case {
        kvx::ReportArguments arguments;
        const char* error;  // empty: accepted
    };
    // Starts from a request that is valid as it stands and applies one change, so a refusal can
    // only come from the changed value.
    auto with = [&](auto change) {
        kvx::ReportArguments a;
        a.kind = "launch-angle";
        a.out = dir.Path().string();
        change(a);
        return a;
    };
    const Case cases[] = {
        {with([](auto&) {}), ""},
        {with([](auto& a) { a.kind = "angles"; }), "--report angles: expected launch-angle, node-coin or scene"},
        {with([](auto& a) { a.board = "daily-spin"; }), ""},
        {with([](auto& a) { a.board = "spin"; }), "--board spin: expected map or daily-spin"},
        {with([](auto& a) { a.map = "9"; }), "--map 9: the package has no board Prefabs/World/Map/Map9"},
        {with([](auto& a) { a.map = "0"; }), "--map 0: expected a map number"},
        {with([](auto& a) { a.launchCount = "0"; }), "--launch-count 0: expected a whole number of 1 or more"},
        {with([](auto& a) { a.firstAngle = "361"; }), "--first-angle 361: expected a whole number of degrees from 0 to 360"},
        {with([](auto& a) { a.firstAngle = "200"; }), ""},
        {with([](auto& a) { a.addAngle = "0"; }), "--add-angle 0: expected a whole number of degrees of 1 or more"},
        {with([](auto& a) { a.addAngle = "-5"; }), "--add-angle -5: expected a whole number of degrees of 1 or more"},
        {with([](auto& a) { a.arrowPeriod = "0"; }), "--arrow-period 0: expected seconds above 0"},
        {with([](auto& a) { a.arrowPeriod = "0.75"; }), ""},
        {with([](auto& a) { a.launchForce = "-1"; }), "--launch-force -1: expected a whole force above 0"},
        {with([&dir](auto& a) { a.out = (dir.Path() / "none").string(); }), "expected an existing folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = kvx::ParseReportOptions(c.arguments, dir.Path() / "assets", error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(options.has_value()) << error;
        } else {
            EXPECT_FALSE(options.has_value()) << c.error;
            // Looks for a part of the message, since the folder case leaves out the temporary
            // path, which differs from run to run.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    // No map is set here, so the text also shows that the map defaults to 1 and that the daily
    // spin board still takes its pool from a numbered map.
    auto options = kvx::ParseReportOptions(with([](auto& a) { a.board = "daily-spin"; }), dir.Path() / "assets", error);
    ASSERT_TRUE(options);
    EXPECT_EQ(kvx::ReportBoardText(*options), "daily-spin (pool of map 1)");
}

}  // namespace
