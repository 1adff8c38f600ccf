#include "engine/core/Settings.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    EXPECT_EQ(s.GetText("music_volume"), "0.3");
    EXPECT_EQ(s.GetText("whole_volume"), "1");
    EXPECT_EQ(s.GetText("sound_volume"), std::nullopt);
}

TEST(Settings, PersistAcrossAReload) {
    engine::TempDir dir;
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
    EXPECT_TRUE(memory.Save());
}

TEST(Settings, UnreadableFileIsKeptAside) {
    engine::TempDir dir;
    auto file = dir.Write("settings.json", "{ broken");
    engine::LogCapture log;
    engine::FileSettings s(file);
    EXPECT_FALSE(s.HasKey("anything"));
    EXPECT_TRUE(log.Contains("are not readable"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "settings.json.bad"));
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(engine::FileSettings(file).GetInt("a"), 1);
}

TEST(Settings, QuitSavesThePlatformsStore) {
    engine::TempDir dir;
    {
        engine::PlatformOptions o;
        o.dataDir = dir.Path();
        o.makeHttp = [](engine::Platform& p) {
            return std::make_unique<engine::FakeHttpClient>(p.GetMainThread(), p.GetClock());
        };
        engine::Platform p(std::move(o));
        int quits = 0;
        p.GetApplication().Quitting.Add([&] { ++quits; });
        p.GetSettings().SetString("kvx_app_version", "9.9");
        p.Shutdown();
        p.Shutdown();
        EXPECT_EQ(quits, 1);
    }
    EXPECT_EQ(engine::FileSettings(dir.Path() / "settings.json").GetString("kvx_app_version"), "9.9");
}

}  // namespace
