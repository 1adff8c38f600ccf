// The attack mode on the shipped panel and pools: the entrance's timeline and aims, the taps that do
// nothing, the struck building (two views of one node) and the shield, a visit of two attacks, a map
// with nothing to attack, and the views of the target's buildings.
#include "screens/map/attack/AttackWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "rules/CurrencyMoves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using attacktest::AttackWorld;

// Map 1 drawn with two views of 101 (at (-1, 2) and (1, 2)), one of 102 and 109, and one of a node the
// target's board lacks.
void WriteMapOne(AttackWorld& w) {
    // The order matters to the tests, which index the list: entries 0 and 2 are the views of 101,
    // and entry 4 is the unknown node 999. Node 109 is on the board but cannot be attacked, so it
    // must get no aim.
    w.WriteAttackMap(1, {{101, -1, 2}, {102, 0, 0}, {101, 1, 2}, {109, 0, -2}, {999, 2, -3}});
}

// Taps the aim of `nodeId` and runs until the attack has started; answers that moment (real time).
double Strike(AttackWorld& w, int nodeId) {
    engine::Vec3 at{};
    for (const auto& aim : w.Board().AttackAims())
        if (aim && aim->NodeId == nodeId) at = aim->GetTransform().Position();
    // The aim's world position is projected to the screen because the scripted tap takes screen
    // coordinates; the tap thus passes through the camera and the input handling as a player's
    // would.
    const engine::Vec3 screen = engine::Camera::Main(w.platform())->WorldToScreenPoint(at);
    w.harness().Script().Tap({screen.x, screen.y});
    // The tap needs frames to be handled, so up to ten are run, stopping at the first that shows
    // the attack started. Callers time everything from that frame and leave about 0.02 s on either
    // side of a step.
    for (int frame = 0; frame < 10 && !w.controller->IsAttacking(); ++frame) w.harness().RunFrames(1);
    EXPECT_TRUE(w.controller->IsAttacking()) << "the tap on " << nodeId << " started no attack";
    return w.harness().GetClock().UnscaledTime();
}

// Takes an absolute moment, unlike RunUntilSinceOpen, which counts from Open. The 1e-9 keeps
// rounding in the summed frame times from adding one frame too many.
void RunUntil(AttackWorld& w, double moment) {
    while (w.harness().GetClock().UnscaledTime() < moment - 1e-9) w.harness().RunFrames(1);
}

float Alpha(const engine::Ref<kvx::AttackAim>& aim) { return aim->SpriteRenderer->GetColor().a; }

TEST(AttackMode, TheEntranceSettlesTheBoardAndShowsOneAimPerAttackableNodeOneAfterTheOther) {
    // The initial tutorial stays unfinished here, since skipping it would finish step 202 as well
    // and leave nothing to observe below.
    AttackWorld w({}, false);
    WriteMapOne(w);
    w.Open();
    EXPECT_TRUE(w.Blocked()) << "the blocker is on at once";
    EXPECT_EQ(w.Logged("attack map \"AttackMap1\": node 999 is not on the target's board; its view stays unbound"), 1);
    auto& board = w.Board();
    // The unknown node's view keeps its place in the list and merely has no node, so the indices
    // of the other views do not shift.
    EXPECT_EQ(board.AttackMapNodeViewList[4]->UserNode, nullptr);
    EXPECT_EQ(board.GetAttackMapNodeViewList(101).size(), 2u);

    w.RunUntilSinceOpen(1.98);
    EXPECT_FLOAT_EQ(board.GetTransform().LocalScale().x, 1);
    w.RunUntilSinceOpen(2.02);
    // A little below 1.1, because the board may already be shrinking back in the frames after 2 s.
    EXPECT_GT(board.GetTransform().LocalScale().x, 1.09f) << "set to 1.1 at 2 s";
    w.RunUntilSinceOpen(2.42);
    EXPECT_FLOAT_EQ(board.GetTransform().LocalScale().x, 1) << "settled by 2.4 s";

    // A tap while the entrance runs meets the blocker.
    w.harness().TapWorld({-1, 2});
    EXPECT_FALSE(w.controller->IsAttacking());

    // The aims are created together at 5 s but start transparent; the fades that follow are what
    // makes them appear one after the other.
    w.RunUntilSinceOpen(4.98);
    EXPECT_TRUE(w.Aims().empty());
    w.RunUntilSinceOpen(5.02);
    EXPECT_EQ(w.Aims(), (std::vector<int>{101, 102})) << "one aim per attackable node, at its first view";
    const auto& aims = board.AttackAims();
    EXPECT_FLOAT_EQ(aims[0]->GetTransform().Position().x, -1);
    // Moves the aim to the camera's side of its building, as the camera stands at z -10.
    EXPECT_FLOAT_EQ(aims[0]->GetTransform().LocalPosition().z, -1);
    w.RunUntilSinceOpen(5.17);
    EXPECT_LT(Alpha(aims[0]), 0.01f);
    w.RunUntilSinceOpen(5.24);
    EXPECT_GT(Alpha(aims[0]), 0) << "the first aim fades in from 5.2 s";
    // The fades start 0.08 s apart, at 5.2 s and 5.28 s, so at 5.24 s just the first one is under
    // way.
    EXPECT_FLOAT_EQ(Alpha(aims[1]), 0);
    w.RunUntilSinceOpen(5.32);
    EXPECT_GT(Alpha(aims[1]), 0) << "the second from 5.28 s";
    EXPECT_TRUE(w.Blocked());
    EXPECT_FALSE(w.rules().IsTutorialStarted(202));
    w.RunUntilSinceOpen(5.52);
    EXPECT_FALSE(w.Blocked()) << "the blocker goes at 5.5 s";
    EXPECT_TRUE(w.rules().IsTutorialStarted(202));
    Strike(w, 102);
    EXPECT_TRUE(w.rules().IsTutorialFinished(202)) << "the tap finishes the aiming step";
}

TEST(AttackMode, ATapOnNothingOnSomethingElseOrWithNoAttackLeftDoesNothing) {
    AttackWorld w;
    WriteMapOne(w);
    w.Open();
    // Past 5.5 s the blocker is gone, so a tap ignored from here on is ignored for what it hits
    // and not because it was held back.
    w.RunUntilSinceOpen(5.6);
    auto& rock = engine::GameObject::Create("Rock");
    rock.GetTransform().SetPosition({-2, -4, 0});
    // Gives the tap a collider that belongs to no aim, which tells hitting the wrong object apart
    // from hitting nothing.
    rock.AddComponent<engine::CircleCollider2D>().radius = 0.4f;
    w.harness().RunFrames(2);
    w.harness().TapWorld({2.5f, 4});
    w.harness().TapWorld({-2, -4});
    EXPECT_FALSE(w.controller->IsAttacking());
    EXPECT_EQ(w.Aims(), (std::vector<int>{101, 102}));

    AttackWorld none;
    WriteMapOne(none);
    // With zero attacks the entrance still runs and the aims still show; the tap on 101 must fail
    // for lack of attacks alone.
    none.Open(0);
    none.RunUntilSinceOpen(5.6);
    none.harness().TapWorld({-1, 2});
    EXPECT_FALSE(none.controller->IsAttacking()) << "no attack granted";
    EXPECT_EQ(none.Aims(), (std::vector<int>{101, 102}));
}

// Times one strike: explosions start at 1.5 s and follow 0.1 s apart per view, each view turns to
// its damaged look about 0.1 s after its explosion, and the result comes 1.9 s after the views'
// share. For the two views of 101 that is 1.5 + 0.2 + 1.9 = 3.6 s.
TEST(AttackMode, AStruckBuildingExplodesInEachOfItsViewsAndTheResultPaysTheMapsCoins) {
    AttackWorld w;
    WriteMapOne(w);
    const auto info = w.Open();
    ASSERT_EQ(info->TargetPlayerId, 2);
    ASSERT_TRUE(info->AttackSuccess);
    const std::int64_t coins = w.rules().UserData()->UserCoin();
    w.RunUntilSinceOpen(5.6);
    const double struck = Strike(w, 101);
    EXPECT_TRUE(w.Aims().empty()) << "the aims go at the tap";
    EXPECT_EQ(w.Sounds("play SFX_attack_success 1"), 1);
    EXPECT_TRUE(w.Blocked()) << "the attack holds the blocker";

    // In list order, so views[0] stands at (-1, 2) and explodes first.
    auto views = w.Board().GetAttackMapNodeViewList(101);
    RunUntil(w, struck + 1.48);
    EXPECT_EQ(w.Explosions(), 0);
    RunUntil(w, struck + 1.52);
    EXPECT_EQ(w.Explosions(), 1);
    EXPECT_NE(views[0]->NodeAnimator->CurrentAnimation, "Damaged");
    RunUntil(w, struck + 1.62);
    EXPECT_EQ(w.Explosions(), 2) << "the second view 0.1 s later";
    EXPECT_EQ(views[0]->NodeAnimator->CurrentAnimation, "Damaged");
    RunUntil(w, struck + 1.72);
    EXPECT_EQ(views[1]->NodeAnimator->CurrentAnimation, "Damaged");
    // Node 102 was not struck and must keep its look.
    EXPECT_EQ(w.Board().GetAttackMapNodeViewList(102)[0]->NodeAnimator->CurrentAnimation, "State1");

    RunUntil(w, struck + 3.58);
    EXPECT_FALSE(w.ResultShown());
    // The visit is counted when the result shows, not when the building explodes.
    EXPECT_EQ(w.rules().UserStats()->AttackCount(), 0);
    RunUntil(w, struck + 3.62);
    EXPECT_TRUE(w.ResultShown()) << "1.5 + 0.1 x 2 views + 1.9 s after the tap";
    EXPECT_EQ(w.Explosions(), 0) << "the explosions went back to the pool";
    EXPECT_EQ(w.rules().UserStats()->AttackCount(), 1);
    // Written because the count of attacks was 0 before this visit; the second world below starts
    // at 3 and must not write it.
    EXPECT_EQ(w.Logged("track stats: attack_first 0"), 1);
    EXPECT_EQ(w.rules().UserFakePlayer()->AttackQueue(), 2) << "the queue moved on";
    EXPECT_EQ(w.rules().UserData()->UserCoin(), coins + 1000);
    EXPECT_EQ(w.Logged("attack success, earn 1000 coins"), 1);
    const auto& moves = w.rules().CurrencyMoveRecord;
    EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Attack), 1000) << "the ledger's source";
    ASSERT_EQ(moves.Visits().size(), 1u);
    EXPECT_EQ(moves.Visits()[0].Text, "Brienne (2) won");
    EXPECT_EQ(w.panel->ResultText->text,
              "You attacked <color=#e95aed>Brienne</color>'s Kingdom and won <color=#ff9f40>1,000</color>");
    // Either an inactive container or a fully transparent one counts as no banner.
    EXPECT_FALSE(w.panel->EnergyMultiplierContainer->GetGameObject().ActiveSelf() &&
                 w.panel->EnergyMultiplierContainer->Alpha() > 0)
        << "no banner at launch energy 1";
    EXPECT_FALSE(w.Blocked()) << "released as the result slides in";

    // A second attack of the player is not the first one any more.
    AttackWorld again;
    again.rules().UserStats()->SetAttackCount(3);
    WriteMapOne(again);
    again.Open();
    again.RunUntilSinceOpen(5.6);
    const double next = Strike(again, 102);
    // Node 102 has one view, so the result is due at 3.5 s, 0.1 s earlier than for 101.
    RunUntil(again, next + 3.55);
    EXPECT_TRUE(again.ResultShown()) << "1.5 + 0.1 + 1.9 s for one view";
    EXPECT_EQ(again.rules().UserStats()->AttackCount(), 4);
    EXPECT_EQ(again.Logged("track stats: attack_first"), 0);
}

// The blocked timeline has fixed steps and no share per view: shield at 1.5 s, failed explosion by
// 2.52 s, shield leaving by 3.02 s, result at 5.5 s.
TEST(AttackMode, ABlockedAttackShowsTheShieldNoExplosionAndItsResultAfterFiveAndAHalfSeconds) {
    AttackWorld w;
    WriteMapOne(w);
    // Set before Open, which asks the rules for the target; queue row 2 is Evander with a blocked
    // outcome.
    w.rules().UserFakePlayer()->SetAttackQueue(2);
    const auto info = w.Open();
    ASSERT_EQ(info->TargetPlayerId, 5);
    ASSERT_FALSE(info->AttackSuccess);
    const std::int64_t coins = w.rules().UserData()->UserCoin();
    w.RunUntilSinceOpen(5.6);
    const double struck = Strike(w, 102);
    EXPECT_EQ(w.Sounds("play SFX_attack_blocked 1"), 1);
    auto& shield = w.panel->ShieldBlockedAnimator->GetGameObject();
    RunUntil(w, struck + 1.48);
    EXPECT_FALSE(shield.ActiveSelf());
    RunUntil(w, struck + 1.52);
    EXPECT_TRUE(shield.ActiveSelf());
    EXPECT_EQ(w.panel->ShieldBlockedAnimator->CurrentAnimation, "TransitionIn");
    RunUntil(w, struck + 2.52);
    // This effect comes from the UI pool, so Explosions(), which searches below the world root,
    // stays at 0 throughout.
    EXPECT_EQ(w.views->ActiveUIPoolManager->Pool()->InstanceCount("AttackFailExplosion"), 1);
    RunUntil(w, struck + 3.02);
    EXPECT_EQ(w.panel->ShieldBlockedAnimator->CurrentAnimation, "TransitionOut");
    RunUntil(w, struck + 5.48);
    EXPECT_FALSE(w.ResultShown());
    EXPECT_EQ(w.Explosions(), 0);
    // A blocked attack leaves the building undamaged.
    for (auto* view : w.Board().GetAttackMapNodeViewList(102)) EXPECT_EQ(view->NodeAnimator->CurrentAnimation, "State1");
    RunUntil(w, struck + 5.52);
    EXPECT_TRUE(w.ResultShown());
    EXPECT_EQ(w.rules().UserData()->UserCoin(), coins + 200);
    EXPECT_EQ(w.Logged("attack blocked, earn 200 coins"), 1);
    ASSERT_EQ(w.rules().CurrencyMoveRecord.Visits().size(), 1u);
    EXPECT_EQ(w.rules().CurrencyMoveRecord.Visits()[0].Text, "Evander (5) blocked");
    EXPECT_EQ(w.rules().CurrencyMoveRecord.Visits()[0].Coins, 200);
    EXPECT_EQ(w.panel->ResultText->text,
              "<color=#e95aed>Evander</color> blocked your attack. You won <color=#ff9f40>200</color>");
}

TEST(AttackMode, AVisitOfTwoAttacksShowsTheAimsAgainAfterTheFirstAndItsResultAfterTheSecond) {
    AttackWorld w;
    WriteMapOne(w);
    w.Open(2);
    w.RunUntilSinceOpen(5.6);
    const double first = Strike(w, 101);
    // The first strike takes its full 3.6 s, but with one attack left the aims return at the
    // moment when the result would otherwise show.
    RunUntil(w, first + 3.62);
    EXPECT_FALSE(w.ResultShown());
    EXPECT_EQ(w.rules().UserStats()->AttackCount(), 0) << "counted at the end of the visit";
    EXPECT_FALSE(w.controller->IsAttacking());
    // Node 101 gets its aim back although it was just struck.
    EXPECT_EQ(w.Aims(), (std::vector<int>{101, 102})) << "the aims show again, as at the entrance";
    EXPECT_TRUE(w.Blocked());
    // The aims return at 3.6 s and the blocker goes at 4.1 s, so the second strike has to wait
    // until then.
    RunUntil(w, first + 4.12);
    EXPECT_FALSE(w.Blocked()) << "0.5 s after the aims";

    const double second = Strike(w, 102);
    RunUntil(w, second + 3.55);
    EXPECT_TRUE(w.ResultShown());
    EXPECT_EQ(w.controller->AttackCount(), 0);
    // Two strikes make one visit: the count, the queue and the payment each move once.
    EXPECT_EQ(w.rules().UserStats()->AttackCount(), 1);
    EXPECT_EQ(w.rules().UserFakePlayer()->AttackQueue(), 2);
    EXPECT_EQ(w.Logged("attack success, earn 1000 coins"), 1);
}

// With nothing to tap, no strike could ever end the visit, so the result has to come by itself at
// 5.5 s, when the blocker would otherwise go.
TEST(AttackMode, AMapWithoutAttackableBuildingsShowsItsResultWhenTheEntranceEnds) {
    AttackWorld w;
    w.WriteAttackMap(2, {{201, 0, 1}, {209, 0, -1}});
    // Queue row 3 is Gideon, the one simulated player on map 2, where both nodes are seeded as not
    // attackable.
    w.rules().UserFakePlayer()->SetAttackQueue(3);
    const auto info = w.Open();
    ASSERT_EQ(info->MapId, 2);
    w.RunUntilSinceOpen(5.48);
    EXPECT_FALSE(w.ResultShown());
    w.RunUntilSinceOpen(5.52);
    EXPECT_TRUE(w.Aims().empty());
    EXPECT_TRUE(w.ResultShown()) << "the visit can be left";
    EXPECT_EQ(w.Logged("attack map 2: no building can be attacked; the attack ends at once"), 1);
    EXPECT_EQ(w.rules().UserStats()->AttackCount(), 1);
    // The index goes past the last seeded row, 3, so a visit without a strike still uses up its
    // turn.
    EXPECT_EQ(w.rules().UserFakePlayer()->AttackQueue(), 4);
    // Row 3 is a won attack. The 1,000 is the amount seeded for map 1, where the player is, and
    // not one of the target's map 2.
    EXPECT_EQ(w.Logged("attack success, earn 1000 coins"), 1) << "the outcome decided in advance";
}

}  // namespace
