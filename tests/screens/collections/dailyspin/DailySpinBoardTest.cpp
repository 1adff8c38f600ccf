// The daily-spin board and its launcher: the bumpers (once per ball, their looks, with and without the
// panel), the balancing layouts, the ball at the launcher, the launch, the endless swing, and the shipped
// board played at every whole degree of the swing.
#include "screens/collections/dailyspin/DailySpinWorld.h"

#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using dailyspintest::DailySpinWorld;

kvx::DailySpinNode& Bumper(kvx::DailySpinMap& board, const std::string& name) {
    for (const auto& node : board.DailySpinNodeList)
        if (node && node->GetGameObject().Name() == name) return *node;
    throw std::runtime_error("no bumper " + name);
}

std::string SpriteOf(const engine::Ref<engine::SpriteRenderer>& renderer) {
    return renderer ? renderer->spriteName : "<none>";
}

TEST(DailySpinBoard, ABumperCountsOncePerBallWithItsLookAndOnlyThePanelHearsIt) {
    DailySpinWorld w;
    w.Open();
    kvx::DailySpinMap& board = *w.spinBoard;
    kvx::DailySpinNode& three = Bumper(board, "Multiplier3Left");
    kvx::DailySpinNode& bonus = Bumper(board, "Bonus");
    ASSERT_EQ(three.Multiplier, 3);
    EXPECT_EQ(SpriteOf(three.SpriteRenderer), "daily_spin_multiplier_active_3");
    EXPECT_EQ(SpriteOf(bonus.SpriteRenderer), "daily_spin_bonus_active");
    EXPECT_EQ(SpriteOf(bonus.BonusTextSprite), "daily_spin_bonus_text");

    engine::GameObject& ball = *w.launcher->MapBallObject();
    three.OnCollisionEnter2D(ball);
    three.OnTriggerEnter2D(ball);  // the bounce field of the same bumper, same ball
    EXPECT_EQ(w.panel->NodeMultiplier(), 3);
    EXPECT_EQ(SpriteOf(three.SpriteRenderer), "daily_spin_multiplier_inactive_3");
    bonus.OnTriggerEnter2D(ball);
    bonus.OnCollisionEnter2D(ball);
    ASSERT_TRUE(w.panel->BonusReward());
    EXPECT_EQ(w.panel->BonusReward()->Index, 1);
    EXPECT_EQ(w.data().DailySpinBonusRewardIndex(), 2) << "one row taken";
    EXPECT_EQ(SpriteOf(bonus.SpriteRenderer), "daily_spin_bonus_inactive");
    EXPECT_EQ(SpriteOf(bonus.BonusTextSprite), "daily_spin_bonus_text_get");

    // The board's after-ball step: the next ball counts them again.
    w.panel->ResetMultiplier();
    board.OnBallDespawned();
    EXPECT_EQ(SpriteOf(three.SpriteRenderer), "daily_spin_multiplier_active_3");
    three.OnCollisionEnter2D(ball);
    EXPECT_EQ(w.panel->NodeMultiplier(), 3);

    // On the report's board (Report mode, no panel) a touch only changes the look.
    DailySpinWorld report;
    report.MakeSpinBoard().Init(kvx::MapMode::Report, nullptr);
    int dungeonHits = 0;
    engine::Subscription hits = report.spinBoard->DungeonHitInReport.Subscribe([&] { ++dungeonHits; });
    kvx::DailySpinNode& two = Bumper(*report.spinBoard, "Multiplier2Left");
    two.OnCollisionEnter2D(ball);
    Bumper(*report.spinBoard, "Bonus").OnCollisionEnter2D(ball);
    EXPECT_EQ(SpriteOf(two.SpriteRenderer), "daily_spin_multiplier_inactive_2");
    EXPECT_EQ(report.data().DailySpinBonusRewardIndex(), 1) << "no bonus row is taken without the panel";
    EXPECT_EQ(dungeonHits, 0);
}

TEST(DailySpinBoard, ExactlyTheContainerOfTheForceGroupIsActiveAndTheIndexAdvancesPerBall) {
    DailySpinWorld w;
    w.Open();
    kvx::DailySpinMap& board = *w.spinBoard;
    ASSERT_EQ(board.BalancingContainerList.size(), 3u);
    auto active = [&] {
        std::string flags;
        for (const auto& container : board.BalancingContainerList) flags += container->ActiveSelf() ? '1' : '0';
        return flags;
    };
    EXPECT_EQ(active(), "100") << "force index 1: group 1";
    board.OnBallDespawned();
    EXPECT_EQ(w.data().DailySpinForceIndex(), 2);
    EXPECT_EQ(active(), "010");
    board.OnBallDespawned();
    EXPECT_EQ(active(), "001");
    board.OnBallDespawned();
    EXPECT_EQ(w.data().DailySpinForceIndex(), 1) << "back to 1 past the three rows";
    EXPECT_EQ(active(), "100");
    w.data().SetDailySpinForceIndex(9);
    board.UpdateForceContainer();
    EXPECT_EQ(active(), "000") << "a position without a row: group 0";
    EXPECT_TRUE(w.harness().LogContains("cant find daily spin force sequence index 9"));
}

TEST(DailySpinLauncher, TheBallWaitsAtXZeroALaunchPushesAlongTheArrowAndTheSwingNeverStops) {
    DailySpinWorld w;
    w.MakeSpinLauncher().ShootArrow->SetPosition({1.2f, dailyspintest::kArrowY, 0});
    w.Open();
    kvx::DailySpinMapControllerView& launcher = *w.launcher;
    ASSERT_TRUE(launcher.HasMapBall());
    engine::GameObject& ball = *launcher.MapBallObject();
    EXPECT_TRUE(ball.ActiveSelf());
    EXPECT_EQ(ball.GetTransform().Position().x, 0) << "at world x 0, whatever the arrow's x";
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, dailyspintest::kArrowY);
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Static);

    launcher.ShootArrowSequence()->Pause();
    launcher.ShootArrow->SetLocalEulerAngles({0, 0, 300});
    launcher.CheckLaunchBall();
    EXPECT_FALSE(launcher.HasMapBall());
    launcher.CheckLaunchBall();  // no ball waits: nothing
    w.physics().Step(0.02f);
    const engine::Vec2 v = body->Velocity();
    const float radians = 300 * engine::kDegToRad;
    EXPECT_NEAR(v.x, 8 * std::cos(radians), 0.05) << "400 N for one step of 0.02 s on a ball of 1 kg";
    EXPECT_NEAR(v.y, 8 * std::sin(radians) - 12 * 0.02, 0.05);
    EXPECT_LT(body->AngularVelocity(), -1) << "the torque of -20 spins it clockwise";

    // The swing goes on while the arrow and the ball are hidden (the premium switch).
    launcher.ShootArrowSequence()->Play();
    launcher.ToggleMapBall(false);
    EXPECT_FALSE(launcher.ShootArrow->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ball.ActiveSelf());
    const float before = launcher.ShootArrow->LocalEulerAngles().z;
    w.harness().RunSeconds(0.2);
    EXPECT_NE(launcher.ShootArrow->LocalEulerAngles().z, before);
    launcher.ToggleMapBall(true);
    EXPECT_TRUE(ball.ActiveSelf());
}

// The shipped board in report mode (the launcher readies the next ball as soon as one drops through a
// pocket): a ball launched at every whole degree of the swing, in each of the three balancing layouts,
// reaches a pocket within 20 s of game time, and every pocket is reached.
TEST(DailySpinBoard, OnTheShippedBoardEveryAngleOfTheSwingEndsInAPocket) {
    DailySpinWorld w;
    w.MakeSpinBoard().Init(kvx::MapMode::Report, nullptr);
    kvx::DailySpinMapControllerView& launcher = w.MakeSpinLauncher();
    launcher.Init();
    int pocket = 0;
    engine::Subscription pocketed = launcher.BallPocketed.Subscribe([&](int index, engine::GameObject&) { pocket = index; });
    std::map<int, int> reached;
    for (int group = 1; group <= 3; ++group) {
        w.data().SetDailySpinForceIndex(group);
        w.spinBoard->UpdateForceContainer();
        for (int degrees = 180; degrees <= 360; ++degrees) {
            SCOPED_TRACE(testing::Message() << "group " << group << ", " << degrees << " degrees");
            ASSERT_TRUE(launcher.HasMapBall());
            launcher.ShootArrowSequence()->Pause();
            launcher.ShootArrow->SetLocalEulerAngles({0, 0, static_cast<float>(degrees)});
            pocket = 0;
            launcher.CheckLaunchBall();
            for (int frame = 0; frame < 20 * 60 && pocket == 0; ++frame) w.harness().RunFrames(1);
            const engine::Vec3 at = launcher.MapBallObject()->GetTransform().Position();
            ASSERT_NE(pocket, 0) << "the ball is at " << at.x << ", " << at.y << " after 20 s";
            ++reached[pocket];
            for (const auto& node : w.spinBoard->DailySpinNodeList) node->ResetNode();
        }
    }
    for (int index = 1; index <= 5; ++index) EXPECT_GT(reached[index], 0) << "pocket " << index;
}

}  // namespace
