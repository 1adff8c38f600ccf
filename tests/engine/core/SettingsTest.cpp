/*
 * Exercises the settings stores, in memory and on file, through one shared set of values: Fill
 * writes it and ExpectFilled reads it back. The file tests save, open a second store on the same
 * path and check what that one reads, so only what reached the disk counts. Others cover damaged
 * files, numbers too large for the type asked for, and saving when the platform shuts down.
 */
#include "engine/core/Settings.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

void Fill(engine::SettingsStore& s) {
    s.SetFloat("whole_volume", 1);
    s.SetString("kvx_app_version", "1.2.3");
    s.SetInt("init_tutorial_finish", 1);
    s.SetFloat("music_volume", 0.3f);
}

void ExpectFilled(const engine::SettingsStore& s) {
    EXPECT_EQ(s.GetString("kvx_app_version", "0"), "1.2.3");
    EXPECT_EQ(s.GetInt("init_tutorial_finish"), 1);
    // Exact equality: the float must survive writing to the file and reading back without any
    // loss.
    EXPECT_EQ(s.GetFloat("music_volume", 1), 0.3f);
    // A key holds one type: reading it as another gives the default.
    EXPECT_EQ(s.GetInt("kvx_app_version", -1), -1);
    EXPECT_EQ(s.GetFloat("init_tutorial_finish", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    EXPECT_TRUE(s.HasKey("music_volume"));
    EXPECT_FALSE(s.HasKey("sound_volume"));
    // The text of a value whatever its type, as the developer scripts compare it.
    EXPECT_EQ(s.GetText("kvx_app_version"), "1.2.3");
    EXPECT_EQ(s.GetText("init_tutorial_finish"), "1");
    // The text is the short form of the float, not its value widened to double, which would show
    // as 0.30000001192092896.
    EXPECT_EQ(s.GetText("music_volume"), "0.3");
    EXPECT_EQ(s.GetText("whole_volume"), "1");
    EXPECT_EQ(s.GetText("sound_volume"), std::nullopt);
}

TEST(Settings, PersistAcrossAReload) {
    engine::TempDir dir;
    // The "data" folder does not exist yet, so the store has to create it for Save to succeed.
    auto file = dir.Path() / "data" / "settings.json";
    {
        engine::FileSettings s(file);
        Fill(s);
        s.SetInt("deleted", 5);
        s.DeleteKey("deleted");
        ASSERT_TRUE(s.Save());
    }
    engine::FileSettings again(file);
    ExpectFilled(again);
    EXPECT_FALSE(again.HasKey("deleted"));

    engine::MemorySettings memory;
    Fill(memory);
    ExpectFilled(memory);
    // Save succeeds here as well, so callers can treat both kinds of store alike.
    EXPECT_TRUE(memory.Save());
}

TEST(Settings, UnreadableFileIsKeptAside) {
    for (const char* text : {"{ broken", "", "x"}) {
        engine::TempDir dir;
        auto file = dir.Write("settings.json", text);
        engine::LogCapture log;
        engine::FileSettings s(file);
        EXPECT_FALSE(s.HasKey("anything"));
        EXPECT_TRUE(s.WasUnreadable()) << text;
        EXPECT_TRUE(log.Contains("are not readable"));
        // The damaged text is kept under another name, which leaves the path free: the store
        // starts without keys and can be saved as usual.
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "settings.json.bad")) << text;
        s.SetInt("a", 1);
        EXPECT_TRUE(s.Save());
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.tmp"));
        engine::FileSettings again(file);
        EXPECT_EQ(again.GetInt("a"), 1);
        EXPECT_FALSE(again.WasUnreadable());
    }
    // A folder where the file belongs is left where it is, and saving over it fails.
    engine::TempDir dir;
    // The inner folder makes the outer one non-empty, so it cannot be removed as an empty folder,
    // and its survival shows that nothing was cleared away.
    std::filesystem::create_directories(dir.Path() / "settings.json" / "inside");
    engine::LogCapture log;
    engine::FileSettings s(dir.Path() / "settings.json");
    EXPECT_TRUE(s.WasUnreadable());
    EXPECT_TRUE(log.Contains("are not a file"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "settings.json" / "inside"));
    EXPECT_FALSE(s.Save());
    // A failed save must not leave its temporary file behind either.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.tmp"));
}

TEST(Settings, NumbersBeyondTheTypeAnswerTheNearestValueWithAWarning) {
    engine::TempDir dir;
    // The values lie just where a plain cast would mislead: 4294967297 is 2^32 + 1 and would wrap
    // to 1, and 18446744073709551615 would become -1. Both must give the largest int instead.
    auto file = dir.Write("settings.json", R"({"high": 4294967297, "low": -2147483649, "unsigned": 18446744073709551615,
        "fine": -7, "huge": 1e300})");
    engine::LogCapture log;
    engine::FileSettings s(file);
    EXPECT_EQ(s.GetInt("high"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(s.GetInt("low"), -2147483647 - 1);
    EXPECT_EQ(s.GetInt("unsigned"), 2147483647);
    EXPECT_EQ(s.GetInt("fine"), -7);
    EXPECT_EQ(s.GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "stored setting high holds 4294967297, out of range; 2147483647 is used"));
    // One warning each for high, low, unsigned and huge; fine is within range and adds none.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 4u);
}

TEST(Settings, QuitSavesThePlatformsStore) {
    engine::TempDir dir;
    {
        engine::PlatformOptions o;
        o.dataDir = dir.Path();
        // The fake client keeps the platform off the network.
        o.makeHttp = [](engine::Platform& p) {
            return std::make_unique<engine::FakeHttpClient>(p.GetMainThread(), p.GetClock());
        };
        engine::Platform p(std::move(o));
        int quits = 0;
        p.GetApplication().Quitting.Add([&] { ++quits; });
        p.GetSettings().SetString("kvx_app_version", "9.9");
        p.Shutdown();
        // A second Shutdown must not raise Quitting again, so the count stays at 1.
        p.Shutdown();
        EXPECT_EQ(quits, 1);
    }
    // The test never calls Save, so the value can only have reached the file through the
    // platform's own closing.
    EXPECT_EQ(engine::FileSettings(dir.Path() / "settings.json").GetString("kvx_app_version"), "9.9");
}

}  // namespace
