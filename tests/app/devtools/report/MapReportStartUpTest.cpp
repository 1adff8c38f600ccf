// The report scene's start-up root, and the report command's run on a copy of the player's progress.
#include "ReportWorld.h"

#include "app/App.h"
#include "data/orm/SQLiteConnection.h"
#include "engine/core/Log.h"
#include "framework/SC.h"
#include "online/TenjinService.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "rules/TimeManager.h"
#include "ui/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using reporttest::ReportWorld;

// The world is built for map 2, not the scene's own map 1, so the board checked below is the one
// handed to the root from outside.
TEST(MapReportRoot, StartsTheGamesServicesWithoutTheOnlineOnesAndSetsUpTheScenesBoardOnce) {
    std::vector<std::type_index> registered;
    // Subscribed before the world exists, so registrations made while the scene loads are caught
    // as well. The list and the subscription are declared first and therefore outlive the world,
    // which keeps the callback valid during its teardown.
    auto watch = tavro::SC::Registered().Subscribe([&](const std::type_info& t) { registered.emplace_back(t); });
    ReportWorld w(2);
    ASSERT_TRUE(w.Start());
    const std::vector<std::type_index> expected{
        typeid(kvx::SoundManager),    typeid(tavro::IUnitOfWork), typeid(kvx::TenjinService),
        typeid(sdk::IAttributionService), typeid(kvx::UserService), typeid(kvx::ProjectSQLiteDatabaseService),
        typeid(kvx::TimeManager),     typeid(kvx::ViewManager),   typeid(kvx::IClockViewManager)};
    // Compared as a whole and in order: an extra service, a missing one or a changed order fails
    // here.
    EXPECT_EQ(registered, expected);
    // The build's own version, without a skin.
    EXPECT_TRUE(w.harness.Log().Has("previous version: " QUORVELL_VERSION ", current version: " QUORVELL_VERSION));
    EXPECT_TRUE(w.harness.Log().Has("complete loading!"));

    // The sixteen player-row steps of start-up, in order.
    std::vector<std::string> steps;
    // This reads the declared list of steps and compares names and order; it does not watch the
    // steps run.
    for (const auto& step : kvx::UserService::StartUpSteps()) steps.emplace_back(step.Name);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "InitUserPet", "InitUserRuntime", "InitUserNode", "InitUserMap", "InitUserCard",
                         "InitUserCardSet", "InitUserCardRarity", "InitUserChestSequence", "InitUserBonusCardConfig",
                         "InitUserDailyDeal", "InitUserLaunchEnergyConfig", "InitUserQuest",
                         "InitUserSlotAndUserRewardQueue", "InitUserStoreProduct", "InitUserTutorial", "InitUserHistory"}));

    // One board, the scene's map 2, and the first tutorial skipped.
    int boards = 0;
    const engine::Transform& world = w.harness.Find("WorldRoot")->GetTransform();
    // Looks at the direct children of the world root. A root that set up its own board beside the
    // one it was given would bring the count to 2.
    for (std::size_t i = 0; i < world.ChildCount(); ++i)
        boards += world.GetChild(i).GetGameObject().GetComponent<kvx::MapView>() ? 1 : 0;
    EXPECT_EQ(boards, 1);
    ASSERT_FALSE(w.Board().NodeViewList.empty());
    // Node ids carry the map number in their hundreds: 201 / 100 is 2 in integer division, so an
    // id from 200 to 299 belongs to map 2.
    EXPECT_EQ(w.Board().NodeViewList.front()->NodeId / 100, 2);
    EXPECT_EQ(w.Board().MapMode, kvx::MapMode::Report);
    EXPECT_TRUE(w.Rules().IsInitTutorialFinished());
    w.harness.RunFrames(10);

    // Quitting saves through the clock into the run's own data folder.
    const std::string signOut = tavro::SC::Resolve<kvx::TimeManager>()->GetCurrentDateTime().ToString();
    // No frame runs between reading the clock and quitting, so the saved time can be compared for
    // equality.
    w.harness.Quit();
    // Opened by a connection of its own after the quit, so the value comes from the file and not
    // from rows in memory. The world is still in scope and keeps the data folder.
    tavro::SQLiteConnection c((w.data.Path() / "user.gamedata").string());
    std::string stored;
    // If the table has no row, the string stays empty and the comparison below fails.
    c.Query("SELECT sign_out_time FROM user_data", [&](const tavro::SQLiteStatement& row) { stored = row.ColumnText(0); });
    EXPECT_EQ(stored, signOut);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    // Keyed by file name, so comparing two of these maps finds added, removed and changed files
    // alike. Subfolders are not searched.
    std::map<std::string, std::string> contents;
    // Iterating a folder that does not exist would throw. The empty map is also what an empty
    // folder gives, so callers have to check existence separately.
    if (!std::filesystem::exists(folder)) return contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode keeps line endings untranslated, so the stored bytes are the file's own.
        std::ifstream in(entry.path(), std::ios::binary);
        contents[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return contents;
}

// Runs the whole command through RunApp and compares the player's folder before and after it, in
// three states of that folder.
TEST(ReportCommand, MeasuresACopyOfThePlayersProgressAndLeavesTheirFolderAsItWas) {
    struct Case {
        const char* what;
        bool finished;   // the stored setting says the initial tutorial is finished
        bool folder;     // the player's folder exists
        const char* progress;
    };
    // Only the first case has both a folder and the finished setting, and only there is progress
    // copied. A database whose settings do not say the tutorial is finished counts as no progress,
    // the same as having no folder.
    for (const Case& c : {Case{"finished", true, true, "copied from "}, Case{"unfinished", false, true, "fresh"},
                          Case{"no folder", false, false, "fresh"}}) {
        testing_support::GameState state;
        // A new folder for each round, so neither report files nor player files of an earlier case
        // are found by the next.
        engine::TempDir dir;
        const std::filesystem::path player = dir.Path() / "player";
        if (c.folder) {
            std::filesystem::create_directories(player);
            std::filesystem::copy_file(std::filesystem::path(QUORVELL_PACKAGE_DIR) / "user.gamedata", player / "user.gamedata");
            // A file next to the database that SQLite could act on if the database were opened in
            // place; the comparison after the run would show it changed or gone.
            dir.Write("player/user.gamedata-journal", "not a journal SQLite may roll back");
            if (c.finished) dir.Write("player/settings.json", R"({"init_tutorial_finish": 1})");
        }
        // Taken after the folder is set up and before the run, so it holds just what the case put
        // there.
        const auto before = Contents(player);
        kvx::AppOptions o;
        o.headless = true;
        o.dataDir = player;
        o.packageDir = QUORVELL_PACKAGE_DIR;
        o.seed = 1;
        kvx::ReportOptions report;
        report.launchCount = 2;
        // The first line of results begins with this angle, which the check on the report file
        // uses.
        report.firstAngle = 180;
        // The report goes beside the player's folder, not into it, so its file cannot count as a
        // change there.
        report.out = dir.Path();
        o.report = report;
        testing::internal::CaptureStdout();
        const int code = kvx::RunApp(o);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << c.what;
        // A copied run names the source folder after the words; a fresh one ends its line right
        // after "fresh".
        const std::string first = "report: map 1, launch-angle, progress " + std::string(c.progress) +
                                  (c.finished ? player.string() : "") + "\n";
        // Compares just the beginning, since the run prints more. Output that is too short fails
        // the comparison without throwing.
        EXPECT_EQ(printed.substr(0, first.size()), first) << c.what;
        EXPECT_NE(printed.find("report: 2 shots in "), std::string::npos) << c.what;
        EXPECT_EQ(Contents(player), before) << c.what << ": the player's files as they were, none added";
        // Needed besides the contents: a folder created empty by the run would give the same empty
        // map as no folder.
        EXPECT_EQ(std::filesystem::exists(player), c.folder) << c.what;
        std::ifstream file(dir.Path() / "launch_angle_report.txt");
        std::string header, line;
        std::getline(file, header);
        // The second line is the first one with results. If the file is missing, the line stays
        // empty and the check below fails.
        std::getline(file, line);
        EXPECT_EQ(line.substr(0, 4), "180 ") << c.what;
    }
}

// The time limit ends the run long before its launches are done, which must show in the exit code,
// the output and the log while the unfinished file is kept.
TEST(ReportCommand, ARunStoppedBeforeItsFileClosesFails) {
    testing_support::GameState state;
    engine::TempDir dir;
    kvx::AppOptions o;
    o.headless = true;
    o.dataDir = dir.Path() / "player";
    o.packageDir = QUORVELL_PACKAGE_DIR;
    o.seed = 1;
    o.seconds = 2;  // game-paced: two seconds of real time are far fewer than 500 launches at time scale 100
    kvx::ReportOptions report;
    report.launchCount = 500;
    report.out = dir.Path();
    o.report = report;
    // Set up before the run so that the message logged when it stops is counted.
    engine::LogCapture log;
    testing::internal::CaptureStdout();
    const int code = kvx::RunApp(o);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(printed.find("shots in"), std::string::npos);
    EXPECT_EQ(log.Count("report: stopped before the launch-angle report was written to its end; the lines so far stay"), 1u);
    std::ifstream file(dir.Path() / "launch_angle_report.txt");
    std::string header;
    std::getline(file, header);
    // The header is there although the run never finished. No result line is checked, because how
    // many angles fit into the time limit depends on the machine.
    EXPECT_EQ(header, "angle slot1 slot2 slot3 slot4 slot5 dungeon_hit_count max_node_coin");
}

}  // namespace
