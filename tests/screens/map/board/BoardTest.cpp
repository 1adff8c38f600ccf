// The board: binding its buildings, moving groups and their stops, the toggle deals, the end of a turn,
// the upgrade and repair task behind the blocker and the tap on the dungeon entrance.
#include "screens/map/BoardWorld.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/map/buildings/DungeonNodeView.h"
#include "screens/map/buildings/GroupToggleNodeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using maptest::BoardWorld;
using ui_testing::EffectPool;

// The three waypoints lie on the x axis, 2 units apart, so at 1 s a leg a building covers 2 units
// a second and its x alone tells where on the path it is.
constexpr engine::Vec2 kW0{-2, 0}, kW1{0, 0}, kW2{2, 0};

float X(kvx::BaseNodeView& view) { return view.GetTransform().Position().x; }

// A board with one moving group on the path W0 -> W1 -> W2 (legs of 1 s): `first` starting at
// `firstStart` and `second` at waypoint 2, placed there in the scene; the other buildings of map 1
// standing. By default the group is 103 and the damaged 102.
struct GroupBoard {
    // Start waypoints count from 1: 1 is kW0, 2 is kW1 and 3 is kW2. The scene position is chosen
    // to match, so a group that starts or restarts from its waypoints does not shift its members
    // first. Inside the constructor `first` and `second` mean the int parameters, which is why the
    // views are reached through `this`.
    explicit GroupBoard(int first = 103, int firstStart = 1, int second = 102, float waitAtEnd = 0)
        : board(w.MakeBoard()),
          first(w.MakeNode(board, first, firstStart == 1 ? kW0 : firstStart == 2 ? kW1 : kW2)),
          second(w.MakeNode(board, second, kW1)),
          dungeon(w.MakeNode<kvx::DungeonNodeView>(board, 109, {3, 3}, "DungeonNode")) {
        // Whichever of the three ids are not in the group get a standing view away from the path.
        // With (101, 3, 103) only 102 is added, so no id gets two views.
        for (int id : {101, 102, 103})
            if (id != first && id != second) w.MakeNode(board, id, {-3, 3});
        kvx::MovingNodeConfig group;
        group.NodePath = &w.MakePath(board, {kW0, kW1, kW2});
        // This covers the whole round of three legs, W0 to W1, W1 to W2 and W2 back to W0, hence 1
        // s each. Changing it or the number of waypoints shifts the timings the tests below rely
        // on.
        group.NodeMoveDuration = 3;
        // Zero makes the way back from W2 an ordinary leg. A positive value makes the building
        // stand on W2 for that many seconds and then jump to W0.
        group.ResetIndexWaitTime = waitAtEnd;
        group.NodeList.push_back({&this->first, firstStart});
        group.NodeList.push_back({&this->second, 2});
        // The list stores its own copy, so the config has to be complete here. Later reads go
        // through Group(), not through this local.
        board.MovingNodeConfigList.push_back(group);
    }
    kvx::MovingNodeConfig& Group() { return board.MovingNodeConfigList.front(); }
    // True only when each member has a tweener, while Standing() is true only when none has. With
    // one of two members moving both return false, so a group that stopped or started by halves
    // fails either check.
    bool Moving() {
        for (const auto& e : Group().NodeList)
            if (!e.MovingTweener) return false;
        return true;
    }
    bool Standing() {
        for (const auto& e : Group().NodeList)
            if (e.MovingTweener) return false;
        return true;
    }

    // The world comes first because members are initialised in declaration order: MakeBoard and
    // MakeNode in the initialiser list need it, and the references below refer to what it made.
    BoardWorld w;
    kvx::MapView& board;
    kvx::BaseNodeView& first;
    kvx::BaseNodeView& second;
    kvx::DungeonNodeView& dungeon;
};

TEST(Board, AViewWithoutANodeRowIsLoggedAndLeftUnboundAndInactive) {
    BoardWorld w;
    auto& board = w.MakeBoard();
    auto& bound = w.MakeNode(board, 101, {0, 0});
    // No node row has the id 999, while 101 has one. Init must report the stray and still bind the
    // other view.
    auto& stray = w.MakeNode(board, 999, {1, 0});
    board.Init(kvx::MapMode::Normal, nullptr);
    EXPECT_EQ(bound.UserNode, w.Node(101));
    EXPECT_EQ(stray.UserNode, nullptr);
    EXPECT_FALSE(stray.GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.harness().Log().Has(engine::LogLevel::Error,
                                      "board \"Board\": no node row for node 999; its view is left unbound and inactive"));
    board.OnBallDespawned();  // an unbound view takes no part in the turn
}

TEST(Board, AGroupWithADamagedBuildingStandsUntilAnActionOnAMemberRestartsItFromItsStart) {
    struct Case {
        int nodeId;
        kvx::NodeActionType action;
    };
    // Upgrading 103 leaves 102 damaged and repairing 102 clears the damage. Both must restart the
    // group, so the trigger is the action on a member and not the absence of damage.
    for (const Case& c : {Case{103, kvx::NodeActionType::Upgrade}, Case{102, kvx::NodeActionType::Repair}}) {
        SCOPED_TRACE(c.nodeId);
        GroupBoard g;  // 102 is damaged from the start
        g.board.Init(kvx::MapMode::Normal, nullptr);
        EXPECT_TRUE(g.Standing());
        g.w.harness().RunSeconds(1);
        EXPECT_EQ(X(g.first), kW0.x) << "where the scene placed it";

        g.board.InitHandleNodeAction(c.nodeId, c.action);
        g.w.harness().RunSeconds(2.05);
        // The restart falls between 2.05 s and 2.15 s after the action, and the two checks bracket
        // it.
        EXPECT_TRUE(g.Standing());
        g.w.harness().RunSeconds(0.1);
        EXPECT_TRUE(g.Moving()) << "also while another member is still damaged";
        EXPECT_EQ(g.w.Node(102)->NeedRepair(), c.action == kvx::NodeActionType::Upgrade);
        // This is 2.6 s after the action and about 0.5 s after the restart. At 2 units a second
        // the first building has gone from -2 to -1 and the second from 0 to 1.
        g.w.harness().RunSeconds(0.45);
        EXPECT_NEAR(X(g.first), -1, 0.1f) << "half a leg from its start waypoint";
        EXPECT_NEAR(X(g.second), 1, 0.1f);

        // An action on a moving member puts the whole group back on its start waypoints for its time.
        g.board.InitHandleNodeAction(103, kvx::NodeActionType::Repair);
        // No frame has run since the action, so the stop and the return to the start waypoints
        // must happen within the call itself.
        EXPECT_TRUE(g.Standing());
        EXPECT_EQ(X(g.first), kW0.x);
        EXPECT_EQ(X(g.second), kW1.x);
        g.w.harness().RunSeconds(1.5);
        EXPECT_EQ(X(g.first), kW0.x);
        g.w.harness().RunSeconds(0.7);
        EXPECT_TRUE(g.Moving());
    }
}

TEST(Board, TheLastLegWaitsAndJumpsOrGoesBackInOneOrdinaryLeg) {
    struct Case {
        float wait;
        float xAfterHalfALeg;
    };
    // After half a leg from W2 at x 2 towards W0 at x -2, a building without a wait is at 0, while
    // one with a wait of 1 s is still at 2.
    for (const Case& c : {Case{0, 0}, Case{1, kW2.x}}) {
        SCOPED_TRACE(c.wait);
        GroupBoard g(101, 3, 103, c.wait);
        g.board.Init(kvx::MapMode::Normal, nullptr);
        // Neither 101 nor 103 is damaged, so Init alone sets this group moving, unlike the default
        // one with 102.
        ASSERT_TRUE(g.Moving());
        EXPECT_EQ(X(g.first), kW2.x);
        g.w.harness().RunSeconds(0.5);
        EXPECT_NEAR(X(g.first), c.xAfterHalfALeg, 0.1f) << "from the last waypoint";
        // At 1.02 s both variants have reached W0 and are 0.02 s into the next leg, at about
        // -1.96, which the tolerance of 0.1 allows for.
        g.w.harness().RunSeconds(0.52);
        EXPECT_NEAR(X(g.first), kW0.x, 0.1f) << "on the first waypoint a leg later either way";
    }
}

TEST(Board, StoppingAGroupWhileABuildingWaitsAtTheEndOfItsPathEndsTheWait) {
    GroupBoard g(101, 3, 103, 1);
    g.board.Init(kvx::MapMode::Normal, nullptr);
    g.w.harness().RunSeconds(0.5);
    EXPECT_EQ(X(g.first), kW2.x) << "waiting";
    g.board.InitHandleNodeAction(103, kvx::NodeActionType::Repair);
    EXPECT_TRUE(g.Standing());
    // This ends 1.5 s after Init, past the 1 s wait, yet only 1 s after the action, well before
    // the group would restart. A wait left running would therefore show as a jump to -2.
    g.w.harness().RunSeconds(1);
    EXPECT_EQ(X(g.first), kW2.x) << "no jump to the first waypoint once the wait would have ended";
}

TEST(Board, AToggleGroupIsDealtAtSetUpAndAgainOnlyAtTheEndOfTheTurnThatTookItsLastReward) {
    BoardWorld w;
    auto& board = w.MakeBoard();
    auto& a = w.MakeNode<kvx::GroupToggleNodeView>(board, 101, {-1, 0});
    auto& b = w.MakeNode<kvx::GroupToggleNodeView>(board, 103, {1, 0});
    board.GroupToggleNodeConfigList.push_back({{&a, &b}, 1});
    board.Init(kvx::MapMode::Normal, nullptr);
    EXPECT_EQ(w.Logged("=== reset groupToggleNodeConfig ==="), 1);
    ASSERT_NE(a.HasReward, b.HasReward) << "one reward in a group of two";
    EXPECT_EQ(w.Logged("has reward: True"), 1);
    // Which of the two gets the reward is left to the deal, so the test looks it up instead of
    // assuming one.
    kvx::GroupToggleNodeView& rewarded = a.HasReward ? a : b;

    board.OnBallDespawned();
    EXPECT_EQ(w.Logged("=== reset groupToggleNodeConfig ==="), 1) << "its reward still waits";
    rewarded.ToggleOn = true;
    EXPECT_EQ(w.Logged("=== reset groupToggleNodeConfig ==="), 1) << "not when the reward is taken";
    board.OnBallDespawned();
    EXPECT_EQ(w.Logged("=== reset groupToggleNodeConfig ==="), 2);
    EXPECT_FALSE(rewarded.ToggleOn);

    // More rewards than buildings: every building holds one.
    board.GroupToggleNodeConfigList.front().RewardCount = 5;
    // With both toggles on no reward is left to take, which is what lets the check below deal
    // again. Five rewards for two buildings must then give two.
    a.ToggleOn = b.ToggleOn = true;
    board.CheckUpdateGroupToggleNode();
    EXPECT_TRUE(a.HasReward && b.HasReward);
}

TEST(Board, TheEndOfATurnResetsTheCoinMultiplierOnTheOwnMapOnly) {
    struct Case {
        kvx::MapMode mode;
        float multiplier;
        int turnEnds;
    };
    for (const Case& c : {Case{kvx::MapMode::Normal, 1, 1}, Case{kvx::MapMode::Report, 1, 1},
                          Case{kvx::MapMode::Steal, 3, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        BoardWorld w;
        auto& board = w.MakeBoard();
        w.MakeNode(board, 101, {0, 0});
        // Only the Steal case hands a node list to Init. It is declared here so that the pointer
        // stays valid until the case has ended.
        std::vector<std::shared_ptr<kvx::UserNode>> target{w.Node(101)};
        board.Init(c.mode, c.mode == kvx::MapMode::Steal ? &target : nullptr);
        int turnEnds = 0;
        auto counted = board.TurnEnded.Subscribe([&] { ++turnEnds; });
        // Set after Init, so a value of 1 afterwards can only come from the end of the turn. In
        // Steal mode the 3 must survive and TurnEnded must stay silent.
        w.runtime().SetCoinMultiplier(3);
        board.OnBallDespawned();
        EXPECT_EQ(w.runtime().CoinMultiplier(), c.multiplier);
        EXPECT_EQ(turnEnds, c.turnEnds);
    }
}

TEST(Board, AnUpgradeKeepsTheBlockerUpInRealTimeForItsSequencesThenStartsTheTutorials) {
    struct Case {
        int nodeId;
        bool dungeonFollows;
    };
    for (const Case& c : {Case{103, false}, Case{101, true}}) {
        SCOPED_TRACE(c.nodeId);
        GroupBoard g;
        g.board.Init(kvx::MapMode::Normal, nullptr);
        // With game time stopped, anything timed by it would never finish, so the blocker can only
        // come down if the sequences run in real time.
        g.w.SetTimeScale(0);  // as under the upgrade panel
        auto tutorialStarted = [&g](int id) { return g.w.rules().GetUserTutorial(id)->ActionType() == "Started"; };
        g.board.InitHandleNodeAction(c.nodeId, kvx::NodeActionType::Upgrade);
        EXPECT_TRUE(g.w.Blocked());
        // Levels change within the call, before any animation has played. Upgrading 101 also
        // raises the entrance 109 to level 2 at once, while upgrading 103 leaves it at 1.
        EXPECT_EQ(g.w.Node(c.nodeId)->Level(), 2);
        EXPECT_EQ(g.w.Node(109)->Level(), c.dungeonFollows ? 2 : 1);

        g.w.harness().RunSeconds(2.05);
        EXPECT_TRUE(g.w.Blocked());
        EXPECT_FALSE(tutorialStarted(103));
        g.w.harness().RunSeconds(0.15);
        EXPECT_EQ(g.dungeon.GetTransform().LocalScale().x < 1.0f, c.dungeonFollows)
            << "the entrance's own sequence follows";
        // The entrance's sequence starts only after the building's, so the blocker stays up at 4.1
        // s and is gone by 4.25 s. Without it the blocker is already down at 2.2 s.
        if (c.dungeonFollows) {
            EXPECT_TRUE(g.w.Blocked());
            EXPECT_FALSE(tutorialStarted(601));
            g.w.harness().RunSeconds(1.9);
            EXPECT_TRUE(g.w.Blocked());
            g.w.harness().RunSeconds(0.15);
        }
        EXPECT_FALSE(g.w.Blocked());
        EXPECT_TRUE(tutorialStarted(103));
        EXPECT_EQ(tutorialStarted(601), c.dungeonFollows);
    }
}

TEST(Board, AnUpgradeSendsOneStarFromTheFirstViewOfItsNodeAndTheShownStarsCatchUpWhenItArrives) {
    BoardWorld w;
    auto& board = w.MakeBoard();
    auto& first = w.MakeNode(board, 103, {1, 1});
    // A second view of the same node on the other side of the board. If each view sent a star
    // there would be two, and the x check below tells which view sent the one.
    w.MakeNode(board, 103, {-1, 1}, "Node103Again");
    auto& dungeon = w.MakeNode<kvx::DungeonNodeView>(board, 109, {3, 3}, "DungeonNode");
    board.Init(kvx::MapMode::Normal, nullptr);
    w.SetTimeScale(0);  // as under the upgrade panel
    kvx::UserData& data = *w.rules().UserData();
    const int shown = data.DisplayStar();
    auto stars = [&w] { return EffectPool::Playing<kvx::EarnStarView>(*w.views->GameOverlayView->EffectParent); };

    board.InitHandleNodeAction(103, kvx::NodeActionType::Upgrade);
    // The stored count rises at once while the shown count waits for the star. That gap of one is
    // what the later checks follow.
    ASSERT_EQ(data.UserStar(), shown + 1);
    w.harness().RunSeconds(1.05);
    EXPECT_TRUE(stars().empty());
    ASSERT_TRUE(w.harness().RunUntil("the star", [&] { return !stars().empty(); }));  // 1.1 s: the effect has played
    const auto flying = stars();
    ASSERT_EQ(flying.size(), 1u) << "from the first view only";
    const engine::Vec3 spot = first.EarnStarSpot->Position();
    EXPECT_NEAR(flying[0]->GetTransform().Position().x, spot.x, 1e-4);
    const float y = flying[0]->GetTransform().Position().y;
    // The star may already have risen for a frame when it is first seen, so its height is checked
    // as a range, while its x must match exactly.
    EXPECT_TRUE(y >= spot.y + 0.5f && y < spot.y + 0.7f) << "rising from 0.5 above the star spot, at " << y;
    EXPECT_FLOAT_EQ(flying[0]->GetTransform().LocalScale().x, 0.75f);
    EXPECT_EQ(data.DisplayStar(), shown);
    // The star arrives between 1.25 s and 1.35 s after it appeared, and the shown count must
    // change in that same span.
    w.harness().RunSeconds(1.25);
    EXPECT_EQ(data.DisplayStar(), shown) << "not before the star arrives";
    w.harness().RunSeconds(0.1);
    EXPECT_EQ(data.DisplayStar(), shown + 1);
    EXPECT_TRUE(stars().empty());
    EXPECT_EQ(w.effects->pool->InstanceCount("EarnStarView"), 1);

    // A repair and the dungeon entrance's own upgrade send none.
    w.Node(103)->SetNeedRepair(true);
    board.InitHandleNodeAction(103, kvx::NodeActionType::Repair);
    // An upgrade's star appears at about 1.1 s, so by 1.12 s one sent by mistake would be in
    // flight and visible.
    w.harness().RunSeconds(1.12);
    EXPECT_TRUE(stars().empty());
    dungeon.PlayNodeActionAnimation(kvx::NodeActionType::Upgrade, true);
    w.harness().RunSeconds(1.12);
    EXPECT_TRUE(stars().empty());
}

TEST(Board, ATapOnTheDungeonEntranceShowsTheDungeonProgressUnlessAnInterfaceElementTakesIt) {
    GroupBoard g;
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    auto& cam = camera.AddComponent<engine::Camera>();
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    g.board.Init(kvx::MapMode::Normal, nullptr);
    // The map screen shows the progress of a dungeon building above level 1 for 2 s.
    kvx::MapPanelView& screen = *g.w.views->MapPanelView;
    screen.Init(1);
    g.w.Node(109)->SetLevel(2);
    auto shown = [&] { return screen.DungeonCountCountdown() > 0; };

    g.w.harness().TapWorld({3, 3});
    EXPECT_TRUE(shown());
    // Outlasts the 2 s display, so the following taps start from a hidden count and a leftover
    // cannot pass for a new one.
    g.w.harness().RunSeconds(2.1);
    EXPECT_FALSE(shown());
    g.w.harness().TapWorld({-3, -3});
    EXPECT_FALSE(shown()) << "nothing there";

    // The canvas is added only now, because its panel would have taken the first tap too. The last
    // tap repeats the position that worked before, so the panel is the only difference.
    auto& root = engine::GameObject::Create("Canvas", nullptr, engine::TransformKind::Rect);
    root.AddComponent<engine::Canvas>().SetWorldCamera(&cam);
    auto& panel = engine::GameObject::Create("Panel", &root.GetTransform(), engine::TransformKind::Rect);
    static_cast<engine::RectTransform&>(panel.GetTransform()).SetSizeDelta({2000, 2000});
    panel.AddComponent<engine::Image>();
    g.w.harness().TapWorld({3, 3});
    EXPECT_FALSE(shown()) << "the panel took the tap";
}

}  // namespace
