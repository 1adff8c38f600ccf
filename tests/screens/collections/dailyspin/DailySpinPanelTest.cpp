// The daily-spin panel on the shipped panel, board and ball: the payouts and what the pockets show, the
// jackpot's reset and growth, the reveals' timing on real time, the premium switch, the spins, and the
// faults the panel mends (missing rows, a card bonus without a card).
#include "screens/collections/dailyspin/DailySpinWorld.h"

#include "engine/physics/Rigidbody2D.h"
#include "rules/CurrencyMoves.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using dailyspintest::Config;
using dailyspintest::DailySpinWorld;

// One frame at 60 a second plus a microsecond against rounding. TimesOf looks at its events only
// after a frame has run, so a measured time may lie up to one frame after the planned one.
constexpr double kFrame = 1.0 / 60 + 1e-6;

// The first real seconds (from `from`) at which each of `events` holds, running frame by frame for at
// most `limit` seconds; none for an event that never held.
std::vector<std::optional<double>> TimesOf(DailySpinWorld& w, double from, const std::vector<std::function<bool()>>& events,
                                           double limit = 12) {
    // A slot is filled once and then left alone, so an event that holds, stops and holds again
    // keeps its first time.
    std::vector<std::optional<double>> times(events.size());
    // The loop goes on to the limit even when every event has been seen. Callers rely on this:
    // what they check afterwards is the state `limit` seconds after `from`, not the state at the
    // last event.
    while (w.Now() - from < limit) {
        w.harness().RunFrames(1);
        for (std::size_t i = 0; i < events.size(); ++i)
            if (!times[i] && events[i]()) times[i] = w.Now() - from;
    }
    return times;
}

// Finds the spawned effect by its template's name and counts it only while it is active, so a copy
// that has been switched off does not pass for a running effect.
bool EffectShown(DailySpinWorld& w) {
    for (const auto& child : w.panel->SlotEarnEffectParent->GetGameObject().Children())
        if (child->ActiveSelf() && child->Name() == "DailySpinEarnCoin1") return true;
    return false;
}

// Returns the last payout raised while `act` runs, or none. The payout has to be raised inside
// `act` itself: one from a later frame would come after the result has been returned.
std::optional<kvx::DailySpinPanelView::Payout> PaidBy(DailySpinWorld& w, const std::function<void()>& act) {
    std::optional<kvx::DailySpinPanelView::Payout> paid;
    engine::Subscription s = w.panel->BallPaid.Subscribe([&](const kvx::DailySpinPanelView::Payout& p) { paid = p; });
    act();
    return paid;
}

// The payout is the slot's coins x M (1 in normal mode) x the sum of the bumpers hit, where no
// bumper counts as 1. For example, 100 x 3 x (2 + 3) = 1500.
TEST(DailySpinPanel, APocketPaysItsAmountTimesTheBumpersSumAndShowsWhatItPays) {
    // `pocket` counts from 1, while SlotTextList counts from 0. `paid` needs 64 bits for the
    // largest case.
    struct Case {
        const char* what;
        Config config;
        std::vector<int> bumpers;
        int pocket;
        std::string pocketText;  // what the pocket showed before the ball
        std::int64_t paid;
        std::string banner;
    };
    Config premium;
    premium.freeSpins = 0;  // opened without a free spin: premium mode
    Config jackpot36000 = premium;
    jackpot36000.slot3 = 8000;  // 8,000 x 1.5 x 3
    Config iap25 = premium;
    // The multiplier is cut to a whole number before it is used: 100 x 2 = 200, where 100 x 2.5
    // would give 250.
    iap25.iapMultiplier = "2.5";
    Config huge = premium;
    // The slot value still fits a 32-bit int but five times it does not, so this case fails if the
    // product, the text or the credit goes through an int.
    huge.slot2 = 2000000000;
    huge.iapMultiplier = "5";
    const std::vector<Case> cases = {
        {"normal, bumpers of 2 and 3", {}, {2, 3}, 2, "100", 500, "Win x5"},
        {"premium M 3, bumpers of 2 and 3", premium, {2, 3}, 2, "300", 1500, "Win x5"},
        {"premium jackpot shown as 36,000, no bumper", jackpot36000, {}, 3, "JACKPOT", 36000, ""},
        {"no bumper: the amount itself, no banner", {}, {}, 4, "200", 200, ""},
        {"three bumpers of 2", {}, {2, 2, 2}, 1, "50", 300, "Win x6"},
        {"DailySpinIAPMultiplier 2.5 is M 2", iap25, {}, 2, "200", 200, ""},
        {"2,000,000,000 x 5, shown and paid in full", huge, {}, 2, "10B", 10000000000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, because coins, move records and the bumpers' sum would carry
        // over from the case before.
        DailySpinWorld w(c.config);
        w.Open();
        kvx::DailySpinPanelView& panel = *w.panel;
        EXPECT_EQ(w.Text(panel.SlotTextList[c.pocket - 1]), c.pocketText);
        // The jackpot pocket shows a word instead of a number, so its amount is checked on the
        // separate jackpot text. The number is fixed because just one case uses pocket 3.
        if (c.pocket == 3) {
            EXPECT_EQ(w.Text(panel.JackpotCoinText), "36,000");
        }
        // The bumper hits are reported straight to the panel, without a ball. They add up rather
        // than multiply: 2, 2, 2 gives x6, not x8.
        for (int m : c.bumpers) panel.UpdateMultiplier(m);
        EXPECT_EQ(w.Text(panel.MultiplierTextMeshList[0]), c.banner);
        const std::int64_t before = w.data().UserCoin();
        auto paid = PaidBy(w, [&] { panel.BallReachSlotIndexZone(c.pocket); });
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->Paid, c.paid);
        // No frame has run since the pocket was reported, so the coins must be credited inside
        // BallReachSlotIndexZone and not at the end of the reveal.
        EXPECT_EQ(w.data().UserCoin() - before, c.paid) << "credited at the reveal's first step";
        EXPECT_EQ(w.rules().CurrencyMoveRecord.Of(kvx::Balance::Coin, kvx::MoveSource::DailySpin), c.paid);
        if (c.bumpers.empty()) {
            // Some of the reveal has to run first, since a banner that was only about to appear
            // would also have alpha 0 at this moment.
            w.Run(0.6);
            EXPECT_EQ(panel.MultiplierOverlay->Alpha(), 0) << "no banner";
        }
    }
}

TEST(DailySpinPanel, TheJackpotResetsFromItsRowGrowsEachGameSecondOfAFlightAndKeepsItsAmount) {
    Config c;
    // The product has a fraction on purpose: truncating gives 1501, rounding would give 1502.
    c.slot3 = 1001;  // x 1.5 = 1501.5
    {
        SCOPED_TRACE("reset, and the growth at the press and each game second");
        DailySpinWorld w(c);
        w.Open();
        EXPECT_EQ(w.panel->JackpotCoin(), 1501) << "truncated";
        EXPECT_EQ(w.Text(w.panel->JackpotCoinText), "1,501");
        w.Press();
        // A static body cannot fall into a pocket, so the flight, and with it the growth, lasts as
        // long as the test needs.
        w.HoldBall();
        EXPECT_EQ(w.panel->JackpotCoin(), 1511) << "the first step at once";
        // The steps at 1, 2 and 3 s fall in this time: 1511 + 3 x 10 = 1541. The extra half second
        // keeps the check away from the moment of a step.
        w.Run(3.5);
        EXPECT_EQ(w.panel->JackpotCoin(), 1541) << "and one a game second";
        EXPECT_NE(w.Text(w.panel->JackpotCoinText), "1,541") << "the text counts up to it in 1 s";
        // A new day raises the jackpot index: the amount stays, the new row's growth from the next step.
        w.data().SetDailySpinJackpotIndex(2);
        EXPECT_EQ(w.panel->JackpotCoin(), 1541);
        // From 3.5 s to 4.5 s of flight just the step at 4 s passes, now with the growth of row 2:
        // 1541 + 40 = 1581.
        w.Run(1);
        EXPECT_EQ(w.panel->JackpotCoin(), 1581) << "+40";
        // The ball is put away before the pocket is reported, in the same order as LaunchInto does
        // it.
        w.launcher->DespawnBall(*w.launcher->MapBallObject());
        w.panel->BallReachSlotIndexZone(1);
        EXPECT_EQ(w.Text(w.panel->JackpotCoinText), "1,581") << "the exact amount at the slot entry";
        w.Run(3);
        EXPECT_EQ(w.panel->JackpotCoin(), 1581) << "no growth after the slot entry";
        EXPECT_EQ(w.Text(w.panel->JackpotCoinText), "1,581");
        // With the 3 s above this makes 9 s since the slot entry. A reveal without a bumper brings
        // the next ball after 5 s, so the press below finds one.
        w.Run(6);
        w.Press();
        w.HoldBall();
        EXPECT_EQ(w.panel->JackpotCoin(), 1621) << "kept from ball to ball";
    }
    {
        SCOPED_TRACE("premium mode, and time scale 0");
        Config premium = c;
        premium.freeSpins = 0;
        DailySpinWorld w(premium);
        // There are no free spins here, so the press needs a premium spin to spend.
        w.data().SetDailySpinIAPEnergy(2);
        w.Open();
        // The truncation comes before M: 1501 x 3 = 4503, while 1501.5 x 3 would have been cut to
        // 4504.
        EXPECT_EQ(w.panel->JackpotCoin(), 4503) << "1501 x M";
        w.SetTimeScale(0);
        w.Press();
        EXPECT_EQ(w.panel->JackpotCoin(), 4533) << "+10 x M at the press";
        // Run counts real seconds, so 3 s of frames pass here while the game clock stands still.
        w.Run(3);
        EXPECT_EQ(w.panel->JackpotCoin(), 4533) << "no game second passes";
    }
    {
        SCOPED_TRACE("after a won jackpot, the row of index 1");
        DailySpinWorld w(c);
        w.data().SetDailySpinJackpotIndex(2);
        w.Open();
        EXPECT_EQ(w.panel->JackpotCoin(), 2002) << "1001 x 2";
        // The press adds row 2's first step before the pocket pays: 2002 + 40 = 2042, the amount
        // in the log line below. The win then sets the index back to 1, and 1001 x 1.5 gives 1501
        // again.
        w.LaunchInto(3);
        w.Run(6);
        EXPECT_EQ(w.data().DailySpinJackpotIndex(), 1);
        EXPECT_EQ(w.panel->JackpotCoin(), 1501);
        EXPECT_TRUE(w.harness().LogContains("daily spin earn jackpot 2042, reset jackpot coin"));
    }
}

// A bumper delays the whole reveal by one second for its banner. Time scale 0 must not change a
// time, so some cases run with the game clock stopped.
TEST(DailySpinPanel, TheRevealsRunOnRealTimeFromTheSlotEntry) {
    // `effect` and `nextBall` are real seconds counted from the slot entry.
    struct Case {
        int pocket;
        bool bumper;
        float timeScale;
        double effect, nextBall;
    };
    for (const Case& c : {Case{2, false, 1, 2.0, 5.0}, Case{2, true, 1, 3.0, 6.0}, Case{5, false, 0, 2.0, 5.0},
                          Case{3, false, 1, 2.0, 5.0}, Case{3, true, 0, 3.0, 6.0}}) {
        SCOPED_TRACE(testing::Message() << "pocket " << c.pocket << (c.bumper ? " with a bumper" : "") << ", time scale "
                                        << c.timeScale);
        DailySpinWorld w;
        w.Open();
        w.SetTimeScale(c.timeScale);
        const std::string coinsBefore = w.Text(w.panel->CoinText);
        w.Press();
        if (c.bumper) w.panel->UpdateMultiplier(2);
        w.launcher->DespawnBall(*w.launcher->MapBallObject());
        const double entry = w.Now();
        w.panel->BallReachSlotIndexZone(c.pocket);
        // Being blocked already at this point matters for the timing below: otherwise the event
        // "not blocked" would hold in the first frame.
        EXPECT_TRUE(w.Blocked());
        const auto times = TimesOf(w, entry,
                                   {[&] { return EffectShown(w); }, [&] { return w.launcher->HasMapBall(); },
                                    [&] { return !w.Blocked(); },
                                    [&] { return w.Text(w.panel->CoinText) != coinsBefore; }});
        // The coin counter's time is left out here because at time scale 0 nothing is expected of
        // it.
        ASSERT_TRUE(times[0] && times[1] && times[2]);
        EXPECT_NEAR(*times[0], c.effect, kFrame) << "the coin effect";
        EXPECT_NEAR(*times[1], c.nextBall, kFrame) << "the next ball";
        // The close starts 0.2 s (coins) or 0.25 s (jackpot) after the turn's end; the blocker goes off
        // when its fade of 0.25 s has completed.
        EXPECT_NEAR(*times[2], c.nextBall + (c.pocket == 3 ? 0.25 : 0.2) + 0.25, kFrame) << "the blocker off";
        if (c.timeScale == 1) {
            ASSERT_TRUE(times[3]);
            EXPECT_GE(*times[3], *times[2] - kFrame) << "the coin counter moves only at the close";
        }
        EXPECT_FALSE(w.panel->EarnRewardOverlay->GetGameObject().ActiveSelf());
        EXPECT_TRUE(w.panel->SlotTextList[c.pocket - 1]->GetGameObject().ActiveSelf()) << "the pocket's text is back";
    }
}

TEST(DailySpinPanel, TheBonusRevealGrantsTheRowAndWaitsForItsConfirmAboveTheBlocker) {
    DailySpinWorld w;
    w.Open();
    EXPECT_EQ(w.panel->Depth5->sortingLayerName, "UI") << "the confirm button's canvas sorts above the overlay";
    w.Press();
    w.spinBoard->DailySpinNodeList[1]->CheckEarnReward();  // the bonus bumper: 500 coins
    // The node is reset so that the same bumper can give a second reward within one ball.
    w.spinBoard->DailySpinNodeList[1]->ResetNode();
    w.spinBoard->DailySpinNodeList[1]->CheckEarnReward();  // a second one in the same ball: the next row
    ASSERT_TRUE(w.panel->BonusReward());
    EXPECT_EQ(w.panel->BonusReward()->RewardType, "DailySpinEnergy") << "it replaced the first";
    w.launcher->DespawnBall(*w.launcher->MapBallObject());
    const double entry = w.Now();
    w.panel->BallReachSlotIndexZone(2);
    engine::Ref<engine::Button> confirm = w.panel->BonusRewardConfirmButton;
    // The limit of 10 s leaves room for the button, which is due at 6.0 + 2.1 = 8.1 s.
    const auto times = TimesOf(w, entry, {[&] { return w.panel->BonusRewardOverlay->ActiveSelf(); },
                                          [&] { return confirm->GetGameObject().ActiveInHierarchy(); }}, 10);
    ASSERT_TRUE(times[0] && times[1]);
    EXPECT_NEAR(*times[0], 6.0, kFrame) << "after the coin reveal with a bonus";
    EXPECT_NEAR(*times[1] - *times[0], 2.1, kFrame) << "the confirm button";
    EXPECT_TRUE(w.Blocked());
    EXPECT_EQ(w.data().DailySpinEnergy(), 3) << "2 left + the bonus spin";
    EXPECT_TRUE(w.harness().LogContains("earn bonus reward DailySpinEnergy 1"));
    w.panel->OnBonusRewardConfirmButtonClick();
    w.panel->OnBonusRewardConfirmButtonClick();  // a second tap while the overlay fades changes nothing
    // Just longer than the 0.25 s fade after which the blocker goes off.
    w.Run(0.3);
    EXPECT_FALSE(w.Blocked());
    EXPECT_FALSE(w.panel->BonusReward());
    // The switch to premium takes about 2.5 s, so a switch started by the confirm would have
    // changed the mode by now.
    w.Run(3);
    EXPECT_FALSE(w.panel->IsIAP());
}

TEST(DailySpinPanel, AfterTheLastFreeSpinThePanelSwitchesToPremiumButNotWhenABonusWonASpin) {
    {
        SCOPED_TRACE("the switch's timing");
        DailySpinWorld w;
        w.Open();
        engine::GameObject& nodes = *w.spinBoard->NodeContainer;
        engine::GameObject& arrow = w.launcher->ShootArrow->GetGameObject();
        const double start = w.Now();
        // The animation is started directly, so its times count from this call and not from the
        // end of a reveal.
        w.panel->PlayToggleDailySpinAnimation(true);
        EXPECT_TRUE(w.Blocked());
        // This watch ends at 1.3 s, between the hiding at 0.5 s and the return at 1.45 s, so that
        // the hidden ball can be checked before it comes back.
        const auto times = TimesOf(w, start,
                                   {[&] { return !nodes.ActiveSelf(); }, [&] { return !arrow.ActiveSelf(); },
                                    [&] { return w.spinBoard->MiddleFrame->picture == kvx::DailySpinMap::kPremiumFramePicture; },
                                    [&] { return w.panel->IsIAP(); }},
                                   1.3);
        ASSERT_TRUE(times[0] && times[1] && times[2]);
        EXPECT_NEAR(*times[0], 0.5, kFrame) << "the bumpers hidden";
        EXPECT_NEAR(*times[1], 0.5, kFrame) << "the arrow and the ball hidden";
        EXPECT_FALSE(w.launcher->MapBallObject()->ActiveSelf());
        EXPECT_NEAR(*times[2], 1.15, kFrame) << "the frame flips";
        EXPECT_FALSE(times[3]) << "not yet switched at 1.3 s";
        // These times still count from `start`, not from the end of the first watch.
        const auto later = TimesOf(w, start, {[&] { return nodes.ActiveSelf(); }, [&] { return w.panel->IsIAP(); },
                                              [&] { return !w.Blocked(); }}, 3);
        ASSERT_TRUE(later[0] && later[1] && later[2]);
        EXPECT_NEAR(*later[0], 1.45, kFrame) << "the bumpers back";
        EXPECT_TRUE(w.launcher->MapBallObject()->ActiveSelf() && arrow.ActiveSelf());
        EXPECT_NEAR(*later[1], 1.51, kFrame) << "the panel's mode";
        EXPECT_NEAR(*later[2], 2.51, kFrame) << "the blocker off";
        EXPECT_EQ(w.Sprite(w.panel->Background), "daily_spin_panel_premium");
        EXPECT_EQ(w.Text(w.panel->SlotTextList[1]), "300") << "100 x M";
    }
    for (bool spinBonus : {false, true}) {
        SCOPED_TRACE(spinBonus ? "a free spin won by the last free spin" : "the last free spin");
        Config c;
        c.freeSpins = 1;
        DailySpinWorld w(c);
        // Row 2 of the bonus cycle is one free spin.
        if (spinBonus) w.data().SetDailySpinBonusRewardIndex(2);
        w.Open();
        w.Press();
        if (spinBonus) w.panel->UpdateHasBonusReward();
        w.launcher->DespawnBall(*w.launcher->MapBallObject());
        w.panel->BallReachSlotIndexZone(1);
        // With the bonus the confirm button appears at 8.1 s, so 8.2 s is just enough to tap it.
        // Without it the reveal has closed by 5.45 s.
        w.Run(spinBonus ? 8.2 : 5.5);
        if (spinBonus) w.panel->OnBonusRewardConfirmButtonClick();
        w.Run(3);
        // The won spin refills the count that the press emptied, so the panel stays in normal
        // mode. Without it no spin of either kind is left, and the premium button shows.
        EXPECT_EQ(w.panel->IsIAP(), !spinBonus);
        EXPECT_EQ(w.panel->DailySpinIAPButton->GetGameObject().ActiveSelf(), !spinBonus);
    }
}

TEST(DailySpinPanel, AFreeSpinGoesFirstAndAPressWithoutASpinOrABallOnlyLooksPressed) {
    Config c;
    c.freeSpins = 0;
    DailySpinWorld w(c);
    w.data().SetDailySpinIAPEnergy(2);
    w.Open();
    kvx::DailySpinPanelView& panel = *w.panel;
    EXPECT_TRUE(panel.IsIAP());
    EXPECT_EQ(w.Text(panel.DailySpinBottomText), "Premium Spin x2");
    EXPECT_FALSE(panel.DailySpinIAPButton->GetGameObject().ActiveSelf());
    // A free spin won in premium mode is spent first and paid at the premium rate.
    w.rules().EarnDailySpinEnergy(1);
    EXPECT_EQ(w.Text(panel.DailySpinBottomText), "Spin x1");
    auto paid = PaidBy(w, [&] { w.LaunchInto(2); });
    EXPECT_EQ(w.data().DailySpinEnergy(), 0);
    EXPECT_EQ(w.data().DailySpinIAPEnergy(), 2);
    ASSERT_TRUE(paid);
    EXPECT_FALSE(paid->PremiumSpin);
    // The rate follows the panel's mode and PremiumSpin follows the kind of spin spent, so a free
    // spin in premium mode pays 100 x 3 without being a premium spin.
    EXPECT_EQ(paid->Paid, 300);

    // No ball ready (the reveal runs): the pressed look and the sound only.
    const long sounds = w.Sounds("play SFX_button_general 1");
    // LaunchInto put the ball away, and the next one comes 5 s after the slot entry, so this press
    // finds none.
    panel.OnLaunchButtonDown();
    EXPECT_TRUE(panel.LaunchDown->ActiveSelf());
    EXPECT_FALSE(panel.LaunchUp->ActiveSelf());
    EXPECT_EQ(w.Sounds("play SFX_button_general 1"), sounds + 1);
    EXPECT_EQ(w.data().DailySpinIAPEnergy(), 2);
    panel.OnLaunchButtonUp();
    EXPECT_TRUE(panel.LaunchUp->ActiveSelf());
    w.Run(6);
    ASSERT_TRUE(w.launcher->HasMapBall());

    // Each round waits 6 s, past the 5 s until the next ball. A shorter wait would make the second
    // press spend nothing.
    for (int spin = 0; spin < 2; ++spin) {
        w.LaunchInto(1);
        w.Run(6);
    }
    EXPECT_EQ(w.data().DailySpinIAPEnergy(), 0);
    // After the last premium spin: the launch button stays and does nothing, no premium button, the wait.
    w.Press();
    EXPECT_TRUE(w.launcher->HasMapBall());
    EXPECT_TRUE(panel.LaunchButtonContainer->ActiveSelf());
    EXPECT_FALSE(panel.DailySpinIAPButton->GetGameObject().ActiveSelf());
    w.data().SetRemainSecondToNextDay(3700);
    // 3700 s are 1 h 1 min 40 s; the seconds are dropped, not rounded up.
    EXPECT_EQ(w.Text(panel.DailySpinBottomText), "Free spin in 1h 1m");
    // The premium button (shown once the panel reopens) adds the spins without a purchase.
    panel.Close();
    w.Open();
    EXPECT_TRUE(panel.DailySpinIAPButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel.LaunchButtonContainer->ActiveSelf());
    panel.OnDailySpinIAPButtonClick();
    EXPECT_EQ(w.data().DailySpinIAPEnergy(), 3);
    EXPECT_EQ(w.Text(panel.DailySpinBottomText), "Premium Spin x3");
    EXPECT_TRUE(panel.LaunchButtonContainer->ActiveSelf());
}

TEST(DailySpinPanel, OpeningWithBothKindsOfSpinShowsThePremiumCountAndTheCloseWaitsForTheBall) {
    DailySpinWorld w;
    w.data().SetDailySpinIAPEnergy(4);
    w.Open();
    EXPECT_FALSE(w.panel->IsIAP());
    EXPECT_EQ(w.Text(w.panel->DailySpinBottomText), "Premium Spin x4") << "the last writer wins";
    w.Press();
    // Counted after the press, which plays a sound of its own. The whole audio log is compared, so
    // any sound at all would show.
    const long sounds = w.harness().Audio().Lines().size();
    w.panel->OnCloseButtonClick();  // in flight: nothing, no sound
    EXPECT_EQ(w.harness().Audio().Lines().size(), sounds);
    EXPECT_TRUE(w.panel->IsShowing());
}

// ---- the mended faults ----------------------------------------------------------------------------------------

TEST(DailySpinPanel, WithoutTheSlotRowOrTheJackpotRowThePanelShowsZerosAndSpendsNoSpin) {
    // Each case leaves out one of the two rows. The jackpot is the slot row's third amount times
    // the jackpot row's multiplier, so it is 0 in both cases.
    struct Case {
        bool slotRow, jackpotRow;
        const char* warning;
    };
    for (const Case& c : {Case{false, true, "daily spin panel: no slot row for 1 unlocked maps"},
                          Case{true, false, "daily spin panel: no jackpot row for jackpot index 1"}}) {
        SCOPED_TRACE(c.warning);
        Config config;
        config.slotRow = c.slotRow;
        config.jackpotRow = c.jackpotRow;
        DailySpinWorld w(config);
        w.Open();
        EXPECT_TRUE(w.harness().LogContains(c.warning));
        EXPECT_EQ(w.Text(w.panel->JackpotCoinText), "0");
        if (!c.slotRow) {
            EXPECT_EQ(w.Text(w.panel->SlotTextList[1]), "0");
        }
        w.Press();
        EXPECT_EQ(w.data().DailySpinEnergy(), 3) << "no spin spent";
        EXPECT_TRUE(w.launcher->HasMapBall());
        // Long enough for growth steps, which would lift the amount above 0 if the refused press
        // had started a flight.
        w.Run(2);
        EXPECT_EQ(w.panel->JackpotCoin(), 0);
    }
    {
        SCOPED_TRACE("a jackpot index without a row later on");
        DailySpinWorld w;
        w.Open();
        w.data().SetDailySpinJackpotIndex(7);
        EXPECT_TRUE(w.harness().LogContains("daily spin panel: no jackpot row for jackpot index 7; the row of index 1 stays"));
        w.Press();
        // 1000 x 1.5 = 1500 from row 1, plus its 10 at the press. Just the rows 1 and 2 exist, so
        // index 7 has nothing to replace it with.
        EXPECT_EQ(w.panel->JackpotCoin(), 1510) << "the growth of row 1";
    }
}

TEST(DailySpinPanel, ACardBonusWithoutACardGrantsNothingAndTheOverlayClosesAsWithoutABonus) {
    DailySpinWorld w;
    w.data().SetDailySpinBonusRewardIndex(3);  // a card of rarity 9
    w.Open();
    w.Press();
    w.panel->UpdateHasBonusReward();
    // The cycle moves on although no card was drawn; if it stayed, each later bonus would meet the
    // same row again.
    EXPECT_EQ(w.data().DailySpinBonusRewardIndex(), 4) << "the row is used";
    w.launcher->DespawnBall(*w.launcher->MapBallObject());
    w.panel->BallReachSlotIndexZone(4);
    // A bonus reveal would open its overlay at 6 s and still wait for a confirm at 7 s, so the
    // checks below would catch it.
    w.Run(7);
    EXPECT_TRUE(w.harness().LogContains("daily spin panel: no card of rarity 9 to draw for the bonus; nothing is granted"));
    EXPECT_FALSE(w.panel->BonusRewardOverlay->ActiveSelf()) << "no bonus reveal";
    EXPECT_FALSE(w.Blocked());
    EXPECT_FALSE(w.panel->EarnRewardOverlay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.launcher->HasMapBall());
}

}  // namespace
