// The tentacle boss of "Dungeon_2" (the package's own scene, played here as map 1's dungeon): its rage
// count, invincibility, tentacles, cannons, whirlpools, its defeat and what Init does with records that
// cannot be played.
#include "screens/dungeons/DungeonWorld.h"

#include "screens/dungeons/dungeon2/Dungeon2.h"
#include "screens/dungeons/dungeon2/Dungeon2Cannon.h"
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace dungeontest {
namespace {

using kvx::Dungeon2;
using T = kvx::TransitionAnimationType;

// "Dungeon_2" loaded for map 1 (60 hit points) and its fight started, the ball frozen out of the way.
struct Fight : DungeonWorld {
    explicit Fight(const std::vector<std::string>& shippedFiles = {}) : DungeonWorld(shippedFiles) {
        for (const char* name : {"Dungeon2Boss", "Dungeon2Tentacle", "Dungeon2Cannon", "Dungeon2Swirl",
                                 "Dungeon2CannonBall", "DungeonExplosion"}) {
            const std::string file = std::string("Animations/SkeletonData/Dungeon/") + name + "_SkeletonData.json";
            Write(file, testing_support::ReadAssetFile(file).value_or(""));
        }
        LoadDungeon("Dungeon_2");
        harness().RunSeconds(1.6);
        controller().DisableBall();
    }
    Dungeon2& boss() { return *dynamic_cast<Dungeon2*>(views->DungeonView.Get()); }
    // The level's records replaced and Init run again.
    void Tune(int rage, float duration, int tentacleHP, float respawn) {
        auto& b = boss();
        b.LevelBossConfigList[0].RageRequireHP = rage;
        b.LevelBossConfigList[0].RageDuration = duration;
        b.LevelTentacleConfigList[0].HP = tentacleHP;
        b.LevelTentacleConfigList[0].RespawnPeriod = respawn;
        b.Init(&controller(), 1);
        b.PlayBossIntroAnimation(nullptr);
        harness().RunSeconds(1);
    }
    int HP() { return runtime().DungeonBossHP(); }
    std::string Pose(int tentacle) {
        const auto& animator = *boss().TentacleList[static_cast<std::size_t>(tentacle)].TentacleAnimator;
        return animator.CurrentAnimation.value_or("");
    }
};

TEST(Dungeon2Rage, CountedDamageStartsTheRageWhichPausesTheCountAndEndsAfterItsDuration) {
    struct Case {
        std::vector<int> hits;
        bool rage;
    };
    const std::vector<Case> cases{{{1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
                                  {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
                                  {{5, 5}, true},
                                  {{4, 4, 3}, true},  // counter 2, damage 3: overshoots
                                  {{5, 4}, false}};
    for (const Case& c : cases) {
        Fight f;
        f.boss().BossDamagedInvincibleTime = 0;
        f.Tune(10, 2, 3, 1);
        int dealt = 0;
        for (int hit : c.hits) {
            f.boss().BossTakeDamage(hit, {});
            dealt += hit;
        }
        EXPECT_EQ(f.boss().IsInRage(), c.rage) << c.hits.size();
        EXPECT_EQ(f.HP(), 60 - dealt);
        if (!c.rage) continue;
        // In the rage the boss loses hit points, the count stands still; it restarts at 10 after it.
        const int count = f.boss().RageRemainHP();
        f.boss().BossTakeDamage(2, {});
        EXPECT_EQ(f.HP(), 60 - dealt - 2);
        EXPECT_EQ(f.boss().RageRemainHP(), count);
        f.harness().RunSeconds(2.1);
        EXPECT_FALSE(f.boss().IsInRage());
        EXPECT_EQ(f.boss().RageRemainHP(), 10);
        EXPECT_EQ(f.Logged("dungeon2 rage: end at"), 1);
    }
}

TEST(Dungeon2Rage, AHitThatEndsTheBossStartsNoRage) {
    Fight f;
    f.boss().BossDamagedInvincibleTime = 0;
    f.Tune(60, 2, 3, 1);
    f.boss().BossTakeDamage(60, {});
    EXPECT_EQ(f.HP(), 0);
    EXPECT_FALSE(f.boss().IsInRage());
}

TEST(Dungeon2Rage, TheLoopSoundStartsOnlyWithinItsRage) {
    {
        Fight f;
        f.Tune(1, 3, 3, 1);
        f.boss().BossTakeDamage(1, {});
        f.harness().RunSeconds(1.6);
        EXPECT_EQ(f.Sounds("play SFX_dungeon_2_boss_rage_loop 1"), 0);
        f.harness().RunSeconds(0.3);
        EXPECT_EQ(f.Sounds("play SFX_dungeon_2_boss_rage_loop 1"), 1);
    }
    {
        // A rage shorter than the 1.77 s before the loop: no loop at all.
        Fight f;
        f.Tune(1, 1, 3, 1);
        f.boss().BossTakeDamage(1, {});
        f.harness().RunSeconds(3);
        EXPECT_EQ(f.Sounds("play SFX_dungeon_2_boss_rage_loop 1"), 0);
    }
}

// With the shipped catalogue the rage loop plays on until stopped: by the rage's end, or by the boss going
// with its scene while the rage still runs.
TEST(Dungeon2Rage, TheLoopSoundStopsWithItsRageAndWithTheScene) {
    const std::vector<std::string> catalogue{"audio/AudioCatalogue.json"};
    {
        Fight f(catalogue);
        f.Tune(1, 3, 3, 1);
        f.boss().BossTakeDamage(1, {});
        f.harness().RunSeconds(1.9);
        EXPECT_TRUE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
        f.harness().RunSeconds(1.2);
        EXPECT_FALSE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
        EXPECT_EQ(f.Logged("dungeon2 rage: end at"), 1);
    }
    {
        Fight f(catalogue);
        f.Tune(1, 30, 3, 1);
        f.boss().BossTakeDamage(1, {});
        f.harness().RunSeconds(2);
        ASSERT_TRUE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
        f.platform().GetScenes().UnloadSceneAsync("Dungeon_2");
        f.harness().RunFrames(2);
        EXPECT_FALSE(f.platform().GetScenes().IsLoadedOrLoading("Dungeon_2"));
        EXPECT_FALSE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
        f.harness().RunSeconds(30);
        EXPECT_FALSE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
    }
}

// The boss falls in its rage: the rage timer running out later stops the loop and nothing else.
TEST(Dungeon2Rage, ARageTimerEndingAfterTheDefeatOnlyStopsTheLoop) {
    Fight f({"audio/AudioCatalogue.json"});
    f.boss().BossDamagedInvincibleTime = 0;
    f.Tune(1, 3, 3, 1);
    f.boss().BossTakeDamage(1, {});
    f.harness().RunSeconds(2);
    ASSERT_TRUE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
    f.boss().BossTakeDamage(100, {});
    ASSERT_EQ(f.HP(), 0);
    f.harness().GetClock().SetTimeScale(1);  // game time on, whatever the result card does with it
    f.harness().RunSeconds(1.2);
    EXPECT_FALSE(f.sound->IsPlaying(Dungeon2::kRageLoopSound));
    EXPECT_EQ(f.Logged("dungeon2 rage: end"), 0);
    EXPECT_EQ(f.Sounds("play SFX_dungeon_2_boss_rage_outro 1"), 0);
    EXPECT_TRUE(f.boss().IsInRage());
}

TEST(Dungeon2Boss, AHitWithinTheInvincibleSecondIsIgnored) {
    Fight f;
    f.Tune(100, 2, 3, 1);
    f.boss().BossTakeDamage(1, {});
    f.harness().RunSeconds(0.5);
    f.boss().BossTakeDamage(5, {});  // a cannon ball landing 0.5 s later
    EXPECT_EQ(f.HP(), 59);
    EXPECT_EQ(f.Logged("dungeon2 boss hit: ignored"), 1);
    f.harness().RunSeconds(0.6);
    f.boss().BossTakeDamage(5, {});
    EXPECT_EQ(f.HP(), 54);
}

TEST(Dungeon2Tentacles, WearDownInLoopOnlyAndGrowBack) {
    struct Case {
        int damage, hitsToFall;
    };
    for (const Case c : {Case{1, 3}, Case{2, 2}}) {
        Fight f;
        f.Tune(100, 2, 3, 2);
        ASSERT_EQ(f.Pose(0), std::string(T::Loop));
        for (int i = 1; i < c.hitsToFall; ++i) f.boss().ObstacleTakeDamage(1, c.damage);
        EXPECT_EQ(f.Pose(0), std::string(T::Loop)) << c.damage;
        f.boss().ObstacleTakeDamage(1, c.damage);
        EXPECT_EQ(f.Pose(0), std::string(T::TransitionOut)) << c.damage;
        f.boss().ObstacleTakeDamage(1, c.damage);  // dying: nothing
        f.harness().RunSeconds(1);
        EXPECT_EQ(f.Pose(0), std::string(T::None));
        EXPECT_FALSE(f.boss().TentacleList[0].TentacleCollider->Enabled());
        f.harness().RunSeconds(2.5);
        EXPECT_EQ(f.Pose(0), std::string(T::Loop));
        EXPECT_EQ(f.boss().TentacleList[0].CurrentHP, 3);
    }
}

TEST(Dungeon2Tentacles, AreImmuneInARageAndNeverRegrowWithoutARespawnPeriod) {
    Fight f;
    f.Tune(1, 3, 1, 0);
    f.boss().BossTakeDamage(1, {});
    EXPECT_EQ(f.Pose(1), std::string(T::Loop2));
    f.boss().ObstacleTakeDamage(2, 5);
    EXPECT_EQ(f.boss().TentacleList[1].CurrentHP, 1);
    f.harness().RunSeconds(3.2);
    EXPECT_EQ(f.Pose(1), std::string(T::Loop));
    f.boss().ObstacleTakeDamage(2, 1);
    f.harness().RunSeconds(10);
    EXPECT_EQ(f.Pose(1), std::string(T::None));
    // A relay index outside 1 to 4 is ignored.
    f.boss().ObstacleTakeDamage(0, 1);
    f.boss().ObstacleTakeDamage(5, 1);
    EXPECT_EQ(f.Logged("dungeon2 tentacle 5"), 0);
}

TEST(Dungeon2Tentacles, OneGrowingAtTheRageTakesTheRagePoseAndLoopsAgainAfterIt) {
    Fight f;
    f.Tune(1, 3, 1, 0.5f);
    f.boss().ObstacleTakeDamage(1, 1);
    ASSERT_TRUE(f.harness().RunUntil("the regrowth", [&] { return f.Pose(0) == std::string(T::TransitionIn); }));
    f.boss().BossTakeDamage(1, {});
    ASSERT_TRUE(f.boss().IsInRage());
    f.harness().RunSeconds(1);
    EXPECT_EQ(f.Pose(0), std::string(T::Loop2));
    f.harness().RunSeconds(2.2);
    EXPECT_EQ(f.Pose(0), std::string(T::Loop));
}

TEST(Dungeon2Cannons, WithoutARechargePeriodKeepTheirSceneStateAndNeverRecharge) {
    Fight f;
    f.boss().LevelCannonConfigList[0].CannonRechargePeriod = 0;
    f.Tune(100, 2, 3, 1);
    auto& cannon = *f.boss().CannonList[1];
    EXPECT_TRUE(cannon.Collider2D->Enabled());
    cannon.OnTriggerEnter2D(f.ball());
    EXPECT_EQ(f.Logged("dungeon2 cannon 2: fired"), 1);
    f.harness().RunSeconds(10);
    EXPECT_FALSE(cannon.Collider2D->Enabled());
}

TEST(Dungeon2Cannons, FireOnceAChargeAndLandOnTheBossAfterThreeTenths) {
    Fight f;
    f.Tune(100, 2, 3, 1);
    auto& cannon = *f.boss().CannonList[0];
    f.harness().RunSeconds(6);  // the 5 s recharge and "TransitionIn"
    ASSERT_TRUE(cannon.Collider2D->Enabled());
    cannon.OnTriggerEnter2D(f.ball());
    cannon.OnTriggerEnter2D(f.ball());
    EXPECT_EQ(f.Logged("dungeon2 cannon 1: fired"), 1);
    EXPECT_FALSE(cannon.Collider2D->Enabled());
    f.harness().RunSeconds(0.25);
    EXPECT_EQ(f.HP(), 60);
    f.harness().RunSeconds(0.1);
    EXPECT_EQ(f.HP(), 55);
    // After a stop a cannon ball in the air lands without damage.
    f.harness().RunSeconds(5.5);
    cannon.OnTriggerEnter2D(f.ball());
    f.boss().StopBoss();
    f.harness().RunSeconds(1);
    EXPECT_EQ(f.HP(), 55);
    EXPECT_EQ(f.views->ActiveWorldPoolManager->Pool()->InstanceCount(Dungeon2::kCannonBallTemplate), 1);
}

// A 4 s recharge: touches in the 4 s after a shot and during the "TransitionIn" that follows fire nothing.
TEST(Dungeon2Cannons, FireAtMostOncePerRechargeAndItsTransitionIn) {
    Fight f;
    f.boss().LevelCannonConfigList[0].CannonRechargePeriod = 4;
    f.Tune(100, 2, 3, 1);
    auto& cannon = *f.boss().CannonList[0];
    ASSERT_TRUE(f.harness().RunUntil("the first charge", [&] { return cannon.Collider2D->Enabled(); }));
    cannon.OnTriggerEnter2D(f.ball());
    const double shot = f.GameTime();
    int shots = 1;
    double second = 0;
    while (f.GameTime() < shot + 8 && shots < 2) {
        f.harness().RunFrames(1);
        cannon.OnTriggerEnter2D(f.ball());
        shots = static_cast<int>(f.Logged("dungeon2 cannon 1: fired"));
        second = f.GameTime();
    }
    ASSERT_EQ(shots, 2);
    // The first touch after the recharge and the cannon skeleton's "TransitionIn" (0.4 s) fires.
    EXPECT_NEAR(second - shot, 4.0 + 0.4, 1.0 / 60);
    EXPECT_EQ(*cannon.CannonAnimator->CurrentAnimation, std::string(T::TransitionOut));
}

TEST(Dungeon2Swirls, OpenAfterTheirDelayCatchTheBallAndCloseHalfASecondLater) {
    Fight f;
    f.Tune(1, 10, 3, 1);
    auto& config = f.boss().LevelBossConfigList[0];
    config.SwirlSpawnCount = 1;
    config.SwirlSpawnDelayList.assign(6, 1.5f);
    f.boss().Init(&f.controller(), 1);
    f.boss().BossTakeDamage(1, {});
    ASSERT_EQ(f.boss().Swirls().size(), 1u);
    auto& swirl = *f.boss().Swirls()[0];
    f.harness().RunSeconds(1.4);
    EXPECT_FALSE(swirl.GetGameObject().ActiveSelf());
    f.harness().RunSeconds(0.2);
    EXPECT_TRUE(swirl.GetGameObject().ActiveSelf());
    swirl.OnTriggerEnter2D(f.ball());  // during the intro: no catch
    EXPECT_EQ(f.Logged("catch at"), 0);
    f.harness().RunSeconds(0.6);
    ASSERT_TRUE(swirl.Enabled);
    const long loops = f.Sounds("play SFX_dungeon_2_whirlpool_loop 1");
    f.harness().RunSeconds(0.38);
    EXPECT_EQ(f.Sounds("play SFX_dungeon_2_whirlpool_loop 1") - loops, 2);
    f.ballBody().SetVelocity({3, 3});
    swirl.OnTriggerEnter2D(f.ball());
    EXPECT_EQ(f.ballBody().Velocity().x, 0);
    f.harness().RunSeconds(0.3);
    swirl.OnTriggerEnter2D(f.ball());
    f.harness().RunSeconds(0.4);
    EXPECT_TRUE(swirl.Enabled);
    f.harness().RunSeconds(0.15);
    EXPECT_FALSE(swirl.Enabled);
    EXPECT_EQ(f.Logged("close at"), 1);
}

// Spots 0 to 2 open at once, 3 to 5 after 2.5 s, in a rage of 2 s: the rage's end closes an open one with
// a catch pending once; the waiting ones open after it and stay. The loop sound stands still with game
// time and ends with the close.
TEST(Dungeon2Swirls, ARageEndClosesTheOpenOnesOnceAndTheWaitingOnesOpenLaterAndStay) {
    Fight f;
    f.Tune(1, 2, 3, 1);
    auto& config = f.boss().LevelBossConfigList[0];
    config.SwirlSpawnCount = 6;
    config.SwirlSpawnDelayList = {0, 0, 0, 2.5f, 2.5f, 2.5f};
    f.boss().Init(&f.controller(), 1);
    f.boss().BossTakeDamage(1, {});
    const std::vector<engine::Ref<kvx::Dungeon2Swirl>> swirls = f.boss().Swirls();
    ASSERT_EQ(swirls.size(), 6u);
    f.harness().RunSeconds(1);
    ASSERT_TRUE(swirls[0]->Enabled);
    f.harness().GetClock().SetTimeScale(0);
    const long loops = f.Sounds("play SFX_dungeon_2_whirlpool_loop 1");
    f.harness().RunSeconds(1);
    EXPECT_EQ(f.Sounds("play SFX_dungeon_2_whirlpool_loop 1"), loops);
    f.harness().GetClock().SetTimeScale(1);
    f.harness().RunSeconds(0.7);
    swirls[0]->OnTriggerEnter2D(f.ball());  // its close would come 0.5 s later, after the rage's end
    f.harness().RunSeconds(0.4);
    EXPECT_FALSE(f.boss().IsInRage());
    EXPECT_EQ(f.Logged("dungeon2 whirlpool 0: close at"), 1);
    const long closed = f.Sounds("play SFX_dungeon_2_whirlpool_loop 1");
    f.harness().RunSeconds(3);
    EXPECT_EQ(f.Logged("dungeon2 whirlpool 0: close at"), 1);
    for (int spot = 3; spot <= 5; ++spot) {
        EXPECT_TRUE(swirls[static_cast<std::size_t>(spot)]->Enabled) << spot;
        EXPECT_EQ(f.Logged(fmt::format("dungeon2 whirlpool {}: close", spot)), 0) << spot;
    }
    // Only the three still open play their loop: about 3 s / 0.19 s each.
    EXPECT_LE(f.Sounds("play SFX_dungeon_2_whirlpool_loop 1") - closed, 3 * 17);
}

// A pooled whirlpool spawned again while it waits for its intro opens only after its new delay, once.
TEST(Dungeon2Swirls, ASpawnAgainWhileWaitingRunsNoOldIntro) {
    Fight f;
    f.Tune(100, 2, 3, 1);
    auto* pool = f.views->ActiveWorldPoolManager.Get();
    engine::GameObject* object = pool->Spawn("Dungeon2Swirl", f.boss().CastContainer.Get(), {0, 0, 0});
    ASSERT_TRUE(object);
    auto& swirl = *object->GetComponent<kvx::Dungeon2Swirl>();
    swirl.Init(&f.boss(), 1, 0);
    f.harness().RunSeconds(0.5);
    swirl.Init(&f.boss(), 3, 0);
    f.harness().RunSeconds(1.5);
    EXPECT_FALSE(object->ActiveSelf());
    f.harness().RunSeconds(2.2);
    EXPECT_TRUE(swirl.Enabled);
    EXPECT_EQ(f.Logged("dungeon2 whirlpool 0: open at"), 1);
}

TEST(Dungeon2Swirls, TheDefeatReturnsEverythingAndAWaitingOneNeverOpens) {
    Fight f;
    f.Tune(1, 1, 3, 1);
    auto& config = f.boss().LevelBossConfigList[0];
    config.SwirlSpawnCount = 6;
    config.SwirlSpawnDelayList.assign(6, 3.f);
    f.boss().Init(&f.controller(), 1);
    f.boss().BossTakeDamage(1, {});
    f.harness().RunSeconds(1.2);  // the rage is over; the whirlpools still wait
    f.boss().PlayBossDefeatAnimation(nullptr);
    f.harness().RunSeconds(2.2);
    EXPECT_EQ(f.boss().CastContainer->ChildCount(), 0u);
    f.harness().RunSeconds(2);
    EXPECT_EQ(f.Logged("dungeon2 whirlpool"), 0);
}

TEST(Dungeon2Records, ProblemsAreWarnedAndTheFightGoesOnWithout) {
    Fight f;
    auto& b = f.boss();
    b.LevelBossConfigList[0].SwirlSpawnDelayList.resize(2);
    b.LevelTentacleConfigList.clear();
    b.Init(&f.controller(), 1);
    std::string all;
    for (const auto& p : b.Problems()) all += p + "\n";
    EXPECT_NE(all.find("SwirlSpawnDelayList"), std::string::npos) << all;
    EXPECT_NE(all.find("LevelTentacleConfigList"), std::string::npos) << all;
    EXPECT_TRUE(f.harness().LogContains("Dungeon2 (map 1, level 1): SwirlSpawnDelayList"));
    // Only the two spots with a delay can be chosen; a tentacle without a record falls at the first hit.
    b.LevelBossConfigList[0].SwirlSpawnCount = 6;
    b.LevelBossConfigList[0].RageRequireHP = 1;
    b.Init(&f.controller(), 1);
    b.PlayBossIntroAnimation(nullptr);
    f.harness().RunSeconds(1);
    b.ObstacleTakeDamage(1, 1);
    EXPECT_EQ(f.Pose(0), std::string(T::TransitionOut));
    b.BossTakeDamage(1, {});
    EXPECT_EQ(f.Logged("whirlpools [0, 1]"), 1);
}

// A whirlpool template that is not in the world pool: warned, and its spot is never chosen.
TEST(Dungeon2Records, AWhirlpoolTemplateThePoolLacksLeavesItsSpotOut) {
    Fight f;
    auto& b = f.boss();
    b.BossDamagedInvincibleTime = 0;
    b.LevelBossConfigList[0].SwirlTemplateList[2] = &b.GetGameObject();
    b.LevelBossConfigList[0].SwirlSpawnCount = 6;
    f.Tune(1, 2, 3, 1);
    EXPECT_TRUE(f.harness().LogContains("(whirlpool spot 2) is not in the world pool"));
    b.BossTakeDamage(1, {});
    EXPECT_EQ(f.Logged("whirlpools [0, 1, 3, 4, 5]"), 1);
}

}  // namespace
}  // namespace dungeontest
