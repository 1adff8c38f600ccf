// The board steps of developer scripts on a small board: launching at an aimed angle, the shot log and
// its pocket summary, automatic shooting, the energy steps, the guard against a turn that never ends, and
// the ledger every run ends with.
#include "devtools/script/ScriptRunner.h"
#include "screens/map/BoardWorld.h"
#include "screens/map/board/SlotIndexZone.h"
#include "screens/map/buildings/RewardNodeView.h"
#include "rules/TimeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using maptest::BoardWorld;

// The board world with the game clock registered (scripts act on the rules once it runs), a launcher
// over a board with the reward building 101 (10 coins a hit) under the arrow, and pocket 2 below it.
struct ScriptBoard {
    ScriptBoard() {
        tavro::SC::RegisterSingleton(
            tavro::ShareComponent(engine::GameObject::Create("TimeManager").AddComponent<kvx::TimeManager>()));
        auto& board = w.MakeBoard();
        launcher = &w.MakeLauncher(3);
        w.MakeShootButton();
        w.MakeNode<kvx::RewardNodeView>(board, 101, {0.35f, 1});
        board.Init(kvx::MapMode::Normal, nullptr);
        auto& zone = engine::GameObject::Create("SlotZone2");
        zone.GetTransform().SetPosition({0, -3, 0});
        auto& trigger = zone.AddComponent<engine::BoxCollider2D>();
        trigger.size = {6, 0.5f};
        trigger.isTrigger = true;
        zone.AddComponent<kvx::SlotIndexZone>().Index = 2;
    }

    // `between(frame)` runs after each frame of the run.
    int Run(std::string_view text, int maxFrames = 6000, const std::function<void(int)>& between = {}) {
        auto lines = kvx::script::ParseScript(text, "test");
        if (!lines) return 2;
        kvx::script::ScriptRunner runner(w.platform(), std::move(*lines));
        for (int i = 0; i < maxFrames && !runner.Advance(); ++i) {
            w.harness().RunFrames(1);
            if (between) between(i);
        }
        return runner.Finish();
    }
    bool Has(std::string_view line) { return w.Logged(line) > 0; }

    BoardWorld w;
    kvx::MapControllerView* launcher = nullptr;
};

TEST(BoardSteps, ShotsAreLoggedWithTheirHitsAndPocketAndTheRunEndsWithThePockets) {
    ScriptBoard b;
    const int code = b.Run(R"(
set-energy 2
set-launch-energy 1
expect launch-energy 1
aim 270
launch
wait-log "shot 1:"
expect map-ball waiting
expect shots 1
expect turn-ends 1
expect shoot-count 1
expect energy 1
aim 300
auto on
wait-log "shot 2:"
expect map-ball waiting
expect energy 0
launch
expect shots 2
expect shoot-count 2
)");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(b.Has("shot 1: launch energy 1, angle 270.0, hits [101], pocket 2, "
                      "counted [101 1/1 paid Coin 10 of 10 shows \"10\" now 0], ShootEarnCoin 10"));
    EXPECT_TRUE(b.Has("shot 2: launch energy 1, angle 300.0, hits [], pocket 2, counted [], ShootEarnCoin 0"));
    EXPECT_FALSE(b.w.views->MapAutoLaunch()) << "off once the next shot could not be paid";
    EXPECT_TRUE(b.Has("pockets: 1=0 2=2 3=0 4=0 5=0"));
    EXPECT_TRUE(b.Has("script: 19 passed, 0 failed"));
}

TEST(BoardSteps, ABallThatHasNotReachedAPocket60SecondsAfterItsLaunchFailsTheRun) {
    ScriptBoard b;
    // A box the ball comes to rest in, above the pocket.
    for (engine::Vec3 at : {engine::Vec3{0, -1, 0}, engine::Vec3{-2, 0, 0}, engine::Vec3{2, 0, 0}}) {
        auto& wall = engine::GameObject::Create("Wall");
        wall.GetTransform().SetPosition(at);
        wall.AddComponent<engine::BoxCollider2D>().size = at.x == 0 ? engine::Vec2{4.5f, 0.5f} : engine::Vec2{0.5f, 4};
    }
    const int code = b.Run("aim 270\nlaunch\nwait 70\nexpect shots 1\n");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(b.Has("the turn of shot 1 has not ended 60 s of game time after its launch; the ball is at ("));
    EXPECT_TRUE(b.Has("-0.55)")) << "resting on the floor";
    EXPECT_TRUE(b.Has("script: the steps from line 3 on are not run"));
    EXPECT_TRUE(b.Has("script: 2 passed, 1 failed"));
}

TEST(BoardSteps, BoardStepsFailWithoutALauncherAndAimStaysWithinTheSwing) {
    {
        engine::LogCapture log;
        EXPECT_FALSE(kvx::script::ParseScript("aim 90\n", "bad"));
        EXPECT_TRUE(log.Contains("aim: DEGREES must be within the arrow's swing, 180 to 360"));
    }
    ScriptBoard b;
    b.w.views->MapControllerView = nullptr;
    EXPECT_EQ(b.Run("launch\n"), 1);
    EXPECT_TRUE(b.Has("no map launcher is loaded"));
}

TEST(Ledger, EveryRunEndsWithTheLedgerOfTheRulesRecordsAndABalanceWrittenBehindThemFailsIt) {
    ScriptBoard b;
    EXPECT_EQ(b.Run("set-energy 5\nset-launch-energy 1\naim 270\nlaunch\nwait-log \"shot 1:\"\nledger\n"), 0);
    EXPECT_EQ(b.w.Logged("ledger: coin start 100000 end 100010 buildings=10 balanced"), 2) << "the step's and the run's";
    EXPECT_EQ(b.w.Logged("ledger: energy start 10 end 4 developer=-5 launch=-1 balanced"), 2);
    EXPECT_EQ(b.w.Logged("ledger: stack energy start 0 end 0 balanced"), 2);
    EXPECT_TRUE(b.Has("script: 6 passed, 0 failed"));

    // Coins that reach the record behind the rules.
    ScriptBoard c;
    const int code = c.Run("wait 0.2\nledger\n", 6000, [&](int frame) {
        if (frame == 3) c.w.rules().UserData()->SetUserCoin(100007);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(c.w.Logged("ledger: coin start 100000 end 100007 UNBALANCED by 7"), 2);
    EXPECT_EQ(c.w.Logged("the ledger does not balance: coin by 7"), 2);
    EXPECT_TRUE(c.Has("script: 1 passed, 2 failed")) << "the step and the run";
}

}  // namespace
