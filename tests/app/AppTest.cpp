#include "app/App.h"
#include "engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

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
    EXPECT_EQ(kvx::RunApp(o), 0);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"application paused", "application resumed", "application quitting"}));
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

TEST(App, HeadlessSceneOptionWritesAScreenshotOfTheSandbox) {
    engine::TempDir dir;
    engine::LogCapture log;
    kvx::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.Path();
    o.scene = std::filesystem::path(QUORVELL_TESTS_DIR) / "engine/content/scenes/Sandbox.json";
    o.screenshot = dir.Path() / "shot.png";
    EXPECT_EQ(kvx::RunApp(o), 0);
    EXPECT_GT(std::filesystem::file_size(o.screenshot), 1000u);
    EXPECT_FALSE(log.Contains("unknown component type"));

    o.scene = dir.Path() / "missing.json";
    EXPECT_EQ(kvx::RunApp(o), 1);
    EXPECT_TRUE(log.Contains("no scene file"));
}

}  // namespace
