// Map 5's scenery: the lava balls and spikes, the guardians and their dungeon building, the explorer and
// the flame statue, the valkyrie and its switch, on the kinds' configuration (101 pays 10 coins, 102
// starts damaged, 109 is the dungeon entrance of 100 hits, open at level 2).
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/scenery/Map5.h"
#include "screens/map/scenery/Map5Explorer.h"
#include "screens/map/scenery/Map5FlameStatue.h"
#include "screens/map/scenery/Map5Guardian.h"
#include "screens/map/scenery/Map5Valkyrie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using maptest::KindsWorld;

// Every look map 5 plays; transitions and collects last 0.5 s.
constexpr std::string_view kMap5Skeleton = R"({"animations": [
  {"name": "State1", "duration": 1, "loop": true}, {"name": "State2", "duration": 1, "loop": true},
  {"name": "State1To2", "duration": 0.5}, {"name": "State2Collect", "duration": 0.5},
  {"name": "Inactive", "duration": 1, "loop": true}, {"name": "State1ToInactive", "duration": 0.5},
  {"name": "InactiveToState1", "duration": 0.5}, {"name": "Jump", "duration": 0.5, "loop": true},
  {"name": "Damaged", "duration": 1, "loop": true}, {"name": "Idle", "duration": 1, "loop": true},
  {"name": "Attack", "duration": 0.5}, {"name": "None", "duration": 0.1}, {"name": "Loop", "duration": 1, "loop": true},
  {"name": "TransitionIn", "duration": 0.2}, {"name": "TransitionOut", "duration": 0.3}]})";

struct Map5World : KindsWorld {
    // Puts the one test skeleton in place for each building used here at levels 1 and 2, so a
    // level change finds its file too, and adds a lava ball to the pool's templates.
    Map5World() {
        for (int node : {101, 102, 103, 104, 105, 106, 109})
            for (int level : {1, 2})
                Write("Animations/SkeletonData/Map1/" + std::to_string(node) + "_" + std::to_string(level) +
                          "_SkeletonData.json",
                      kMap5Skeleton);
        Write("Animations/SkeletonData/Map5Test_SkeletonData.json", kMap5Skeleton);
        engine::GameObject* holder = pool->GetGameObject().FindChild("Templates");
        auto& lava = engine::GameObject::Create("Map5VolcanoBall", &holder->GetTransform());
        auto& trigger = lava.AddComponent<engine::CircleCollider2D>();
        trigger.radius = 0.16f;
        // As a trigger the lava ball does not collide with balls. What it does to them comes from
        // its own code alone.
        trigger.isTrigger = true;
        lava.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = kSkeleton;
        // The right side of an assignment is evaluated first, so the animator is already on the
        // object when the lava ball component is added and receives its address.
        lava.AddComponent<kvx::Map5VolcanoBall>().BallAnimator = &lava.AddComponent<kvx::TransitionAnimator>();
        // The pool gets the template itself, and Spawn asks for it by its object name,
        // "Map5VolcanoBall".
        pool->templates.push_back(&lava);
    }

    // The board needs a parent because the lava balls in play are placed beside it, under that
    // parent. Init is left to the caller, after the buildings and volcanoes have been added.
    kvx::Map5& MakeMap5() {
        auto& root = engine::GameObject::Create("WorldRoot");
        auto& board = engine::GameObject::Create("Board", &root.GetTransform());
        auto& view = board.AddComponent<kvx::Map5>();
        view.MapBottomContainer = &engine::GameObject::Create("MapBottom", &board.GetTransform());
        views->MapView = &view;
        return view;
    }
    // An animated scene object (volcano, spike, flame) with the test skeleton.
    template <class A>
    A& MakeAnimated(const std::string& name, engine::Transform* parent, engine::Vec2 at = {}) {
        auto& o = engine::GameObject::Create(name, parent);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        // The skeleton path is set before the animator is added, so the animator meets a component
        // that already names its data.
        o.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = kSkeleton;
        return o.AddComponent<A>();
    }
    // The four guardians 101, 103, 105, 106 and the dungeon building 109 at `level`.
    struct Guardians {
        std::vector<kvx::Map5Guardian*> list;
        kvx::Map5DungeonNode* dungeon = nullptr;
    };
    // Called before the board's Init. The guardians stand in a row at x = -1.2, -0.4, 0.4 and 1.2,
    // and the default level 2 is the one at which the dungeon entrance is open.
    Guardians MakeGuardians(kvx::Map5& board, int dungeonLevel = 2) {
        Guardians g;
        float x = -2;
        for (int id : {101, 103, 105, 106}) g.list.push_back(&MakeNode<kvx::Map5Guardian>(board, id, {x += 0.8f, 3}));
        g.dungeon = &MakeNode<kvx::Map5DungeonNode>(board, 109, {0, 0});
        // The entry at index n - 1 belongs to n guardians: two add 2 hits, and all four add 5.
        g.dungeon->GuardOnHitCountList = {1, 2, 3, 5};
        for (auto* guardian : g.list) {
            // The link is needed in both directions: the guardian reports to the dungeon building,
            // and the building goes through its list to count the guardians that are on.
            guardian->DungeonNode = g.dungeon;
            g.dungeon->GuardianList.push_back(guardian);
        }
        Node(109)->SetLevel(dungeonLevel);
        return g;
    }
    // A guardian is on at the hit but is counted by the dungeon only when its 0.5 s transition has
    // ended. The 0.6 s make it count before the test goes on.
    void SwitchOn(kvx::Map5Guardian& guardian) {
        Hit(guardian);
        harness().RunSeconds(0.6);  // "State1To2" has played
    }

    static constexpr const char* kSkeleton = "Animations/SkeletonData/Map5Test_SkeletonData";
};

// ---- lava balls and spikes ------------------------------------------------------------------------

TEST(Map5Scenery, ALavaBallPushesTheFirstBallUpOnceAndFadesOutWhileALandedOneFadesOnTheSpot) {
    // The first lava ball is touched in flight, and the second flies to its landing place with no
    // ball near. Both must fade out and return to the pool.
    Map5World w;
    auto& board = w.MakeMap5();
    board.Init(kvx::MapMode::Normal, nullptr);
    auto& target = engine::GameObject::Create("Volcano", &board.GetTransform());
    target.GetTransform().SetPosition({0, 0, 0});

    auto* touched = w.views->ActiveWorldPoolManager->Spawn("Map5VolcanoBall", &board.GetTransform(), {0, 0, 0});
    auto& lava = *touched->GetComponent<kvx::Map5VolcanoBall>();
    lava.FlyToTarget(target.GetTransform(), 150, 0.6f, 0.5f, -0.3f, -0.1f);
    // Still in flight: the second half of the test shows that an untouched ball has landed by 0.55
    // s.
    w.harness().RunSeconds(0.2);
    auto& ball = KindsWorld::MakeBall("MapBall", {0, 0});
    auto& body = *ball.GetComponent<engine::Rigidbody2D>();
    w.RunSteps(1);
    body.SetVelocity({1.5f, -4});
    // Hands the ball over directly, so the result does not depend on a physical contact at a
    // certain moment. The push itself shows after the next step.
    lava.CheckDespawn(&ball);
    w.RunSteps(1);
    // Vertical speed gone, then 150 N for one 0.02 s step on a body of mass 1 (gravity -12 too).
    EXPECT_NEAR(body.Velocity().y, 150 * 0.02f - 12 * 0.02f, 0.05f);
    // Only the vertical speed is replaced: the fall of -4 becomes about 2.76, while the sideways
    // 1.5 stays as it was.
    EXPECT_NEAR(body.Velocity().x, 1.5f, 0.01f);
    EXPECT_LT(body.AngularVelocity(), 0);
    EXPECT_TRUE(lava.IsDespawning());
    auto& second = KindsWorld::MakeBall("MapBall", {0, 0});
    second.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -4});
    // The lava ball is already fading. Gravity takes this ball from -4 to about -4.24, whereas a
    // push would have sent it upward.
    lava.CheckDespawn(&second);
    w.RunSteps(1);
    EXPECT_LT(second.GetComponent<engine::Rigidbody2D>()->Velocity().y, -4);  // pushes no further ball
    // Longer than the 0.3 s of "TransitionOut", after which the object has been switched off.
    w.harness().RunSeconds(0.4);
    EXPECT_FALSE(touched->ActiveSelf());

    auto* landed = w.views->ActiveWorldPoolManager->Spawn("Map5VolcanoBall", &board.GetTransform(), {0, 0, 0});
    landed->GetComponent<kvx::Map5VolcanoBall>()->FlyToTarget(target.GetTransform(), 150, 0.6f, 0.5f, -0.3f, -0.1f);
    w.harness().RunSeconds(0.55);
    const engine::Vec3 at = landed->GetTransform().Position();
    // The landing point may be up to 0.5 to either side of the target and from 0.3 to 0.1 below
    // it, as given to FlyToTarget.
    EXPECT_LE(std::abs(at.x), 0.5f);
    EXPECT_TRUE(at.y >= -0.3f && at.y <= -0.1f);
    EXPECT_TRUE(landed->GetComponent<kvx::Map5VolcanoBall>()->IsDespawning());
    w.harness().RunSeconds(0.4);
    EXPECT_FALSE(landed->ActiveSelf());
}

// The lava balls in play beside the board (under its parent).
int LavaBalls(kvx::MapView& board) {
    // The parent also holds the board itself and lava balls that have been switched off, so the
    // name and the active flag are both checked.
    const engine::Transform& parent = *board.GetTransform().Parent();
    int n = 0;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        const engine::GameObject& child = parent.GetChild(i).GetGameObject();
        n += child.ActiveSelf() && child.Name() == "Map5VolcanoBall";
    }
    return n;
}

// No ball is made in this test, so the bursts come from the volcano's own clock. Times are counted
// from Init: rest until 1 s, a burst until 2.18 s, and rest again until 3.18 s.
TEST(Map5Scenery, VolcanoesThrowBurstsWithoutABallInPlayAndOnAStealBoard) {
    for (kvx::MapMode mode : {kvx::MapMode::Normal, kvx::MapMode::Steal}) {
        Map5World w;
        auto& board = w.MakeMap5();
        auto& volcano = w.MakeAnimated<kvx::Map5VolcanoAnimator>("Volcano", &board.GetTransform(), {1, 1});
        board.VolcanoConfigList.push_back({&volcano, 1, 1});
        // An empty list, but not a null pointer: a steal board on which no building is a target.
        std::vector<std::shared_ptr<kvx::UserNode>> none;
        board.Init(mode, mode == kvx::MapMode::Steal ? &none : nullptr);
        EXPECT_EQ(volcano.CurrentAnimation.value_or(""), "Idle");
        // 0.1 s after the first second of rest has ended.
        w.harness().RunSeconds(1.1);
        EXPECT_EQ(volcano.CurrentAnimation.value_or(""), "Attack");
        // This is 1.9 s. Balls have come at 1.18, 1.38, 1.58 and 1.78 s, and the first stays until
        // 1.98 s, so all four are in play.
        w.harness().RunSeconds(0.8);  // 0.18 s after "Attack", then one every 0.2 s, each 0.8 s in play
        EXPECT_EQ(LavaBalls(board), 4);
        w.harness().RunSeconds(0.5);  // the burst has ended at 2.18 s; 1 s of rest follows
        EXPECT_EQ(volcano.CurrentAnimation.value_or(""), "Idle");
        // 3.3 s, just past the end of the rest at 3.18 s, so the cycle has started again by
        // itself.
        w.harness().RunSeconds(0.9);
        EXPECT_EQ(volcano.CurrentAnimation.value_or(""), "Attack");
    }
}

TEST(Map5Scenery, SpikesStandForASecondAndStayDownForHalfASecondInRealTime) {
    Map5World w;
    // Game time stands still for the whole test, so every change below has to come from real time.
    w.SetTimeScale(0);
    auto& spike = engine::GameObject::Create("Spike");
    auto& collider = spike.AddComponent<engine::BoxCollider2D>();
    spike.AddComponent<engine::WorldSkeletonComponent>().skeletonDataPath = Map5World::kSkeleton;
    auto& view = spike.AddComponent<kvx::Map5Spike>();
    view.Spike = &spike.AddComponent<kvx::TransitionAnimator>();
    view.Collider = &collider;
    w.harness().RunFrames(1);
    EXPECT_FALSE(collider.Enabled());
    // The waits add up to 0.9, 1.1, 1.9, 2.1, 2.4 and 2.6 s. They lie just before and after each
    // change: up at 1 s, down at 2 s, up again at 2.5 s. The order matters, since each wait starts
    // where the last one ended.
    struct Seen { double after; bool up; } seen[] = {{0.9, false}, {0.2, true}, {0.8, true}, {0.2, false}, {0.3, false}, {0.2, true}};
    for (const Seen& s : seen) {
        w.harness().RunSeconds(s.after);
        EXPECT_EQ(collider.Enabled(), s.up);
    }
}

// ---- guardians and the dungeon building --------------------------------------------------------------

TEST(Map5Scenery, TheTurnEndSwitchesTheGuardiansOffOnlyOnceAllFourAreOn) {
    // OnBallDespawned stands for the end of a turn. It is called once with three guardians on and
    // once with four, and only the second call may reset them.
    Map5World w;
    auto& board = w.MakeMap5();
    auto g = w.MakeGuardians(board);
    board.Init(kvx::MapMode::Normal, nullptr);
    for (int i = 0; i < 3; ++i) w.SwitchOn(*g.list[i]);
    EXPECT_EQ(w.Paid(kvx::MoveSource::Guardians), 10 + 7);  // 101 coins, 103 gems, 105 7.9 cut to 7
    // The payment belongs to switching on, so a further hit on a guardian that is already on
    // leaves the sum at 17.
    w.Hit(*g.list[0]);  // already on: pays no more
    EXPECT_EQ(w.Paid(kvx::MoveSource::Guardians), 17);
    EXPECT_EQ(g.dungeon->GuardianOnCount(), 3);
    // With three of four on, the turn end must change nothing: all three stay on for the next
    // turn, and no reset is logged.
    board.OnBallDespawned();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.list[i]->ToggleOn);
    EXPECT_EQ(w.Logged("map 5 guardians reset"), 0);
    // The three from the turn before still count, so the fourth alone completes the set.
    w.SwitchOn(*g.list[3]);
    board.OnBallDespawned();
    EXPECT_EQ(w.Logged("map 5 guardians reset"), 1);
    for (auto* guardian : g.list) {
        EXPECT_FALSE(guardian->ToggleOn);
        EXPECT_EQ(w.Look(*guardian), "State2Collect");
    }
    // The count falls to 0 together with the reset, while the guardians are still playing their
    // collects.
    EXPECT_EQ(g.dungeon->GuardianOnCount(), 0);
    // Switched on during "State2Collect": "State2" at once, no recount.
    w.Hit(*g.list[0]);
    EXPECT_EQ(w.Look(*g.list[0]), "State2");
    EXPECT_EQ(g.dungeon->GuardianOnCount(), 0);
}

// Being on and being counted are two things. The dungeon building acts on the count, which follows
// the switch only after the transition, and a damaged guardian is left out of it.
TEST(Map5Scenery, WithNoGuardianCountedTheDungeonBuildingIgnoresBallsAndADamagedGuardianIsNotCounted) {
    Map5World w;
    auto& board = w.MakeMap5();
    auto g = w.MakeGuardians(board);
    board.Init(kvx::MapMode::Normal, nullptr);
    w.Hit(*g.list[0]);  // switched on, "State1To2" still playing
    w.Hit(*g.dungeon);
    // Two frames would show a bounce of the building, yet they are far shorter than the transition
    // of 0.5 s, so the guardian is still not counted.
    w.harness().RunFrames(2);
    EXPECT_EQ(w.Node(109)->CurrentHitCount(), 0);
    EXPECT_FLOAT_EQ(g.dungeon->NodeAnimator->GetTransform().LocalScale().x, 1);  // no bounce
    EXPECT_EQ(w.Look(*g.dungeon), "Inactive");
    w.harness().RunSeconds(0.6);
    EXPECT_EQ(g.dungeon->GuardianOnCount(), 1);
    w.SwitchOn(*g.list[1]);
    // 103 is the second guardian, which is on and counted by now. The recount after the damage
    // must drop it, from 2 to 1.
    w.Node(103)->SetNeedRepair(true);
    g.dungeon->UpdateGuardianOnCount();
    EXPECT_EQ(g.dungeon->GuardianOnCount(), 1);
}

TEST(Map5Scenery, ADungeonHitAddsTheEntryOfTheGuardiansOnAndTheCommonChargeAndAShortListUsesItsLastEntry) {
    // `on` guardians and the launch energy give the two parts of a hit, and `before` and `after`
    // are the building's hit count around it. `warned` tells whether the list was too short for
    // the number on.
    struct Case { std::vector<int> list; int on; int launchEnergy; int before; int after; bool warned; };
    // With two guardians on and an energy of 5, the hit adds 2 and 5. Three on with only two
    // entries use the last, 6, and an empty list counts as 1. In the last case 91 + 5 is 96; a
    // charge of 5 would give 101 and pass 100, so it is 1 and the count ends at 97.
    const Case cases[] = {
        {{1, 2, 3, 5}, 2, 5, 0, 2 + 5, false},
        {{1, 2, 3, 5}, 1, 1, 10, 10 + 1 + 1, false},
        {{4, 6}, 3, 1, 0, 6 + 1, true},   // the mended fault: no read past the list
        {{}, 1, 1, 0, 1 + 1, true},
        {{1, 2, 3, 5}, 4, 5, 91, 96 + 1, false},  // the common charge does not pass the trigger count
    };
    for (const Case& c : cases) {
        Map5World w;
        // The energy is set before the board is built, so it is in force for Init and for the hit.
        w.rules().UpdateLaunchEnergy(c.launchEnergy);
        auto& board = w.MakeMap5();
        auto g = w.MakeGuardians(board);
        // Replaces the list from MakeGuardians before Init, so the building starts with the case's
        // own entries.
        g.dungeon->GuardOnHitCountList = c.list;
        board.Init(kvx::MapMode::Normal, nullptr);
        for (int i = 0; i < c.on; ++i) w.SwitchOn(*g.list[i]);
        // Set last before the hit, so the difference to `after` comes from this one hit.
        w.Node(109)->SetCurrentHitCount(c.before);
        w.Hit(*g.dungeon);
        EXPECT_EQ(w.Node(109)->CurrentHitCount(), c.after);
        EXPECT_EQ(w.Logged("GuardOnHitCountList") > 0, c.warned);
    }
}

// Filling and opening are two separate hits. The first only makes the building ready; the next one
// empties the count and takes the ball out of play.
TEST(Map5Scenery, AFullDungeonBuildingOpensTheDungeonAtTheNextHit) {
    Map5World w;
    auto& board = w.MakeMap5();
    auto g = w.MakeGuardians(board);
    board.Init(kvx::MapMode::Normal, nullptr);
    for (auto* guardian : g.list) w.SwitchOn(*guardian);
    w.Node(109)->SetCurrentHitCount(94);
    w.Hit(*g.dungeon);  // 94 + 5 + 1
    EXPECT_EQ(w.Node(109)->CurrentHitCount(), 100);
    EXPECT_EQ(w.Look(*g.dungeon), "State1To2");
    EXPECT_EQ(w.Sounds("play SFX_dungeon_ready 1"), 1);
    // Lets the 0.5 s transition end, so the next ball meets the building in its ready loop.
    w.harness().RunSeconds(0.6);
    EXPECT_EQ(w.Look(*g.dungeon), "State2");
    // This ball is made here and not by the Hit helper, because its body is examined afterwards:
    // becoming static is what holds it still.
    auto& ball = KindsWorld::MakeBall("MapBall", {50, 50});
    g.dungeon->OnObjectEnter2D(ball);
    EXPECT_EQ(w.Node(109)->CurrentHitCount(), 0);
    EXPECT_EQ(w.Look(*g.dungeon), "State2Collect");
    EXPECT_EQ(ball.GetComponent<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Static);
    EXPECT_EQ(w.Sounds("play SFX_map_1_dungeon_ready 1"), 1);
}

// ---- explorer and flame statue ---------------------------------------------------------------------------

struct ExplorerBoard {
    // Path and drop spots are filled before Init, which starts the route. The legs have length 1,
    // so x alone shows how far the first hop has come.
    explicit ExplorerBoard(Map5World& w) : board(w.MakeMap5()) {
        explorer = &w.MakeNode<kvx::Map5Explorer>(board, 101, {0, 0});
        explorer->Path = &w.MakePath(board, {{0, 0}, {1, 0}, {1, 1}});
        // Four spots are offered, one more than the three coins that a knockdown drops.
        for (engine::Vec2 p : {engine::Vec2{-1, 0}, {1, -1}, {0, -1}, {2, 2}}) {
            auto& spot = engine::GameObject::Create("Spot", &board.GetTransform());
            spot.GetTransform().SetPosition({p.x, p.y, 0});
            explorer->DropSpotList.push_back(&spot.GetTransform());
        }
        board.Init(kvx::MapMode::Normal, nullptr);
    }
    kvx::Map5& board;
    kvx::Map5Explorer* explorer = nullptr;
};

// The route is a second of standing, a hop of 2 s, and so on. The hop makes the explorer
// invincible, so the same hit is tried once in the air and once on the ground.
TEST(Map5Scenery, TheExplorerIsKnockedDownOnlyWhileItStandsAndRestsForThreeTurnEnds) {
    Map5World w;
    ExplorerBoard b(w);
    auto& e = *b.explorer;
    w.harness().RunSeconds(1.1);  // hopping to waypoint 1 (2 s)
    EXPECT_TRUE(e.IsInvincible());
    w.Hit(e);
    EXPECT_FALSE(e.IsDropActive());
    // Waits for the landing itself and not for a fixed time, so the next hit comes at the start of
    // the standing second.
    EXPECT_TRUE(w.harness().RunUntil("the hop", [&] { return !e.IsInvincible(); }));
    EXPECT_EQ(e.CurrentWaypointIndex(), 1);
    w.Hit(e);
    EXPECT_TRUE(e.IsDropActive());
    EXPECT_EQ(e.DropCoins().size(), 3u);
    w.harness().RunSeconds(2);
    EXPECT_EQ(w.Look(e), "Inactive");
    // Two turn ends are not enough; the third ends the rest and starts the way back to "State1".
    // Time alone does not do it, since 2 s have already passed.
    for (int turn = 0; turn < 2; ++turn) b.board.OnBallDespawned();
    EXPECT_TRUE(e.IsDropActive());
    b.board.OnBallDespawned();
    EXPECT_FALSE(e.IsDropActive());
    EXPECT_EQ(w.Look(e), "InactiveToState1");
    w.harness().RunSeconds(0.5);
    for (const auto& coin : e.DropCoins()) EXPECT_TRUE(coin);
    EXPECT_TRUE(e.DropCoins().empty());
    EXPECT_EQ(w.Spawned("DropCoinView"), 3);
    EXPECT_TRUE(w.harness().RunUntil("the next hop", [&] { return e.IsInvincible(); }));
    // The index names the waypoint being hopped to and moves on as the hop starts. Going on to 2
    // shows that a knockdown, unlike a repair, does not restart the route.
    EXPECT_EQ(e.CurrentWaypointIndex(), 2);  // on from where it stood
}

TEST(Map5Scenery, AnExplorerDamagedInMidHopStopsAndARepairOrALevelChangeRestartsOneRouteAtWaypoint0) {
    Map5World w;
    ExplorerBoard b(w);
    auto& e = *b.explorer;
    // The first hop runs from 1 s to 3 s, so the explorer is in the air here.
    w.harness().RunSeconds(1.5);
    ASSERT_TRUE(e.IsHopping());
    w.Node(101)->SetNeedRepair(true);
    // Read after the damage, so it is the place where the hop was broken off. A second later the
    // explorer must still be there.
    const engine::Vec3 stopped = e.GetTransform().Position();
    w.harness().RunSeconds(1);
    EXPECT_EQ(e.GetTransform().Position().x, stopped.x);
    // The repair puts the explorer back at waypoint 0 at once, before a frame has run, and starts
    // the route from its first standing second.
    w.Node(101)->SetNeedRepair(false);
    EXPECT_EQ(e.CurrentWaypointIndex(), 0);
    EXPECT_EQ(e.GetTransform().Position().x, 0);

    w.harness().RunSeconds(1.5);  // in mid-hop again
    ASSERT_TRUE(e.IsHopping());
    w.Node(101)->SetLevel(2);
    w.rules().UpdateNodeLevel(w.Node(101));  // the mended fault: the running task is stopped first
    // 5.05 s in all. The level change at 4 s restarted the route, so its first hop has just begun
    // at 5 s.
    w.harness().RunSeconds(1.05);
    EXPECT_TRUE(e.IsHopping());
    EXPECT_EQ(e.CurrentWaypointIndex(), 1);
    // At 7.55 s the new route is standing on waypoint 1. The route begun by the repair at 2.5 s
    // would be in a hop from 6.5 to 8.5 s, so a second route running beside this one would show
    // here.
    w.harness().RunSeconds(2.5);  // that hop ends at 7 s, the next starts at 8 s
    EXPECT_FALSE(e.IsHopping());
    EXPECT_EQ(e.GetTransform().Position().x, 1);
}

// The swing runs on real time and is therefore checked with game time stopped. The rest after a
// hit is counted in turn ends, as the explorer's is, but takes two and not three.
TEST(Map5Scenery, TheFlameStatueRestsForTwoTurnEndsAndItsFlameSwingsWhileGameTimeStands) {
    Map5World w;
    auto& board = w.MakeMap5();
    auto& statue = w.MakeNode<kvx::Map5FlameStatue>(board, 101, {0, 0});
    auto& flame = w.MakeAnimated<kvx::TransitionAnimator>("Flame", &statue.GetTransform());
    statue.Flame = &flame.GetGameObject();
    statue.FlameAnimator = &flame;
    statue.DropSpotList.push_back(&statue.GetTransform());
    board.Init(kvx::MapMode::Normal, nullptr);
    w.SetTimeScale(0);
    // The swing starts at its limit of 30 degrees, is at -30 after half a second and back after
    // one. Euler angles are read in [0, 360), so -30 appears as 330.
    EXPECT_FLOAT_EQ(flame.GetTransform().LocalEulerAngles().z, 30);
    w.harness().RunSeconds(0.5);
    EXPECT_NEAR(flame.GetTransform().LocalEulerAngles().z, 330, 1);  // -30
    w.harness().RunSeconds(0.5);
    EXPECT_NEAR(flame.GetTransform().LocalEulerAngles().z, 30, 1);
    w.SetTimeScale(1);

    w.Hit(statue);
    EXPECT_TRUE(statue.IsDropActive);
    // The swing stops with the hit, but the flame object is switched off later, once it has faded
    // out.
    EXPECT_FALSE(statue.FlameSwinging());
    w.harness().RunSeconds(0.5);
    EXPECT_FALSE(flame.GetGameObject().ActiveSelf());
    board.OnBallDespawned();
    EXPECT_TRUE(statue.IsDropActive);
    // The second turn end brings the flame back and starts the swing in the same call; no frame
    // runs before the checks.
    board.OnBallDespawned();
    EXPECT_FALSE(statue.IsDropActive);
    EXPECT_TRUE(statue.FlameSwinging());
    EXPECT_TRUE(flame.GetGameObject().ActiveSelf());
}

// ---- valkyrie and switch ----------------------------------------------------------------------------------

struct ValkyrieBoard {
    // The effector starts at a force of 200, against which the boost is measured. Valkyrie and
    // switch point to each other because a pass starts the boost and the end of the boost turns
    // the switch off again.
    ValkyrieBoard(Map5World& w, kvx::MapMode mode) : board(w.MakeMap5()) {
        valkyrie = &w.MakeNode<kvx::Map5Valkyrie>(board, 101, {0, 0});
        auto& field = engine::GameObject::Create("Effector", &valkyrie->GetTransform());
        valkyrie->Valkyrie = &field.AddComponent<engine::PointEffector2D>();
        valkyrie->Valkyrie->SetForceMagnitude(200);
        valkyrie->PointEffector = valkyrie->Valkyrie;
        auto& button = engine::GameObject::Create("Switch", &board.GetTransform());
        trigger = &button.AddComponent<kvx::Map5ValkyrieTrigger>();
        trigger->Button = &button.AddComponent<engine::SpriteRenderer>();
        trigger->Map5Valkyrie = valkyrie;
        valkyrie->Button = trigger;
        // Kept as a member, because the board is given its address on a steal board.
        rows = {w.Node(101)};
        board.Init(mode, mode == kvx::MapMode::Steal ? &rows : nullptr);
    }
    // Every pass uses a new ball, created far off at (50, 50) so that the effector's field does
    // not reach it, and calls the trigger directly.
    void Pass() { trigger->OnTriggerEnter2D(KindsWorld::MakeBall("MapBall", {50, 50})); }
    kvx::Map5& board;
    kvx::Map5Valkyrie* valkyrie = nullptr;
    kvx::Map5ValkyrieTrigger* trigger = nullptr;
    std::vector<std::shared_ptr<kvx::UserNode>> rows;
};

// The second pass at 2.5 s sets the end to 5.5 s. Five full seconds are paid at 10 coins each, and
// the half second at the end pays nothing. A steal board must give the same result.
TEST(Map5Scenery, ABoostLastsThreeSecondsFromTheLastPassAndPaysOncePerBoostedSecondOnEveryBoard) {
    for (kvx::MapMode mode : {kvx::MapMode::Normal, kvx::MapMode::Steal}) {
        Map5World w;
        ValkyrieBoard b(w, mode);
        b.Pass();
        EXPECT_EQ(b.valkyrie->Valkyrie->ForceMagnitude(), 300);
        EXPECT_EQ(b.trigger->ShownSprite(), "map_5_switch_on");
        w.harness().RunSeconds(2.5);
        b.Pass();  // starts the 3 s over
        // This is 5.4 s, past the first pass's end at 3 s, so the force of 300 can only come from
        // the second pass. The next 0.2 s cross 5.5 s.
        w.harness().RunSeconds(2.9);
        EXPECT_EQ(b.valkyrie->Valkyrie->ForceMagnitude(), 300);
        w.harness().RunSeconds(0.2);
        EXPECT_EQ(b.valkyrie->Valkyrie->ForceMagnitude(), 200);
        EXPECT_EQ(b.trigger->ShownSprite(), "map_5_switch_off");
        EXPECT_EQ(w.Paid(kvx::MoveSource::Valkyrie), 5 * 10);  // 5.5 boosted seconds
    }
}

TEST(Map5Scenery, ADamagedValkyrieTakesNoBoostAndItsRepairShowsTheSwitchOff) {
    Map5World w;
    // The damage is set before the board is built, so Init already meets a damaged valkyrie.
    w.Node(101)->SetNeedRepair(true);
    ValkyrieBoard b(w, kvx::MapMode::Normal);
    b.Pass();
    // The switch reacts to the ball even though no boost follows, so its picture alone does not
    // tell whether the valkyrie is boosted.
    EXPECT_EQ(b.trigger->ShownSprite(), "map_5_switch_on");
    EXPECT_EQ(b.valkyrie->ActiveRemainTime(), 0);
    // More than a full second, in which a boost would have paid at least once.
    w.harness().RunSeconds(1.5);
    EXPECT_EQ(w.Paid(kvx::MoveSource::Valkyrie), 0);
    // No boost ran, so none could end and turn the switch off; here the repair does it.
    w.Node(101)->SetNeedRepair(false);
    EXPECT_EQ(b.trigger->ShownSprite(), "map_5_switch_off");
}

}  // namespace
