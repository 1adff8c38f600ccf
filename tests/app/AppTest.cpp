#include "app/App.h"
#include "data/orm/SQLiteConnection.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A headless run of 5 s of the game on the build's package.
kvx::AppOptions GameRun(const std::filesystem::path& dataDir) {
    kvx::AppOptions o;
    o.headless = true;
    o.seconds = 5;
    o.dataDir = dataDir;
    o.packageDir = QUORVELL_PACKAGE_DIR;
    return o;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(App, HeadlessRunMakesTheDataFolderAndQuitsThroughTheNotice) {
    engine::TempDir dir;
    engine::LogCapture log;
    kvx::AppOptions o;
    o.headless = true;
    o.frames = 10;
    o.dataDir = dir.Path() / "new" / "data";
    o.packageDir = dir.Path() / "package";
    EXPECT_EQ(kvx::RunApp(o), 0);
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));
    EXPECT_TRUE(std::filesystem::exists(o.dataDir / "settings.json"));
    EXPECT_TRUE(log.Has("application quitting"));
    EXPECT_TRUE(log.Contains("the package has no content folder"));
}

TEST(App, PauseAndResumeComeAtTheirVirtualTimes) {
    engine::TempDir dir;
    engine::LogCapture log;
    kvx::AppOptions o;
    o.headless = true;
    o.seconds = 3;
    o.pauseAt = 1;
    o.resumeAt = 2;
    o.dataDir = dir.Path();
    o.packageDir = dir.Path() / "no-package";
    EXPECT_EQ(kvx::RunApp(o), 0);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"application paused", "application resumed", "application quitting"}));
}

// The game as the executable runs it, on the build's package: a fresh data folder starts a new player,
// and the progress file is kept from then on only once the initial tutorial is finished.
TEST(App, AHeadlessRunStartsTheGameAndQuitsThroughTheStartUpRoot) {
    engine::TempDir dir;
    const kvx::AppOptions o = GameRun(dir.Path());
    {
        engine::LogCapture log;
        EXPECT_EQ(kvx::RunApp(o), 0);
        const std::vector<std::string> milestones{"previous version: ", "init adsservice", "start loading!",
                                                  "complete loading!", "ViewManager.Init: "};
        auto texts = log.Texts();
        auto at = texts.begin();
        for (const auto& part : milestones) {
            at = std::find_if(at, texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
            EXPECT_NE(at, texts.end()) << "missing or out of order: " << part;
        }
        EXPECT_TRUE(log.Has("application quitting"));
    }
    auto count = [&](const std::string& sql) {
        tavro::SQLiteConnection c((dir.Path() / "user.gamedata").string());
        return c.ExecuteScalar(sql);
    };
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'user\\_%' ESCAPE '\\'"),
              20);
    EXPECT_EQ(count("SELECT count(*) FROM user_data"), 1);
    EXPECT_EQ(engine::FileSettings(dir.Path() / "settings.json").GetString("kvx_app_version"), QUORVELL_VERSION);

    // A mark in the progress file shows whether the next run keeps it.
    for (bool finished : {true, false}) {
        {
            tavro::SQLiteConnection c((dir.Path() / "user.gamedata").string());
            c.Execute("UPDATE user_player SET player_name = 'Kept'");
        }
        {
            engine::FileSettings settings(dir.Path() / "settings.json");
            if (finished)
                settings.SetInt("init_tutorial_finish", 1);
            else
                settings.DeleteKey("init_tutorial_finish");
            ASSERT_TRUE(settings.Save());
        }
        EXPECT_EQ(kvx::RunApp(o), 0);
        EXPECT_EQ(count("SELECT count(*) FROM user_player WHERE player_name = 'Kept'"), finished ? 1 : 0) << finished;
    }
}

// The shipped content holds every name the code addresses, with the types the game registers.
TEST(App, TheContentCheckFindsNoProblemInThePackage) {
    engine::LogCapture log;
    kvx::AppOptions o;
    o.checkContent = true;
    o.packageDir = QUORVELL_PACKAGE_DIR;
    EXPECT_EQ(kvx::RunApp(o), 0);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().text, "0 problems") << testing::PrintToString(log.Texts());
}

// A player's progress in a data folder: 777777 coins and the initial tutorial finished.
struct PlayedFolder {
    PlayedFolder() {
        EXPECT_EQ(kvx::RunApp(o), 0);
        Progress().Execute("UPDATE user_data SET user_coin = 777777");
        Progress().Execute(
            "INSERT OR REPLACE INTO user_tutorial (tutorial_id, action_type, recorded) VALUES (501, 'Finished', 1)");
    }
    tavro::SQLiteConnection Progress() { return tavro::SQLiteConnection((dir.Path() / "user.gamedata").string()); }
    std::int64_t Coins() { return Progress().ExecuteScalar("SELECT user_coin FROM user_data"); }
    void WriteSettings(const std::string& text) {
        std::ofstream(dir.Path() / "settings.json", std::ios::trunc) << text;
    }
    std::vector<std::filesystem::path> Backups() {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".bak") found.push_back(entry.path());
        return found;
    }

    engine::TempDir dir;
    kvx::AppOptions o = GameRun(dir.Path());
};

// Lost settings never cost the player's progress: the flag is restored from what the progress file shows,
// and a fresh copy that does replace progress keeps it beside as a dated backup.
TEST(App, ProgressSurvivesLostSettingsAndAFreshCopyKeepsABackup) {
    PlayedFolder folder;
    for (const char* settings : {"x", "", "{\"init_tutorial_finish\": 1.0}", "{\"init_tutorial_finish\": \"1\"}"}) {
        folder.WriteSettings(settings);
        engine::LogCapture log;
        EXPECT_EQ(kvx::RunApp(folder.o), 0) << settings;
        EXPECT_EQ(folder.Coins(), 777777) << settings;
        EXPECT_EQ(engine::FileSettings(folder.dir.Path() / "settings.json").GetInt("init_tutorial_finish"), 1)
            << settings;
        EXPECT_EQ(log.Count("the stored setting init_tutorial_finish is " +
                            std::string(*settings == '{' ? "not 1" : "unreadable") +
                            ", but user.gamedata shows the initial tutorial finished: the progress is kept and the "
                            "setting restored to 1"),
                  1u)
            << settings;
    }
    EXPECT_TRUE(folder.Backups().empty());

    // The tutorial not finished and no flag: the start takes a fresh copy, the old progress kept beside.
    folder.Progress().Execute("UPDATE user_tutorial SET action_type = 'None' WHERE tutorial_id = 501");
    folder.WriteSettings("{}");
    engine::LogCapture log;
    EXPECT_EQ(kvx::RunApp(folder.o), 0);
    EXPECT_NE(folder.Coins(), 777777);
    const auto backups = folder.Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(tavro::SQLiteConnection(backups[0].string()).ExecuteScalar("SELECT user_coin FROM user_data"), 777777);
    EXPECT_TRUE(log.Contains("is kept as " + backups[0].string()));
}

// A start that cannot bring the game up ends the run with a failure code and one error line naming what
// failed; the progress file is left as it was.
TEST(App, AFailedStartExitsNonZeroWithOneErrorLineNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* named;
    };
    const Case cases[] = {
        {"garbage", [](const std::filesystem::path& p) { std::ofstream(p) << std::string(4096, 'x'); },
         "Open user.gamedata failed, file is not a database"},
        {"a progress table without its key",
         [](const std::filesystem::path& p) {
             tavro::SQLiteConnection(p.string())
                 .Execute("CREATE TABLE user_data (id integer primary key, user_coin bigint)");
         },
         "its table user_data has no column user_id"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
         "Copy user.gamedata failed"},
        // Its header is whole, so it opens; the preload's first read of a table on that page fails.
        {"page 2 overwritten",
         [](const std::filesystem::path& p) {
             std::string bytes = ReadBytes(std::filesystem::path(QUORVELL_PACKAGE_DIR) / "user.gamedata");
             ASSERT_GE(bytes.size(), 8192u);
             bytes.replace(4096, 4096, std::string(4096, '\xab'));
             std::ofstream(p, std::ios::binary) << bytes;
         },
         "user.gamedata: database disk image is malformed"},
    };
    for (const Case& c : cases) {
        engine::TempDir dir;
        const auto file = dir.Path() / "user.gamedata";
        c.make(file);
        std::ofstream(dir.Path() / "settings.json") << R"({"init_tutorial_finish": 1})";
        const std::string before = std::filesystem::is_regular_file(file) ? ReadBytes(file) : "";
        engine::LogCapture log;
        EXPECT_EQ(kvx::RunApp(GameRun(dir.Path())), 1) << c.what;
        const auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.what << ": " << testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind("start-up failed: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        if (std::filesystem::is_regular_file(file))
            EXPECT_EQ(ReadBytes(file), before) << c.what;
        else
            EXPECT_TRUE(std::filesystem::is_directory(file / "inside")) << c.what;
        EXPECT_FALSE(log.Contains("ViewManager.Init")) << "the chain stops";
    }
}

// A value of another type than its column's (written by hand or another program) is read as before, with
// one warning naming the table, the column and the row; the start goes on.
TEST(App, AStoredValueOfAnotherTypeIsWarnedOfAndTheStartGoesOn) {
    PlayedFolder folder;
    folder.Progress().Execute("UPDATE user_data SET user_coin = 'lots', user_gem = 60");
    engine::LogCapture log;
    EXPECT_EQ(kvx::RunApp(folder.o), 0);
    EXPECT_EQ(log.Count("user_data.user_coin of the row with user_id 1: the text \"lots\" is not an integer; 0 is used"), 1u);
    EXPECT_TRUE(log.Contains("ViewManager.Init")) << "the start went on";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST(App, DefaultDataFolderFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(kvx::DefaultDataDir(), std::filesystem::path("/tmp/xdg-test/quorvell"));
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(kvx::DefaultDataDir().filename(), "quorvell");
    EXPECT_EQ(kvx::DefaultDataDir().parent_path().filename(), "share");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace

namespace {

TEST(App, ScreenSizeIsWidthByHeightInPixels) {
    struct Case {
        const char* text;
        std::optional<kvx::ScreenSize> size;
    };
    const Case cases[] = {
        {"640x1136", kvx::ScreenSize{640, 1136}}, {"1080x2340", kvx::ScreenSize{1080, 2340}},
        {"1x16384", kvx::ScreenSize{1, 16384}},   {"0x1136", std::nullopt},  {"640x16385", std::nullopt},
        {"640X1136", std::nullopt},               {"640x", std::nullopt},    {"x1136", std::nullopt},
        {"640x1136x2", std::nullopt},             {"-640x1136", std::nullopt}, {" 640x1136", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::ParseScreenSize(c.text), c.size) << c.text;
}

// A headless run of the physics sandbox that writes a screenshot into `dir`.
kvx::AppOptions SandboxScreenshot(const engine::TempDir& dir) {
    kvx::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.Path();
    o.scene = std::filesystem::path(QUORVELL_TESTS_DIR) / "engine/content/scenes/Sandbox.json";
    o.screenshot = dir.Path() / "shot.png";
    return o;
}

// The screen size of a headless run is the size of its screenshot.
TEST(App, HeadlessRunDrawsAtTheScreenSizeGiven) {
    engine::TempDir dir;
    kvx::AppOptions o = SandboxScreenshot(dir);
    for (kvx::ScreenSize size : {kvx::ScreenSize{}, kvx::ScreenSize{1080, 2340}}) {
        o.screen = size;
        ASSERT_EQ(kvx::RunApp(o), 0);
        std::ifstream in(o.screenshot, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        EXPECT_EQ((kvx::ScreenSize{be32(16), be32(20)}), size);
    }
}

TEST(App, HeadlessSceneOptionWritesAScreenshotOfTheSandbox) {
    engine::TempDir dir;
    engine::LogCapture log;
    kvx::AppOptions o = SandboxScreenshot(dir);
    EXPECT_EQ(kvx::RunApp(o), 0);
    EXPECT_GT(std::filesystem::file_size(o.screenshot), 1000u);
    EXPECT_FALSE(log.Contains("unknown component type"));

    o.scene = dir.Path() / "missing.json";
    EXPECT_EQ(kvx::RunApp(o), 1);
    EXPECT_TRUE(log.Contains("no scene file"));
}

}  // namespace

namespace {

// A developer script drives the real game; its result is the exit code, and a seeded run repeats.
TEST(App, AScriptRunsTheGameAndItsResultIsTheExitCode) {
    struct Case {
        const char* script;
        std::optional<double> seconds;
        int code;
        const char* lastLine;
    };
    const Case cases[] = {
        {"wait-log \"ViewManager.Init\"\nexpect coins 1000\n", {}, 0, "script: 2 passed, 0 failed"},
        {"wait-log \"ViewManager.Init\"\nexpect coins 1\nexpect gems 50\n", {}, 1, "script: 2 passed, 1 failed"},
        {"wait-log never timeout 1\nwait 1\n", {}, 1, "script: 0 passed, 1 failed"},
        {"wait 10\n", 1.0, 1, "script: 0 passed, 1 failed"},
        {"wait-for x\n", {}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine::TempDir dir;
        std::ofstream(dir.Path() / "test.script") << c.script;
        kvx::AppOptions o;
        o.headless = true;
        o.seconds = c.seconds;
        o.seed = 7;
        o.dataDir = dir.Path() / "data";
        o.packageDir = QUORVELL_PACKAGE_DIR;
        o.script = dir.Path() / "test.script";
        engine::LogCapture log;
        EXPECT_EQ(kvx::RunApp(o), c.code);
        if (!c.lastLine) continue;
        const auto texts = log.Texts();
        auto last = std::find_if(texts.rbegin(), texts.rend(), [](const std::string& t) { return t.starts_with("script: "); });
        ASSERT_NE(last, texts.rend());
        EXPECT_EQ(*last, c.lastLine);
    }
}

TEST(App, TwoRunsOfAScriptWithOneSeedLogTheSameLines) {
    engine::TempDir dir;
    std::ofstream(dir.Path() / "test.script") << "wait-log \"ViewManager.Init\"\nearn coins 5\nwait 2\n";
    std::vector<std::string> runs[2];
    for (auto& lines : runs) {
        kvx::AppOptions o;
        o.headless = true;
        o.seed = 7;
        o.dataDir = dir.Path() / ("data" + std::to_string(&lines - runs));
        o.packageDir = QUORVELL_PACKAGE_DIR;
        o.script = dir.Path() / "test.script";
        engine::LogCapture log;
        ASSERT_EQ(kvx::RunApp(o), 0);
        lines = log.Texts();
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_GT(runs[0].size(), 10u);
}

// The first start of the game's own script: its screenshots are written and the guest name chosen for
// seed 7 reaches the progress file when the run quits.
TEST(App, TheFirstStartScriptEndsOnTheMapWithTheGuestNameInTheProgressFile) {
    engine::TempDir dir;
    kvx::AppOptions o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = dir.Path();
    o.packageDir = QUORVELL_PACKAGE_DIR;
    o.script = std::filesystem::path(QUORVELL_TESTS_DIR) / "scripts" / "first_start";
    ASSERT_EQ(kvx::RunApp(o), 0);
    for (const char* shot : {"intro.png", "name.png", "map.png"}) EXPECT_TRUE(std::filesystem::exists(dir.Path() / shot));
    tavro::SQLiteConnection c((dir.Path() / "user.gamedata").string());
    std::string name;
    c.Query("SELECT player_name FROM user_player", [&](const tavro::SQLiteStatement& row) { name = row.ColumnText(0); });
    EXPECT_EQ(name, "Guest9647");
}

}  // namespace
