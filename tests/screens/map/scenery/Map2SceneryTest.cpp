// Map 2's scenery: the pirate ships' sailing and volleys, the cannon balls' flight, landing and ball
// contact, the explosions' return, and the shark's drawing order.
#include "screens/map/scenery/SceneryWorld.h"

#include "engine/physics/Rigidbody2D.h"
#include "framework/SecureRandom.h"
#include "screens/map/scenery/Map2.h"
#include "screens/map/scenery/Map2CannonBall.h"
#include "screens/map/scenery/Map2Pirate.h"
#include "screens/map/scenery/Map2Shark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using maptest::SceneryWorld;

constexpr const char* kFire = "play SFX_map_2_cannon_fire 1";
constexpr const char* kBallHit = "play SFX_map_2_cannon_ball_hit 1";

// What one ship is set up with. The defaults suit a ship that merely has to be present: a trip of
// 100 s keeps it almost in place, and a count of 0 makes it fire no shot of its own.
struct Ship {
    int node;
    std::vector<engine::Vec2> route;
    float moveDuration = 100, preFire = 0, interval = 0, wait = 0;
    int count = 0;
};

// Adds ships to a Map 2 board. Ships must be added before the board's Init, which reads the list
// and starts them; FireCannonBall can then be called by hand on a ship that has no volley of its
// own.
struct Map2World : SceneryWorld {
    kvx::Map2& board = MakeBoard<kvx::Map2>();

    // The ship's node is placed on the first waypoint of its route. Configurations are appended,
    // so the order of the AddShip calls is the index in PirateConfigList, which the sailing test
    // relies on when it reads entry 0.
    kvx::Map2Pirate& AddShip(const Ship& s) {
        auto& pirate = MakeNode<kvx::Map2Pirate>(board, s.node, s.route.front());
        kvx::Map2PirateConfig config;
        config.Pirate = &pirate;
        config.NodePath = &MakePath(board, s.route);
        config.NodeMoveDuration = s.moveDuration;
        config.PreFireDuration = s.preFire;
        config.FireInterval = s.interval;
        config.FireCount = s.count;
        config.WaitDuration = s.wait;
        board.PirateConfigList.push_back(config);
        return pirate;
    }
    engine::Vec3 At(kvx::Map2Pirate& ship) { return ship.GetTransform().Position(); }
    // Explosions back in the pool are inactive and so are not counted here. ExplosionCount looks
    // at the board's own list instead, and tests compare the two.
    std::vector<engine::GameObject*> Explosions() { return ActiveChildren(board.GetTransform(), "Map2AttackExplosion"); }
};

// 0.1 units is 0.05 s of sailing at that speed. The z coordinate is not compared.
void ExpectNear(engine::Vec3 a, engine::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.1f);  // a frame or two at 2 units a second
    EXPECT_NEAR(a.y, b.y, 0.1f);
}

TEST(Map2Scenery, AShipSailsToTheEndWaitsStartsAVolleyAndSailsBackWhileItRuns) {
    Map2World w;
    // Three waypoints, a trip of 2 s (1 s a leg), 0.5 s at each end; the volley waits 1 s before its shot.
    auto& ship = w.AddShip({101, {{0, 0}, {2, 0}, {4, 0}}, 2, 1, 0, 0.5f, 1});
    // The first ship needs another one to fire at. This one has a count of 0, so all the shots
    // counted below come from the first.
    w.AddShip({103, {{0, 3}, {1, 3}}, 100, 0, 0, 0, 0});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    const double start = w.harness().GetClock().Time();
    EXPECT_EQ(w.Look(ship), "Move");
    struct Point { double t; engine::Vec2 at; long fired; };
    for (const Point& p : std::vector<Point>{{1.02, {2, 0}, 1}, {2.02, {4, 0}, 1}, {2.45, {4, 0}, 1}, {3.45, {2.1f, 0}, 1},
                                             {3.6, {1.8f, 0}, 2}, {4.52, {0, 0}, 2}, {4.95, {0, 0}, 2}, {5.95, {1.9f, 0}, 2},
                                             {6.6, {3.2f, 0}, 3}}) {
        // Runs up to a time measured from `start`, not by a fixed step, so that frame rounding
        // does not pile up over the nine points.
        w.harness().RunSeconds(start + p.t - w.harness().GetClock().Time());
        SCOPED_TRACE(p.t);
        ExpectNear(w.At(ship), p.at);
        EXPECT_EQ(w.Sounds(kFire), p.fired) << "one shot at 1 s, then 1 s after each end's pause";
    }
    // At 6.6 s the ship has turned at both ends and is on its way out again.
    EXPECT_EQ(w.board.PirateConfigList[0].ReversePath, false);
}

// With three shots 0.1 s apart and no delay, a volley would be over long before the 4 s are up, so
// a count of 0 means that none was fired.
TEST(Map2Scenery, ABoardWithASingleShipFiresNothing) {
    Map2World w;
    w.AddShip({101, {{0, 0}, {1, 0}}, 1, 0, 0.1f, 0, 3});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    w.harness().RunSeconds(4);
    EXPECT_EQ(w.Sounds(kFire), 0);
    EXPECT_EQ(w.Spawned("Map2CannonBall"), 0);
}

// Node 102 starts damaged, so its opening volley is lost. The repair comes at 1 s, and at 1.95 s
// there is still no shot, though a volley begun by the repair would have fired at 1.2 s. The ship
// reaches its end at 2 s, fires at 2.2 s, and its second shot follows 0.1 s later.
TEST(Map2Scenery, AShipDamagedAtItsVolleyFiresNothingUntilTheNextEndOfItsRouteAndItsRepairStartsNone) {
    Map2World w;
    w.AddShip({101, {{0, 3}, {1, 3}}, 100, 0, 0, 0, 0});  // the target, which fires no shot
    auto& damaged = w.AddShip({102, {{0, 0}, {2, 0}}, 2, 0.2f, 0.1f, 0, 2});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    EXPECT_EQ(w.Look(damaged), "Damaged");
    w.harness().RunSeconds(1);
    EXPECT_EQ(w.Sounds(kFire), 0);
    w.Node(102)->SetNeedRepair(false);
    w.harness().RunSeconds(0.95);
    EXPECT_EQ(w.Sounds(kFire), 0) << "the repair starts no volley";
    w.harness().RunSeconds(0.35);  // the end at 2 s, the first shot 0.2 s later
    EXPECT_EQ(w.Sounds(kFire), 1);
    w.harness().RunSeconds(0.1);
    EXPECT_EQ(w.Sounds(kFire), 2);
}

TEST(Map2Scenery, ShipsSailAndFireOnAStealBoardToo) {
    Map2World w;
    auto& ship = w.AddShip({101, {{0, 0}, {2, 0}}, 2, 0.2f, 0.1f, 0.5f, 1});
    w.AddShip({103, {{0, 3}, {1, 3}}});
    // Init takes the rows by pointer, so the vector is a local that stays alive to the end of the
    // test. It lists the nodes of both ships.
    std::vector<std::shared_ptr<kvx::UserNode>> rows{w.Node(101), w.Node(103)};
    w.board.Init(kvx::MapMode::Steal, &rows);
    w.harness().RunSeconds(0.5);
    EXPECT_EQ(w.Sounds(kFire), 1);
    EXPECT_GT(w.At(ship).x, 0.3f);
}

// Each byte is spread evenly over its range: x is -0.25 + 0.5 * b / 255 and y is 0.1 + 0.45 * b /
// 255. The pair 51, 102 is 0.2 and 0.4 of the way, which gives -0.15 and 0.28. The fifth pair is
// for the shot fired after the loop.
TEST(Map2Scenery, ACannonBallLandsNearItsTargetWithAnExplosionAndItsSound) {
    Map2World w;
    auto& target = w.AddShip({101, {{1, 2}, {2, 2}}});
    auto& shooter = w.AddShip({103, {{-2, 3}, {-1, 3}}});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    // Two bytes a shot, x then y: the ends of both ranges and points between.
    tavro::ScopedRandomByteSource bytes(
        std::make_shared<tavro::ScriptedRandomByteSource>(std::vector<std::uint8_t>{0, 0, 255, 255, 0, 255, 51, 102, 0, 0}));
    struct Offset { float x, y; };
    for (Offset expected : std::vector<Offset>{{-0.25f, 0.1f}, {0.25f, 0.55f}, {-0.25f, 0.55f}, {-0.15f, 0.28f}}) {
        kvx::Map2CannonBall* ball = shooter.FireCannonBall(target.GetTransform());
        ASSERT_NE(ball, nullptr);
        // No frame runs between the shot and this line, so the target still stands where it was
        // aimed at and the difference is the pure random offset.
        const engine::Vec3 offset = ball->LandingPoint() - target.GetTransform().Position();
        EXPECT_NEAR(offset.x, expected.x, 1e-5f);
        EXPECT_NEAR(offset.y, expected.y, 1e-5f);
    }
    kvx::Map2CannonBall* ball = shooter.FireCannonBall(target.GetTransform());
    // Kept before the flight, because the ball is back in the pool by the time the explosions are
    // searched.
    const engine::Vec3 landing = ball->LandingPoint();
    // All five balls were fired without a frame between them, so a single run past the 0.3 s
    // flight lands them together.
    w.harness().RunSeconds(0.32);
    EXPECT_FALSE(ball->GetGameObject().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(w.Sounds(kBallHit), 5);
    EXPECT_EQ(w.Explosions().size(), 5u);
    EXPECT_EQ(w.board.ExplosionCount(), 5u);
    // The order of the explosions is not relied on; one of them has to lie on the last landing
    // point.
    bool foundLanding = false;
    for (engine::GameObject* e : w.Explosions())
        foundLanding |= (e->GetTransform().Position() - landing).Length() < 1e-4f;
    EXPECT_TRUE(foundLanding);
}

TEST(Map2Scenery, ABallTouchingACannonBallInFlightIsThrownUpAndTheCannonBallExplodesWhereItIs) {
    Map2World w;
    auto& target = w.AddShip({101, {{1, 2}, {2, 2}}});
    auto& shooter = w.AddShip({103, {{-2, 3}, {-1, 3}}});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    kvx::Map2CannonBall* cannonBall = shooter.FireCannonBall(target.GetTransform());
    w.harness().RunSeconds(0.1);
    const engine::Vec3 at = cannonBall->GetTransform().Position();
    // The ball is put far away from the ships and the contact is reported by calling
    // OnTriggerEnter2D directly, so the physics cannot add a contact of its own.
    auto& ball = SceneryWorld::MakeBall("MapBall(Clone)", {20, 20});
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    body->SetVelocity({3, -4});
    cannonBall->OnTriggerEnter2D(ball);
    EXPECT_FALSE(cannonBall->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(body->Velocity().x, 3);
    // The fall of -4 is cancelled at once, while the upward force shows up in the velocity only
    // with the next physics step. Sideways speed is left alone.
    EXPECT_FLOAT_EQ(body->Velocity().y, 0);
    ASSERT_EQ(w.Explosions().size(), 1u);
    EXPECT_LT((w.Explosions()[0]->GetTransform().Position() - at).Length(), 1e-4f);
    w.RunSteps(1);
    // 500 N on a mass of 1 for one 0.02 s step, less gravity; the torque turns it clockwise.
    EXPECT_NEAR(body->Velocity().y, 500 * 0.02f - 12 * 0.02f, 0.2f);
    EXPECT_FLOAT_EQ(body->Velocity().x, 3);
    EXPECT_LT(body->AngularVelocity(), 0);
    // Well past the 0.3 s a full flight takes. A landing that was still pending would add a second
    // explosion and the hit sound.
    w.harness().RunSeconds(0.5);
    EXPECT_EQ(w.Explosions().size(), 1u) << "none at the landing point";
    EXPECT_EQ(w.Sounds(kBallHit), 0);

    // Other objects pass through.
    kvx::Map2CannonBall* second = shooter.FireCannonBall(target.GetTransform());
    // Made by the same helper as the ball above, with just the name and the starting velocity
    // differing, and the cannon ball flies on.
    second->OnTriggerEnter2D(SceneryWorld::MakeBall("Collectible", {20, 20}));
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());
}

// A volley ends after its delay, its interval for each shot and 2 s more: 0 + 3 + 2 = 5, 0 + 0 + 2
// = 2 and 3 + 1 + 2 = 6. The object reused at 3.3 s was first spawned for a volley that had fired
// at 0, so volley 1 ending at 5 s must not take it away from volley 3.
TEST(Map2Scenery, AVolleysEndReturnsNoExplosionANewerVolleySpawnedAgainAndTheListEmptiesOnceAllHaveEnded) {
    Map2World w;
    // Volley 1 (first ship): a shot at 0, its explosion at 0.3, its end at 3 + 2 = 5 s.
    w.AddShip({101, {{1, 2}, {2, 2}}, 100, 0, 3, 0, 1});
    // Volley 2: a shot at 0, its end at 2 s, which returns both explosions out by then.
    w.AddShip({103, {{-2, 3}, {-1, 3}}, 100, 0, 0, 0, 1});
    // Volley 3: a shot at 3 s whose explosion (3.3 s) is a pooled one spawned again; its end at 6 s.
    w.AddShip({105, {{-2, 4}, {-1, 4}}, 100, 3, 1, 0, 1});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    w.harness().RunSeconds(0.35);
    const std::vector<engine::GameObject*> first = w.Explosions();
    ASSERT_EQ(first.size(), 2u);
    w.harness().RunSeconds(1.7);  // 2.05 s
    EXPECT_TRUE(w.Explosions().empty());
    EXPECT_EQ(w.board.ExplosionCount(), 0u) << "returned explosions leave the list";
    w.harness().RunSeconds(1.3);  // 3.35 s
    ASSERT_EQ(w.Explosions().size(), 1u);
    engine::GameObject* again = w.Explosions()[0];
    EXPECT_TRUE(again == first[0] || again == first[1]) << "the pool reused an explosion";
    w.harness().RunSeconds(2.0);  // 5.35 s: volley 1 has ended
    EXPECT_EQ(w.Explosions().size(), 1u) << "an older volley's end leaves it out";
    w.harness().RunSeconds(0.7);  // 6.05 s: volley 3 has ended
    EXPECT_TRUE(w.Explosions().empty());
    EXPECT_EQ(w.board.ExplosionCount(), 0u);
}

// The dungeon stands at y = 1 with sorting order 2, so the shark takes 1 to be behind it and 3 to
// be in front. At 1.19 it is 0.19 above and goes behind; at 1.17 it is 0.17 above and stays in
// front. The heights cross the limit in both directions, which shows that the order is worked out
// again as the shark moves.
TEST(Map2Scenery, TheSharkDrawsBehindTheDungeonWhileMoreThan018AboveItsRenderer) {
    SceneryWorld w;
    auto& board = w.MakeBoard();
    auto& dungeon = engine::GameObject::Create("DungeonLook", &board.GetTransform());
    dungeon.GetTransform().SetPosition({0, 1, 0});
    auto& dungeonMesh = dungeon.AddComponent<engine::SpriteRenderer>();
    dungeonMesh.SetSortingOrder(2);
    auto& o = engine::GameObject::Create("Shark", &board.GetTransform());
    auto& shark = o.AddComponent<kvx::Map2Shark>();
    shark.SelfMesh = &o.AddComponent<engine::SpriteRenderer>();
    shark.DungeonMesh = &dungeonMesh;
    for (auto [y, order] : std::vector<std::pair<float, int>>{{1.25f, 1}, {1.17f, 3}, {0.5f, 3}, {1.19f, 1}}) {
        o.GetTransform().SetPosition({0.3f, y, 0});
        w.harness().RunFrames(1);
        EXPECT_EQ(shark.SelfMesh->SortingOrder(), order) << y;
    }
}

}  // namespace
