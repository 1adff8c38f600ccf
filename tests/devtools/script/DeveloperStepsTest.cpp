// The developer steps that write the player's rows, on the game's map screen: set-slot as the pockets
// show and pay it.
#include "devtools/script/ScriptRunner.h"
#include "rules/TimeManager.h"
#include "screens/map/MapPanelWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using maptest::MapPanelWorld;

// The map screen on map 1 with the game clock registered (scripts act on the rules once it runs).
struct ScriptMap {
    ScriptMap() {
        tavro::SC::RegisterSingleton(
            tavro::ShareComponent(engine::GameObject::Create("TimeManager").AddComponent<kvx::TimeManager>()));
    }
    int Run(std::string_view text) {
        auto lines = kvx::script::ParseScript(text, "test");
        if (!lines) return 2;
        kvx::script::ScriptRunner runner(s.b.platform(), std::move(*lines));
        for (int i = 0; i < 600 && !runner.Advance(); ++i) s.b.harness().RunFrames(1);
        return runner.Finish();
    }
    MapPanelWorld s{false};
};

TEST(DeveloperSteps, SetSlotDropsRidingMapPiecesSoThePocketShowsAndPaysTheNewReward) {
    ScriptMap m;
    auto slot = m.s.rules().GetUserSlot(5);  // pocket 3: Coin 2 at rarity 2
    slot->SetMapPieceRarity(3);
    slot->SetMapPieceAmount(2);
    m.s.SetUp();
    ASSERT_EQ(m.s.Look(3), "MPIdle3");
    EXPECT_EQ(m.Run("set-slot 5 Gem 7 4\n"), 0);
    EXPECT_EQ(m.s.Look(3), "TransitionIn4") << "the new rarity, not the map pieces' look";
    EXPECT_EQ(slot->MapPieceAmount(), 0);
    EXPECT_EQ(slot->MapPieceRarity(), 0);

    const int gems = m.s.data().UserGem();
    m.s.SetEnergy(30);
    m.s.launcher->CheckLaunchMapBall();
    m.s.screen->BallReachSlotIndexZone(3, kvx::BallType::Map);
    ASSERT_TRUE(m.s.RunUntilBallWaits());
    EXPECT_EQ(m.s.data().UserGem(), gems + 7) << "the set reward is paid";
    EXPECT_EQ(m.s.data().UserMapPiece(), 0);
}

}  // namespace
