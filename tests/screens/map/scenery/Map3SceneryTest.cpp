// Map 3's scenery: the carts' reward rotation, the duel and its rest, and the cowboy with his cow.
#include "screens/map/scenery/SceneryWorld.h"

#include "screens/map/buildings/EarnOnceRewardNodeView.h"
#include "screens/map/scenery/Map3.h"
#include "screens/map/scenery/Map3Cowboy.h"
#include "screens/map/scenery/Map3Duel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using maptest::SceneryWorld;

// A Map 3 board with helpers for its moving carts and its duels. Nodes, paths and targets have to
// be in place before the board's Init, and turns are then ended by hand through TurnEnds.
struct Map3World : SceneryWorld {
    kvx::Map3& board = MakeBoard<kvx::Map3>();

    // A moving group of carts, each starting on its 1-based waypoint.
    std::vector<kvx::EarnOnceRewardNodeView*> AddCarts(std::vector<std::pair<int, int>> nodeAndStart) {
        // One closed group: its carts share the rectangular path and its 8 s lap. The group is
        // copied into the board's list, which is why it is appended after its carts are in.
        kvx::MovingNodeConfig group;
        group.NodePath = &MakePath(board, {{-2, -1}, {2, -1}, {2, -2}, {-2, -2}});
        group.NodeMoveDuration = 8;
        std::vector<kvx::EarnOnceRewardNodeView*> carts;
        for (auto [node, start] : nodeAndStart) {
            carts.push_back(&MakeNode<kvx::EarnOnceRewardNodeView>(board, node, {0, 0}));
            group.NodeList.push_back({carts.back(), start});
        }
        board.MovingNodeConfigList.push_back(group);
        return carts;
    }
    std::vector<bool> Loads(const std::vector<kvx::EarnOnceRewardNodeView*>& carts) {
        std::vector<bool> out;
        for (auto* cart : carts) out.push_back(cart->HasReward());
        return out;
    }

    // Duellists `a` and `b`, each the other's target, with four drop spots each.
    std::pair<kvx::Map3Duel*, kvx::Map3Duel*> AddDuel(int a, int b) {
        // Both nodes must exist before either can name the other as its target, hence the linking
        // afterwards.
        auto& first = MakeNode<kvx::Map3Duel>(board, a, {-1, 1});
        auto& second = MakeNode<kvx::Map3Duel>(board, b, {1, 1});
        first.AttackTarget = &second;
        second.AttackTarget = &first;
        for (kvx::Map3Duel* d : {&first, &second})
            for (int k = 0; k < 4; ++k) {
                auto& spot = engine::GameObject::Create("DropSpot", &d->GetTransform());
                // Four spots in a row below the duellist, at x = -0.3, -0.1, 0.1 and 0.3 from its
                // centre.
                spot.GetTransform().SetLocalPosition({0.2f * k - 0.3f, -0.4f, 0});
                d->DropSpotList.push_back(&spot.GetTransform());
            }
        return {&first, &second};
    }
    void TurnEnds(int n) {
        // Each despawned ball counts as one turn end for everything on the board that is resting.
        for (int i = 0; i < n; ++i) board.OnBallDespawned();
    }
};

// An interval of n leaves n carts empty before each loaded one. The interval of 2 is the telling
// case: the loaded third cart is the first of the second group, and a count begun anew for each
// group of two would load none at all. No cart here starts on waypoint 1, so nothing but the
// rotation after Init hands out flags.
TEST(Map3Scenery, CartsCarryARewardInARotationCountedAcrossTheWholeBoard) {
    struct Case { int interval; std::vector<bool> loads; };
    for (const Case& c : std::vector<Case>{{0, {true, true, true, true}}, {1, {false, true, false, true}},
                                           {2, {false, false, true, false}}}) {
        Map3World w;
        w.board.CartRewardInterval = c.interval;
        auto carts = w.AddCarts({{101, 2}, {103, 3}});
        auto more = w.AddCarts({{104, 2}, {106, 4}});
        carts.insert(carts.end(), more.begin(), more.end());
        w.board.Init(kvx::MapMode::Normal, nullptr);
        EXPECT_EQ(w.Loads(carts), c.loads) << "interval " << c.interval;
    }
}

TEST(Map3Scenery, ACartOnItsFirstWaypointIsHandedAFlagTwiceAtSetUpAndTheRotationAfterInitDecides) {
    Map3World w;
    auto carts = w.AddCarts({{101, 1}, {103, 2}});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    // The leg inside the board's set-up left 101 empty and counted it; the rotation starts again at 0.
    EXPECT_EQ(w.Loads(carts), (std::vector<bool>{false, true}));
    // The animation goes with the flag, so an empty cart and a loaded one can be told apart on the
    // board too.
    EXPECT_EQ(w.Look(*carts[0]), "Move");
    EXPECT_EQ(w.Look(*carts[1]), "MoveWithReward");
    // A lap later 101 leaves its first waypoint again and is handed the next flag of the rotation.
    w.harness().RunSeconds(8.05);
    EXPECT_TRUE(carts[0]->HasReward());
}

// The duel runs in steps: a hit on `a` locks `b` at once, the bullet leaves at the "attack" event,
// and `b` falls when it arrives. Both then hold their poses until the third turn end, which
// releases them together.
TEST(Map3Scenery, AHitDuellistShootsItsOpponentWhoFallsDropsCoinsAndStandsUpAfterItsRest) {
    Map3World w;
    auto [a, b] = w.AddDuel(101, 103);
    w.board.Init(kvx::MapMode::Normal, nullptr);
    EXPECT_EQ(w.Look(*a), "State1");
    w.Hit(*a);
    EXPECT_EQ(w.Look(*a), "State1ToAttack");
    EXPECT_TRUE(b->DisableReact);
    w.Hit(*b);  // locked: only bounces
    EXPECT_EQ(w.Look(*b), "State1");
    w.harness().RunSeconds(0.32);  // the "attack" event at 0.3 s
    EXPECT_EQ(w.Look(*a), "Attack");
    EXPECT_EQ(w.Spawned("Map3Bullet"), 1);
    EXPECT_FALSE(b->IsDropActive) << "the bullet is on its way";
    // 0.44 s after the hit, enough for a bullet that left at 0.3 s to arrive.
    w.harness().RunSeconds(0.12);
    EXPECT_TRUE(b->IsDropActive);
    EXPECT_EQ(w.Look(*b), "State1ToInactive");
    // There are four drop spots but three coins, so one spot stays empty.
    EXPECT_EQ(b->DropCoins().size(), 3u);
    EXPECT_EQ(w.Look(*a), "Attack");
    w.harness().RunSeconds(1);
    EXPECT_EQ(w.Look(*b), "Inactive");

    w.TurnEnds(2);
    EXPECT_TRUE(b->IsDropActive);
    EXPECT_EQ(w.Look(*a), "Attack");
    w.TurnEnds(1);  // ActiveTurnCount + 1 turn ends
    EXPECT_FALSE(b->IsDropActive);
    EXPECT_FALSE(b->DisableReact);
    EXPECT_EQ(w.Look(*a), "AttackToState1");
    EXPECT_EQ(w.Look(*b), "InactiveToState1");
    EXPECT_TRUE(b->DropCoins().empty());
    w.harness().RunSeconds(0.6);
    EXPECT_EQ(w.Look(*a), "State1");
    // The roles are now reversed, which shows that the lock on the former target is really gone.
    w.Hit(*b);
    EXPECT_EQ(w.Look(*b), "State1ToAttack") << "free to duel again";
}

// The shot still arrives, but an opponent that is already damaged neither falls nor drops coins.
// Its remaining count is 1 and not the 3 of a normal rest, so a single turn end lifts the lock and
// sends the shooter back to its first pose.
TEST(Map3Scenery, ADuellistWhoseOpponentIsDamagedStillShootsAndTheOpponentIsFreeAtTheNextTurnEnd) {
    Map3World w;
    auto [a, b] = w.AddDuel(101, 102);  // 102 starts damaged
    w.board.Init(kvx::MapMode::Normal, nullptr);
    w.Hit(*a);
    w.harness().RunSeconds(0.45);
    EXPECT_EQ(w.Look(*a), "Attack");
    EXPECT_FALSE(b->IsDropActive);
    EXPECT_TRUE(b->DropCoins().empty());
    EXPECT_EQ(b->RemainTurnCount(), 1);
    EXPECT_TRUE(b->DisableReact);
    w.TurnEnds(1);
    EXPECT_FALSE(b->DisableReact);
    EXPECT_EQ(w.Look(*a), "AttackToState1");
}

TEST(Map3Scenery, OnAStealBoardTheDuellistsNeverCountDown) {
    Map3World w;
    auto [a, b] = w.AddDuel(101, 103);
    std::vector<std::shared_ptr<kvx::UserNode>> rows{w.Node(101), w.Node(103)};
    w.board.Init(kvx::MapMode::Steal, &rows);
    EXPECT_EQ(w.Look(*a), "State1");
    // The drop is applied directly, without a duel, to give the count its full 3. Five turn ends
    // would use that up on a normal board; here it stays at 3 and the look does not change.
    b->CheckApplyDropCoin();
    EXPECT_EQ(b->RemainTurnCount(), 3);
    w.TurnEnds(5);
    EXPECT_EQ(b->RemainTurnCount(), 3);
    EXPECT_EQ(w.Look(*b), "State1");
}

// The cowboy and his cow are added as members, which is possible because the board in the base
// class is built before them. The constructor then supplies what the prefab would otherwise bring:
// the collider, the link to the cow, the path and three drop spots.
struct CowboyWorld : Map3World {
    kvx::Map3Cowboy& cowboy = MakeNode<kvx::Map3Cowboy>(board, 101, {0, 0});
    kvx::ObstacleView& cow = MakeObstacle(board, {0, 0}, "Cow");

    explicit CowboyWorld(const std::vector<engine::Vec2>& path) {
        cowboy.Collider = &cowboy.GetGameObject().AddComponent<engine::CapsuleCollider2D>();
        cowboy.Cow = &cow;
        cowboy.PathList.push_back(&MakePath(board, path));
        for (int k = 0; k < 3; ++k) {
            auto& spot = engine::GameObject::Create("DropSpot", &cowboy.GetTransform());
            cowboy.DropSpotList.push_back(&spot.GetTransform());
        }
    }
    engine::Vec3 CowAt() { return cow.GetTransform().Position(); }
};

// Eight waypoints, counted from 0, so waypoint 6 is {1, 1}. The path has to be longer than that
// for the cow to have its own start, ahead of the cowboy at waypoint 0.
const std::vector<engine::Vec2> kLongPath{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};

TEST(Map3Scenery, TheCowboyWalksWithHisCowAndAHitStopsBothDropsCoinsAndResizesTheCollider) {
    CowboyWorld w(kLongPath);
    w.board.Init(kvx::MapMode::Normal, nullptr);
    EXPECT_LT((w.CowAt() - engine::Vec3{1, 1, 0}).Length(), 1e-4f) << "the cow starts at waypoint 6";
    EXPECT_EQ(w.cowboy.Collider->Offset(), kvx::Map3Cowboy::kWalkOffset);
    EXPECT_EQ(w.cowboy.Collider->Size(), kvx::Map3Cowboy::kWalkSize);
    w.harness().RunSeconds(1);
    // Taken just before the hit, as the mark against which the cow's standing still and its
    // walking on are both measured.
    const engine::Vec3 cowAt = w.CowAt();
    EXPECT_GT((cowAt - engine::Vec3{1, 1, 0}).Length(), 0.3f) << "the cow walks";

    w.Hit(w.cowboy);
    EXPECT_TRUE(w.cowboy.IsDropActive());
    EXPECT_EQ(w.cowboy.Collider->Offset(), kvx::Map3Cowboy::kDropOffset);
    EXPECT_EQ(w.cowboy.Collider->Size(), kvx::Map3Cowboy::kDropSize);
    EXPECT_EQ(w.cowboy.DropCoins().size(), 3u);
    EXPECT_EQ(w.cow.ObstacleAnimator->CurrentAnimation, "State1");
    w.harness().RunSeconds(1);
    // A small distance is allowed for the movement around the frame of the hit; a cow still
    // walking would have gone much further in a second.
    EXPECT_LT((w.CowAt() - cowAt).Length(), 0.02f) << "the cow stands while the cowboy rests";

    w.TurnEnds(1);
    // One turn end has brought the count from 3 to 2. The hit must leave it there and not start
    // the rest afresh, so two more turn ends are enough to finish it.
    w.Hit(w.cowboy);  // resting: only bounces
    EXPECT_EQ(w.cowboy.RemainTurnCount(), 2);
    w.TurnEnds(2);
    EXPECT_FALSE(w.cowboy.IsDropActive());
    EXPECT_EQ(w.Look(w.cowboy), "InactiveToMove");
    EXPECT_EQ(w.cowboy.Collider->Offset(), kvx::Map3Cowboy::kWalkOffset);
    // Time for the transition out of the rest to end, after which the cow is back in its walking
    // animation as well.
    w.harness().RunSeconds(0.6);
    EXPECT_GT((w.CowAt() - cowAt).Length(), 0.02f) << "both walk on";
    EXPECT_EQ(w.cow.ObstacleAnimator->CurrentAnimation, "Move");
}

// Four waypoints have the indices 0 to 3, so the usual start at 6 does not exist. The cow falls
// back to waypoint 0, and the warning names the node and the length of its path.
TEST(Map3Scenery, ACowPathNoLongerThanTheCowsStartStartsTheCowAtWaypoint0WithAWarning) {
    CowboyWorld w({{0, 0}, {1, 0}, {1, 1}, {2, 2}});
    w.board.Init(kvx::MapMode::Normal, nullptr);
    EXPECT_LT(w.CowAt().Length(), 0.05f);
    // At least one such line is asked for, so a warning that is logged again does not fail the
    // test.
    EXPECT_GE(w.Logged("the path of node 101 at level 1 has 4 waypoints"), 1);
    w.harness().RunSeconds(1);
    EXPECT_GT(w.CowAt().Length(), 0.3f) << "it walks from there";
}

}  // namespace
