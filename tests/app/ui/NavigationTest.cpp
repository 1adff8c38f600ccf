// Mode navigation on the game's own scenes: the mode switches with their music, transition and
// connectivity check, the wiring of each mode scene, the reopening of the map, the refusal of a second
// load of a mode scene, and the hooks after a game reset.
#include "app/ProjectRoot.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "data/entities/UserTutorial.h"
#include "devtools/cheat/CheatPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "engine/render/Sprite.h"
#include "framework/Constants.h"
#include "ui/panels/LoadingScreenView.h"
#include "engine/ui/Canvas.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/GameWorld.h"
#include "ui/UiWorld.h"
#include "ui/UiTypes.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/tutorial/TutorialListView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::GameWorld;

// The view manager is given only the host and adds the path itself. The full address below is what
// the scripted answers and request counts are keyed by, so the two constants have to change
// together.
constexpr const char* kCheckHost = "http://check.test";
constexpr const char* kCheckUrl = "http://check.test/kvx/check.txt";

// The picture the transition layer shows, by resource path (empty while it shows none).
std::string TransitionPicture(kvx::ViewManager& views) {
    // A layer without a sprite yields an empty string, so comparing it with a path fails cleanly
    // instead of reading through null.
    const auto& sprite = views.GameOverlayView->TransitionBackground->GetSprite();
    return sprite ? sprite->texture : std::string();
}
bool TransitionShown(kvx::ViewManager& views) {
    return views.GameOverlayView->TransitionOverlay->GetGameObject().ActiveSelf();
}

// The game on map 1 with the tutorial overlay beside it (a returning player: the social login is active).
struct OnTheMap : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.Start("Map"));
        // A player past the tutorials: the intro dialog the map screen starts would cover the map.
        views().UserService()->SkipAllTutorial();
        ASSERT_TRUE(game.harness.RunUntil("the loading screen", [&] { return !views().LoadingScreenView; }));
        // The events of the start are dropped, so the tests can compare the whole list with just
        // what they caused.
        game.events.clear();
    }
    kvx::ViewManager& views() { return game.Views(); }
    // Runs until the mode scene `scene` has loaded and the screen is uncovered again.
    ::testing::AssertionResult Arrive(std::string_view scene) {
        // The load is awaited first. Waiting for the uncovered screen alone could succeed at once,
        // before the cover has even come up. A failed wait is handed back as it is, so the
        // caller's ASSERT_TRUE prints which of the two it was.
        auto loaded = game.RunUntilSeen("loaded " + std::string(scene));
        if (!loaded) return loaded;
        return game.harness.RunUntil("the transition out", [&] { return !TransitionShown(views()); });
    }

    GameWorld game{true};
};

TEST(Start, WithTheSocialLoginActiveTheMapAndTheTutorialOpenWithoutTheIntro) {
    // Built without the fixture above, which skips the tutorials and clears the events; both are
    // what this test looks at.
    GameWorld fresh{true};
    ASSERT_TRUE(fresh.Start("Map"));
    fresh.harness.RunFrames(2);
    EXPECT_EQ(fresh.Count("loaded Intro"), 0u);
    EXPECT_EQ(fresh.Count("loaded Map"), 1u);
    EXPECT_EQ(fresh.Count("loaded Tutorial"), 1u);
    auto& v = fresh.Views();
    EXPECT_EQ(v.CurrentMapId, 1);
    ASSERT_TRUE(v.MapPanelView && v.MapControllerView && v.MapView && v.CheatPanelView && v.PetPanelView);
    EXPECT_TRUE(v.MapPanelView->IsShowing());
    EXPECT_FALSE(v.CheatPanelView->IsShowing()) << "the map's panels are found hidden";
    // The world pool carries the map's number, "Map" + 1 + "Pool", while the UI pool has one name
    // without a number.
    EXPECT_EQ(v.ActiveWorldPoolManager->PoolName, "Map1Pool");
    EXPECT_EQ(v.ActiveUIPoolManager->PoolName, "MapUIPool");
    // The board is not a root of its own but hangs directly under the controller's MapParent.
    EXPECT_EQ(&v.MapView->GetTransform().Parent()->GetGameObject(), &v.MapControllerView->MapParent->GetGameObject());
    EXPECT_NE(fresh.harness.Get<engine::Canvas>("UIRoot")->WorldCamera(), nullptr);
    EXPECT_EQ(v.MapControllerView->DisposableCount(), 1u) << "the launcher was set up after the transition out";
    EXPECT_EQ(v.UserService()->GetUserTutorial(kvx::TutorialId::IntroDialog)->ActionType(), "Started")
        << "the map screen starts the intro dialog as it opens";
    EXPECT_EQ(fresh.TimeScale(), 0.0f) << "its bubble stops the game";
}

TEST_F(OnTheMap, ReloadMapReopensTheCurrentMapOrTheOneGiven) {
    struct Case {
        int mapId;
        int expected;
    };
    // Zero stands for the current map. The fixture starts on map 1, so this case has to run before
    // the one that moves to map 3.
    for (const Case c : {Case{0, 1}, Case{3, 3}}) {
        game.events.clear();
        views().ReloadMap(c.mapId);
        ASSERT_TRUE(Arrive("Map")) << c.mapId;
        // A reload unloads first and loads afterwards, since the same scene name cannot be loaded
        // twice. Changes of mode go the other way round.
        EXPECT_EQ(game.events, (std::vector<std::string>{"unloaded Map", "loaded Map"})) << c.mapId;
        EXPECT_EQ(views().CurrentMapId, c.expected);
        EXPECT_EQ(views().ActiveWorldPoolManager->PoolName, "Map" + std::to_string(c.expected) + "Pool");
        EXPECT_TRUE(game.harness.LogContains("MapPanelView.Init(" + std::to_string(c.expected) + ")"));
    }
}

TEST_F(OnTheMap, ARevengeReopensTheAttackUnderTheCoverOfTheCloseWithoutUnloadingAMap) {
    views().OpenAttackMap(2);
    ASSERT_TRUE(Arrive("Attack"));
    // The new mode is loaded before the map goes away, so the order in this list matters and not
    // only its contents.
    EXPECT_EQ(game.events, (std::vector<std::string>{"loaded Attack", "unloaded Map"}));
    EXPECT_EQ(TransitionPicture(views()), "Textures/attack_transition");
    ASSERT_TRUE(views().AttackPanelView);
    EXPECT_TRUE(views().AttackPanelView->IsShowing());

    game.events.clear();
    // Cleared together with the events, because the check for the failed unload below must see
    // only what the close writes.
    game.harness.Log().Clear();
    // True asks for the attack to be opened again once the old one has gone.
    views().CloseAttackMap(true);
    ASSERT_TRUE(game.RunUntilSeen("unloaded Attack"));
    // The cover must still be up between the two scenes, when neither the old attack nor the new
    // one is there to be seen.
    EXPECT_TRUE(TransitionShown(views()));
    ASSERT_TRUE(game.RunUntilSeen("loaded Attack"));
    // The new attack ran at once under the close's picture; no map was up to unload.
    EXPECT_EQ(TransitionPicture(views()), "Textures/splash");
    EXPECT_EQ(game.events, (std::vector<std::string>{"unloaded Attack", "loaded Attack"}));
    // Opening an attack normally unloads the map. This time none is up, and the absence of the
    // message shows that no unload was tried.
    EXPECT_FALSE(game.harness.LogContains("cannot unload scene \"Map\""));
    ASSERT_TRUE(views().AttackControllerView);
    // The 2 given to OpenAttackMap at the start has to survive the close and the reopening.
    EXPECT_EQ(views().AttackControllerView->AttackCount(), 2) << "the same attack count";
}

TEST_F(OnTheMap, TheDailySpinKeepsTheMapMusicAndLeavingItDoesNotRestartIt) {
    // The map's music has started once by now. The same count at the end proves that neither the
    // way in nor the way out started it again.
    ASSERT_EQ(game.Sounds("music BG_map 1"), 1);
    views().OpenDailySpin();
    ASSERT_TRUE(Arrive("DailySpin"));
    // MapView has to be set although the map's scene is unloaded, so the daily spin scene must
    // bring a board of its own.
    ASSERT_TRUE(views().DailySpinPanelView && views().DailySpinMapControllerView && views().MapView);
    ASSERT_TRUE(game.harness.RunUntil("the daily spin's ball", [&] { return views().DailySpinMapControllerView->HasMapBall(); }));
    views().CloseDailySpin();
    ASSERT_TRUE(Arrive("Map"));
    // Both directions load the next scene or drop the last one in a fixed order: the spin arrives
    // before the map leaves, but the spin leaves before the map returns.
    EXPECT_EQ(game.events, (std::vector<std::string>{"loaded DailySpin", "unloaded Map", "unloaded DailySpin", "loaded Map"}));
    EXPECT_EQ(game.Sounds("music BG_map 1"), 1);
    for (const char* other : {"music BG_attack 1", "music BG_steal 1", "music BG_dungeon 1"}) EXPECT_EQ(game.Sounds(other), 0);
}

TEST_F(OnTheMap, EachModeStartsItsMusicCoversWithItsPictureAndReturnsToTheMap) {
    struct Case {
        const char* scene;
        std::function<void(kvx::ViewManager&)> open;
        const char* music;
        const char* picture;
        std::function<void(GameWorld&)> leave;
    };
    const std::vector<Case> cases{
        {"Dungeon_1",
         [](kvx::ViewManager& v) {
             // A dungeon without a level closes itself: map 1's gets its first.
             auto rules = v.UserService();
             rules->ForceUpdateDungeon(rules->GetUserMap(1), 1);
             // Zero means the current map here as well: the scene that opens is "Dungeon_1", and
             // the log line checked after the loop reads Init(1, -1).
             v.OpenDungeon(0, -1);
         },
         "music BG_dungeon 1", "Textures/dungeon_transition",
         [](GameWorld& g) {
             auto& panel = *g.Views().DungeonPanelView;
             // An ASSERT inside a lambda returns only from the lambda. If a wait fails here, the
             // loop goes on to its own Arrive check, although the test is already marked as
             // failed.
             ASSERT_TRUE(g.harness.RunUntil("the start card", [&] { return panel.IsWaitingForStart(); }));
             g.harness.TapObject("UIRoot/DungeonPanel/StartDungeonContainer/StartButton");
             // The close button is tapped only after the dungeon has really begun, so this leaves
             // a running dungeon and has to answer the yes/no question as well.
             ASSERT_TRUE(g.harness.RunUntil("\"GO\"", [&] { return g.harness.LogContains("dungeon go:"); }));
             g.harness.TapObject("UIRoot/DungeonPanel/CloseButton");
             g.harness.TapObject("MainCanvas/AlertYesNoPanel/Frame/YesButton");
         }},
        {"Attack", [](kvx::ViewManager& v) { v.OpenAttackMap(1); }, "music BG_attack 1", "Textures/attack_transition",
         [](GameWorld& g) { g.Views().AttackPanelView->OnConfirmButtonClick(); }},
    };
    for (const Case& c : cases) {
        game.events.clear();
        c.open(views());
        // Counted before any frame has run, so the music must start in the opening call itself and
        // not wait for the scene.
        EXPECT_EQ(game.Sounds(c.music), 1) << c.scene << ": the music starts at once";
        ASSERT_TRUE(Arrive(c.scene)) << c.scene;
        EXPECT_EQ(TransitionPicture(views()), c.picture) << c.scene;
        EXPECT_EQ(game.events, (std::vector<std::string>{"loaded " + std::string(c.scene), "unloaded Map"})) << c.scene;
        c.leave(game);
        ASSERT_TRUE(Arrive("Map")) << c.scene;
        EXPECT_EQ(game.events.back(), "loaded Map") << c.scene;
        // The last audio line is compared and not a count, because the map's music starts anew on
        // each return from these modes.
        EXPECT_EQ(game.harness.Audio().Lines().back(), "music BG_map 1") << c.scene;
        EXPECT_EQ(views().CurrentMapId, 1);
    }
    EXPECT_TRUE(game.harness.LogContains("DungeonPanelView.Init(1, -1)"));
}

TEST_F(OnTheMap, ASecondLoadOfAModeSceneLoadedOrLoadingIsRefused) {
    // The map is loaded already, so this is the first of the two refusals counted at the end.
    views().OpenMap(1);
    EXPECT_TRUE(game.harness.Log().Has(engine::LogLevel::Warning,
                                       "ViewManager: scene \"Map\" is already loaded or loading; it is not loaded again"));
    views().CloseMap();
    // One frame passes for the close to take effect. Of the next two calls the first is then
    // accepted, and the second is refused because the load is still under way: 1 + 1 = 2 warnings,
    // but only one "loaded Map".
    game.harness.RunFrames(1);
    views().OpenMap(1);
    views().OpenMap(1);
    game.harness.RunFrames(2);
    EXPECT_EQ(game.events, (std::vector<std::string>{"unloaded Map", "loaded Map"}));
    EXPECT_EQ(game.harness.Log().Count("ViewManager: scene \"Map\" is already loaded or loading; it is not loaded again"),
              2u);
}

// An attack opened from the cheat panel while the check host fails once: the no-connection panel sits
// over the cover, its close checks again, and leaving the attack passes a second check.
TEST_F(OnTheMap, AFailedCheckOpensTheNoConnectionPanelOverTheCoverUntilACheckSucceeds) {
    views().ConnectionCheckHost = kCheckHost;
    auto* net = game.harness.Net();
    // The answers are used in order: the first check gets 503 and the second 200. Leaving the
    // attack makes a third request, which passes without a third scripted answer.
    net->ScriptStatus(kCheckUrl, 503);
    net->ScriptStatus(kCheckUrl, 200);
    // The cheat panel is hidden when the map opens, so it has to be shown before its button can be
    // tapped.
    views().CheatPanelView->Init();
    game.harness.TapObject("UIRoot/CheatPanel/Frame/AttackButton");
    // The music does not wait for the check: it plays although the first answer will be a failure.
    EXPECT_EQ(game.Sounds("music BG_attack 1"), 1);
    auto& noInternet = *views().NoInternetPanelView;
    ASSERT_TRUE(game.harness.RunUntil("the no-connection panel", [&] { return noInternet.IsShowing(); }));
    // While the panel is up the game stands still, and the cover with the attack's picture stays
    // in place beneath it.
    EXPECT_EQ(game.TimeScale(), 0.0f);
    EXPECT_TRUE(TransitionShown(views()));
    EXPECT_EQ(TransitionPicture(views()), "Textures/attack_transition");
    EXPECT_TRUE(game.IsLoaded("Map")) << "nothing is unloaded until a check succeeds";

    // Closing the panel is what triggers the second check; once that succeeds, the attack that was
    // asked for goes ahead without another tap.
    game.harness.TapObject("MainCanvas/NoInternetPanel/Frame/CloseButton");
    ASSERT_TRUE(Arrive("Attack"));
    // One failed and one successful request. Had the panel's close opened the attack without
    // asking, this would be 1.
    EXPECT_EQ(net->RequestCount(kCheckUrl), 2u);
    EXPECT_EQ(net->Requests().front().readTimeout, 5);

    views().AttackPanelView->OnConfirmButtonClick();
    ASSERT_TRUE(Arrive("Map"));
    EXPECT_EQ(net->RequestCount(kCheckUrl), 3u);
    EXPECT_EQ(game.harness.Audio().Lines().back(), "music BG_map 1");
}

// ---- the connectivity check on its own --------------------------------------------------------------

struct CheckWorld : ui_testing::UiWorld {
    // The panel's object is made inactive before the component is added, so the panel starts out
    // hidden and its active flag later tells whether a failed check opened it.
    CheckWorld() {
        auto& panel = engine::GameObject::Create("NoInternetPanel");
        panel.SetActive(false);
        views->NoInternetPanelView = &panel.AddComponent<kvx::NoInternetPanelView>();
        views->ConnectionCheckHost = kCheckHost;
    }
};

TEST(ConnectionCheck, OneSuccessfulPreCheckLetsExactlyOneCallbackSkipItsRequest) {
    CheckWorld w;
    w.harness.Net()->ScriptStatus(kCheckUrl, 200);
    // The pre-check only sends its request here; the answer is handled in the frames that follow
    // and sets HasConnection.
    w.views->UpdateHasConnection();
    w.harness.RunFrames(2);
    ASSERT_TRUE(w.views->HasConnection);
    int ran = 0;
    // With the flag set, the callback runs inside this call. That uses the flag up, so one
    // pre-check is good for a single callback.
    w.views->ConnectionCallback([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w.harness.Net()->RequestCount(kCheckUrl), 1u) << "the pre-check's answer is used";
    EXPECT_FALSE(w.views->HasConnection);
    w.views->ConnectionCallback([&] { ++ran; });
    // Still 1, because the second callback has sent a request of its own and runs only when the
    // answer is handled, within the next two frames.
    EXPECT_EQ(ran, 1);
    w.harness.RunFrames(2);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(w.harness.Net()->RequestCount(kCheckUrl), 2u);
}

TEST(ConnectionCheck, WithoutAHostNothingIsAskedAndEveryCheckSucceedsAtOnce) {
    CheckWorld w;
    // An empty host switches the check off. Both callbacks then run inside the call, with no frame
    // in between.
    w.views->ConnectionCheckHost.clear();
    int ran = 0;
    w.views->ConnectionCallback([&] { ++ran; });
    w.views->ConnectionCallback([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(w.harness.Net()->Requests().empty());
    // Two checks were made but the notice appears once, so it does not fill the log on each change
    // of mode.
    EXPECT_EQ(w.harness.Log().Count("ViewManager - no connectivity check host is configured; every check succeeds"), 1u);
}

TEST(ConnectionCheck, AgainstTheLoopbackServerOnlyAnAnswerWithoutErrorStatusPasses) {
    struct Case {
        const char* what;
        int status;  // 0: nothing listens
        bool passes;
    };
    // A 500 is an answer from a server that can be reached, and still it must count as no
    // connection, just like a port where nothing listens.
    for (const Case c : {Case{"200", 200, true}, Case{"an error status", 500, false}, Case{"nothing", 0, false}}) {
        testing_support::LoopbackServer server;
        server.Get("/kvx/check.txt", [&](const testing_support::LoopbackRequest&, testing_support::LoopbackResponse& res) {
            res.status = c.status;
            res.body = "ok";
        });
        server.Start();
        // The address is read while the server runs, since the last case stops it and still needs
        // the port it had.
        const std::string host = server.Url("");
        if (c.status == 0) {
            // Nothing listens on the port once the server has stopped.
            server.Stop();
        }

        // Real HTTP replaces the scripted network here, so the request goes through an actual
        // socket to the server above.
        ui_testing::UiWorld w(engine::HarnessOptions{.realHttp = true});
        auto& panel = engine::GameObject::Create("NoInternetPanel");
        panel.SetActive(false);
        w.views->NoInternetPanelView = &panel.AddComponent<kvx::NoInternetPanelView>();
        w.views->ConnectionCheckHost = host;
        bool passed = false;
        w.views->ConnectionCallback([&] { passed = true; });
        // The answer comes from another thread; frames run until it has been handled.
        for (int i = 0; i < 5000 && !passed && !panel.ActiveSelf(); ++i) {
            w.harness.RunFrames(1);
            // The pause leaves the answering thread time to work. With it the loop lasts at least
            // 5000 * 1 ms = 5 seconds before giving up; without it the frames could run out before
            // the answer arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(passed, c.passes) << c.what;
        // Exactly one of the two outcomes must hold. If the loop ran out with neither, one of
        // these two checks fails in each of the cases.
        EXPECT_EQ(panel.ActiveSelf(), !c.passes) << c.what;
    }
}

// ---- the wiring of scenes with other names or several roots ------------------------------------------

TEST(SceneWiring, AnotherSceneOnlyClosesTheLoadingScreenAndTheTutorialAndIntroAreInitialisedOncePerLoad) {
    engine::TempDir content;
    content.Write("scenes/scenes.json", R"({"Other": "scenes/Other.json", "Tutorial": "scenes/Tutorial.json",
                                           "Intro": "scenes/Intro.json"})");
    // The three scenes get the same objects, so any difference in the wiring can come only from
    // the scene's name. The list and the intro panel are inactive, and several roots stand beside
    // UIRoot, so the search has to cope with both.
    const std::string roots = R"({"name": "UIRoot", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pool", "components": [{"type": "ObjectPool", "poolName": "P"}, {"type": "UISpawnPoolManager", "PoolName": "P"}]},
        {"name": "List", "active": false, "components": [{"type": "TutorialListView"}]},
        {"name": "Intro", "active": false, "components": [{"type": "IntroPanelView"}]}]},
        {"name": "WorldRoot"}, {"name": "Extra"}, {"name": "Extra2"})";
    for (const char* file : {"Other", "Tutorial", "Intro"})
        content.Write(std::string("scenes/") + file + ".json", R"({"objects": [)" + roots + "]}");

    ui_testing::UiWorld w(engine::HarnessOptions{.content = content.Path()});
    // The scene files name their components by type, so the types have to be registered before the
    // first scene is loaded.
    kvx::RegisterUiTypes(w.Platform().GetTypes());
    auto& scenes = w.Platform().GetScenes();
    // The test connects the view manager to the scene events itself, so each load below reaches
    // OnSceneLoaded through this subscription.
    auto hooks = scenes.SceneLoaded.Subscribe(
        [&](engine::Scene s, engine::LoadSceneMode m) { w.views->OnSceneLoaded(s, m); });

    auto& loading = engine::GameObject::Create("LoadingScreen");
    w.views->LoadingScreenView = &loading.AddComponent<kvx::LoadingScreenView>();
    w.harness.LoadSceneAdditive("Other");
    // "Other" contains a pool, a tutorial list and an intro panel, so empty references here mean
    // that they were passed over and not that they were absent.
    EXPECT_FALSE(w.views->ActiveUIPoolManager) << "no pool is taken from another scene";
    EXPECT_FALSE(w.views->TutorialListView);
    EXPECT_FALSE(w.views->IntroPanelView);
    // The loading screen does not vanish at once; 1.6 seconds is enough for it to close and for
    // its reference to become empty.
    w.harness.RunSeconds(1.6);
    EXPECT_FALSE(w.views->LoadingScreenView) << "the loading screen closed";

    w.harness.LoadSceneAdditive("Tutorial");
    w.harness.LoadSceneAdditive("Intro");
    EXPECT_TRUE(w.views->TutorialListView) << "found on its inactive object (its Init: TutorialTest.cpp)";
    ASSERT_TRUE(w.views->IntroPanelView);
    // Each initialised panel adds an entry to this list, so a second Init for the same load, or
    // one for the panel in "Other", would make it longer than one.
    EXPECT_EQ(w.views->DisplayPanelList().size(), 1u) << "the intro panel is shown once";
    EXPECT_FALSE(w.views->ActiveUIPoolManager) << "the tutorial and the intro have no pool";
}

// ---- a game reset ----------------------------------------------------------------------------------

TEST(GameReset, OnlyTheNewViewManagerHandlesSceneEvents) {
    GameWorld game;
    auto& scenes = game.harness.GetPlatform().GetScenes();
    ASSERT_TRUE(game.Start("Intro"));
    // The baseline is taken once the game is running, with the first view manager's hooks in
    // place. The counts at the end are compared with it.
    const std::size_t loadedHooks = scenes.SceneLoaded.Count();
    const std::size_t unloadedHooks = scenes.SceneUnloaded.Count();
    // This reference becomes empty when the object is destroyed, so it can be tested after the
    // reset without touching a dead view manager.
    engine::Ref<kvx::ViewManager> old = &game.Views();

    game.harness.Get<kvx::ProjectRoot>("ProjectRoot")->ResetGame();
    // The frame of the reset: the old view manager is still there, on its way out.
    game.harness.RunFrames(1);
    EXPECT_FALSE(old);
    // Without this, the "loaded Intro" of the first start would end the wait below at once, before
    // the new game had loaded anything.
    game.events.clear();
    ASSERT_TRUE(game.RunUntilSeen("loaded Intro"));
    // Equal counts mean that the old view manager took its hooks away and the new one added its
    // own. A hook left behind would make the count larger and have each scene event handled twice.
    EXPECT_EQ(scenes.SceneLoaded.Count(), loadedHooks);
    EXPECT_EQ(scenes.SceneUnloaded.Count(), unloadedHooks);
    EXPECT_EQ(game.Views().DisplayPanelList().size(), 1u) << "the new intro is wired once";
}

}  // namespace
