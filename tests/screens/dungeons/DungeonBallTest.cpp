// The dungeon ball as the controller keeps it on the shipped sandbox table: its spawn, appearance and
// release, the drain, the freeze, and the content it needs.
#include "screens/dungeons/DungeonWorld.h"

#include "engine/render/SpriteRenderer.h"
#include "framework/Constants.h"

#include <cmath>

namespace dungeontest {
namespace {

using engine::Vec3;

// Near compares x and y, and these two points differ only in x by 0.35, far beyond its tolerance,
// so a ball placed by the wrong path fails the check.
constexpr Vec3 kInitial{-0.05f, 3.9f, 0};
constexpr Vec3 kRespawn{0.3f, 3.9f, 0};

// A world whose boss started its run: the first ball has just appeared.
struct Started : DungeonWorld {
    // Loading alone brings the first ball into its appearance, with its release still pending. A
    // test that needs a moving ball has to call RunToRelease first.
    Started() {
        LoadDungeon(kSandboxScene);
    }
    // The pending release sets this phase apart from the later ones: it is gone once the ball is
    // live, and also after a freeze.
    bool Appearing() { return controller().IsBallSpawned() && controller().IsReleasePending(); }
    // All three signs of a release are asked for at once, so a ball that exists but is still
    // static, or has its collider off, does not count as live.
    bool Live() { return controller().DungeonBall && ballBody().IsDynamic() && ballCollider().Enabled(); }
    Vec3 BallAt() { return ball().GetTransform().Position(); }
    // Each spawn is expected to clear the trail once, so the count follows the spawns: 1 for the
    // first ball, then one more per drain.
    int TrailClears() { return ball().GetComponentInChildren<engine::TrailRenderer>(true)->ClearCount(); }
    // Runs until the ball is released (at most 3 s of game time); the game time of the release.
    double RunToRelease() {
        // The limit is in game time, which stands still at time scale 0, so the scale has to be
        // above 0 here or the loop would wait forever for a ball that is not live.
        const double limit = GameTime() + 3;
        while (!Live() && GameTime() < limit) harness().RunFrames(1);
        // Frames are run one by one, so this time is at most one frame after the release; hence
        // the 1/60 in the tolerances. It is also returned when the limit passes without a release,
        // so a test that depends on one checks Live as well.
        return GameTime();
    }
};

bool Near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }

TEST(DungeonBall, AppearsAtItsInitialPointFrozenAndGrowingAndIsReleased1point5SecondsOfGameTimeLater) {
    Started d;
    ASSERT_TRUE(d.Appearing());
    EXPECT_TRUE(Near(d.BallAt(), kInitial));
    EXPECT_FALSE(d.ballCollider().Enabled());
    EXPECT_EQ(d.ballBody().BodyType(), engine::RigidbodyType2D::Static);
    // The bound is looser than the starting 0.1 because the ball may already have grown a little
    // by the time loading returns.
    EXPECT_LT(d.ball().GetTransform().LocalScale().x, 0.3f) << "it starts at 0.1";
    EXPECT_EQ(d.TrailClears(), 1);
    EXPECT_EQ(d.Sounds("play SFX_dungeon_ball_appear 1"), 1);
    auto* appear = d.controller().DungeonBallAppear.Get();
    EXPECT_TRUE(appear->GetGameObject().ActiveSelf());
    EXPECT_EQ(appear->CurrentAnimation, "TransitionIn");
    EXPECT_EQ(d.runtime().DungeonStarted(), true) << "the run's countdown started";
    const double spawned = d.GameTime();

    // A spawn request meanwhile changes nothing.
    d.harness().RunSeconds(0.5);
    // A ball is already there, so the request is dropped: the position stays and the spawn line is
    // still logged once, by the first spawn.
    d.controller().CheckSpawnBall(true, false);
    EXPECT_TRUE(Near(d.BallAt(), kInitial));
    EXPECT_EQ(d.Logged("dungeon ball spawn:"), 1);

    // Game time stands still at time scale 0: no release, however long.
    d.harness().GetClock().SetTimeScale(0);
    // Five real seconds are far more than the second that is left, so a release counted in real
    // time would show up here.
    d.harness().RunSeconds(5);
    EXPECT_TRUE(d.Appearing());
    d.harness().GetClock().SetTimeScale(1);

    // The half second run before the pause still counts, so about one second of game time remains
    // and the 3 s limit is ample. The pause adds nothing to the measured 1.5 s.
    const double released = d.RunToRelease();
    ASSERT_TRUE(d.Live());
    EXPECT_NEAR(released - spawned, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(d.ball().GetTransform().LocalScale().x, 1.3f, 0.01f);
    EXPECT_EQ(d.ballBody().BodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(appear->CurrentAnimation, "TransitionOut");
    // The ball is live at once, but its appear effect needs this time to play its transition out
    // before it hides itself.
    d.harness().RunSeconds(0.5);
    EXPECT_FALSE(appear->GetGameObject().ActiveSelf()) << "hidden once its transition out has played";
    EXPECT_LT(d.BallAt().y, kInitial.y) << "it drops";
}

TEST(DungeonBall, ADrainedBallComesBackAtItsRespawnPointWithoutItsPowerUpTheSameObjectEveryTime) {
    Started d;
    d.RunToRelease();
    // The address is kept to show that a drain moves and reuses one ball instead of creating
    // another.
    engine::GameObject* first = &d.ball();
    // The power-up is given once, before the first drain. That drain has to clear it, and the nine
    // others show that it does not come back.
    d.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 1);
    for (int drain = 1; drain <= 10; ++drain) {
        // The drain handler is called directly, so this test depends on neither the ball's fall
        // nor the trigger.
        d.controller().BallReachBottomZone(true);
        ASSERT_TRUE(d.Appearing()) << drain;
        EXPECT_TRUE(Near(d.BallAt(), kRespawn)) << drain;
        EXPECT_EQ(d.rules().UserPowerUp->StackCount(), 0) << drain;
        EXPECT_EQ(&d.ball(), first) << drain;
        EXPECT_EQ(d.TrailClears(), drain + 1) << drain;
        // Every round begins with a live ball, so each of the ten drains meets the same state as
        // the first.
        d.RunToRelease();
    }
    EXPECT_EQ(d.Logged("dungeon ball drain:"), 10);
    EXPECT_EQ(d.Logged("dungeon ball spawn: respawn (0.30, 3.90), cooldown yes"), 10);
    // Eleven spawns leave a single child in the container.
    EXPECT_EQ(d.controller().DungeonContainer->ChildCount(), 1u);
}

TEST(DungeonBall, TheDrainIsTheBallLeavingTheBottomZoneAndAFrozenBallInsideItLeavesNothing) {
    Started d;
    d.RunToRelease();
    // Released over the drain, it falls through it.
    d.ball().GetTransform().SetPosition({0, -5.0f, 0});
    // Here the physics trigger reports the drain by itself, which covers the step that direct
    // calls to BallReachBottomZone skip.
    ASSERT_TRUE(d.harness().RunUntil("the drain", [&] { return d.Logged("dungeon ball drain:") > 0; }));
    EXPECT_TRUE(d.Appearing());
    d.RunToRelease();

    // Frozen while inside the drain's trigger: no exit, no respawn.
    d.ball().GetTransform().SetPosition({0, -5.5f, 0});
    // Without this the speed of the earlier motion could carry the ball out of the zone during the
    // two frames that let the trigger notice it.
    d.ballBody().SetVelocity({0, 0});
    d.harness().RunFrames(2);
    d.controller().DisableBall();
    // The frozen ball is taken out of the zone by hand. A live ball leaving it would be a drain,
    // but the count has to stay at the one from the fall above.
    d.ball().GetTransform().SetPosition({0, 2, 0});
    d.harness().RunSeconds(1);
    EXPECT_EQ(d.Logged("dungeon ball drain:"), 1);
    EXPECT_TRUE(d.controller().DungeonBall);
    EXPECT_EQ(d.Logged("dungeon ball freeze:"), 1);
}

// The state table's frozen ball holds even when a result freezes one that is still appearing: the
// release its spawn scheduled is cancelled, and a later spawn schedules its own.
TEST(DungeonBall, AFreezeOrDespawnDuringTheAppearanceCancelsItsReleaseAndTheNextSpawnHasItsOwn) {
    Started d;
    d.harness().RunSeconds(0.5);
    d.controller().DisableBall();
    // The release was due about one second after the freeze, so three seconds would reveal one
    // that had not been cancelled.
    d.harness().RunSeconds(3);
    EXPECT_FALSE(d.Live());
    EXPECT_FALSE(d.controller().IsReleasePending());
    EXPECT_EQ(d.Logged("dungeon ball release:"), 0);

    d.controller().DespawnBall();
    d.controller().CheckSpawnBall(true, false);
    // At 0.7 s this spawn's release is still 0.8 s away. After the despawn and the new spawn, a
    // run of 1.0 s would include that old release but not the new one, due at 1.5 s, so a live
    // ball could only come from the old one.
    d.harness().RunSeconds(0.7);
    d.controller().DespawnBall();  // gone while appearing
    d.controller().CheckSpawnBall(true, false);
    const double spawned = d.GameTime();
    d.harness().RunSeconds(1.0);
    EXPECT_FALSE(d.Live()) << "the earlier spawn's release does not release this one";
    EXPECT_NEAR(d.RunToRelease() - spawned, 1.5, 1.0 / 60 + 1e-6);
    // Three spawns were made, the first at loading, and only the last was left alone long enough
    // to be released.
    EXPECT_EQ(d.Logged("dungeon ball release:"), 1);
}

TEST(DungeonBall, ASpawnWithoutCooldownIsLiveAtOnceAndTheCallsWithoutABallDoNothing) {
    DungeonWorld d;
    d.views->ForcedResultCrown = 7;  // a forced result of no crown count: nothing starts
    d.LoadDungeon(kSandboxScene);
    d.harness().RunFrames(2);
    auto& c = d.controller();
    EXPECT_FALSE(c.IsBallSpawned());
    // The ball's object already exists after loading and merely stays inactive until a spawn.
    EXPECT_FALSE(d.ball().ActiveSelf());
    // Each of these has to return quietly when no ball is spawned; the sum below is 0 only if
    // neither a release nor a freeze was logged.
    c.EnableBall();
    c.DisableBall();
    c.DespawnBall();
    EXPECT_EQ(d.Logged("dungeon ball release:") + d.Logged("dungeon ball freeze:"), 0);
    // With the first argument false the appearance is skipped entirely: no sound, no pending
    // release, and the body and collider are on when the call returns.
    c.CheckSpawnBall(false, false);
    EXPECT_TRUE(d.ball().ActiveSelf());
    EXPECT_TRUE(d.ballCollider().Enabled());
    EXPECT_TRUE(d.ballBody().IsDynamic());
    EXPECT_FALSE(c.IsReleasePending());
    EXPECT_EQ(d.Sounds("play SFX_dungeon_ball_appear 1"), 0);
}

// Content the frame relies on, missing: a line names it and nothing is dereferenced.
TEST(DungeonBall, WithoutABallTemplateOrItsViewEverySpawnIsRefusedAndNamed) {
    for (const bool viewless : {false, true}) {
        DungeonWorld d;
        if (viewless) {
            // This text has to match the prefab's component entry character for character. The
            // assertion below stops the test if the asset is laid out differently, before replace
            // is given a position that does not exist.
            const std::string view = R"({"type": "DungeonBall", "BallSprite": "DungeonBall/Sprite", "BallBuff": "DungeonBall/Buff"})";
            auto text = testing_support::ReadAssetFile("Prefabs/World/Dungeon/DungeonBall.json").value_or("");
            ASSERT_NE(text.find(view), std::string::npos);
            // Another component takes the entry's place, so the JSON stays valid and the prefab
            // loads, only without its DungeonBall.
            text.replace(text.find(view), view.size(), R"({"type": "TrailRenderer"})");
            d.Write("Prefabs/World/Dungeon/DungeonBall.json", text);
        } else {
            d.Remove("Prefabs/World/Dungeon/DungeonBall.json");
        }
        d.LoadDungeon(kSandboxScene);
        d.harness().RunSeconds(3);
        EXPECT_EQ(d.controller().BallObject(), nullptr) << viewless;
        EXPECT_FALSE(d.controller().IsBallSpawned()) << viewless;
        EXPECT_TRUE(d.harness().Log().Has(
            engine::LogLevel::Error,
            viewless ? "DungeonControllerView: the ball template \"Prefabs/World/Dungeon/DungeonBall\" has no "
                       "DungeonBall; no ball can spawn"
                     : "DungeonControllerView: no ball template \"Prefabs/World/Dungeon/DungeonBall\"; no ball can "
                       "spawn"))
            << viewless;
        EXPECT_EQ(d.Logged("there is no dungeon ball (\"Prefabs/World/Dungeon/DungeonBall\"); the spawn is refused"), 1)
            << viewless;
        d.controller().BallReachBottomZone(true);
        // The start of the run was refused first and the respawn after this drain second. The
        // setup error says "no ball can spawn", so it does not add to the count.
        EXPECT_EQ(d.Logged("the spawn is refused"), 2) << viewless;
    }
}

TEST(DungeonPanel, TheArrowKeysRaiseTheirFlipperWithTheFlipSoundWhileTheyAreHeld) {
    Started d;
    auto& c = d.controller();
    d.harness().KeyDown(engine::Key::Left);
    d.harness().RunFrames(1);
    EXPECT_TRUE(c.IsLeftUp());
    EXPECT_FALSE(c.IsRightUp());
    d.harness().KeyDown(engine::Key::Right);
    // Left is still held, so this frame sees one old and one new press. Two sounds in total show
    // that a held key does not play its sound again.
    d.harness().RunFrames(1);
    EXPECT_TRUE(c.IsRightUp());
    EXPECT_EQ(d.Sounds("play SFX_flip 1"), 2);
    d.harness().KeyUp(engine::Key::Left);
    d.harness().RunFrames(1);
    EXPECT_FALSE(c.IsLeftUp());
    EXPECT_TRUE(c.IsRightUp());
    EXPECT_EQ(d.Sounds("play SFX_flip 1"), 2) << "a release makes no sound";
}

}  // namespace
}  // namespace dungeontest
