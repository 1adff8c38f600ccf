// The start-up root on the game's own scenes: the chain and its registrations, the fresh progress file,
// the failures it survives, quitting and the game reset.
#include "app/GameTypes.h"
#include "app/ProjectRoot.h"
#include "data/IDataAccessObjectExtensionMethods.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/ApplicationDetails.h"
#include "framework/Exceptions.h"
#include "online/AppsFlyerService.h"
#include "online/IronSourceService.h"
#include "online/KVXFacebookService.h"
#include "online/NotificationService.h"
#include "online/TenjinService.h"
#include "rules/TimeManager.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/RewardedVideoSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/GamePackage.h"
#include "support/Harness.h"
#include "ui/sound/SoundManager.h"
#include "ui/ViewManager.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>
#include <vector>

namespace {

using testing_support::GamePackage;
using testing_support::GameState;

// The game's scenes on a package made from the small fixture, with a data folder; the main scene is
// loaded as the opening splash would load it.
struct Game {
    // The harness is built from the package's content and the data folder's path, so both must
    // exist before it; the order of the members at the end of the struct sees to that.
    Game() : harness(engine::HarnessOptions{.content = package.Content(), .dataDir = data.Path()}) {
        // The types are registered here, before a test can call Load, because loading the scene
        // needs them to build the game's own components.
        kvx::RegisterGameTypes(harness.GetPlatform().GetTypes());
    }

    void Load() { harness.GetPlatform().GetScenes().LoadScene("MainScene"); }
    // Runs frames until the view manager has started (at most `frames`).
    bool RunUntilReady(int frames = 200) {
        // A frame is run before the check, so even a game that is already up advances by one. The
        // view manager is looked up again after each frame rather than kept, since a reset
        // replaces the scene and a kept pointer would go stale. A scene without it counts as not
        // ready.
        for (int i = 0; i < frames; ++i) {
            harness.RunFrames(1);
            auto* views = harness.Get<kvx::ViewManager>("ViewManager");
            if (views && views->IsInited()) return true;
        }
        return false;
    }
    // Dereferenced without a check: call it only after Load has brought the scene in.
    kvx::ProjectRoot& Root() { return *harness.Get<kvx::ProjectRoot>("ProjectRoot"); }
    engine::SettingsStore& Settings() { return harness.GetPlatform().GetSettings(); }
    std::filesystem::path UserFile() { return harness.GetPlatform().Options().dataDir / "user.gamedata"; }
    // Opens a connection of its own for one query, apart from the game's. It therefore reads what
    // has reached the file, and it works after quitting too, when the game's connection is closed.
    std::int64_t Scalar(const std::string& sql) {
        tavro::SQLiteConnection c(UserFile().string());
        return c.ExecuteScalar(sql);
    }

    // Members are built from top to bottom and destroyed in reverse. The harness comes last
    // because it takes its content from the package and its folder from the data member, and so it
    // is gone before either of them.
    GameState state;
    GamePackage package;
    engine::TempDir data;
    engine::Harness harness;
};

TEST(ProjectRoot, TheStartUpChainRegistersEveryServiceInOrderAndEndsWithTheViewManager) {
    Game g;
    std::vector<std::type_index> registered;
    // Subscribed before Load, as the registrations happen during it; the handle is kept in a local
    // so that the subscription lasts for the whole test. The types are stored as type_index
    // because a type_info cannot be copied into a vector.
    auto watch = tavro::SC::Registered().Subscribe([&](const std::type_info& t) { registered.emplace_back(t); });
    engine::LogCapture log;
    g.Load();
    g.harness.RunFrames(1);
    // Boot ran synchronously up to the database; the preload goes on frame by frame.
    EXPECT_TRUE(log.Has("start loading!"));
    EXPECT_FALSE(log.Has("complete loading!"));
    auto* loading = g.harness.Find("MainCanvas/LoadingScreen");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->ActiveSelf()) << "the loading screen shows during the preload";
    EXPECT_FALSE(g.harness.Find("LogConsole")->ActiveSelf()) << "the console is hidden unless the skin enables it";
    ASSERT_TRUE(g.RunUntilReady());

    const std::vector<std::type_index> expected{
        typeid(kvx::SoundManager),        typeid(tavro::IUnitOfWork),       typeid(kvx::KVXFacebookService),
        typeid(tavro::IAdsService),       typeid(kvx::AppsFlyerService),    typeid(kvx::TenjinService),
        typeid(sdk::IAttributionService), typeid(kvx::UserService),         typeid(kvx::ProjectSQLiteDatabaseService),
        typeid(kvx::NotificationService), typeid(kvx::IClockNotifications), typeid(kvx::TimeManager),
        typeid(kvx::ViewManager),         typeid(kvx::IClockViewManager)};
    // The whole sequence is compared, so a service that is missing, added, registered twice or
    // moved fails here. A deliberate change to the start-up chain has to change this list as well.
    EXPECT_EQ(registered, expected);

    // The log of the chain, in order.
    const std::vector<std::string> milestones{"previous version: 0.1.0, current version: 0.1.0",
                                              "init adsservice",
                                              "init appsflyer",
                                              "start loading!",
                                              "complete loading!",
                                              "ViewManager.Init: start-up is complete; the first screen opens"};
    auto texts = log.Texts();
    auto at = texts.begin();
    for (const auto& line : milestones) {
        // Each search starts where the previous one stopped, which checks the order and lets other
        // lines stand between the milestones. Once one is missing, the position stays at the end
        // and the later ones are reported too; the first failure is the one to read.
        at = std::find(at, texts.end(), line);
        EXPECT_NE(at, texts.end()) << "missing or out of order: " << line;
    }
    EXPECT_TRUE(log.Has("facebook service init success!"));
    EXPECT_TRUE(log.Has("IsFBHadLogined: False"));
    EXPECT_TRUE(log.Has("IsLoggedIn: False"));

    // What the neighbours were asked.
    const auto& ads = sdk::RewardedVideoSdk::Instance();
    // Stops the test before the indexing below could run past the end. Only the first four calls
    // are fixed; more may follow them.
    ASSERT_GE(ads.Calls().size(), 4u);
    EXPECT_EQ(ads.Calls()[0], "user id " + g.Settings().GetString("device_unique_identifier"));
    EXPECT_EQ(ads.Calls()[1], "init rewardedVideo");
    EXPECT_EQ(ads.Calls()[2], "track network state true");
    EXPECT_EQ(ads.Calls()[3], "validate integration");
    EXPECT_EQ(sdk::SocialNetworkSdk::Instance().Calls(), (std::vector<std::string>{"init", "activate app"}));
    EXPECT_EQ(sdk::LocalNotificationSdk::Instance().Calls(),
              (std::vector<std::string>{"channel quorvell", "cancel all"}));
    EXPECT_EQ(tavro::SC::Resolve<kvx::TenjinService>()->Instance()->OptedOutParams().size(), 7u);
    EXPECT_EQ(g.Settings().GetString("kvx_app_version"), "0.1.0");
    EXPECT_FLOAT_EQ(g.Settings().GetFloat("music_volume", 0), 1);

    // The progress file: the 20 tables and the player row of the first launch.
    EXPECT_EQ(g.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'user\\_%' ESCAPE '\\'"),
              20);
    // Exactly one row: a preload that made the player twice would fail here as surely as one that
    // made none.
    EXPECT_EQ(g.Scalar("SELECT count(*) FROM user_data"), 1);
    EXPECT_TRUE(tavro::SC::Resolve<kvx::UserService>()->UserData()->Inited()) << "the first launch ran";
    EXPECT_TRUE(tavro::SC::Resolve<kvx::TimeManager>()->IsTicking());
}

TEST(ProjectRoot, TheMainSceneWiresTheViewManagerAndShowsTheLoadingScreenFittedToTheScreen) {
    Game g;
    // Set before the load, so that the loading screen is fitted to this size when it first shows.
    g.harness.SetScreen(768, 1024);  // 3:4, wider than the layout
    g.Load();
    g.harness.RunFrames(1);
    auto* views = g.harness.Get<kvx::ViewManager>("ViewManager");
    ASSERT_NE(views, nullptr);
    for (const auto* atlas : {&views->UIAtlas, &views->IconAtlas, &views->CardAtlas, &views->MapUIAtlas, &views->MapAtlas})
        EXPECT_TRUE(*atlas);
    // Compares addresses: the reference must lead to this very transform in the scene, not merely
    // to some object.
    EXPECT_EQ(views->Depth3.Get(), &g.harness.Find("MainCanvas/Depth3")->GetTransform());
    EXPECT_TRUE(views->Depth6);
    EXPECT_TRUE(views->AlertPanelView);
    EXPECT_TRUE(views->AlertYesNoPanelView);
    EXPECT_TRUE(views->NoInternetPanelView);
    EXPECT_FALSE(views->AlertPanelView->IsShowing());

    ASSERT_TRUE(views->LoadingScreenView);
    EXPECT_TRUE(views->LoadingScreenView->IsShowing());
    // The front line, so no other sound may have been played before the welcome.
    EXPECT_EQ(g.harness.Audio().Lines().front(), "play SFX_welcome_dialog 1");
    // The screen's ratio is 768 / 1024 = 0.75 and the layout's is 640 / 1136 = 0.5633803, so the
    // background grows by about 1.331 to cover the extra width.
    EXPECT_NEAR(views->LoadingScreenView->Background->GetTransform().LocalScale().x, 0.75f / 0.5633803f, 1e-4);

    auto* canvas = g.harness.Get<engine::Canvas>("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->WorldCamera(), nullptr);
    EXPECT_EQ(canvas->WorldCamera()->GetGameObject().Tag(), "UICamera");
    EXPECT_FLOAT_EQ(engine::Camera::Main(g.harness.GetPlatform())->OrthographicSize(), 5.68f);
    EXPECT_NE(g.harness.Get<engine::EventSystem>("EventSystem"), nullptr);
}

TEST(ProjectRoot, TheProgressFileIsFreshUntilTheInitialTutorialIsFinished) {
    // A new Game in each pass brings its own data folder and settings, so the first pass leaves
    // nothing behind for the second.
    for (int finished : {0, 1}) {
        Game g;
        {
            // A progress file of an earlier run.
            tavro::SQLiteConnection c(g.UserFile().string());
            // The surrounding braces end this connection before Load, so the game opens the file
            // with no other connection on it. The player named below is the mark by which the file
            // is recognised later.
            kvx::ProjectSQLiteDatabaseService::CreateProgressTables(c);
            c.Execute("INSERT INTO user_player (player_name) VALUES ('Kept')");
        }
        if (finished) g.Settings().SetInt("init_tutorial_finish", 1);
        g.Load();
        ASSERT_TRUE(g.RunUntilReady()) << finished;
        // The flag doubles as the expected count: with 0 the old file is replaced and the row is
        // gone, with 1 the file is kept and so is its one row.
        EXPECT_EQ(g.Scalar("SELECT count(*) FROM user_player WHERE player_name = 'Kept'"), finished) << finished;
    }
}

TEST(ProjectRoot, AStoredVersionThatIsNotANumberGivesTheCurrentVersion) {
    Game g;
    // Stored before Load, because the root reads the previous version during start-up.
    g.Settings().SetString("kvx_app_version", "1.0.0-rc1");
    engine::LogCapture log;
    g.Load();
    ASSERT_TRUE(g.RunUntilReady());
    EXPECT_TRUE(log.Has("previous version: 1.0.0-rc1, current version: 0.1.0"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "previous version 1.0.0-rc1 is not a version number; the current version is used"));
    // The text as a whole is rejected, so this is the current 0.1.0 and not the 1.0.0 that could
    // be read from its leading digits.
    EXPECT_EQ(g.Root().PreviousVersion(), (std::vector<int>{0, 1, 0}));

    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    // In contrast to the root, this function takes what it can: a part gives its leading digits
    // and counts as 0 without any. So "0-rc1" gives 0, "x" gives 0 and "7b" gives 7, while an
    // empty text gives a single 0.
    for (const Case& c : {Case{"1.0.0-rc1", {1, 0, 0}}, Case{"2.x.7b", {2, 0, 7}}, Case{"", {0}}})
        EXPECT_EQ(kvx::LeadingVersionNumbers(c.text), c.numbers) << c.text;
}

TEST(ProjectRoot, QuittingDuringThePreloadClosesTheDatabaseWithoutAClock) {
    Game g;
    engine::LogCapture log;
    g.Load();
    // The count has to fall between two events: after the player row is made, which is checked
    // below, and before the preload completes, which the next line checks. A change in the number
    // of preload steps can move either one.
    g.harness.RunFrames(60);  // the player row is made at the 52nd table
    EXPECT_FALSE(log.Has("complete loading!"));
    g.harness.Quit();
    EXPECT_FALSE(g.Root().Database->IsConnected());
    // The shared connection must be cleared as well as closed, or data access after quitting would
    // go through a dead one.
    EXPECT_EQ(tavro::IDataAccessObjectExtensionMethods::Connection(), nullptr);
    EXPECT_EQ(g.Scalar("SELECT count(*) FROM user_data"), 1) << "the player row made by the preload is kept";
    // Far more frames than the rest of the preload needs, to show that quitting ended it for good
    // and did not just pause it.
    g.harness.RunFrames(80);
    EXPECT_FALSE(log.Has("complete loading!"));
    EXPECT_FALSE(g.harness.Get<kvx::ViewManager>("ViewManager")->IsInited());
}

TEST(ProjectRoot, QuittingAfterStartUpStoresTheSignOutTimeAndClosesTheDatabase) {
    Game g;
    g.Load();
    ASSERT_TRUE(g.RunUntilReady());
    g.harness.RunSeconds(3);
    auto clock = tavro::SC::Resolve<kvx::TimeManager>();
    // Taken right before quitting, with no frame between, so the clock cannot move on and the two
    // texts can be compared exactly.
    const std::string signOut = clock->GetCurrentDateTime().ToString();
    g.harness.Quit();
    EXPECT_FALSE(g.Root().Database->IsConnected());
    tavro::SQLiteConnection c(g.UserFile().string());
    std::string stored;
    // The callback runs once for a row. Without a row the text stays empty and the comparison
    // below fails.
    c.Query("SELECT sign_out_time FROM user_data",
            [&](const tavro::SQLiteStatement& row) { stored = row.ColumnText(0); });
    EXPECT_EQ(stored, signOut);
}

TEST(ProjectRoot, AResetReloadsTheMainSceneOnAFreshProgressFileAndKeepsOldRecordsValid) {
    Game g;
    g.Load();
    ASSERT_TRUE(g.RunUntilReady());
    auto firstRules = tavro::SC::Resolve<kvx::UserService>();
    auto firstDetails = tavro::ApplicationDetails::Get(tavro::ApplicationSkin::E0_KVX);
    // Held weakly, so the test can see whether the old unit of work is destroyed without keeping
    // it alive itself.
    std::weak_ptr<tavro::IUnitOfWork> firstUnitOfWork = tavro::SC::Resolve<tavro::IUnitOfWork>();
    // Stands for a view that still has the record in hand while the game is reset around it. All
    // of these handles are taken before the reset, since resolving afterwards gives the new
    // services.
    auto heldByAView = firstRules->UserData();
    firstRules->UpdateUserPlayer("Ann");

    g.Root().ResetGame();
    // The test lets go of the old rules before the check on the unit of work, so that its own
    // handle cannot be what keeps the old objects alive.
    firstRules.reset();
    ASSERT_TRUE(g.RunUntilReady());
    EXPECT_EQ(g.harness.GetClock().TimeScale(), 1.0f);
    EXPECT_TRUE(firstUnitOfWork.expired()) << "the old unit of work went with the old root";
    // The same object as before: the application details outlive the root and are not read again
    // by a reset.
    EXPECT_EQ(tavro::ApplicationDetails::Get(tavro::ApplicationSkin::E0_KVX), firstDetails);
    auto rules = tavro::SC::Resolve<kvx::UserService>();
    EXPECT_NE(rules->UserData(), heldByAView);
    EXPECT_EQ(heldByAView->UserCoin(), 1000) << "a record a view still holds stays readable";
    EXPECT_EQ(rules->UserPlayer()->PlayerName(), "") << "the progress file is fresh";
    EXPECT_EQ(g.Scalar("SELECT count(*) FROM user_player WHERE player_name = 'Ann'"), 0);
    g.harness.RunSeconds(1);
    EXPECT_TRUE(tavro::SC::Resolve<kvx::TimeManager>()->IsTicking());
}

}  // namespace
