// The flying boss of "Dungeon_1" (map 1's dungeon, the package's own scene): its walk, its fire rocks and
// rock obstacle, the double-damage pick-ups, its hits, its stop and defeat, and what Init does with
// records that cannot be played.
#include "screens/dungeons/DungeonWorld.h"

#include "data/entities/UserPowerUp.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Ease.h"
#include "engine/anim/SkeletonComponent.h"
#include "framework/Constants.h"
#include "framework/SecureRandom.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/Dungeon1Fire.h"
#include "screens/dungeons/Dungeon1Obstacle.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonPowerUp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dungeontest {
namespace {

using kvx::Dungeon1;
using kvx::Dungeon1Legs;
using engine::Vec3;

// Random values as scripted bytes (value = byte / 255).
struct Bytes {
    // Replaces the random source for as long as the object lives. The source is also kept here, so
    // that a test can ask how many bytes were drawn.
    explicit Bytes(std::vector<std::uint8_t> bytes)
        : source(std::make_shared<tavro::ScriptedRandomByteSource>(std::move(bytes))), scope(source) {}
    // The order of these two members matters: `scope` is built from `source`, so `source` has to
    // be declared first.
    std::shared_ptr<tavro::ScriptedRandomByteSource> source;
    tavro::ScopedRandomByteSource scope;
};

// Five spots with five different positions, enough for level 3's walk; level 1 uses the first
// three.
const std::vector<Vec3> kFive{{-2, 1, 0}, {-1, 2, 0}, {0, 1, 0}, {1, 2, 0}, {2, 1, 0}};

// A walk is a list of spot indices to visit in turn. Level 1 goes from the middle to an end and
// back. Level 3 goes between 0, 2 and 4 and passes 1 or 3 on the way, as in 0, 1, 2. Only a start
// in the middle has a choice, so only there is a byte drawn.
TEST(Dungeon1Walk, EachLevelMovesAlongItsOwnRoute) {
    struct Case {
        int level;
        int from;
        std::uint8_t byte;
        std::vector<int> legs;
        std::size_t bytesUsed;
    };
    // The choice is cut at one half: 128 / 255 = 0.502 picks the lower side, 127 / 255 = 0.498 the
    // upper one.
    const Case cases[] = {
        {1, 1, 255, {0}, 1}, {1, 1, 128, {0}, 1}, {1, 1, 127, {2}, 1}, {1, 0, 0, {1}, 0}, {1, 2, 0, {1}, 0},
        {3, 0, 0, {1, 2}, 0}, {3, 4, 0, {3, 2}, 0}, {3, 2, 200, {1, 0}, 1}, {3, 2, 100, {3, 4}, 1},
        {3, 1, 0, {}, 0},  // level 3 never stops at 1 or 3
        {4, 0, 0, {}, 0}, {0, 1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes({c.byte});
        EXPECT_EQ(Dungeon1Legs(c.level, c.from, kFive), c.legs) << "level " << c.level << " from " << c.from;
        // A forced move must draw nothing. The count catches a draw whose value is thrown away,
        // which the legs alone would not show.
        EXPECT_EQ(bytes.source->Consumed(), c.bytesUsed) << "level " << c.level << " from " << c.from;
    }
    // Too few spots for the walk, or a spot out of range: no leg.
    EXPECT_TRUE(Dungeon1Legs(1, 1, {{0, 0, 0}, {1, 0, 0}}).empty());
    // Level 3 needs all five spots, so four give no leg even though the start itself is valid.
    EXPECT_TRUE(Dungeon1Legs(3, 2, {kFive.begin(), kFive.begin() + 4}).empty());
    EXPECT_TRUE(Dungeon1Legs(1, 5, kFive).empty());
}

TEST(Dungeon1Walk, LevelTwoNeverEndsWhereItStandsNorOnATwinOfIt) {
    // Spots 0 and 2 share a position, as do 1 and 3.
    const std::vector<Vec3> spots{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // From spot 2, for example, spots 0 and 2 are both ruled out because they share a position.
    // What remains is (1, 0, 0), reached as spot 1, and (2, 0, 0), which is spot 4.
    for (int from = 0; from < 5; ++from)
        for (std::uint8_t first : {0, 90, 255})
            for (std::uint8_t second : {0, 170, 255}) {
                Bytes bytes({first, second});
                const auto legs = Dungeon1Legs(2, from, spots);
                ASSERT_EQ(legs.size(), 1u);
                // Positions are compared, not indices: a leg from 0 to its twin 2 would have a new
                // index but no length.
                EXPECT_FALSE(spots[legs[0]] == spots[from]) << from;
                // The first spot of the position chosen.
                EXPECT_TRUE(legs[0] == 0 || legs[0] == 1 || legs[0] == 4) << legs[0];
            }
    // With a single position there is nothing to choose between, so an empty script is enough.
    Bytes none({});
    EXPECT_TRUE(Dungeon1Legs(2, 0, {{0, 0, 0}, {0, 0, 0}}).empty());
}

// Map 1's dungeon with the flying boss, started from the panel's start card (its intro, then "GO");
// `tune` changes the boss's records before that (Init runs again).
struct Fight : DungeonWorld {
    // The scene is loaded before `tune` runs, because the boss and its records come from it. With
    // `start` false the fight stays at the start card, for tests that watch the intro.
    explicit Fight(const std::function<void(Dungeon1&)>& tune = {}, bool start = true) {
        LoadScene();
        if (tune) {
            tune(boss());
            // The boss has to be set up again to take in the changed records, and this must happen
            // before the fight starts.
            boss().Init(&controller(), 1);
        }
        if (start) StartFight();
    }
    // The first ball released and frozen where it is (1.6 s on), so that only the contacts a test makes
    // happen.
    void FreezeBall() {
        harness().RunSeconds(1.6);
        controller().DisableBall();
    }
    // The cast relies on the loaded scene holding a Dungeon1, so this can be used only after
    // LoadScene.
    Dungeon1& boss() { return *dynamic_cast<Dungeon1*>(views->DungeonView.Get()); }
    // The active objects named `name` under the boss's cast container.
    std::vector<engine::GameObject*> Casts(std::string_view name) {
        // Inactive children are skipped, so an object that has been switched off does not count as
        // a cast.
        std::vector<engine::GameObject*> out;
        engine::Transform& casts = *boss().CastContainer;
        for (std::size_t i = 0; i < casts.ChildCount(); ++i)
            if (auto& child = casts.GetChild(i).GetGameObject(); child.Name() == name && child.ActiveSelf())
                out.push_back(&child);
        return out;
    }
    std::vector<kvx::DungeonPowerUp*> PowerUps() {
        std::vector<kvx::DungeonPowerUp*> out;
        for (auto* o : Casts(kvx::DungeonPowerUp::kTemplate)) out.push_back(o->GetComponent<kvx::DungeonPowerUp>());
        return out;
    }
    std::string BossAnimation() { return boss().BossAnimator->CurrentAnimation.value_or(""); }
    // Having no power-up record at all counts as a stack of 0.
    int Stack() { return rules().UserPowerUp ? rules().UserPowerUp->StackCount() : 0; }
    // Index 0 is the record of level 1.
    kvx::DungeonPowerUpConfig& PowerUpConfig() { return boss().LevelPowerUpConfigList[0]; }
    // Runs until the log has `count` lines containing `part` (at most 60 s of game time).
    void RunUntilLogged(std::string_view part, long count = 1) {
        // `count` is the total since the log began, not the number of new lines. A failed ASSERT
        // here leaves only this helper, so the calling test goes on after it.
        ASSERT_TRUE(harness().RunUntil(part, [&] { return Logged(part) >= count; }));
    }
};

TEST(Dungeon1Boss, LevelOneSwingsThroughTheMiddleSpotWithLegsOfDistanceOverSpeed) {
    Fight f;
    Dungeon1& boss = f.boss();
    const auto spots = boss.LevelBossConfigList[0].BossSpotList->Waypoints();
    const float speed = boss.LevelBossConfigList[0].Speed;
    ASSERT_TRUE(boss.BossPathSequence);
    // While a leg runs, the waypoint index is already the spot the boss is heading for. The first
    // leg starts in the middle, so that is 0 or 2.
    const int to = boss.WaypointIndex();
    ASSERT_TRUE(to == 0 || to == 2);
    EXPECT_NEAR(boss.BossPathSequence->Duration(), (spots[to] - spots[1]).Length() / speed, 1e-4);
    EXPECT_EQ(f.BossAnimation(), "Move");
    // The leg eases as its record says: a quarter of the way in time is not a quarter of the way.
    const auto ease = *engine::ParseEase(boss.LevelBossConfigList[0].EaseType);
    // Taken from the first leg but used on a later one. The eased value below divides by that
    // leg's own duration, so the two legs may differ in length.
    const double quarter = boss.BossPathSequence->Duration() / 4;
    // Each stop of level 1 alternates: 1, then 0 or 2, then 1 ...
    for (int stop = 1; stop <= 6; ++stop) {
        f.RunUntilLogged("dungeon 1 boss: at spot", stop);
        // The walk starts at spot 1, so odd stops are at an end and even ones in the middle. -1
        // stands for either end.
        const int expected = stop % 2 == 0 ? 1 : -1;
        if (expected == 1)
            EXPECT_EQ(boss.WaypointIndex(), 1);
        else
            EXPECT_TRUE(boss.WaypointIndex() == 0 || boss.WaypointIndex() == 2);
        EXPECT_TRUE((boss.BossContainer->GetTransform().Position() - spots[boss.WaypointIndex()]).Length() < 1e-3);
    }
    // A fresh leg from the middle, sampled a quarter of its time in.
    f.RunUntilLogged("dungeon 1 boss: to spot", 7);
    // The seventh leg follows the sixth stop, which is the middle one, so the distance can be
    // measured from spot 1.
    ASSERT_TRUE(boss.WaypointIndex() == 0 || boss.WaypointIndex() == 2);
    const Vec3 target = spots[boss.WaypointIndex()];
    f.harness().RunSeconds(quarter);
    const float done = (boss.BossContainer->GetTransform().Position() - spots[1]).Length() / (target - spots[1]).Length();
    const float eased = engine::Evaluate(ease, static_cast<float>(quarter / boss.BossPathSequence->Duration()));
    EXPECT_NEAR(done, eased, 0.03f);
    // This rules out a plain linear move, which would have covered 0.25 of the way by now.
    EXPECT_GT(std::abs(done - 0.25f), 0.05f);
}

TEST(Dungeon1Boss, TheFirstStopDropsRocksAndAStopWithinTheCooldownOnlyIdles) {
    Fight f;
    Dungeon1& boss = f.boss();
    const auto& fire = boss.LevelFireConfigList[0];
    f.RunUntilLogged("dungeon 1 boss: at spot");
    // The fire path belongs to the spot where the boss has stopped, and one rock falls from each
    // of its waypoints.
    const auto rocks = fire.FireSpotList[boss.WaypointIndex()]->Waypoints();
    ASSERT_EQ(f.Casts(kvx::Dungeon1Fire::kTemplate).size(), rocks.size());
    EXPECT_EQ(f.Casts(kvx::Dungeon1Fire::kTemplate)[0]->GetTransform().Position(), rocks[0]);
    EXPECT_EQ(f.BossAnimation(), "Attack");
    // The tolerance allows for about a frame that may already have been taken off the cooldown.
    EXPECT_NEAR(boss.FireCooldownTime(), fire.CastFireCooldownPeriod, 0.02);
    EXPECT_TRUE(f.Logged(fmt::format("dungeon 1 boss: at spot {}, {} rocks", boss.WaypointIndex(), rocks.size())));
    // The next stop comes within the cooldown: "Idle" at once, no rocks.
    f.RunUntilLogged("dungeon 1 boss: at spot", 2);
    // A precondition of the checks below: if the cooldown had run out by the second stop, rocks
    // would be right and "Idle" wrong.
    ASSERT_GT(boss.FireCooldownTime(), 0);
    EXPECT_EQ(f.BossAnimation(), "Idle");
    EXPECT_TRUE(f.Logged("dungeon 1 boss: at spot 1, 0 rocks"));
}

TEST(Dungeon1Boss, ARockBrokenJustBeforeItsEndBreaksOnceAndGoesBackOnce) {
    Fight f;
    // With the ball frozen, the two calls below are the only touches, so the counts of sounds and
    // impacts are exact.
    f.FreezeBall();
    f.RunUntilLogged("dungeon 1 boss: at spot");
    auto rockObjects = f.Casts(kvx::Dungeon1Fire::kTemplate);
    // At least two rocks are needed: one for the ball, and another that ends by itself.
    ASSERT_GE(rockObjects.size(), 2u);
    auto& rock = *rockObjects[0]->GetComponent<kvx::Dungeon1Fire>();
    // SpawnDuration counts down, so this stops about three frames before the rock would end. A
    // rock that broke again at its end would show up in the counts below.
    ASSERT_TRUE(f.harness().RunUntil("the rock's last frames", [&] { return rock.SpawnDuration() < 0.05f; }));
    rock.OnCollisionEnter2D(f.ball());
    rock.OnTriggerEnter2D(f.ball());  // the same touch seen twice
    EXPECT_FALSE(rock.Collider2D->Enabled());
    f.harness().RunSeconds(1);  // past the lifetime of every rock and their breaks
    // Each rock of the drop broke once: the touched one by the ball, the others at their end.
    EXPECT_EQ(f.Sounds("play SFX_dungeon_1_rock_break 1"), static_cast<long>(rockObjects.size()));
    auto* pool = f.views->ActiveWorldPoolManager->Pool();
    for (auto* object : rockObjects) EXPECT_TRUE(pool->IsPooled(*object));
    // One plain impact where the touched rock was.
    EXPECT_EQ(pool->InstanceCount(kvx::DungeonBallImpact::kTemplate), 1);
    // The rock comes back from the pool as a new one: alive, its collider on.
    rock.Init(&f.boss(), 2);
    EXPECT_FALSE(rock.IsBroken());
    EXPECT_TRUE(rock.Collider2D->Enabled());
}

TEST(Dungeon1Boss, TheObstacleLandsOnceGreyAfterASecondAndStays) {
    // Not started here, because the obstacle's delay is measured from the intro, which the test
    // has to catch as it begins.
    Fight f({}, false);
    auto obstacles = [&] { return f.Casts(kvx::Dungeon1Obstacle::kTemplate); };
    EXPECT_FALSE(f.boss().BossContainer->ActiveSelf());
    ASSERT_TRUE(f.harness().RunUntil("the start card", [&] { return f.views->DungeonPanelView->IsWaitingForStart(); }));
    f.views->DungeonPanelView->OnStartDungeonButtonClick();
    ASSERT_TRUE(f.harness().RunUntil("the intro", [&] { return f.boss().BossContainer->ActiveSelf(); }));
    EXPECT_EQ(f.BossAnimation(), "Intro");
    EXPECT_EQ(f.Sounds("play SFX_dungeon_1_boss_roar 1"), 1);
    // The checks at 0.9 s and 1.1 s enclose the landing at one second.
    f.harness().RunSeconds(0.9);
    EXPECT_TRUE(obstacles().empty());
    f.harness().RunSeconds(0.2);
    ASSERT_EQ(obstacles().size(), 1u);
    auto& skeleton = *obstacles()[0]->GetComponent<engine::WorldSkeletonComponent>();
    EXPECT_EQ(skeleton.GetSkeleton().GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    const Vec3 at = obstacles()[0]->GetTransform().Position();
    const auto spots = f.boss().LevelObstacleConfigList[0].ObstacleSpotList->Waypoints();
    // The spot is random, so any waypoint of the obstacle path will do.
    EXPECT_NE(std::find(spots.begin(), spots.end(), at), spots.end());
    EXPECT_TRUE(f.Logged(fmt::format("dungeon 1 obstacle: at ({:.2f}, {:.2f})", at.x, at.y)));
    f.harness().RunSeconds(20);
    EXPECT_EQ(obstacles().size(), 1u);
}

TEST(Dungeon1PowerUps, NoCastWithoutACooldownPeriod) {
    Fight f([](Dungeon1& boss) { boss.LevelPowerUpConfigList[0].CastCooldownPeriod = 0; });
    f.harness().RunSeconds(30);
    EXPECT_TRUE(f.PowerUps().empty());
    EXPECT_EQ(f.Logged("dungeon 1 pick-ups:"), 0);
}

// A cast happens only while fewer than LessThanCount pick-ups are present, and it places at most
// as many as there are free spots. With one present and a limit of 2, CastCount 10 is cut to the
// number of spots less one.
TEST(Dungeon1PowerUps, ACastWithOnePresentBelowTheLimitFillsUpToTheFreeSpots) {
    Fight f([](Dungeon1& boss) {
        auto& config = boss.LevelPowerUpConfigList[0];
        config.CastCount = 10;
        config.CastCooldownPeriod = 2;
        config.LessThanCount = 2;
        config.SpawnDuration = 0;  // they never leave by themselves
    });
    f.FreezeBall();
    const std::size_t spots = f.PowerUpConfig().PowerUpSpotList->WaypointCount();
    f.RunUntilLogged("dungeon 1 pick-ups:");
    ASSERT_EQ(f.PowerUps().size(), spots);  // every spot, not 10
    EXPECT_TRUE(f.Logged(fmt::format("dungeon 1 pick-ups: {} placed, {} present", spots, spots)));
    // The ball takes all but one; the next cast fills the free spots again.
    auto powerUps = f.PowerUps();
    // Starting at 1 leaves the first pick-up in place, so one is present, just below the limit of
    // 2.
    for (std::size_t i = 1; i < powerUps.size(); ++i) powerUps[i]->OnTriggerEnter2D(f.ball());
    // The taken ones need this time to play their exit. Until they are gone, their spots are not
    // free for the next cast.
    f.harness().RunSeconds(0.5);
    EXPECT_EQ(f.boss().PresentPowerUpCount(), 1);
    f.RunUntilLogged("dungeon 1 pick-ups:", 2);
    EXPECT_TRUE(f.Logged(fmt::format("dungeon 1 pick-ups: {} placed, {} present", spots - 1, spots)));
    // All present now, not below 2: a cast only restarts the timer.
    f.harness().RunSeconds(2.1);
    EXPECT_EQ(f.Logged("dungeon 1 pick-ups:"), 2);
    // The timer must have started again; left at 0, it would no longer pace the casts.
    EXPECT_GT(f.boss().PowerUpCooldownTime(), 0);
}

TEST(Dungeon1PowerUps, APickUpTakenWithTwoSecondsLeftLeavesOnceAndStacksUpToTwo) {
    Fight f([](Dungeon1& boss) {
        // LessThanCount 1 allows a cast only when none is present, so no new pick-ups join the
        // three while they are watched.
        auto& config = boss.LevelPowerUpConfigList[0];
        config.CastCount = 3;
        config.CastCooldownPeriod = 2;
        config.LessThanCount = 1;
        config.SpawnDuration = 5;
    });
    f.FreezeBall();
    f.RunUntilLogged("dungeon 1 pick-ups:");
    auto powerUps = f.PowerUps();
    ASSERT_EQ(powerUps.size(), 3u);
    EXPECT_EQ(powerUps[0]->PowerUpAnimator->CurrentAnimation, "TransitionIn");
    // One second in, 4 of the 5 s are left, so the entry animation is over and the warning has not
    // begun.
    f.harness().RunSeconds(1);
    EXPECT_EQ(powerUps[0]->PowerUpAnimator->CurrentAnimation, "Loop");
    EXPECT_FALSE(powerUps[0]->IsAlmostDisappear());
    f.harness().RunSeconds(2);  // 2 s left: warning
    EXPECT_TRUE(powerUps[0]->IsAlmostDisappear());
    EXPECT_EQ(powerUps[0]->PowerUpAnimator->CurrentAnimation, "Loop2");
    powerUps[0]->OnCollisionEnter2D(f.ball());
    // A pick-up taken during its warning has an exit animation of its own, which continues from
    // "Loop2".
    EXPECT_EQ(powerUps[0]->PowerUpAnimator->CurrentAnimation, "TransitionOut2");
    EXPECT_EQ(f.Stack(), 1);
    EXPECT_EQ(f.rules().UserPowerUp->PowerUpType(), kvx::PowerUpType::DoubleDamage);
    powerUps[0]->OnTriggerEnter2D(f.ball());  // touched again while it leaves
    EXPECT_EQ(f.Stack(), 1);
    powerUps[1]->OnTriggerEnter2D(f.ball());
    powerUps[2]->OnTriggerEnter2D(f.ball());
    // The third pick-up is taken like the others but the stack stops at 2. The three sounds below
    // show that it still counted as picked, and that the repeated touch of the first did not.
    EXPECT_EQ(f.Stack(), 2);
    EXPECT_EQ(f.Sounds("play SFX_earn_power_up 1"), 3);
    EXPECT_TRUE(f.Logged("dungeon power-up: picked, stack 2"));
    f.harness().RunSeconds(0.5);
    auto* pool = f.views->ActiveWorldPoolManager->Pool();
    for (auto* powerUp : powerUps) EXPECT_TRUE(pool->IsPooled(powerUp->GetGameObject()));
    EXPECT_EQ(f.boss().PresentPowerUpCount(), 0);
    // Past the lifetime they would have had: nothing runs out later.
    const long out = f.Logged("TransitionOut\"");
    f.harness().RunSeconds(0.5);
    EXPECT_EQ(f.Logged("TransitionOut\""), out);
}

// The lifetimes of one pick-up, on its own: 3 s warns in its first frame, 0 never ends.
TEST(Dungeon1PowerUps, AShortLifetimeWarnsAtOnceAndNoneNeverEnds) {
    // A period of 0 turns off the boss's own casts, so the pick-up spawned by the test is the only
    // one.
    Fight f([](Dungeon1& boss) { boss.LevelPowerUpConfigList[0].CastCooldownPeriod = 0; });
    f.FreezeBall();
    auto* object = f.views->ActiveWorldPoolManager->Spawn(kvx::DungeonPowerUp::kTemplate, f.boss().CastContainer.Get());
    ASSERT_TRUE(object);
    auto& powerUp = *object->GetComponent<kvx::DungeonPowerUp>();
    powerUp.Init(&f.boss(), kvx::PowerUpType::DoubleDamage, 3);
    f.harness().RunFrames(1);
    EXPECT_TRUE(powerUp.IsAlmostDisappear());
    EXPECT_EQ(powerUp.PowerUpAnimator->CurrentAnimation, "Loop2");
    // Past the 3 s of its lifetime and the exit animation, so it has to be back in the pool.
    f.harness().RunSeconds(3.5);
    EXPECT_TRUE(f.views->ActiveWorldPoolManager->Pool()->IsPooled(*object));
    EXPECT_FALSE(powerUp.IsEnabled());

    object = f.views->ActiveWorldPoolManager->Spawn(kvx::DungeonPowerUp::kTemplate, f.boss().CastContainer.Get());
    // The pool may hand out the same object again, so Init also has to clear the warning left over
    // from its first use.
    auto& forever = *object->GetComponent<kvx::DungeonPowerUp>();
    forever.Init(&f.boss(), kvx::PowerUpType::DoubleDamage, 0);
    // Ten times the lifetime used above; with 0 neither the warning nor the end may come.
    f.harness().RunSeconds(30);
    EXPECT_TRUE(forever.IsEnabled());
    EXPECT_FALSE(forever.IsAlmostDisappear());
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(forever.PowerUpAnimator->CurrentAnimation, "Loop");
}

TEST(Dungeon1Boss, AHitWhileInvincibleChangesNothingAndTheNextOneCountsAgain) {
    Fight f;
    f.FreezeBall();
    Dungeon1& boss = f.boss();
    const auto tint = [&] { return boss.BossAnimator->WorldSkeleton->GetSkeleton().GetColor(); };
    f.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 1);
    // A hit that counts takes the given damage as it is and uses up one stack. The last hit below
    // shows it: 58 - 2 = 56 with a stack of 1, so nothing is doubled at this level.
    boss.BossTakeDamage(2, {});
    EXPECT_EQ(f.runtime().DungeonBossHP(), 58);
    EXPECT_EQ(f.Stack(), 0);
    EXPECT_EQ(tint(), (engine::Color{0.8f, 0.3f, 0.3f, 1}));
    f.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 1);
    // 0.8 of the invincible time and then 0.3 more put the second hit inside it and the third just
    // after it.
    f.harness().RunSeconds(boss.BossDamagedInvincibleTime * 0.8);
    boss.BossTakeDamage(2, {});
    EXPECT_EQ(f.runtime().DungeonBossHP(), 58);
    // The ignored hit must not use up the power-up either.
    EXPECT_EQ(f.Stack(), 1);
    f.harness().RunSeconds(boss.BossDamagedInvincibleTime * 0.3);
    // Exactly 0, so the timer is stopped at its end and does not run below zero.
    EXPECT_EQ(boss.InvincibleTime(), 0);
    EXPECT_EQ(tint(), (engine::Color{1, 1, 1, 1}));
    boss.BossTakeDamage(2, {});
    EXPECT_EQ(f.runtime().DungeonBossHP(), 56);
    EXPECT_EQ(f.Stack(), 0);
}

TEST(Dungeon1Boss, StoppedDuringAPauseItNeverMovesAgainWhileCastsGoOn) {
    Fight f;
    Dungeon1& boss = f.boss();
    f.RunUntilLogged("dungeon 1 boss: at spot");
    // At this moment the boss stands at a spot and its next leg is still to come. The stop has to
    // cancel that pending leg too, not just a running one.
    boss.StopBoss();
    EXPECT_FALSE(boss.BossPathSequence);
    // Both counts are taken after the stop, so that the checks below see only what is logged from
    // here on.
    const long moves = f.Logged("dungeon 1 boss: to spot");
    const long casts = f.Logged("dungeon 1 pick-ups:");
    const Vec3 at = boss.BossContainer->GetTransform().Position();
    f.harness().RunSeconds(20);
    EXPECT_EQ(f.Logged("dungeon 1 boss: to spot"), moves);
    EXPECT_EQ(boss.BossContainer->GetTransform().Position(), at);
    EXPECT_GT(f.Logged("dungeon 1 pick-ups:"), casts);
}

TEST(Dungeon1Boss, TheDefeatStopsTheBossInFlightAndPlaysDefeat) {
    Fight f;
    Dungeon1& boss = f.boss();
    ASSERT_TRUE(boss.BossPathSequence);
    boss.PlayBossDefeatAnimation(nullptr);
    EXPECT_FALSE(boss.BossPathSequence);
    EXPECT_EQ(f.BossAnimation(), "Defeat");
    const Vec3 at = boss.BossContainer->GetTransform().Position();
    f.harness().RunSeconds(10);
    EXPECT_EQ(boss.BossContainer->GetTransform().Position(), at);
    // The leg under way at the defeat never ends at its spot, so no stop is logged and no rocks
    // fall from one.
    EXPECT_EQ(f.Logged("dungeon 1 boss: at spot"), 0);
    EXPECT_EQ(f.BossAnimation(), "Defeat");
}

// Records that cannot be played: each problem is logged with scene, level and field, and the fight goes
// on without what is missing.
TEST(Dungeon1Records, EachProblemIsLoggedAndTheFightGoesOnWithoutIt) {
    // `moves` tells whether the boss can still walk with the broken record. `startSpot` is checked
    // only if it cannot.
    struct Case {
        const char* what;
        std::function<void(Dungeon1&)> breakIt;
        std::string problem;
        bool moves;
        int startSpot;
    };
    // A missing record, no speed or too few spots hold the boss in place. A bad ease, wait time,
    // fire path or pick-up path is reported and the walk goes on. Without a record the boss
    // reports spot 0, otherwise level 1's middle spot 1.
    const Case cases[] = {
        {"no boss record", [](Dungeon1& b) { b.LevelBossConfigList.clear(); },
         "LevelBossConfigList: no record for level 1", false, 0},
        {"Speed 0", [](Dungeon1& b) { b.LevelBossConfigList[0].Speed = 0; }, "Speed: 0 is not above 0", false, 1},
        {"two spots", [](Dungeon1& b) { b.LevelBossConfigList[0].BossSpotList = b.LevelFireConfigList[0].FireSpotList[0]; },
         "BossSpotList: 2 spots, level 1 needs 3", false, 1},
        {"an unknown ease", [](Dungeon1& b) { b.LevelBossConfigList[0].EaseType = "Wobbly"; },
         "EaseType: \"Wobbly\" is no ease", true, 1},
        {"waits the wrong way round", [](Dungeon1& b) { b.LevelBossConfigList[0].MinWaitTime = 9; },
         "MinWaitTime: 9 is above MaxWaitTime", true, 1},
        {"a short fire list", [](Dungeon1& b) { b.LevelFireConfigList[0].FireSpotList.resize(1); },
         "FireSpotList: no fire path for spot 1", true, 1},
        {"no pick-up spots", [](Dungeon1& b) { b.LevelPowerUpConfigList[0].PowerUpSpotList = nullptr; },
         "PowerUpSpotList: no path", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is broken after the scene has loaded and before the boss is set up again, so
        // the problem is logged by that second Init.
        Fight f(c.breakIt);
        EXPECT_TRUE(f.Logged(std::string("Dungeon1 (scene Dungeon_1, level 1): ") + c.problem));
        EXPECT_EQ(f.boss().CanMove(), c.moves);
        if (!c.moves) {
            // Time enough for several legs, so a boss that only started late would show up too.
            f.harness().RunSeconds(15);
            EXPECT_EQ(f.boss().WaypointIndex(), c.startSpot);
            EXPECT_EQ(f.Logged("dungeon 1 boss: to spot"), 0);
            EXPECT_EQ(f.BossAnimation(), "Idle");
        }
    }
    {
        SCOPED_TRACE("fire paths missing: no rocks at those spots");
        // The first stop of level 1 is at 0 or 2 by chance. With both paths gone it has no rocks
        // either way.
        Fight f([](Dungeon1& b) {
            auto& paths = b.LevelFireConfigList[0].FireSpotList;
            paths[0] = paths[2] = nullptr;
        });
        EXPECT_TRUE(f.Logged("FireSpotList: no fire path for spot 0"));
        EXPECT_TRUE(f.Logged("FireSpotList: no fire path for spot 2"));
        f.RunUntilLogged("dungeon 1 boss: at spot");
        // The space before the 0 matters: without it, a line with 10 rocks would match as well.
        EXPECT_EQ(f.Logged(" 0 rocks"), 1);
        EXPECT_TRUE(f.Casts(kvx::Dungeon1Fire::kTemplate).empty());
        EXPECT_EQ(f.BossAnimation(), "Idle");
    }
    {
        SCOPED_TRACE("no pick-up spots: no pick-ups, the timer restarts");
        Fight f([](Dungeon1& b) { b.LevelPowerUpConfigList[0].PowerUpSpotList = nullptr; });
        // A little longer than one period, so that one cast falls due and finds no spots.
        f.harness().RunSeconds(f.PowerUpConfig().CastCooldownPeriod + 0.1);
        EXPECT_TRUE(f.PowerUps().empty());
        EXPECT_GT(f.boss().PowerUpCooldownTime(), 0);
    }
}

TEST(Dungeon1Records, LevelTwoWithEverySpotAtOnePositionStays) {
    // Fight always loads level 1, so this test uses the world directly. The level has to be set
    // before the scene is loaded.
    DungeonWorld d;
    d.SetDungeonLevel(2);
    d.LoadScene();
    auto& boss = *dynamic_cast<Dungeon1*>(d.views->DungeonView.Get());
    auto& spots = boss.LevelBossConfigList[1].BossSpotList->GetTransform();
    // The path keeps its number of spots, and only their positions become equal, so the check has
    // to count distinct positions.
    for (std::size_t i = 0; i < spots.ChildCount(); ++i) spots.GetChild(i).SetPosition({0.5f, 1, 0});
    boss.Init(&d.controller(), 1);
    d.StartFight();
    EXPECT_TRUE(d.Logged("Dungeon1 (scene Dungeon_1, level 2): BossSpotList: 1 distinct positions, level 2 needs 2"));
    d.harness().RunSeconds(10);
    // Spot 0 is where level 2 starts, and with no other position to go to the boss remains there.
    EXPECT_EQ(boss.WaypointIndex(), 0);
    EXPECT_EQ(d.Logged("dungeon 1 boss: to spot"), 0);
}

}  // namespace
}  // namespace dungeontest
