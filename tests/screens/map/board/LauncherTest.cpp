// The launcher: the push along the swinging arrow, paying and the network test, the rolling ball's
// frames, the frenzy balls and the map ball's hiding after a pocket.
#include "screens/map/BoardWorld.h"

#include "engine/core/Math.h"
#include "engine/net/Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using maptest::BoardWorld;

// Runs frames until the physics has taken one more step.
void RunOneStep(BoardWorld& w) {
    const auto steps = w.physics().StepCount();
    while (w.physics().StepCount() == steps) w.harness().RunFrames(1);
}

float ArrowAngle(kvx::MapControllerView& c) { return c.ShootArrow->LocalEulerAngles().z; }

// The distance between two angles in degrees, the short way round.
float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(Launcher, ALaunchPaysOncePushesAlongTheArrowAndSpins) {
    struct Case {
        float angle;
        engine::Vec2 direction;
    };
    for (const Case& c : {Case{180, {-1, 0}}, Case{270, {0, -1}}, Case{360, {1, 0}}}) {
        SCOPED_TRACE(c.angle);
        BoardWorld w;
        auto& launcher = w.MakeLauncher();
        w.physics().SetGravity({0, 0});
        engine::GameObject& ball = *launcher.MapBallObject();
        ASSERT_TRUE(launcher.HasMapBall());
        EXPECT_EQ(ball.GetTransform().Position(), (engine::Vec3{0, 4, 0})) << "under the arrow";

        launcher.ShootArrow->SetLocalEulerAngles({0, 0, c.angle});
        launcher.CheckLaunchMapBall();
        EXPECT_FALSE(launcher.HasMapBall());
        EXPECT_EQ(w.rules().UserData()->UserEnergy(), 9);
        EXPECT_EQ(w.rules().UserStats()->ShootCount(), 1);
        RunOneStep(w);
        auto* body = ball.GetComponent<engine::Rigidbody2D>();
        // 400 N for one step of 0.02 s on 1 kg; -5 N m on the inertia of a 0.2 m disc of 1 kg (0.02 kg m2).
        const engine::Vec2 v = body->Velocity();
        EXPECT_NEAR(v.x, c.direction.x * 8, 1e-3f);
        EXPECT_NEAR(v.y, c.direction.y * 8, 1e-3f);
        EXPECT_NEAR(body->AngularVelocity(), -5.0f * 0.02f / 0.02f * engine::kRadToDeg, 0.5f);

        // The ball flies: a second press launches and pays nothing.
        launcher.CheckLaunchMapBall();
        RunOneStep(w);
        EXPECT_EQ(w.rules().UserData()->UserEnergy(), 9);
        EXPECT_EQ(w.rules().UserStats()->ShootCount(), 1);
        EXPECT_NEAR(body->Velocity().x, v.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, v.y, 1e-3f);
    }
}

TEST(Launcher, TheArrowSwingsOnceASecondInGameTime) {
    BoardWorld w;
    auto& launcher = w.MakeLauncher();
    EXPECT_EQ(ArrowAngle(launcher), 180);
    w.harness().RunFrames(30);
    EXPECT_LT(AngleGap(ArrowAngle(launcher), 0), 0.5f) << "right after half a swing";
    w.harness().RunFrames(30);
    EXPECT_LT(AngleGap(ArrowAngle(launcher), 180), 0.5f) << "back left after the whole swing";
    w.harness().RunFrames(15);
    EXPECT_LT(AngleGap(ArrowAngle(launcher), 270), 0.5f) << "straight down a quarter into the next";

    w.SetTimeScale(0);
    w.harness().RunFrames(40);
    EXPECT_LT(AngleGap(ArrowAngle(launcher), 270), 0.5f) << "stands while game time is stopped";
}

TEST(Launcher, WithoutTheNetworkTheNoConnectionPanelOpensAndNothingIsSpent) {
    BoardWorld w;
    auto& launcher = w.MakeLauncher();
    w.platform().GetNetwork().SetReachability(engine::NetworkReachability::None);
    launcher.CheckLaunchMapBall();
    EXPECT_TRUE(w.views->NoInternetPanelView->IsShowing());
    EXPECT_EQ(w.harness().GetClock().TimeScale(), 0) << "a stop-time panel";
    EXPECT_EQ(w.rules().UserData()->UserEnergy(), 10);
    EXPECT_TRUE(launcher.HasMapBall());

    // Closing it tries nothing again: there is no retry.
    w.platform().GetNetwork().SetReachability(engine::NetworkReachability::Lan);
    w.views->NoInternetPanelView->Close();
    w.harness().RunFrames(2);
    EXPECT_TRUE(launcher.HasMapBall());
    EXPECT_EQ(w.rules().UserData()->UserEnergy(), 10);
}

TEST(Launcher, TheBallPictureStaysUprightAndShowsOneFramePerTenDegrees) {
    BoardWorld w;
    auto& launcher = w.MakeLauncher();
    engine::GameObject& ball = *launcher.MapBallObject();
    auto* picture = ball.GetComponent<kvx::MapBall>()->BallSprite.Get();
    struct Case {
        float degrees;
        const char* sprite;
    };
    for (const Case& c : {Case{359.9f, "pinball_36"}, Case{0, "pinball_01"}, Case{95, "pinball_10"}}) {
        ball.GetTransform().SetLocalEulerAngles({0, 0, c.degrees});
        w.harness().RunFrames(1);
        ASSERT_TRUE(picture->GetSprite());
        EXPECT_EQ(picture->GetSprite()->name, c.sprite) << c.degrees;
        EXPECT_EQ(picture->GetTransform().EulerAngles().z, 0) << c.degrees;
    }
}

TEST(Launcher, FrenzyBallsComeAfterEachLaunchAndTheFrenzyEndsWithTheLastLanding) {
    BoardWorld w;
    auto& launcher = w.MakeLauncher();
    launcher.CheckDespawnMapBall();
    launcher.CheckSpawnFrenzyBall();
    ASSERT_NE(launcher.SpawnedFrenzyBall(), nullptr);

    launcher.CheckLaunchFrenzyBall();
    EXPECT_TRUE(w.runtime().FrenzyStarted()) << "the first frenzy launch starts the frenzy";
    EXPECT_EQ(w.rules().UserStats()->FrenzyCount(), 1);
    EXPECT_EQ(w.rules().UserData()->UserEnergy(), 10) << "frenzy balls are free";
    w.harness().RunSeconds(0.1);
    EXPECT_EQ(launcher.SpawnedFrenzyBall(), nullptr);
    w.harness().RunSeconds(0.12);
    ASSERT_NE(launcher.SpawnedFrenzyBall(), nullptr) << "0.2 s after the launch";

    launcher.CheckLaunchFrenzyBall();
    EXPECT_EQ(launcher.FrenzyBallCount(), 2);
    launcher.CheckRespawnBall(kvx::BallType::Frenzy);
    EXPECT_EQ(launcher.FrenzyBallCount(), 1);
    EXPECT_EQ(launcher.SpawnedFrenzyBall(), nullptr) << "a landing places nothing";
    w.harness().RunSeconds(0.22);
    ASSERT_NE(launcher.SpawnedFrenzyBall(), nullptr);

    // The frenzy time runs out: the waiting ball is still played, and nothing more is placed.
    w.rules().FinishFrenzyMode();
    EXPECT_EQ(launcher.SpawnedFrenzyBall(), nullptr);
    EXPECT_EQ(launcher.FrenzyBallCount(), 2);
    w.harness().RunSeconds(0.3);
    EXPECT_EQ(launcher.SpawnedFrenzyBall(), nullptr);
    launcher.CheckSpawnFrenzyBall();
    EXPECT_EQ(launcher.SpawnedFrenzyBall(), nullptr) << "none after the end";

    // The screen returns to normal only with the last ball in flight.
    // (Ending the frenzy, the map screen plays the map's music again.)
    launcher.CheckRespawnBall(kvx::BallType::Frenzy);
    EXPECT_NE(w.sound->CurrentMusic(), std::optional<std::string>("BG_map"));
    EXPECT_FALSE(launcher.HasMapBall());
    launcher.CheckRespawnBall(kvx::BallType::Frenzy);
    EXPECT_EQ(w.sound->CurrentMusic(), std::optional<std::string>("BG_map"));
    EXPECT_TRUE(launcher.HasMapBall());
}

TEST(Launcher, AMapBallPlacedAgainSoonAfterItsPocketStaysShownAndLaunchable) {
    BoardWorld w;
    auto& launcher = w.MakeLauncher();
    w.MakeBoard().Init(kvx::MapMode::Normal, nullptr);
    engine::GameObject& ball = *launcher.MapBallObject();
    launcher.CheckLaunchMapBall();

    // The pocket, and the ball placed at the launcher again within its 0.2 s.
    launcher.DespawnBall(ball);
    launcher.CheckRespawnBall(kvx::BallType::Map);
    w.harness().RunSeconds(0.3);
    EXPECT_TRUE(ball.ActiveSelf());
    EXPECT_TRUE(launcher.HasMapBall());
    launcher.CheckLaunchMapBall();
    EXPECT_EQ(w.rules().UserData()->UserEnergy(), 8);
    RunOneStep(w);
    EXPECT_NE(ball.GetComponent<engine::Rigidbody2D>()->Velocity(), (engine::Vec2{0, 0})) << "a body that flies";

    // Left in its pocket, it is hidden 0.2 s of real time later.
    launcher.DespawnBall(ball);
    w.SetTimeScale(0);
    w.harness().RunSeconds(0.15);
    EXPECT_TRUE(ball.ActiveSelf());
    w.harness().RunSeconds(0.1);
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_FALSE(launcher.HasMapBall());
}

TEST(Launcher, AutomaticShootingGoesOnAfterATurnWhileTheShotCanBePaid) {
    BoardWorld w;
    auto& launcher = w.MakeLauncher();
    w.MakeBoard().Init(kvx::MapMode::Normal, nullptr);
    w.rules().UserData()->SetUserEnergy(2);
    w.views->MapPanelView->UpdateAutoLaunch(true);
    engine::GameObject& ball = *launcher.MapBallObject();
    launcher.CheckLaunchMapBall();
    for (int turn = 1; turn <= 2; ++turn) {
        launcher.DespawnBall(ball);
        launcher.CheckRespawnBall(kvx::BallType::Map);
    }
    EXPECT_EQ(w.rules().UserStats()->ShootCount(), 2);
    EXPECT_FALSE(w.views->MapAutoLaunch()) << "switched off when the next shot cannot be paid";
    EXPECT_TRUE(launcher.HasMapBall());
}

}  // namespace
