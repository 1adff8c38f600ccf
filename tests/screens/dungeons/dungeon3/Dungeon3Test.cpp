// The booth fight of "Dungeon_3": the booth cycle and queue, hits, attacks, the bomb and the warnings of
// scene data that cannot be fought as it stands. The scene is loaded up to its start card (the boss
// initialised, no ball, game time running); each test sets the level's record and plays the intro itself.
#include "screens/dungeons/DungeonWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "screens/dungeons/dungeon3/Dungeon3.h"
#include "screens/dungeons/dungeon3/Dungeon3BoothAnimator.h"
#include "screens/dungeons/dungeon3/Dungeon3Bomb.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/Animators.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace dungeontest {
namespace {

using kvx::Dungeon3;
using kvx::Dungeon3Booth;
using kvx::Dungeon3BossConfig;
using kvx::Dungeon3EnemyConfig;

// These come on top of kDungeonFiles, which DungeonWorld writes itself; the booth scene needs both
// sets in the package before it is loaded.
constexpr const char* kDungeon3Files[] = {
    "Prefabs/World/Dungeon/Dungeon3Bomb.json",
    "Prefabs/World/Dungeon/DungeonExplosion.json",
    "Animations/SkeletonData/Dungeon/Booth_SkeletonData.json",
    "Animations/SkeletonData/Dungeon/Bomb_SkeletonData.json",
};

// An enemy of kind `id` that idles 1 s, winds up 1 s and hits for 2 (idle) or 5 (attack).
Dungeon3EnemyConfig Enemy(int id, int count = 1) {
    Dungeon3EnemyConfig e;
    e.EnemyId = id;
    e.IdleDamage = 2;
    e.AttackDamage = 5;
    e.IdleDuration = 1;
    // Equal bounds leave no room for chance, so the wind-up lasts exactly 1 s and tests can reason
    // about its end.
    e.MinAttackDuration = e.MaxAttackDuration = 1;
    e.AttackRefreshDuration = 1;
    e.DamagedRefreshDuration = 1;
    e.EnemyCount = count;
    // Kind 3 attacks with an explosion of its own and throws no bombs; the other kinds get one
    // bomb unless a test changes the count.
    e.BombCount = id == 3 ? 0 : 1;
    e.BombTravelDuration = 0.5f;
    e.BombDelay = 2;
    e.BombForce = 10;
    return e;
}

// The usual order in a test is Fight, then Occupied to find the enemy's booth, then RunUntilState
// to bring it to the moment of interest. Attacks and hits are then mostly triggered by direct
// calls on the boss, so that their timing does not depend on the cycle.
struct Booths : DungeonWorld {
    Booths() {
        // Written before the load below, which reads them. The scene is loaded without LoadDungeon
        // because that would press the start button and begin a run with a ball.
        for (const char* file : kDungeon3Files) Write(file, testing_support::ReadAssetFile(file).value_or(""));
        harness().LoadSceneAdditive("Dungeon_3");
        views->OnSceneLoaded(platform().GetScenes().GetSceneByName("Dungeon_3"), engine::LoadSceneMode::Additive);
        d = dynamic_cast<Dungeon3*>(views->DungeonView.Get());
        // The start card stops game time and waits for its button; the tests run the booths without it.
        auto& panel = *views->DungeonPanelView;
        EXPECT_TRUE(harness().RunUntil("the start card", [&] { return panel.IsWaitingForStart(); }));
        harness().GetClock().SetTimeScale(1);
        // Taken before a test edits the list, so that Fight can start from the shipped record each
        // time, even after an earlier Fight has replaced it.
        shipped = d->LevelBossConfigList.at(0);
    }

    // The shipped level-1 booths (`booths` of them) with `enemies`, edited by `edit`; initialised and
    // the intro played.
    void Fight(std::vector<Dungeon3EnemyConfig> enemies, std::size_t booths = 4,
               const std::function<void(Dungeon3BossConfig&)>& edit = {}) {
        Dungeon3BossConfig config = shipped;
        // Meant for shrinking the shipped list: a number above its size would append
        // default-constructed booths with no objects of the scene behind them.
        config.BoothList.resize(booths);
        config.EnemyConfigList = std::move(enemies);
        // The edit comes last and can override the booths and enemies set above. The record is a
        // copy, but its booths point to objects of the scene, so an edit through such a pointer,
        // like a new collider size, changes the scene itself.
        if (edit) edit(config);
        d->LevelBossConfigList = {config};
        // Init has to follow the new list, since it sets up the booths from it, and the intro has
        // to follow Init, since it sends the enemies in.
        d->Init(&controller(), 1);
        d->PlayBossIntroAnimation(nullptr);
    }
    // Returns the first booth that holds an enemy, including one whose enemy is still entering or
    // leaving. While all enemies wait in the queue there is none, and it throws instead of handing
    // out an empty booth.
    Dungeon3Booth& Occupied() {
        for (auto& booth : d->Booths())
            if (booth.EnemyConfig) return booth;
        throw std::runtime_error("no occupied booth");
    }
    // Runs until `booth` is in `state` (and, for "Attack", its wind-up is `windUp` or over).
    void RunUntilState(Dungeon3Booth& booth, std::string_view state, bool windUp = true) {
        // A failed ASSERT ends only this helper: the test is marked as failed but its caller runs
        // on. The wind-up flag matters for "Attack" alone, where a remaining time above 0 means
        // winding up and 0 means that the strike is under way.
        ASSERT_TRUE(harness().RunUntil(std::string(state), [&] {
            return booth.BoothState == state && (state != "Attack" || (booth.RemainTime > 0) == windUp);
        }));
    }
    int HP() { return runtime().DungeonBossHP(); }
    std::string Animation(const Dungeon3Booth& booth) { return booth.EnemyAnimator->CurrentAnimation.value_or(""); }
    engine::Color Tint(const Dungeon3Booth& booth) {
        return booth.EnemyAnimator->GetComponent<engine::WorldSkeletonComponent>()->GetSkeleton().GetColor();
    }
    // The active effects "DungeonExplosion" in the cast container.
    int Explosions() {
        int n = 0;
        engine::Transform& cast = *d->CastContainer;
        for (std::size_t i = 0; i < cast.ChildCount(); ++i)
            if (auto& child = cast.GetChild(i).GetGameObject(); child.ActiveSelf() && child.Name() == "DungeonExplosion") ++n;
        return n;
    }
    // Lists bombs that are in flight or lying on the table. A bomb that went back to the pool is
    // inactive and drops out, so a test that follows one to its end has to keep the pointer.
    std::vector<kvx::Dungeon3Bomb*> Bombs() {
        std::vector<kvx::Dungeon3Bomb*> out;
        engine::Transform& cast = *d->CastContainer;
        for (std::size_t i = 0; i < cast.ChildCount(); ++i)
            if (auto& child = cast.GetChild(i).GetGameObject(); child.ActiveSelf())
                if (auto* bomb = child.GetComponent<kvx::Dungeon3Bomb>()) out.push_back(bomb);
        return out;
    }
    // Counts warnings only, unlike Logged, which searches the lines of all levels.
    long Warned(std::string_view part) {
        long n = 0;
        for (const auto& text : harness().Log().Texts(engine::LogLevel::Warning)) n += text.find(part) != std::string::npos;
        return n;
    }

    Dungeon3* d = nullptr;
    Dungeon3BossConfig shipped;
};

TEST(Dungeon3Booths, AHitDealsTheDamageOfTheStateTurnsRedAndTheEnemyReturnsAfterItsRefresh) {
    struct Case {
        const char* name;
        std::function<void(Booths&, Dungeon3Booth&)> reach;
        int damage;
        float refresh;
    };
    // Each row brings the enemy to a state and names what a hit there costs. "entering" does
    // nothing, because the enemy is still on its way in right after Fight. The refresh of 0 in the
    // strike row covers the fallback of 0.5 s.
    const std::vector<Case> cases = {
        {"idle", [](Booths& w, Dungeon3Booth& b) { w.RunUntilState(b, "Idle"); }, 2, 1},
        {"wind-up", [](Booths& w, Dungeon3Booth& b) { w.RunUntilState(b, "Attack", true); }, 5, 1},
        {"strike", [](Booths& w, Dungeon3Booth& b) { w.RunUntilState(b, "Attack", false); }, 5, 0},
        {"entering", [](Booths&, Dungeon3Booth&) {}, 0, 1},
        {"leaving", [](Booths& w, Dungeon3Booth& b) { w.RunUntilState(b, "Idle"); w.d->BossTakeDamage(*b.EnemyAnimator); }, 0, 1},
        {"stopped", [](Booths& w, Dungeon3Booth& b) { w.RunUntilState(b, "Idle"); w.d->StopBoss(); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Booths w;
        auto enemy = Enemy(3);
        enemy.DamagedRefreshDuration = c.refresh;
        w.Fight({enemy}, 1);
        auto& booth = w.Occupied();
        c.reach(w, booth);
        // Read after the state is reached, because the "leaving" row has already dealt a hit of 2
        // to get there and only the second hit is measured.
        const int before = w.HP();
        w.d->BossTakeDamage(*booth.EnemyAnimator);
        EXPECT_EQ(before - w.HP(), c.damage);
        // A hit that deals nothing must not start a leave of its own, so the rest applies only to
        // the rows with damage.
        if (c.damage == 0) continue;
        EXPECT_EQ(booth.BoothState, "None");
        EXPECT_FALSE(booth.Collider->Enabled());
        EXPECT_NEAR(w.Tint(booth).g, 0.3f, 1e-4);
        // The leave (0.5 s), then the refresh (0.5 s at 0) in the queue, then the entry again.
        ASSERT_TRUE(w.harness().RunUntil("the queue", [&] { return !w.d->PendingEnemies().empty(); }));
        // The clock starts when the enemy enters the queue, which keeps the 0.5 s leave out of the
        // measured refresh. A refresh of 1 must then give about 1 s and a refresh of 0 about 0.5
        // s, within one physics step.
        const double left = w.GameTime();
        EXPECT_EQ(w.Logged("dungeon3 hit: booth 1 enemy 3 state "), 1);
        ASSERT_TRUE(w.harness().RunUntil("the return", [&] { return booth.EnemyConfig != nullptr; }));
        EXPECT_NEAR(w.GameTime() - left, c.refresh > 0 ? c.refresh : 0.5, 0.02);
        EXPECT_NEAR(w.Tint(booth).g, 1.0f, 1e-4);
        if (std::string(c.name) == "wind-up") {
            EXPECT_EQ(w.Logged("strikes"), 0) << "a hit in the wind-up prevents the strike";
        }
    }
}

TEST(Dungeon3Booths, ZeroTimesIdleOrWindUpForGoodAndStayHittable) {
    for (bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "idle 0" : "wind-up 0");
        Booths w;
        auto enemy = Enemy(3);
        // Only one of the two times is zeroed per round. The other keeps its 1 s, so with a
        // wind-up of 0 the enemy idles normally first and then stays in "Attack".
        if (idle) enemy.IdleDuration = 0;
        else enemy.MinAttackDuration = enemy.MaxAttackDuration = 0;
        w.Fight({enemy}, 1);
        auto& booth = w.Occupied();
        // Both bounds 0: the wind-up time is 0 from the start, so it never runs out into a strike.
        w.RunUntilState(booth, idle ? "Idle" : "Attack", false);
        // Five seconds are far longer than the 1 s an ordinary phase lasts here, so a time of 0
        // that was taken as "already over" would show as a changed state or a strike.
        w.harness().RunSeconds(5);
        EXPECT_EQ(booth.BoothState, idle ? "Idle" : "Attack");
        EXPECT_EQ(w.Logged("strikes"), 0);
        const int before = w.HP();
        w.d->BossTakeDamage(*booth.EnemyAnimator);
        EXPECT_EQ(before - w.HP(), idle ? 2 : 5);
    }
}

TEST(Dungeon3Booths, AReEntryAvoidsTheBoothItLeftUnlessItIsTheOnlyOne) {
    for (std::size_t booths : {2u, 1u}) {
        SCOPED_TRACE(booths);
        Booths w;
        auto enemy = Enemy(3);
        // An enemy that idles for good leaves only when it is hit, so each round contains exactly
        // one move.
        enemy.IdleDuration = 0;
        w.Fight({enemy}, booths);
        // Several rounds, since with two booths a single return to the other one could also be
        // luck.
        for (int round = 0; round < 4; ++round) {
            auto& booth = w.Occupied();
            w.RunUntilState(booth, "Idle");
            w.d->BossTakeDamage(*booth.EnemyAnimator);
            ASSERT_TRUE(w.harness().RunUntil("the return", [&] {
                // Looking at EnemyConfig alone would succeed at once, because the enemy just hit
                // keeps its booth while it leaves. Its state is "None" during that time, so
                // another state means that it has really come back in.
                for (auto& b : w.d->Booths())
                    if (b.EnemyConfig && b.BoothState != "None") return true;
                return false;
            }));
            EXPECT_EQ(booth.EnemyConfig != nullptr, booths == 1);
        }
    }
}

TEST(Dungeon3Booths, TheHitAreaTakesTheSizeOfTheKind) {
    const std::vector<std::pair<int, engine::Vec2>> cases = {
        {1, {0.525f, 0.4f}}, {2, {0.65f, 0.5f}}, {3, {0.75f, 0.6f}}, {4, {0.33f, 0.22f}}};
    for (const auto& [kind, size] : cases) {
        SCOPED_TRACE(kind);
        Booths w;
        auto enemy = Enemy(kind);
        enemy.BombCount = 0;
        // Kinds 1 to 3 bring their own size, while kind 4 has none and must keep the collider as
        // it is. The unusual size set here before Init tells the two apart.
        w.Fight({enemy}, 1, [](Dungeon3BossConfig& c) { c.BoothList[0].Collider->SetSize({0.33f, 0.22f}); });
        auto& booth = w.Occupied();
        w.RunUntilState(booth, "Idle");
        EXPECT_NEAR(booth.Collider->Size().x, size.x, 1e-5);
        EXPECT_NEAR(booth.Collider->Size().y, size.y, 1e-5);
        EXPECT_TRUE(booth.Collider->Enabled());
    }
}

TEST(Dungeon3Booths, AnAttackEventLaunchesTheAttackOfAnOccupiedBoothInAnyState) {
    Booths w;
    w.Fight({Enemy(3)}, 2);
    auto& booth = w.Occupied();
    // The event is raised by hand while the enemy is still entering, to show that the launch
    // depends on the booth being occupied and not on its state.
    booth.EnemyAnimator->OnNodeAnimatorEvent("attack");  // still entering
    EXPECT_EQ(w.Logged("dungeon3 explosion:"), 1);
    EXPECT_FLOAT_EQ(w.controller().SlowMultiplier(kvx::Flipper::Left), 0.25f);
    booth.EnemyAnimator->OnNodeAnimatorEvent("footstep");
    EXPECT_EQ(w.Logged("dungeon3 explosion:"), 1);
    // With two booths and one enemy, one booth is empty; its animator can still raise the event,
    // which must not add to the count of 1.
    for (auto& other : w.d->Booths())
        if (!other.EnemyConfig) other.EnemyAnimator->OnNodeAnimatorEvent("attack");
    EXPECT_EQ(w.Logged("dungeon3 explosion:"), 1) << "an empty booth attacks with nothing";
}

TEST(Dungeon3Booths, AfterStopBossOnlyTheQueuedEnemiesReEnter) {
    Booths w;
    auto enemy = Enemy(3, 2);
    enemy.IdleDuration = 0;
    // Three seconds in the queue leave room to stop the boss while the first enemy is still
    // waiting, which is the situation under test.
    enemy.DamagedRefreshDuration = 3;
    w.Fight({enemy}, 3);
    std::vector<Dungeon3Booth*> occupied;
    for (auto& b : w.d->Booths())
        if (b.EnemyConfig) occupied.push_back(&b);
    ASSERT_EQ(occupied.size(), 2u);
    w.RunUntilState(*occupied[0], "Idle");
    w.d->BossTakeDamage(*occupied[0]->EnemyAnimator);
    ASSERT_TRUE(w.harness().RunUntil("the queue", [&] { return !w.d->PendingEnemies().empty(); }));
    w.d->StopBoss();
    // Stopping sends the second enemy into its leaving animation, but it is neither queued nor
    // removed from its booth, so it still counts below.
    EXPECT_EQ(occupied[1]->BoothState, "None");
    EXPECT_EQ(w.Animation(*occupied[1]).find("TransitionOut") != std::string::npos, true);
    // Longer than the 3 s refresh, so the queued enemy has had time to come back in.
    w.harness().RunSeconds(4);
    int inBooths = 0;
    for (auto& b : w.d->Booths()) inBooths += b.EnemyConfig != nullptr;
    EXPECT_EQ(inBooths, 2) << "the queued enemy re-entered; the stopped one kept its booth";
    EXPECT_TRUE(w.d->PendingEnemies().empty());
    EXPECT_EQ(occupied[1]->EnemyConfig != nullptr, true);
}

TEST(Dungeon3Attacks, BombsFlyFromTheStartPointsToDistinctWaypoints) {
    for (int count : {2, 7}) {
        SCOPED_TRACE(count);
        Booths w;
        auto enemy = Enemy(2);
        enemy.BombCount = count;
        enemy.IdleDuration = 0;
        w.Fight({enemy}, 1, [&](Dungeon3BossConfig& c) {
            auto& booth = c.BoothList[0];
            // Five start points for the larger count, so that only the waypoints bound it.
            if (count == 7)
                for (int i = 0; i < 3; ++i) booth.Enemy2AttackSpots.push_back(booth.Enemy1AttackSpot);
        });
        auto& booth = w.Occupied();
        w.RunUntilState(booth, "Idle");
        // The attack is launched directly, because with an idle time of 0 the enemy would never
        // begin one by itself. The bombs are in the air as soon as the call returns.
        w.d->ApplyEnemyAttack(booth);
        const auto bombs = w.Bombs();
        ASSERT_EQ(bombs.size(), count == 2 ? 2u : 5u);
        for (std::size_t i = 0; i < bombs.size(); ++i) {
            EXPECT_FALSE(bombs[i]->IsStarted());
            EXPECT_NEAR(bombs[i]->GetTransform().Position().x, booth.Enemy2AttackSpots[i]->Position().x, 1e-4);
        }
        // Just past the travel time of 0.5 s, so the bombs have landed but their 2 s fuse is still
        // burning.
        w.harness().RunSeconds(0.55);
        std::set<std::pair<int, int>> landed;
        for (auto* bomb : bombs) {
            EXPECT_TRUE(bomb->IsStarted());
            const auto p = bomb->GetTransform().Position();
            // Rounding to hundredths makes bombs at the same waypoint fall together in the set
            // even if their floats differ slightly; a shared waypoint then shows as a set smaller
            // than the number of bombs.
            landed.insert({int(std::lround(p.x * 100)), int(std::lround(p.y * 100))});
        }
        EXPECT_EQ(landed.size(), bombs.size()) << "each bomb has its own waypoint";
        EXPECT_EQ(w.Logged("leaves (attacked)"), 1) << "the first landing sends the thrower out";
    }
}

TEST(Dungeon3Attacks, ABombLandingLowerArcsAndOneLandingLevelFliesStraight) {
    for (float landingY : {0.9f, 4.0f}) {
        SCOPED_TRACE(landingY);
        Booths w;
        auto enemy = Enemy(1);
        enemy.BombTravelDuration = 1;
        enemy.IdleDuration = 0;
        w.Fight({enemy}, 1, [&](Dungeon3BossConfig& c) {
            // All waypoints are moved to the same point, so the landing height is known whichever
            // one the bomb picks.
            auto& path = *c.BoothList[0].BombSpot;
            for (std::size_t i = 0; i < path.GetTransform().ChildCount(); ++i)
                path.GetTransform().GetChild(i).SetPosition({0, landingY, 0});
        });
        auto& booth = w.Occupied();
        w.RunUntilState(booth, "Idle");
        const float startY = booth.Enemy1AttackSpot->Position().y;
        w.d->ApplyEnemyAttack(booth);
        auto* bomb = w.Bombs().at(0);
        w.harness().RunSeconds(0.5);
        // With a flight of 1 s, half a second is the middle of the way, and a straight flight
        // would be at the mean of both heights. A landing below the start must be about 0.4 above
        // that mean; the other one must lie on it.
        const float mid = (startY + landingY) / 2;
        EXPECT_NEAR(bomb->GetTransform().Position().y - mid, landingY < startY ? 0.4f : 0.0f, 0.05f);
    }
}

TEST(Dungeon3Attacks, TheBossExplosionSlowsBothFlippersShakesLeavesAndReturnsItsEffects) {
    Booths w;
    auto enemy = Enemy(3);
    enemy.IdleDuration = 0;
    w.Fight({enemy}, 1);
    auto& booth = w.Occupied();
    w.RunUntilState(booth, "Idle");
    const double start = w.GameTime();
    w.d->ApplyEnemyAttack(booth);
    for (auto flipper : {kvx::Flipper::Left, kvx::Flipper::Right}) {
        EXPECT_FLOAT_EQ(w.controller().SlowMultiplier(flipper), 0.25f);
        // Read before any step has run, so the full 2 s are still there.
        EXPECT_FLOAT_EQ(w.controller().SlowRemainTime(flipper), 2.0f);
    }
    EXPECT_EQ(w.Explosions(), 2);
    ASSERT_TRUE(w.harness().RunUntil("the leave", [&] { return booth.BoothState == "None"; }));
    // Both times count from the attack itself: the boss leaves after 0.3 s, and the two effects
    // are back in the pool after 0.6 s, so they outlast the start of its leave.
    EXPECT_NEAR(w.GameTime() - start, 0.3, 0.02);
    ASSERT_TRUE(w.harness().RunUntil("the return", [&] { return w.Explosions() == 0; }));
    EXPECT_NEAR(w.GameTime() - start, 0.6, 0.02);
}

// One thrown bomb, still in flight when the constructor ends. Tests call Land first when they need
// a burning fuse, and the enemy idles for good so that it starts no attack of its own.
struct ABomb : Booths {
    ABomb(float fuse) {
        auto enemy = Enemy(1);
        enemy.BombDelay = fuse;
        enemy.IdleDuration = 0;
        Fight({enemy}, 1);
        RunUntilState(Occupied(), "Idle");
        d->ApplyEnemyAttack(Occupied());
        // Kept as a pointer because Bombs no longer lists the bomb after its return, while tests
        // still look at it then.
        bomb = Bombs().at(0);
    }
    void Land() {
        ASSERT_TRUE(harness().RunUntil("the landing", [&] { return bomb->IsStarted(); }));
    }
    std::string Animation() { return bomb->BombAnimator->CurrentAnimation.value_or(""); }
    // Calls the handler directly, past the physics. A disabled collider would not stop this call,
    // so a touch that is ignored proves a check in the bomb itself.
    void Touch() { bomb->OnCollisionEnter2D(ball()); }
    kvx::Dungeon3Bomb* bomb = nullptr;
};

TEST(Dungeon3Bomb, NoDefuseInFlightAndATouchDuringTheWarningDefuses) {
    ABomb w(0.4f);
    EXPECT_FALSE(w.bomb->Collider2D->Enabled());
    w.Touch();
    EXPECT_EQ(w.Logged("defused"), 0);
    w.Land();
    // The warning starts with the bomb's update after the landing, so one frame has to pass before
    // its animation can be read.
    w.harness().RunFrames(1);
    EXPECT_EQ(w.Animation(), "Loop2") << "a fuse of 0.5 s or less warns at once";
    w.Touch();
    EXPECT_EQ(w.Logged("dungeon3 bomb 1: defused"), 1);
    // Well past the fuse of 0.4 s: a defused bomb that still burned on would have blasted by now.
    w.harness().RunSeconds(1);
    EXPECT_EQ(w.Logged("blast"), 0);
    EXPECT_TRUE(w.Bombs().empty());
}

TEST(Dungeon3Bomb, AFuseOfZeroNeverBurns) {
    ABomb w(0);
    w.Land();
    // A fuse of 0 means no fuse, not an immediate blast. The collider that stays enabled shows
    // that the bomb remains on the table and can still be touched.
    w.harness().RunSeconds(3);
    EXPECT_EQ(w.Logged("blast"), 0);
    EXPECT_TRUE(w.bomb->Collider2D->Enabled());
}

TEST(Dungeon3Bomb, TheBlastPushesFor0_4SecondsAndTheBombReturnsAfter0_6AndNoTouchCounts) {
    ABomb w(1);
    w.Land();
    auto* effector = w.bomb->Explosion.Get();
    // The effector's object is active only during the push, so its switching on and off marks the
    // start and end of the blast.
    ASSERT_TRUE(w.harness().RunUntil("the blast", [&] { return effector->GetGameObject().ActiveSelf(); }));
    const double blast = w.GameTime();
    EXPECT_FLOAT_EQ(effector->ForceMagnitude(), 10);
    w.Touch();
    EXPECT_EQ(w.Logged("defused"), 0);
    ASSERT_TRUE(w.harness().RunUntil("the push's end", [&] { return !effector->GetGameObject().ActiveSelf(); }));
    EXPECT_NEAR(w.GameTime() - blast, 0.4, 0.02);
    ASSERT_TRUE(w.harness().RunUntil("the return", [&] { return !w.bomb->GetGameObject().ActiveSelf(); }));
    // Measured from the blast like the 0.4 s above, so the bomb stays 0.2 s longer than its push.
    EXPECT_NEAR(w.GameTime() - blast, 0.6, 0.02);
}

TEST(Dungeon3Bomb, APooledBombReInitialisedKeepsNoOldTask) {
    ABomb w(0.2f);
    w.Land();
    ASSERT_TRUE(w.harness().RunUntil("the blast", [&] { return w.Logged("blast") == 1; }));
    // Initialised again right at the blast, when the old return is still 0.6 s away. The second
    // that follows runs past that moment, so a leftover task would take the reused bomb back to
    // the pool.
    w.bomb->Init(w.d, 0, 5);
    w.harness().RunSeconds(1);
    EXPECT_EQ(w.Logged("returned"), 0);
    EXPECT_TRUE(w.bomb->GetGameObject().ActiveSelf());
    EXPECT_EQ(w.Animation(), "Loop");
}

TEST(Dungeon3Bomb, TheBlastPushesTheBallAwayAndLeavesTheFlippersAlone) {
    {
        SCOPED_TRACE("the ball");
        ABomb w(0.3f);
        w.Land();
        const engine::Vec3 at{0, 0.5f, 0};  // in the open, away from walls and flippers
        // Moved only after the landing, since the flight would otherwise carry the bomb on to its
        // waypoint.
        w.bomb->GetTransform().SetPosition(at);
        w.controller().CheckSpawnBall(false, true);
        // The ball is placed 0.5 to the right of the bomb at the same height, so a push away from
        // it must show as a positive x velocity, which falling alone does not give.
        w.ball().GetTransform().SetPosition({at.x + 0.5f, at.y, 0});
        w.controller().EnableBall();
        ASSERT_TRUE(w.harness().RunUntil("the blast", [&] { return w.Logged("blast") == 1; }));
        w.RunSteps(5);
        EXPECT_GT(w.ballBody().Velocity().x, 0.2f) << "pushed away from the bomb (it fell straight before)";
    }
    {
        SCOPED_TRACE("the flipper");
        ABomb w(0.3f);
        w.Land();
        // Beside the left flipper, so that the flipper lies inside the blast; no ball.
        w.bomb->GetTransform().SetPosition({-0.9f, -3.4f, 0});
        auto& flipper = *w.controller().LeftFlipper;
        w.harness().RunSeconds(0.1);
        // Read after a short rest and before the blast, with the fuse of 0.3 s still burning, so
        // that a later difference can only come from the blast.
        const float angle = flipper.GetTransform().EulerAngles().z;
        ASSERT_TRUE(w.harness().RunUntil("the blast", [&] { return w.Logged("blast") == 1; }));
        // Ten steps are 0.2 s, which is inside the 0.4 s push, so the force is still acting while
        // the flipper is checked.
        w.RunSteps(10);
        EXPECT_NEAR(flipper.GetTransform().EulerAngles().z, angle, 1e-3);
    }
}

TEST(Dungeon3Validation, SceneDataThatCannotBeFoughtIsWarnedOfAndTheFightGoesOn) {
    {
        SCOPED_TRACE("no record");
        Booths w;
        // The list keeps only the record of level 1, so level 2 has none. The level is then raised
        // both on the entrance and in the user map's dungeon record before Init runs again.
        w.d->LevelBossConfigList.resize(1);
        w.SetDungeonLevel(2);
        w.rules().GetUserMap(1)->SetDungeonConfig(w.rules().GetDungeonConfig(1, 2));
        w.d->Init(&w.controller(), 1);
        w.d->PlayBossIntroAnimation(nullptr);
        w.harness().RunSeconds(1);
        EXPECT_EQ(w.Warned("map 1 level 2 has no record"), 1);
        // The earlier Init had filled the booths for level 1; they must be gone and not be fought
        // with under the wrong level.
        EXPECT_TRUE(w.d->Booths().empty());
    }
    {
        SCOPED_TRACE("no empty booth");
        Booths w;
        // Two enemies for one booth: the first takes it and the second stays in the queue, with a
        // warning for each attempt.
        w.Fight({Enemy(3, 2)}, 1);
        EXPECT_EQ(w.Warned("finds no empty booth"), 1);
        w.harness().RunSeconds(3);
        EXPECT_EQ(w.d->PendingEnemies().size(), 1u) << "it waits and tries again";
        EXPECT_GT(w.Warned("finds no empty booth"), 2);
    }
    {
        SCOPED_TRACE("too few start points");
        Booths w;
        auto enemy = Enemy(1);
        enemy.BombCount = 3;
        w.Fight({enemy}, 1);
        w.RunUntilState(w.Occupied(), "Idle");
        w.d->ApplyEnemyAttack(w.Occupied());
        // Kind 1 has a single start point, so two of the three bombs are left out, with one
        // warning for the throw and not one per bomb.
        EXPECT_EQ(w.Bombs().size(), 1u);
        EXPECT_EQ(w.Warned("throws 3 bombs from 1 start points"), 1);
    }
    {
        SCOPED_TRACE("no bomb path");
        Booths w;
        // The path is cleared in the record only, so its objects stay in the scene and the attack
        // fails for want of the reference alone.
        w.Fight({Enemy(2)}, 1, [](Dungeon3BossConfig& c) { c.BoothList[0].BombSpot = nullptr; });
        w.RunUntilState(w.Occupied(), "Idle");
        w.d->ApplyEnemyAttack(w.Occupied());
        EXPECT_TRUE(w.Bombs().empty());
        EXPECT_EQ(w.Warned("booth 1 has no BombSpot path"), 1);
        // Without a bomb there is no landing to send the thrower out, so it must not be marked as
        // leaving.
        EXPECT_EQ(w.Occupied().BoothState, "Idle") << "its enemy stays";
    }
}

}  // namespace
}  // namespace dungeontest
