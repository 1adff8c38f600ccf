// The social login at start-up on the game's own scenes and the executable's options that script it:
// the silent login answered while the rules still preload, the stand-in script, and the web probe's
// address rule.
#include "app/App.h"
#include "app/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "online/KVXFacebookService.h"
#include "rules/UserService.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/GamePackage.h"
#include "support/Harness.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

TEST(SocialWrapper, ASilentLoginAnsweredDuringThePreloadFramesLogsInAndStartUpGoesOn) {
    testing_support::GameState state;
    testing_support::GamePackage package;
    engine::TempDir data;
    engine::Harness harness(engine::HarnessOptions{.content = package.Content(), .dataDir = data.Path()});
    kvx::RegisterGameTypes(harness.GetPlatform().GetTypes());
    // Set before the scene loads: the stored flag of an earlier login is what makes start-up try
    // the silent one.
    harness.GetPlatform().GetSettings().SetInt("FBHadLogined", 1);
    harness.GetPlatform().GetScenes().LoadScene("MainScene");
    for (int i = 0; i < 4; ++i) harness.RunFrames(1);
    // A copy of the log after four frames. The iterators below point into it, so lines logged
    // later cannot disturb them.
    const auto texts = harness.Log().Texts();
    const auto loggedIn = std::find(texts.begin(), texts.end(), "IsLoggedIn: True");
    ASSERT_NE(loggedIn, texts.end());
    // The search ends at the login line and returns that position when it finds nothing. Equal
    // therefore means "not logged before the login", and the two unequal checks below mean "logged
    // before it".
    EXPECT_EQ(std::find(texts.begin(), loggedIn, "complete loading!"), loggedIn) << "answered during the preload";
    EXPECT_NE(std::find(texts.begin(), loggedIn, "track stats: facebook_connect_attempt 1"), loggedIn);
    EXPECT_NE(std::find(texts.begin(), loggedIn, "facebook service init success!"), loggedIn);
    EXPECT_EQ(harness.GetPlatform().GetSettings().GetInt("FBHadLogined"), 1);

    ASSERT_TRUE(harness.RunUntil("start-up", [&] {
        auto* views = harness.Get<kvx::ViewManager>("ViewManager");
        return views && views->IsInited();
    }));
    EXPECT_TRUE(tavro::SC::Resolve<kvx::KVXFacebookService>()->IsLoggedIn());
    EXPECT_EQ(tavro::SC::Resolve<kvx::UserService>()->UserStats()->SessionCount(), 1);
}

// A headless run of the build's package on a data folder of `dir`.
kvx::AppOptions HeadlessRun(const engine::TempDir& dir) {
    // The data folder is a subfolder that does not exist yet, so a test can tell from its absence
    // that a run was refused before it wrote anything.
    return {.headless = true, .seconds = 6, .dataDir = dir.Path() / "data", .packageDir = QUORVELL_PACKAGE_DIR};
}

TEST(App, TheStandInScriptScriptsTheRunAndOneThatDoesNotParseStopsIt) {
    testing_support::GameState state;
    engine::TempDir dir;
    kvx::AppOptions o = HeadlessRun(dir);
    o.sdkScript = dir.Path() / "sdk.json";
    {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the run reads it. The failing login and the unknown key are both
        // survived: the run still returns 0.
        std::ofstream(o.sdkScript) << R"({"social": {"init": "fail"}, "extra": 1})";
        engine::LogCapture log;
        EXPECT_EQ(kvx::RunApp(o), 0);
        EXPECT_TRUE(log.Has("failed to init facebook service"));
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, o.sdkScript.string() + ": unknown key \"extra\""));
    }
    // Both runs share one process, so the state left by the first is cleared before the next.
    testing_support::ResetGameState();
    // Cut off after the colon, so it is not valid JSON. This and the missing file below give 2,
    // unlike the unknown key, which only warns.
    std::ofstream(o.sdkScript) << R"({"social": )";
    EXPECT_EQ(kvx::RunApp(o), 2);
    o.sdkScript = dir.Path() / "missing.json";
    EXPECT_EQ(kvx::RunApp(o), 2);
}

TEST(App, TheWebProbeRefusesAnAddressThatIsNotOfThisMachine) {
    engine::TempDir dir;
    kvx::AppOptions o = HeadlessRun(dir);
    // In turn: another host, a loopback address other than the usual one, a wrong scheme, no
    // scheme at all, and a URL whose "localhost" is only the user name before the @, with the real
    // host after it.
    for (const char* url : {"http://maker.example.com", "http://127.0.0.2:80", "ftp://localhost:21", "localhost:80",
                            "http://localhost@maker.example.com"}) {
        o.webProbe = url;
        EXPECT_EQ(kvx::RunApp(o), 2) << url;
    }
    EXPECT_FALSE(std::filesystem::exists(o.dataDir)) << "refused before anything runs";
}

}  // namespace
