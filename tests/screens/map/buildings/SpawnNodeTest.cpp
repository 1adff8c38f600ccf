// The spawn building and its collectibles: sending out only when all are at home, the hits lost during a
// transition, collecting only once arrived, by any collider, and going home when the coin text has gone.
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/buildings/SpawnNodeView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using maptest::KindsWorld;
using State = kvx::SpawnNodeChildState;

// A spawn building of `nodeId` at the origin with two collectibles, whose spots are at (-2, 2) and (2, 2).
struct Spawner {
    // Spots and collectibles are added in the same loop, so index 0 of both lists belongs to the
    // left side and index 1 to the right. The collectibles start inactive, and Init comes last,
    // when both lists are complete.
    explicit Spawner(int nodeId) : board(w.MakeBoard()), view(w.MakeNode<kvx::SpawnNodeView>(board, nodeId, {0, 0})) {
        view.BounceOnCollision = true;
        for (float x : {-2.0f, 2.0f}) {
            auto& spot = engine::GameObject::Create("Spot", &board.GetTransform());
            spot.GetTransform().SetPosition({x, 2, 0});
            view.SpawnSpotList.push_back(&spot);
            auto& child = engine::GameObject::Create("Collectible", &board.GetTransform());
            auto& trigger = child.AddComponent<engine::CircleCollider2D>();
            trigger.radius = 0.2f;
            // A trigger reports contacts without pushing the other body away.
            trigger.isTrigger = true;
            children.push_back(&child.AddComponent<kvx::SpawnNodeChildView>());
            view.SpawnNodeChildList.push_back(children.back());
            child.SetActive(false);
        }
        board.Init(kvx::MapMode::Normal, nullptr);
    }
    // States come in list order, the left collectible first, so one comparison checks both.
    std::vector<State> States() {
        std::vector<State> states;
        for (auto* c : children) states.push_back(c->SpawnState);
        return states;
    }
    KindsWorld w;
    kvx::MapView& board;
    kvx::SpawnNodeView& view;
    // The same pointers as in the view's SpawnNodeChildList; the game objects own the components,
    // not this list.
    std::vector<kvx::SpawnNodeChildView*> children;
};

TEST(SpawnNode, AHitSendsTheCollectiblesToTheirSpotsInHalfASecondOfRealTime) {
    Spawner s(101);
    // With game time stopped, the collectibles can arrive only if their flight is driven by real
    // time.
    s.w.SetTimeScale(0);  // real time
    s.w.Hit(s.view);
    EXPECT_EQ(s.States(), (std::vector<State>{State::Transition, State::Transition}));
    EXPECT_TRUE(s.children[0]->GetGameObject().ActiveSelf());
    // Slightly more than the half second of flight, so a frame's rounding does not matter.
    s.w.harness().RunSeconds(0.55);
    EXPECT_EQ(s.States(), (std::vector<State>{State::CanCollect, State::CanCollect}));
    EXPECT_NEAR(s.children[1]->GetTransform().Position().x, 2.0f, 1e-4);
    EXPECT_NEAR(s.children[1]->GetTransform().Position().y, 2.0f, 1e-4);
    EXPECT_EQ(s.w.Node(101)->CurrentHitCount(), 0) << "the building counts no hits";
}

TEST(SpawnNode, AHitWhileACollectibleIsOutSendsNothingAndStillBounces) {
    Spawner s(101);
    s.w.Hit(s.view);
    s.w.harness().RunSeconds(0.6);
    // Sends the first collectible away by a direct call, which leaves one in transition and one
    // still waiting at its spot. The building must refuse to send while either of them is out.
    s.children[0]->ChildTransitionOut();
    ASSERT_EQ(s.States(), (std::vector<State>{State::Transition, State::CanCollect}));
    // Remembered to show that the refused hit does not move the waiting collectible either.
    const engine::Vec3 at = s.children[1]->GetTransform().Position();
    s.w.harness().RunSeconds(0.2);
    s.w.Hit(s.view);
    s.w.harness().RunFrames(2);
    // Unlike a hit during a transition animation, this one is accepted by the building, so the
    // bounce happens although nothing is sent.
    EXPECT_GT(s.view.NodeAnimator->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(s.children[1]->GetTransform().Position(), at);
    EXPECT_EQ(s.States(), (std::vector<State>{State::Transition, State::CanCollect}));
}

TEST(SpawnNode, AHitDuringATransitionOrCollectAnimationIsLost) {
    for (const char* look : {"State1To2", "State2Collect"}) {
        SCOPED_TRACE(look);
        // A new spawner for each animation, so both rounds start with the collectibles at home.
        Spawner s(101);
        s.view.NodeAnimator->PlayAnimation(look, false);
        s.w.Hit(s.view);
        s.w.harness().RunFrames(2);
        EXPECT_EQ(s.States(), (std::vector<State>{State::Idle, State::Idle}));
        EXPECT_EQ(s.view.NodeAnimator->GetTransform().LocalScale().x, 1.0f) << "no bounce";
    }
}

TEST(SpawnNode, ACollectibleTouchedWhileTravellingPaysNothingAndAnyColliderCollectsAnArrivedOne) {
    Spawner s(101);
    s.w.Hit(s.view);
    // Well inside the half second of flight, so the collectible is still travelling at the first
    // contact.
    s.w.harness().RunSeconds(0.1);
    // A rock (not a ball) flies through the first collectible on its way out, then again once it has arrived.
    engine::GameObject& rock = KindsWorld::MakeBall("Rock", {-2, 2});
    s.children[0]->OnTriggerEnter2D(rock);
    EXPECT_EQ(s.w.Paid(kvx::MoveSource::Collectibles), 0);
    // Makes 0.6 s since the hit, so the collectible has arrived and the same rock now collects it.
    s.w.harness().RunSeconds(0.5);
    s.children[0]->OnTriggerEnter2D(rock);
    EXPECT_EQ(s.w.Paid(kvx::MoveSource::Collectibles), 10);
    EXPECT_EQ(s.w.rules().ShootEarnCoin, 10) << "a building reward, so the shot's coins";
    EXPECT_EQ(s.w.CoinTexts(), 1);
    EXPECT_EQ(s.children[0]->SpawnState, State::Transition) << "while its coin text runs";
    // Long enough for the coin text to end, which is what lets the collectible go home and become
    // inactive.
    s.w.harness().RunSeconds(0.7);
    EXPECT_EQ(s.children[0]->SpawnState, State::Idle);
    EXPECT_FALSE(s.children[0]->GetGameObject().ActiveSelf());

    // Only when the second one is collected and home as well does the building send again; the
    // first one has been idle since the step above.
    s.children[1]->OnTriggerEnter2D(rock);
    s.w.harness().RunSeconds(0.7);
    EXPECT_EQ(s.w.Paid(kvx::MoveSource::Collectibles), 20);
    s.w.Hit(s.view);
    EXPECT_EQ(s.States(), (std::vector<State>{State::Transition, State::Transition})) << "all home: out again";
}

TEST(SpawnNode, AGemRewardShowsNoCoinTextAndTheCollectibleGoesHomeAtOnce) {
    Spawner s(103);
    s.w.Hit(s.view);
    s.w.harness().RunSeconds(0.6);
    // Collects by a direct call instead of a contact. No frame runs before the checks, so the idle
    // state shows that without a coin text there is nothing to wait for.
    s.children[0]->ChildTransitionOut();
    EXPECT_EQ(s.w.Paid(kvx::MoveSource::Collectibles, kvx::Balance::Gem), 2);
    EXPECT_EQ(s.w.CoinTexts(), 0);
    EXPECT_EQ(s.children[0]->SpawnState, State::Idle);
}

}  // namespace
