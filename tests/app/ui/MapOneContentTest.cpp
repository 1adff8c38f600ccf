// The content of map 1 in the running game: the templates the board and the launcher spawn from the
// map's world pool, and the looks the building views and effects play, in the skeletons they load.
#include "engine/anim/SkeletonComponent.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/anim/SkeletonData.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/MapBallImpact.h"
#include "screens/map/buildings/NodeActionView.h"
#include "ui/Animators.h"
#include "support/GameWorld.h"
#include "ui/pool/SpawnPoolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::GameWorld;

// The animations of `animator`'s skeleton that are missing from `names`.
std::vector<std::string> Missing(kvx::BaseAnimator& animator, const std::vector<std::string>& names) {
    // An animator without a skeleton, or a skeleton without data, reports every name as missing
    // instead of crashing. The callers compare the result with an empty list, so a failure prints
    // exactly the absent names.
    std::vector<std::string> missing;
    auto* skeleton = animator.GetComponent<engine::WorldSkeletonComponent>();
    const auto data = skeleton ? skeleton->GetSkeletonData() : nullptr;
    for (const auto& name : names)
        if (!data || !data->HasAnimation(name)) missing.push_back(name);
    return missing;
}

struct MapOne : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.Start("Map"));
        // The tests dereference MapView straight away, so the wait is for the view itself and not
        // just for the scene.
        ASSERT_TRUE(game.harness.RunUntil("the board", [&] { return game.Views().MapView.Get() != nullptr; }));
    }
    // True starts the game with the social login active, which leads to the map without the intro.
    GameWorld game{true};
};

TEST_F(MapOne, ThePoolSpawnsTheFrenzyBallAndTheEffectsTheBoardPlays) {
    kvx::ViewManager& views = game.Views();
    ASSERT_TRUE(views.ActiveWorldPoolManager);
    engine::Transform* parent = &views.MapView->GetTransform();

    // Templates are spawned by name, so this string and the ones below have to match the names in
    // the map's world pool.
    engine::GameObject* frenzy = views.ActiveWorldPoolManager->Spawn("FrenzyBall", parent);
    ASSERT_NE(frenzy, nullptr);
    // The name is searched and not compared as a whole, which leaves room for additions to it on a
    // spawned copy.
    EXPECT_NE(frenzy->Name().find("FrenzyBall"), std::string::npos);
    auto* body = frenzy->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsDynamic());
    EXPECT_TRUE(body->bullet);
    EXPECT_NE(frenzy->GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_NE(frenzy->GetComponent<engine::TrailRenderer>(), nullptr);
    auto* ball = frenzy->GetComponent<kvx::MapBall>();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->BallSprite);
    // The sprite must sit directly under this very copy. A reference that still pointed into the
    // template would have another parent and fail here.
    EXPECT_EQ(&ball->BallSprite->GetGameObject().GetTransform().Parent()->GetGameObject(), frenzy);

    engine::GameObject* impact = views.ActiveWorldPoolManager->Spawn("MapBallImpact", parent);
    ASSERT_NE(impact, nullptr);
    auto* impactView = impact->GetComponent<kvx::MapBallImpact>();
    // The view is tested before its animator, so a missing component ends the test with a failure
    // and not with a null access.
    ASSERT_TRUE(impactView && impactView->ImpactAnimator);
    EXPECT_EQ(Missing(*impactView->ImpactAnimator, {"TransitionIn"}), std::vector<std::string>{});

    engine::GameObject* action = views.ActiveWorldPoolManager->Spawn("NodeActionView", parent);
    ASSERT_NE(action, nullptr);
    auto* actionView = action->GetComponent<kvx::NodeActionView>();
    ASSERT_TRUE(actionView && actionView->NodeActionAnimator);
    EXPECT_EQ(Missing(*actionView->NodeActionAnimator, {"Upgrade", "Repair"}), std::vector<std::string>{});
}

TEST_F(MapOne, EveryBuildingHasTheLooksItsViewPlays) {
    // The same thirteen names are asked of each building, whichever state it is in now, because
    // its view can reach them all as it is upgraded, damaged, collected from or moved.
    const std::vector<std::string> looks{
        "State1",        "State2",        "State3",   "State1To2", "State2To3", "State1ToInactive", "InactiveToState1",
        "State2Collect", "State3Collect", "Inactive", "Damaged",   "Move",      "MoveBack"};
    kvx::MapView& board = *game.Views().MapView;
    // The size is fixed first: with an empty list the loop below would pass without checking a
    // single building.
    ASSERT_EQ(board.NodeViewList.size(), 9u);
    for (const auto& view : board.NodeViewList) {
        ASSERT_TRUE(view && view->NodeAnimator);
        EXPECT_EQ(Missing(*view->NodeAnimator, looks), std::vector<std::string>{}) << view->NodeId;
    }
}

TEST_F(MapOne, TheUpgradeSequenceScalesEveryBuildingToNothingAndBackWhileABallBouncesAmongThem) {
    kvx::ViewManager& views = game.Views();
    kvx::MapView& board = *views.MapView;
    ASSERT_TRUE(views.MapControllerView && views.MapControllerView->MapParent);
    // The ball is instantiated from the resource at the controller's own path and not taken from
    // the pool, so the test owns a ball apart from the one in play.
    engine::GameObject* original = game.harness.GetPlatform().GetResources().Load(kvx::MapControllerView::kMapBallPath);
    ASSERT_NE(original, nullptr);
    // A ball among the buildings (named so that pockets leave it alone), falling onto the first one.
    engine::GameObject& ball = engine::GameObject::Instantiate(*original, views.MapControllerView->MapParent.Get());
    ball.SetName("TestBall");
    ball.SetActive(true);
    const engine::Vec3 top = board.NodeViewList.front()->GetTransform().Position();
    // The ball is placed 0.6 above the first building before its body turns dynamic, so the fall
    // begins from this point.
    ball.GetTransform().SetPosition({top.x, top.y + 0.6f, 0});
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // Cleared here so that the error check at the end covers only the upgrade sequence.
    game.harness.Log().Clear();

    std::vector<float> scales;
    for (const auto& view : board.NodeViewList) {
        // Each scale is saved before its animation starts, in list order. The last loop pairs
        // scales[i] with the building at the same index, so the list must not be reordered in
        // between.
        scales.push_back(view->GetTransform().LocalScale().x);
        view->PlayNodeActionAnimation(kvx::NodeActionType::Upgrade, false);
    }
    game.harness.RunSeconds(0.2);
    // The buildings have to be at exactly zero 0.2 seconds in, while the ball is moving among
    // them.
    for (const auto& view : board.NodeViewList) EXPECT_EQ(view->GetTransform().LocalScale().x, 0) << view->NodeId;
    // At 2.2 seconds in all the sequence is over, and each building must be back at exactly the
    // scale saved above, whatever that was.
    game.harness.RunSeconds(2);

    // Shrinking colliders to nothing is the hard part for the physics, so no error may have been
    // logged on the way.
    EXPECT_EQ(game.harness.Log().Texts(engine::LogLevel::Error), std::vector<std::string>{});
    for (std::size_t i = 0; i < scales.size(); ++i)
        EXPECT_EQ(board.NodeViewList[i]->GetTransform().LocalScale().x, scales[i]) << board.NodeViewList[i]->NodeId;
    // Where the ball ends up is left open. A position that is infinite or not a number would mean
    // that contact with a building of zero size had spoiled the simulation.
    const engine::Vec2 at = body->Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << at.x << " " << at.y;
}

}  // namespace
