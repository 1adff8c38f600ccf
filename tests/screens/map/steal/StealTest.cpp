// The steal mode on a small board: the launcher with its one ball and its count, the end rule, the
// node-weight code, and the panel's coins, payment, statistics and result.
#include "screens/map/BoardWorld.h"

#include "data/entities/Entities.h"
#include "engine/anim/Sequence.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvx::StealControllerView;
using kvx::StealPanelView;
using maptest::BoardWorld;

// The board's four buildings (101, 102, 103 and the dungeon entrance 109) with the steal weights given,
// the steal launcher over it and the steal panel with the labels it writes, known to the view manager.
// A quest event whose tasks pay 10 for a perfect steal and 5 for another.
const std::string kQuestSeed = std::string(maptest::kBoardSeed) + R"(
INSERT INTO server_event (event_id, event_type, duration) VALUES (1, 2, 3600);
INSERT INTO quest_task (event_id, quest_task_group, quest_task_type, earn_exp) VALUES
  (1, 1, 'StealPerfect', 10), (1, 2, 'StealNotPerfect', 5);
INSERT INTO quest_reward (event_id, level, require_exp, reward_type, reward_amount) VALUES (1, 1, 100, 'Coin', 500);
)";

// Holds one complete steal: the board, the launcher and the panel all work from the same
// StealMapInfo. The constructor only builds and links the objects; a test must call SetUp before
// it shoots. The raw pointers refer to objects living in the world of `w`, so they are good only
// as long as this struct is.
struct StealWorld {
    // Takes at most four weights, one for each entry of `ids`; fewer weights make a smaller board.
    // `offer` is what a steal of the whole weight yields before any multiplier.
    explicit StealWorld(std::vector<int> weights, std::int64_t offer = 10000) : w(kQuestSeed) {
        w.rules().InitUserQuest();
        board = &w.MakeBoard();
        const int ids[] = {101, 102, 103, 109};
        info = std::make_shared<kvx::StealMapInfo>();
        info->TargetPlayerId = 7;
        info->TargetPlayer = std::make_shared<kvx::FakePlayer>();
        info->TargetPlayer->Name = "Gideon";
        info->MapId = 1;
        info->TargetStealCoin = offer;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            // Buildings stand 1.3 apart from x = -2 at height 1, so four of them are at -2, -0.7,
            // 0.6 and 1.9, below the arrow at height 4.
            nodes.push_back(&w.MakeNode(*board, ids[i], {-2.0f + 1.3f * static_cast<float>(i), 1}));
            auto row = w.Node(ids[i]);
            // The weights go into the rows before the board and the launcher are initialised,
            // since both are given these rows through `info`.
            row->CurrentStealWeight = weights[i];
            info->UserNodeList.push_back(row);
        }
        board->Init(kvx::MapMode::Steal, &info->UserNodeList);

        auto& root = engine::GameObject::Create("StealController");
        auto& arrow = engine::GameObject::Create("ShootArrow", &root.GetTransform());
        arrow.GetTransform().SetPosition({0, 4, 0});
        controller = &root.AddComponent<StealControllerView>();
        controller->ShootArrow = &arrow.GetTransform();
        w.views->StealControllerView = controller;

        auto& panelObject = engine::GameObject::Create("StealPanel", nullptr, engine::TransformKind::Rect);
        panel = &panelObject.AddComponent<StealPanelView>();
        panel->RemainBallCountText = &Label("RemainBallCount", panelObject);
        panel->CurrentStealCoinText = &Label("CurrentStealCoin", panelObject);
        panel->ResultCoverText = &Label("ResultCoverText", panelObject);
        auto& banner = engine::GameObject::Create("Banner", &panelObject.GetTransform(), engine::TransformKind::Rect);
        // The cast holds because the banner was created with TransformKind::Rect just above.
        panel->PerfectStealBannerRect = static_cast<engine::RectTransform*>(&banner.GetTransform());
        panel->PerfectStealBannerText = &Label("BannerText", banner);
        w.views->StealPanelView = panel;
    }

    static engine::Text& Label(const char* name, engine::GameObject& parent) {
        return engine::GameObject::Create(name, &parent.GetTransform(), engine::TransformKind::Rect)
            .AddComponent<engine::Text>();
    }

    // The controller and the panel set up as the steal transition does it, with `balls` balls.
    void SetUp(int balls) {
        controller->Init(info, balls);
        panel->Init(info);
    }
    // The object outlives the steal: after the end it is inactive but can still be read.
    engine::GameObject& Ball() { return *controller->BallObject(); }
    // One shot: launched, touching the buildings at `hits` (indices), then through a pocket.
    void Shoot(const std::vector<int>& hits) {
        controller->CheckLaunchBall();
        // The touch handler is called directly instead of letting physics find the buildings, so a
        // shot names exactly what it hits and takes no frame. With no ball waiting the launch does
        // nothing, so callers check HasBall first where that matters.
        for (int i : hits) nodes[i]->OnObjectEnter2D(Ball());
        controller->DespawnBall(Ball());
    }
    std::string Text(const engine::Ref<engine::Text>& label) { return label->GetText(); }
    kvx::UserService& rules() { return w.rules(); }

    BoardWorld w;
    kvx::MapView* board = nullptr;
    std::vector<kvx::BaseNodeView*> nodes;
    std::shared_ptr<kvx::StealMapInfo> info;
    StealControllerView* controller = nullptr;
    StealPanelView* panel = nullptr;
};

TEST(StealLauncher, TheBallWaitsStaticAtTheArrowAndALaunchPushesItAlongTheArrowOnceUntilItIsBack) {
    StealWorld s({3, 2});
    s.SetUp(2);
    ASSERT_TRUE(s.controller->HasBall());
    // The reference is kept across the launch, because the same ball object is used again for each
    // shot.
    auto& body = *s.Ball().GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body.BodyType(), engine::RigidbodyType2D::Static);
    // At the arrow's height (both scaled with the launcher during its entrance).
    EXPECT_EQ(s.Ball().GetTransform().Position(), s.controller->ShootArrow->Position());
    EXPECT_EQ(s.Text(s.panel->RemainBallCountText), "Ball left: 2");
    const auto sweep = s.controller->ShootArrowSequence();
    ASSERT_TRUE(sweep);
    EXPECT_DOUBLE_EQ(sweep->Duration(), 1.0) << "four legs of 0.25 s";

    // Straight down: the ball falls away from the launcher, and no energy is spent.
    const int energy = s.rules().UserData()->UserEnergy();
    // At 270 degrees the arrow's own x axis points to (0, -1), so the push is straight down and x
    // should stay at 0.
    s.controller->ShootArrow->SetLocalEulerAngles({0, 0, 270});
    s.controller->CheckLaunchBall();
    s.controller->CheckLaunchBall();  // no ball waits: nothing
    EXPECT_FALSE(s.controller->HasBall());
    // Two calls were made but the count went from 2 to 1 only, which shows that the second one
    // took no ball.
    EXPECT_EQ(s.controller->RemainBallCount(), 1);
    EXPECT_EQ(s.Text(s.panel->RemainBallCountText), "Ball left: 1");
    EXPECT_EQ(body.BodyType(), engine::RigidbodyType2D::Dynamic);
    s.w.harness().RunSeconds(0.2);
    // The margin of 0.1 tells a real push apart from a ball that has merely been made dynamic and
    // hardly moved.
    EXPECT_LT(s.Ball().GetTransform().Position().y, s.controller->ShootArrow->Position().y - 0.1f);
    EXPECT_NEAR(s.Ball().GetTransform().Position().x, 0, 1e-3);
    EXPECT_EQ(s.rules().UserData()->UserEnergy(), energy);

    s.controller->DespawnBall(s.Ball());
    EXPECT_TRUE(s.controller->HasBall()) << "back at the launcher for the second ball";
    EXPECT_EQ(s.Ball().GetTransform().Position(), s.controller->ShootArrow->Position());
    // Compares the pointers, so a second sequence with the same timing would fail here.
    EXPECT_EQ(s.controller->ShootArrowSequence(), sweep) << "the sweep is built once";
}

// Both end conditions are judged when a ball comes back, not at launch or at a touch. That is why
// even a board with nothing to steal plays one ball.
TEST(StealLauncher, TheStealEndsWhenTheBallsRunOutOrEveryWeightIsStolen) {
    struct Case {
        const char* what;
        std::vector<int> weights;
        int balls;
        std::vector<std::vector<int>> shots;  // the buildings each ball touches
        int shotsPlayed;                      // balls launched when the steal ends
        int ballsLeft;
        int stolen;
    };
    // In the first case one ball takes 3 + 2 + 1 = 6, the whole weight, so two of three balls are
    // left. With a count of 0 the launch brings it to -1 and the return ends the steal with 3 of 6
    // taken. With no weight at all, 0 stolen equals 0 in total, so the first return ends it.
    const Case cases[] = {
        {"all weight stolen by the first ball", {3, 2, 1}, 3, {{0, 1, 2}, {}, {}}, 1, 2, 6},
        {"every weight missed", {3, 2, 1}, 3, {{}, {}, {}}, 3, 0, 0},
        {"the last weight with the last ball", {3, 2, 1}, 2, {{0, 2}, {1}}, 2, 0, 6},
        {"a ball count of 0 still plays one ball", {3, 2, 1}, 0, {{0}, {1}}, 1, -1, 3},
        {"a board without weight ends after its first ball", {0, 0}, 3, {{0, 1}, {}}, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, since the steal count and the stolen state would otherwise
        // carry over.
        StealWorld s(c.weights);
        s.SetUp(c.balls);
        int played = 0;
        for (const auto& hits : c.shots) {
            // The shot lists may be longer than the steal lasts; leaving here makes `played` the
            // number of balls really launched.
            if (!s.controller->HasBall()) break;
            s.Shoot(hits);
            ++played;
        }
        EXPECT_EQ(played, c.shotsPlayed);
        EXPECT_TRUE(s.controller->Ended());
        EXPECT_FALSE(s.controller->HasBall()) << "no ball is placed after the end";
        EXPECT_FALSE(s.Ball().ActiveSelf());
        EXPECT_EQ(s.controller->RemainBallCount(), c.ballsLeft);
        EXPECT_EQ(s.controller->GetStealWeight(), c.stolen);
        s.controller->CheckLaunchBall();
        EXPECT_EQ(s.controller->RemainBallCount(), c.ballsLeft) << "a launch after the end does nothing";
        // Also covers the launch tried after the end: it must not start a second result.
        EXPECT_EQ(s.rules().UserStats()->StealCount(), 1) << "the result starts once";
    }
}

// The code is 900000000 plus one value per node in id order, from the ten-millions place down to
// the ones. A node with weight gives its stolen weight, so 0 when missed, and a node without
// weight gives 8. Places without a node stay 0.
TEST(StealLauncher, TheNodeWeightCodeReadsNineThenADigitForEachOfTheFirstEightNodesById) {
    using W = StealControllerView::NodeWeight;
    struct Case {
        const char* what;
        std::vector<W> nodes;
        int code;
    };
    // Each pair is the node's weight and the part stolen. The first case reads 9, then 3 (stolen),
    // 8 (no weight), 0 (missed), 8, 1, and three unused places: 938081000. Values are added, not
    // written as digits, so 12 in the second place gives 900000000 + 80000000 + 12000000 =
    // 992000000.
    const Case cases[] = {
        {"weights 3, 0, 2, 0, 1 with the first and the fifth stolen", {{3, 3}, {0, 0}, {2, 0}, {0, 0}, {1, 1}}, 938081000},
        {"no node", {}, 900000000},
        {"nodes after the eighth change nothing",
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {5, 5}, {0, 0}},
         911111111},
        {"a stolen weight of 12 carries into the place on its left", {{0, 0}, {12, 12}}, 992000000},
        {"a stolen weight of 8 reads like a node without weight", {{8, 8}, {0, 0}}, 988000000},
    };
    for (const Case& c : cases) EXPECT_EQ(StealControllerView::NodeWeightSequence(c.nodes), c.code) << c.what;

    // On a board: the nodes of its map by ascending id (101, 102, 103, 109), whatever the order of the
    // building views.
    StealWorld s({3, 0, 2, 1});
    s.SetUp(3);
    // Reverses the views so that reading the code in view order would give another number.
    std::reverse(s.board->NodeViewList.begin(), s.board->NodeViewList.end());
    // The indices refer to the test's own `nodes`, which the reversal leaves alone, so 101 and 109
    // are hit. The digits are 3 (stolen), 8 (no weight), 0 (missed) and 1 (stolen). The code can
    // be read although two balls and a weight of 2 remain.
    s.Shoot({0, 3});
    EXPECT_EQ(s.controller->GetResultNodeWeightSequence(), 938010000);
}

// The coins are worked out from the whole stolen weight each time: 10000 * 3 / 7 gives 4285, 5 / 7
// gives 7142 and 7 / 7 gives 10000. Adding up truncated shares instead would end at 4285 + 2857 +
// 2857 = 9999.
TEST(StealPanel, TheCoinsOfTheStolenWeightTickUpTruncated) {
    StealWorld s({3, 2, 2}, 10000);
    s.SetUp(3);
    EXPECT_EQ(s.panel->_totalStealWeight, 7);
    EXPECT_EQ(s.Text(s.panel->CurrentStealCoinText), "0");
    s.controller->CheckLaunchBall();
    s.nodes[0]->OnObjectEnter2D(s.Ball());
    // The amount is set at the touch itself; only the label needs time to catch up.
    EXPECT_EQ(s.panel->_currentStealCoin, 4285);
    s.w.harness().RunSeconds(0.12);
    EXPECT_EQ(s.Text(s.panel->CurrentStealCoinText), "4,285");
    s.nodes[0]->OnObjectEnter2D(s.Ball());  // stolen from already
    s.nodes[1]->OnObjectEnter2D(s.Ball());
    s.w.harness().RunSeconds(0.12);
    EXPECT_EQ(s.Text(s.panel->CurrentStealCoinText), "7,142");

    // The count-up runs in game time: it stands while game time is stopped.
    s.nodes[2]->OnObjectEnter2D(s.Ball());
    // Stopped after the touch, so the new amount is already known while the label must stay at the
    // old one.
    s.w.SetTimeScale(0);
    s.w.harness().RunSeconds(0.5);
    EXPECT_EQ(s.Text(s.panel->CurrentStealCoinText), "7,142");
    s.w.SetTimeScale(1);
    s.w.harness().RunSeconds(0.12);
    EXPECT_EQ(s.Text(s.panel->CurrentStealCoinText), "10,000");
}

TEST(StealPanel, APerfectStealShowsItsBannerAndTheResultEndsAFifthOfASecondAfterItsText) {
    {
        // One ball touches two of the three buildings, so the steal ends by running out of balls
        // with 5 of 7 taken and pays the lower task.
        StealWorld missed({3, 2, 2});
        missed.SetUp(1);
        missed.Shoot({0, 1});
        missed.w.harness().RunSeconds(1);
        EXPECT_EQ(missed.rules().TypeBQuest->PendingExp(), 5) << "StealNotPerfect";
    }
    StealWorld s({3, 2, 2});
    s.SetUp(3);
    // A launch energy of 1 keeps the pay at the plain offer, so the coins below rise by exactly
    // 10000.
    s.rules().UserData()->SetLaunchEnergy(1);
    const std::int64_t coins = s.rules().UserData()->UserCoin();
    s.Shoot({0, 1, 2});
    double textShown = -1, ended = -1;
    bool textHidden = false;
    // Unscaled time, so the measured gap does not depend on the game's time scale.
    auto now = [&] { return s.w.harness().GetClock().UnscaledTime(); };
    ASSERT_TRUE(s.w.harness().RunUntil("the result", [&] {
        const bool active = s.panel->PerfectStealBannerText->GetGameObject().ActiveSelf();
        // The text may be active before the banner plays, so its appearance counts only after it
        // has been seen hidden once.
        textHidden = textHidden || !active;
        if (textShown < 0 && textHidden && active) textShown = now();
        if (ended < 0 && s.panel->ResultShown()) ended = now();
        return ended >= 0;
    }));
    // Both moments are sampled once a frame, so the gap can be off by one frame at 60 frames a
    // second.
    EXPECT_NEAR(ended - textShown, 0.2, 1.0 / 60 + 1e-9);
    EXPECT_EQ(s.rules().TypeBQuest->PendingExp(), 10) << "StealPerfect";
    EXPECT_EQ(s.panel->PerfectStealBannerRect->SizeDelta(), (engine::Vec2{540, 110}));
    EXPECT_EQ(s.rules().UserData()->UserCoin(), coins + 10000);
    EXPECT_EQ(s.Text(s.panel->ResultCoverText), "You stole 10,000 coins from Gideon");
    EXPECT_FALSE(s.w.Blocked()) << "the blocker is lifted with the result";
}

// The one ball takes 1 of 2, so the base is 2000 / 2 = 1000. The launch energy doubles it to 2000,
// and the pet's added half makes 2000 * 1.5 = 3000. The result text passes through all three
// amounts, but the player is paid the last one.
TEST(StealPanel, TheLaunchEnergyAndARunningStealPetMultiplyThePayAndTheTextsShowEachStep) {
    StealWorld s({1, 1}, 2000);
    s.SetUp(1);
    s.rules().UserData()->SetLaunchEnergy(2);
    // The steal pet at a level whose skill adds half, its skill running.
    auto level = std::make_shared<kvx::PetLevel>();
    level->ActiveSkillAmount = 0.5f;
    s.panel->_stealBonusPet = std::make_shared<kvx::UserPet>();
    s.panel->_stealBonusPet->SetCurrentPetLevel(level);
    // A remaining time above zero is what makes the skill count as running.
    s.panel->_stealBonusPet->SetActiveSkillRemainTime(30);
    const std::int64_t coins = s.rules().UserData()->UserCoin();
    s.Shoot({0});
    EXPECT_EQ(s.panel->_currentStealCoin, 1000);
    std::vector<std::string> shown;
    ASSERT_TRUE(s.w.harness().RunUntil("the result", [&] {
        const std::string text = s.Text(s.panel->ResultCoverText);
        // Keeps a text only when it differs from the last one kept, so the list holds the steps
        // and not one entry per frame.
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        return s.panel->ResultShown();
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"You stole 1,000 coins from Gideon", "You stole 2,000 coins from Gideon",
                                               "You stole 3,000 coins from Gideon"}));
    EXPECT_EQ(s.panel->_resultStealCoin, 3000);
    EXPECT_EQ(s.rules().UserData()->UserCoin(), coins + 3000);
}

TEST(StealPanel, TheFirst999StealsSendTheirStatisticsNamedByTheCountAndLaterOnesSendNone) {
    struct Case {
        int stealCountBefore;
        const char* name;  // the name argument, or none sent
    };
    // The name is the count after this steal, padded to three digits: 0 becomes 001 and 998
    // becomes 999. A count of 999 before makes this the thousandth steal, which sends nothing.
    const Case cases[] = {{0, "001"}, {998, "999"}, {999, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stealCountBefore);
        StealWorld s({3, 0, 2, 1});
        s.rules().UserStats()->SetStealCount(c.stealCountBefore);
        s.rules().UserStats()->SetShootCount(42);
        s.SetUp(1);
        s.Shoot({0, 3});
        // No frame has run since the shot, so the count and the statistics are written inside the
        // call that takes the last ball back.
        EXPECT_EQ(s.rules().UserStats()->StealCount(), c.stealCountBefore + 1);
        std::vector<std::string> sent;
        for (const auto& text : s.w.harness().Log().Texts())
            if (text.starts_with("track stats: steal_")) sent.push_back(text);
        if (!c.name) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        const std::string n = c.name;
        // The weights stolen are 3 and 1 of 6, so the coins are 10000 * 4 / 6 = 6666 after
        // truncation, and the node weight is 4. The four lines must come in this order.
        EXPECT_EQ(sent, (std::vector<std::string>{"track stats: steal_coin_" + n + " 6666",
                                                  "track stats: steal_shoot_count_" + n + " 42",
                                                  "track stats: steal_node_weight_" + n + " 4",
                                                  "track stats: steal_node_weight_sequence_" + n + " 938010000"}));
    }
}

}  // namespace
