// The dungeon steps of developer scripts on the shipped sandbox dungeon: the ball and boss probes, the
// developer flipper player's strikes and its stuck-ball guard, and opening a dungeon without the map.
#include "devtools/script/ScriptRunner.h"
#include "rules/TimeManager.h"
#include "screens/dungeons/DungeonWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The sandbox dungeon loaded, with the game clock registered (scripts read the rules once it runs).
struct ScriptDungeon {
    ScriptDungeon() {
        tavro::SC::RegisterSingleton(
            tavro::ShareComponent(engine::GameObject::Create("TimeManager").AddComponent<kvx::TimeManager>()));
        d.LoadDungeon(dungeontest::kSandboxScene);
    }

    // `between` runs after each frame of the run.
    int Run(std::string_view text, int maxFrames = 6000, const std::function<void()>& between = {}) {
        auto lines = kvx::script::ParseScript(text, "test");
        if (!lines) return 2;
        kvx::script::ScriptRunner runner(d.platform(), std::move(*lines));
        for (int i = 0; i < maxFrames && !runner.Advance(); ++i) {
            d.harness().RunFrames(1);
            if (between) between();
        }
        return runner.Finish();
    }
    bool Has(std::string_view line) { return d.Logged(line) > 0; }

    dungeontest::DungeonWorld d;
};

TEST(DungeonSteps, TheProbesFollowTheBallAndTheBossHitPoints) {
    ScriptDungeon s;
    const int code = s.Run(R"(
wait-for dungeon-ball appearing timeout 1
expect boss-hp 60
wait-for dungeon-ball live timeout 2
)");
    EXPECT_EQ(code, 0);
    s.d.controller().DisableBall();
    EXPECT_EQ(s.Run("expect dungeon-ball frozen\n"), 0);
    s.d.controller().DespawnBall();
    EXPECT_EQ(s.Run("expect dungeon-ball absent\n"), 0);
}

// The player strikes while the ball is over a flipper: a raise held 0.12 s, then at least 0.1 s down.
TEST(DungeonSteps, TheFlipperPlayerHoldsEachStrikeAndRestsBetweenThem) {
    ScriptDungeon s;
    auto& c = s.d.controller();
    struct Raise {
        double up = 0, down = -1;
    };
    std::vector<Raise> raises;
    bool wasUp = false;
    const int code = s.Run("dungeon-autoplay on\nwait-for dungeon-ball live timeout 2\nwait 8\n", 6000, [&] {
        const bool up = c.IsLeftUp() || c.IsRightUp();
        if (up && !wasUp) raises.push_back({s.d.GameTime()});
        if (!up && wasUp) raises.back().down = s.d.GameTime();
        wasUp = up;
    });
    EXPECT_EQ(code, 0);
    ASSERT_GE(raises.size(), 2u) << "the ball came down to the flippers";
    for (std::size_t i = 0; i + 1 < raises.size(); ++i) {
        EXPECT_NEAR(raises[i].down - raises[i].up, 0.12, 1.0 / 60 + 1e-6) << i;
        EXPECT_GE(raises[i + 1].up - raises[i].down, 0.1 - 1e-6) << i;
    }
    EXPECT_GE(s.d.Sounds("play SFX_flip 1"), static_cast<long>(raises.size()));
}

TEST(DungeonSteps, ALiveBallThatHardlyMovesFor8SecondsFailsTheRunNamingWhereItIs) {
    ScriptDungeon s;
    bool held = false;
    const int code = s.Run("dungeon-autoplay on\nwait-for dungeon-ball live timeout 2\nwait 20\n", 6000, [&] {
        if (held || !s.d.controller().DungeonBall || s.d.controller().IsReleasePending()) return;
        // Live, and held still in the open middle of the table.
        s.d.ballBody().SetGravityScale(0);
        s.d.ballBody().SetVelocity({0, 0});
        s.d.ball().GetTransform().SetPosition({0.5f, 0.5f, 0});
        held = true;
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(s.Has(
        "dungeon-autoplay: the dungeon ball has moved less than 0.05 in 8 s of game time, at (0.50, 0.50)"));
}

TEST(DungeonSteps, ADungeonOpensOnlyFromTheMapScreen) {
    ScriptDungeon s;
    EXPECT_EQ(s.Run("open-dungeon 2\n"), 1);
    EXPECT_TRUE(s.Has("no map scene is loaded: a dungeon opens from the map screen"));
    auto lines = kvx::script::ParseScript("open-dungeon 4\n", "bad");
    EXPECT_FALSE(lines) << "a crown count of 4";
}

}  // namespace
