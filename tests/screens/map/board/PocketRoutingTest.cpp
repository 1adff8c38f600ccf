// The slot pockets: a ball that leaves a pocket's trigger is announced on the board, the launcher of the
// loaded mode takes it and hands its pocket to that mode's panel; a ball through a pocket of a real
// board ends its turn once.
#include "screens/map/BoardWorld.h"

#include "rules/InfoRecords.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/map/board/SlotIndexZone.h"
#include "screens/map/steal/StealControllerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using maptest::BoardWorld;

// Each mode is a bit of its own, so a case can combine them with | and the setup can test them
// with &. The daily spin's launcher and panel are separate bits, which allows a case with the
// launcher alone.
enum Mode { kMap = 1, kSteal = 8, kDailySpin = 16, kDailySpinPanel = 32 };

// Puts the component on a new object of its own and returns its address, ready to be stored in a
// view field or dereferenced.
template <class T>
T* Add(const char* name) {
    return &engine::GameObject::Create(name).AddComponent<T>();
}

TEST(PocketRouting, ABallGoesToTheLauncherAndThePanelOfTheLoadedMode) {
    struct Case {
        const char* ball;
        int modes;
        std::vector<std::string> calls;  // in this order; no other pocket call
    };
    const std::vector<Case> cases = {
        // The map screen pays the pocket: on this board it has no slot for it, and says so.
        {"MapBall", kMap, {"map screen: no slot for pocket 3"}},
        {"MapBall", kSteal, {"StealControllerView.DespawnBall(\"MapBall\")"}},
        {"MapBall", kDailySpin | kDailySpinPanel,
         {"DailySpinMapControllerView.DespawnBall(\"MapBall\")", "DailySpinPanelView.BallReachSlotIndexZone(3)"}},
        {"MapBall", kDailySpin, {"DailySpinMapControllerView.DespawnBall(\"MapBall\")"}},
        // The map screen hands a frenzy ball back to the launcher (checked below).
        {"FrenzyBall", kMap, {}},
        {"FrenzyBall", kSteal, {}},
        {"FrenzyBall", kDailySpin | kDailySpinPanel, {}},
        {"Rock", kMap, {}},
        {"Rock", kSteal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ball) + " in modes " + std::to_string(c.modes));
        BoardWorld w;
        // The zone announces a ball through the board, so each case needs one, even those without
        // the map launcher.
        w.MakeBoard();
        kvx::MapControllerView* launcher = c.modes & kMap ? &w.MakeLauncher() : nullptr;
        // Declared outside the block so that the subscription is still held when the ball leaves
        // the zone further down.
        engine::Subscription stealDespawned;
        std::vector<std::string> announced;
        if (c.modes & kSteal) {
            w.views->StealControllerView = Add<kvx::StealControllerView>("Steal");
            w.views->StealControllerView->Init(std::make_shared<kvx::StealMapInfo>(), 1);
            stealDespawned = w.views->StealControllerView->BallDespawned.Subscribe([&](engine::GameObject& b) {
                announced.push_back("StealControllerView.DespawnBall(\"" + b.Name() + "\")");
            });
        }
        engine::Subscription spinDespawned, spinPaid;
        // The panel is subscribed before the launcher, yet the expected list names the launcher
        // first. Both append to the same vector, so the order shows which event was raised first,
        // not which was subscribed first.
        if (c.modes & kDailySpinPanel) {
            w.views->DailySpinPanelView = Add<kvx::DailySpinPanelView>("SpinPanel");
            spinPaid = w.views->DailySpinPanelView->BallPaid.Subscribe([&](const kvx::DailySpinPanelView::Payout& p) {
                announced.push_back("DailySpinPanelView.BallReachSlotIndexZone(" + std::to_string(p.Pocket) + ")");
            });
        }
        if (c.modes & kDailySpin) {
            w.views->DailySpinMapControllerView = Add<kvx::DailySpinMapControllerView>("Spin");
            w.views->DailySpinMapControllerView->Init();
            spinDespawned = w.views->DailySpinMapControllerView->BallPocketed.Subscribe([&](int, engine::GameObject& b) {
                announced.push_back("DailySpinMapControllerView.DespawnBall(\"" + b.Name() + "\")");
                // Checked inside the handler, because the ball must already be inactive and static
                // when the event is raised, not some time later.
                EXPECT_FALSE(b.ActiveSelf()) << "put away";
                EXPECT_EQ(b.GetComponent<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Static);
            });
        }
        auto& zone = *Add<kvx::SlotIndexZone>("Zone");
        zone.Index = 3;
        engine::GameObject& ball = BoardWorld::MakeBall(c.ball, {0, -4});

        // Setting up the views may log as well, so only texts added after this count are compared.
        const std::size_t before = w.harness().Log().Texts().size();
        // The handler is called directly, so no physics step is needed and everything the case
        // expects has to happen within this call.
        zone.OnTriggerExit2D(ball);
        std::vector<std::string> calls;
        const auto texts = w.harness().Log().Texts();
        // Keeps only texts about pockets and balls, so unrelated log lines cannot fail a case,
        // while an unexpected pocket message still does.
        for (std::size_t i = before; i < texts.size(); ++i)
            if (texts[i].find("DespawnBall") != std::string::npos || texts[i].find("SlotIndexZone") != std::string::npos ||
                texts[i].find("CheckSpawnBall") != std::string::npos || texts[i].find("pocket") != std::string::npos)
                calls.push_back(texts[i]);
        // Logged texts are placed before the announced ones whatever their real order. That does
        // no harm here, as each case expects entries from one of the two sources at most.
        calls.insert(calls.end(), announced.begin(), announced.end());
        EXPECT_EQ(calls, c.calls);
        // No frenzy ball was launched in this world, so the count goes from 0 to -1. The negative
        // number proves that the landing reached the launcher although nothing was logged.
        if (launcher && std::string(c.ball) == "FrenzyBall") {
            EXPECT_EQ(launcher->FrenzyBallCount(), -1) << "the frenzy ball was counted off as landed";
        }
        // Of the map rows only the one with the map ball expects a call, so this picks that row
        // and leaves out the frenzy ball and the rock.
        if (c.modes & kMap && c.calls.size() == 1) {
            EXPECT_EQ(ball.GetComponent<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Static)
                << "the map launcher stops the ball where it is";
        }
    }
}

TEST(PocketRouting, APocketWithoutABoardOrALauncherThatHasNotStartedTakesNoBall) {
    BoardWorld w;
    auto& zone = *Add<kvx::SlotIndexZone>("Zone");
    zone.Index = 3;
    engine::GameObject& ball = BoardWorld::MakeBall("MapBall", {0, -4});
    zone.OnTriggerExit2D(ball);  // no board: no one to tell
    // Made only after the first exit, so the single pocket counted below comes from the second
    // exit of the same ball from the same zone.
    auto& board = w.MakeBoard();
    int pockets = 0;
    auto pocketed = board.BallPocketed.Subscribe([&](int index, kvx::BallType type, engine::GameObject& b) {
        EXPECT_EQ(index, 3);
        EXPECT_EQ(type, kvx::BallType::Map);
        EXPECT_EQ(&b, &ball);
        ++pockets;
    });
    // The launcher is present but its Init is not called. The board must still announce the ball
    // once, and the launcher must leave it alone without logging.
    w.views->DailySpinMapControllerView = Add<kvx::DailySpinMapControllerView>("Spin");  // not started
    const std::size_t before = w.harness().Log().Texts().size();
    zone.OnTriggerExit2D(ball);
    EXPECT_EQ(pockets, 1);
    EXPECT_EQ(w.harness().Log().Texts().size(), before) << "a launcher takes balls once its Init has run";
}

TEST(PocketRouting, AMapBallThroughAPocketEndsItsTurnOnceAndWaitsAtTheLauncherAgain) {
    BoardWorld w;
    auto& board = w.MakeBoard();
    // The argument is the height at which the ball waits, checked as y 2 after each turn. From
    // there it drops straight onto the zone at y -3.
    auto& launcher = w.MakeLauncher(2);
    board.Init(kvx::MapMode::Normal, nullptr);
    int turns = 0;
    std::vector<int> pockets;
    auto turnEnds = board.TurnEnded.Subscribe([&] { ++turns; });
    auto pocketed = launcher.BallPocketed.Subscribe(
        [&](int index, kvx::BallType, engine::GameObject&) { pockets.push_back(index); });
    auto& zone = engine::GameObject::Create("SlotZone2");
    zone.GetTransform().SetPosition({0, -3, 0});
    auto& trigger = zone.AddComponent<engine::BoxCollider2D>();
    trigger.size = {2, 0.5f};
    // A trigger lets the ball pass through instead of resting on it, and only then does it leave
    // the zone and raise the exit.
    trigger.isTrigger = true;
    zone.AddComponent<kvx::SlotIndexZone>().Index = 2;

    for (int shot = 1; shot <= 2; ++shot) {
        // The arrow swings as frames run, so it is set straight down again before each shot and
        // the launch follows before another frame can turn it.
        launcher.ShootArrow->SetLocalEulerAngles({0, 0, 270});
        launcher.CheckLaunchMapBall();
        // HasMapBall turns false with the launch and true again once the ball is placed back, so
        // this waits for the whole turn.
        ASSERT_TRUE(w.harness().RunUntil("the ball's pocket", [&] { return launcher.HasMapBall(); }));
        EXPECT_EQ(turns, shot);
        // Round brackets give a count and a value: after the second shot the expected list is {2,
        // 2}, one entry for each shot.
        EXPECT_EQ(pockets, std::vector<int>(static_cast<std::size_t>(shot), 2));
        // A pocketed ball is hidden 0.2 s later unless it is placed again. Waiting 0.3 s shows
        // that the pending hiding no longer applies to the replaced ball.
        w.harness().RunSeconds(0.3);
        EXPECT_TRUE(launcher.MapBallObject()->ActiveSelf()) << "placed again by the map screen";
        EXPECT_EQ(launcher.MapBallObject()->GetTransform().Position().y, 2);
    }
    EXPECT_EQ(w.rules().UserStats()->ShootCount(), 2);
}

}  // namespace
