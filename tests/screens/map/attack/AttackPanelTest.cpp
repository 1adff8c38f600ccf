// The attack panel on its shipped prefab: the coins paid and the result's texts and banner by launch
// energy and attack coin buff, leaving once, and the revenge list.
#include "screens/map/attack/AttackWorld.h"

#include "framework/TextFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using attacktest::AttackWorld;

// Expects Brienne as the target, player 2, who heads the seeded attack queue. The amount arrives
// already grouped with commas, such as "1,000".
std::string Won(const std::string& coins) {
    return "You attacked <color=#e95aed>Brienne</color>'s Kingdom and won <color=#ff9f40>" + coins + "</color>";
}

// Runs until `seconds` of real time after `from`.
void RunUntil(AttackWorld& w, double from, double seconds) {
    while (w.harness().GetClock().UnscaledTime() - from < seconds - 1e-9) w.harness().RunFrames(1);
}

// Calls ShowResultContainer directly, with no strike before it, so the times below measure the
// panel's own animation. The coins are credited at once, while from launch energy 2 on the text
// starts at the map's plain amount and catches up at a later step.
TEST(AttackPanel, TheResultPaysTheMapsCoinsTimesTheLaunchEnergyAndTheBuffAndShowsTheBannerFromTwoOn) {
    struct Case {
        int launchEnergy;
        bool buff;  // the attack coin buff of 0.5 runs
        // Map 1 pays 1,000 for a won attack, so launch energy 3 with the buff gives 1000 x 3 x 1.5
        // = 4500.
        std::int64_t paid;
        std::string shownAtOnce;  // the result text as it slides in
        const char* banner;       // none below launch energy 2
        std::optional<engine::Color> shadow;  // none: unchanged
    };
    // Turns byte channels into the engine's 0 to 1 range with full opacity; the result is compared
    // for equality, so each channel must match the panel's colour exactly.
    auto bytes = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    const std::vector<Case> cases{
        {1, false, 1000, Won("1,000"), nullptr, std::nullopt},
        {1, true, 1500, Won("1,500"), nullptr, std::nullopt},  // the text shows the coins paid
        {2, false, 2000, Won("1,000"), "multiplier_2_win", bytes(3, 63, 32)},
        {3, true, 4500, Won("1,000"), "multiplier_3_win", bytes(11, 57, 118)},
        {5, false, 5000, Won("1,000"), "multiplier_5_win", bytes(71, 18, 117)},
        {10, false, 10000, Won("1,000"), "multiplier_10_win", std::nullopt},
        // The map's coins times the launch energy pass 2^31: taken in 64 bits.
        {3000000, false, 3000000000, Won("1,000"), "multiplier_3000000_win", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("launch energy " + std::to_string(c.launchEnergy) + (c.buff ? " with the buff" : ""));
        // A fresh world per case keeps the coins and the log counts of one case out of the next,
        // as the counts run from the start of a harness.
        AttackWorld w(c.buff ? attacktest::kAttackCoinBuff : "");
        w.rules().UserData()->SetLaunchEnergy(c.launchEnergy);
        w.WriteAttackMap(1, {{101, 0, 0}});
        w.Open();
        auto& panel = *w.panel;
        auto* shadow = panel.EnergyMultiplierText->GetComponent<engine::Shadow>();
        // Read before the result shows: energy 10 and 3000000 must leave the shadow in this
        // colour.
        const engine::Color before = shadow->EffectColor();
        const std::int64_t coins = w.rules().UserData()->UserCoin();
        panel.ShowResultContainer();
        // No frame has run since the call, so this moment is the zero of the animation, and the
        // checks up to the banner branch see what the call did by itself.
        const double shown = w.harness().GetClock().UnscaledTime();
        EXPECT_EQ(panel.AttackEarnCoin(), c.paid);
        EXPECT_EQ(w.rules().UserData()->UserCoin(), coins + c.paid);
        EXPECT_EQ(panel.ResultText->text, c.shownAtOnce);
        EXPECT_TRUE(w.ResultShown());
        if (!c.banner) {
            EXPECT_FALSE(w.Blocked()) << "released as the result slides in";
            EXPECT_EQ(w.Logged("attack success, earn " + std::to_string(c.paid) + " coins"), 1);
            // Two seconds outlast the whole banner animation, which ends before 1.77 s, so a
            // banner that came late would be caught here too.
            w.harness().RunSeconds(2);
            EXPECT_FLOAT_EQ(panel.EnergyMultiplierContainer->Alpha(), 0) << "no banner";
            continue;
        }
        EXPECT_TRUE(w.Blocked());
        EXPECT_EQ(panel.EnergyMultiplierBackground->GetSprite()->name, c.banner);
        EXPECT_EQ(panel.EnergyMultiplierText->text, "WIN x" + std::to_string(c.launchEnergy));
        EXPECT_EQ(shadow->EffectColor(), c.shadow.value_or(before));
        RunUntil(w, shown, 0.6);
        EXPECT_GT(panel.EnergyMultiplierContainer->Alpha(), 0.9f) << "the banner shows";
        // The pair 1.33 and 1.37 brackets the step that swaps the text and writes the log line.
        // The balance was already raised at time zero, so it is the display that waits, not the
        // payment.
        RunUntil(w, shown, 1.33);
        EXPECT_EQ(panel.ResultText->text, Won("1,000"));
        EXPECT_EQ(w.Logged("attack success, earn"), 0);
        RunUntil(w, shown, 1.37);
        EXPECT_EQ(panel.ResultText->text, Won(kvx::FormatGrouped(c.paid))) << "the coins paid at the multiplier step";
        EXPECT_EQ(w.Logged("attack success, earn " + std::to_string(c.paid) + " coins"), 1);
        EXPECT_TRUE(w.Blocked());
        RunUntil(w, shown, 1.77);
        EXPECT_FALSE(w.Blocked()) << "released when the animation ends";
    }
}

// Two confirms follow each other without a frame between them, so the second has to be refused by
// state set during the first click.
TEST(AttackPanel, TheFirstConfirmLeavesOnceAndOpensThePetsBonusChestOnce) {
    // Pet 6 has a skill chance of 1, so its chest comes without luck, and its amount of 3 agrees
    // with the chest 3 in the log line.
    for (const bool chestPet : {false, true}) {
        SCOPED_TRACE(chestPet ? "with the bonus chest pet" : "without");
        AttackWorld w(chestPet ? attacktest::kBonusChestPet : "");
        w.WriteAttackMap(1, {{101, 0, 0}});
        w.Open();
        w.panel->ShowResultContainer();
        // Lets the result finish appearing before the confirm.
        w.harness().RunSeconds(2);
        w.panel->OnConfirmButtonClick();
        w.panel->OnConfirmButtonClick();
        w.harness().RunSeconds(1);
        EXPECT_EQ(w.Sounds("play SFX_button_general 1"), 1);
        EXPECT_EQ(w.Logged("====== earn chest 3 ======"), chestPet ? 1 : 0);
        // The scene is not loaded here: the one close that went through says so once.
        EXPECT_EQ(w.Logged("cannot unload scene \"Attack\""), 1);
    }
}

// Five history rows shrink to one list row: 2 is the queue's player and already heads the list, 99
// has no configuration, and the three rows of 5 merge.
TEST(AttackPanel, TheRevengeListHasTheQueuesPlayerFirstThenEachOtherPlayerOfTheHistoryOnce) {
    AttackWorld w;
    w.WriteAttackMap(1, {{101, 0, 0}});
    // Player 5 appears under types 1 and 2, so merging must go by player and not by the type of
    // the event.
    for (const auto& [type, player] : std::vector<std::pair<int, int>>{{1, 5}, {2, 2}, {1, 5}, {3, 99}, {2, 5}})
        w.rules().AddUserHistory(type, player, 0, -60);
    w.Open();
    auto& panel = *w.panel;
    EXPECT_TRUE(panel.RevengeButton->ActiveSelf());
    // Opened twice in a row: the second call must neither double the rows nor log player 99 again.
    panel.OpenRevengeContainer();
    panel.OpenRevengeContainer();
    EXPECT_TRUE(panel.RevengeContainer->ActiveSelf());
    std::vector<std::string> rows;
    for (const auto& row : panel.RevengeElements())
        rows.push_back(row->PlayerNameText->text + ":" + row->SelectButtonText->text);
    EXPECT_EQ(rows, (std::vector<std::string>{"Brienne:Random", "Evander:Revenge"}));
    EXPECT_EQ(w.Logged("revenge list: simulated player 99 is not in the configuration; no row for it"), 1);
    panel.OnCloseRevengeButtonClick();
    EXPECT_FALSE(panel.RevengeContainer->ActiveSelf());

    // Choosing Evander: the panel closes and the next attack targets him, once.
    panel.RevengeElements()[1]->OnSelectButtonClick();
    // The panel has closed by now, so this choice and the confirm after it must not replace
    // Evander as the next target or play another click sound.
    panel.RevengeElements()[0]->OnSelectButtonClick();
    panel.OnConfirmButtonClick();
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(w.Sounds("play SFX_button_general 1"), 1);
    // The revenge changes just the target: the queue's player stays Brienne (2), because her turn
    // has not been used.
    const auto next = w.rules().GetAttackMapInfo();
    EXPECT_EQ(next->TargetPlayerId, 5);
    EXPECT_EQ(next->AttackQueuePlayerId, 2);
    // After a visit to the queue's own player the index goes from 1 to 2; here the target is 5 and
    // the queue's player is 2, so it has to stay at 1.
    w.rules().CheckUpdateFakePlayerAttackQueue();
    EXPECT_EQ(w.rules().UserFakePlayer()->AttackQueue(), 1) << "a revenge leaves the queue where it is";
}

TEST(AttackPanel, TheRevengeButtonNeedsTheInitialTutorialAndAnotherPlayerInTheHistory) {
    struct Case {
        bool initialTutorialFinished;
        std::vector<int> history;  // players of the history rows
        bool shown;
    };
    // The first case meets both conditions and each other case breaks one. In {2, 2} the history
    // is not empty, but player 2 is the queue's target already, so there is nobody else to take
    // revenge on.
    const std::vector<Case> cases{{true, {5}, true}, {false, {5}, false}, {true, {2, 2}, false}, {true, {}, false}};
    for (const Case& c : cases) {
        AttackWorld w({}, c.initialTutorialFinished);
        w.WriteAttackMap(1, {{101, 0, 0}});
        for (int player : c.history) w.rules().AddUserHistory(1, player, 0, -60);
        w.Open();
        EXPECT_EQ(w.panel->RevengeButton->ActiveSelf(), c.shown)
            << c.initialTutorialFinished << " " << c.history.size();
    }
}

}  // namespace
