// The map screen pays a pocket: the amount of each reward type and the moment it is granted, the effect
// and sound, the analytics of the shot, and the completion of the turn.
#include "screens/map/MapPanelWorld.h"

#include "screens/map/board/MapControllerView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using maptest::MapPanelWorld;

// The map ball launched, so a pocket can end its turn.
void Launch(MapPanelWorld& s) {
    // Energy comes first, since a launch without it is refused. A failed assert in this helper
    // ends only the helper, and the calling test would go on.
    s.SetEnergy(30);
    s.launcher->CheckLaunchMapBall();
    ASSERT_FALSE(s.launcher->HasMapBall());
}

TEST(SlotReward, CoinsAreTheTableValueTimesLaunchEnergyAndCoinMultiplierIn64BitsPaidAtOnce) {
    struct Case {
        int launchEnergy;
        float coinMultiplier;
        int amount;  // the slot's amount: the coin table of map 1 has 1 -> 40, 2 -> 200, 9 -> 2,000,000,000
        std::int64_t paid;
    };
    // The table value is multiplied first and the fraction dropped last: 200 x 3 x 1.5 = 900, and
    // 40 x 1 x 1.01 = 40.4 pays 40. The third case, 2,000,000,000 x 10, does not fit in 32 bits,
    // so the amount must be 64 bits wide all the way.
    for (const Case& c : {Case{3, 1.5f, 2, 900}, Case{1, 1.01f, 1, 40}, Case{10, 1, 9, 20'000'000'000}}) {
        SCOPED_TRACE(c.paid);
        MapPanelWorld s;
        s.rules().UpdateLaunchEnergy(c.launchEnergy);
        s.rules().UserRuntime->SetCoinMultiplier(c.coinMultiplier);
        // These 35 belong to the shot's total only. In the first case shoot_coin reports 900 + 35
        // = 935, while the slot's own statistic, the balance and the currency record take 900.
        s.rules().AddShootEarnCoin(35);  // what the buildings paid in this shot
        const std::int64_t before = s.data().UserCoin();
        // The reward is paid directly, without a ball, and the balance is read before any frame
        // runs; coins that waited for the effect would fail here.
        s.screen->SlotEarnReward("Coin", c.amount, s.Pocket(3));
        EXPECT_EQ(s.data().UserCoin(), before + c.paid) << "paid at once, before the effect";
        EXPECT_TRUE(s.b.harness().LogContains("track stats: shoot_coin_0000 " + std::to_string(c.paid + 35)));
        EXPECT_TRUE(s.b.harness().LogContains("track stats: shoot_slot_reward_Coin_0000 " + std::to_string(c.paid)));
        EXPECT_EQ(s.rules().CurrencyMoveRecord.Of(kvx::Balance::Coin, kvx::MoveSource::Slots), c.paid);
    }
}

TEST(SlotReward, TheCoinPlateAndSoundFollowThePocketsRarityAndTheTurnEndsAtTheCallback) {
    struct Case {
        int pocket;
        const char* plate;
        const char* sound;
    };
    // Pocket 3 shows Coin 2 at rarity 2, pocket 4 Coin 1 at rarity 4.
    for (const Case& c : {Case{3, "SlotEarnCoin2", "play SFX_slot_coin_2 1"}, Case{4, "SlotEarnCoin3", "play SFX_slot_coin_4 1"}}) {
        SCOPED_TRACE(c.plate);
        MapPanelWorld s;
        Launch(s);
        // The log may already hold refill lines from the setup, so the count is taken first and
        // the test looks for exactly one more.
        const long refills = s.Logged("=== slot");
        s.screen->BallReachSlotIndexZone(c.pocket, kvx::BallType::Map);
        EXPECT_EQ(s.Spawned(c.plate), 1);
        EXPECT_EQ(s.Sounds(c.sound), 1);
        // The reward line is written by the callback at the end of the effect, so it must be
        // absent right after the landing. At 1.4 seconds the effect still holds the turn and no
        // new ball is waiting.
        EXPECT_EQ(s.Logged("earn slot reward - Coin"), 0);
        s.Run(1.4);
        EXPECT_FALSE(s.launcher->HasMapBall());
        ASSERT_TRUE(s.RunUntilBallWaits());
        EXPECT_EQ(s.Logged("earn slot reward - Coin"), 1);
        EXPECT_EQ(s.Logged("=== slot"), refills + 1) << "the slot refilled once";
    }
}

TEST(SlotReward, EnergyArrivesWithItsIconBeforeTheCallbackAndAnAttackIsNotMultiplied) {
    MapPanelWorld s;
    Launch(s);
    s.rules().GetUserLaunchEnergyConfig(10)->SetActiveRemainTime(600);
    // The launch energy is raised after the ball has left: the payment uses the value at the
    // landing, 2 x 10 = 20.
    s.rules().UpdateLaunchEnergy(10);
    s.SetSlot(1, "Energy", 2, 2);
    s.SetEnergy(5);
    const int energy = s.data().UserEnergy();
    s.screen->BallReachSlotIndexZone(2, kvx::BallType::Map);
    EXPECT_EQ(s.Sounds("play SFX_slot_energy 1"), 1);
    // The grant comes with the icon, partway through the effect. Stopping at the first change of
    // energy catches the moment when the energy is there but the callback has not run.
    ASSERT_TRUE(s.harness().RunUntil("the energy icon", [&] { return s.data().UserEnergy() != energy; }));
    EXPECT_EQ(s.data().UserEnergy(), energy + 20);
    EXPECT_EQ(s.Logged("earn slot reward - Energy 20"), 0) << "the callback comes after the grant";
    ASSERT_TRUE(s.RunUntilBallWaits());
    EXPECT_EQ(s.Logged("earn slot reward - Energy 20"), 1);

    // An attack: its own amount whatever the launch energy.
    s.launcher->CheckLaunchMapBall();
    // The slot is replaced while the ball flies, so the landing finds the attack. The log line
    // names the launch energy of 10, but the amount in it stays 1.
    s.SetSlot(1, "Attack", 1, 3);
    s.screen->BallReachSlotIndexZone(2, kvx::BallType::Map);
    EXPECT_EQ(s.Logged("earn slot reward - Attack 1, reward x 10"), 1) << "logged at once";
    EXPECT_EQ(s.Spawned("SlotEarnAttack"), 1);
    // The attack mode opens only after its effect, so the test lets time pass before it looks at
    // the music and the subscriptions.
    s.Run(3);
    EXPECT_EQ(s.b.sound->CurrentMusic(), std::optional<std::string>("BG_attack")) << "the attack mode opens";
    EXPECT_EQ(s.screen->DisposableCount(), 0u) << "the screen let go of its subscriptions";
}

TEST(SlotReward, AMapPiecePocketPaysItsPiecesTimesLaunchEnergyAndKeepsItsOwnReward) {
    MapPanelWorld s(false);
    auto slot = s.rules().GetUserSlot(5);  // pocket 3: Coin 2 at rarity 2
    slot->SetMapPieceRarity(3);
    slot->SetMapPieceAmount(2);
    s.SetUp();
    EXPECT_EQ(s.Look(3), "MPIdle3");
    Launch(s);
    // The launch energy is set during the flight and counts at the landing: 2 pieces x 2 = 4.
    s.rules().UpdateLaunchEnergy(2);
    s.screen->BallReachSlotIndexZone(3, kvx::BallType::Map);
    EXPECT_EQ(s.Look(3), "MPTransitionOut3");
    EXPECT_EQ(s.Spawned("SlotEarnMapPiece"), 1);
    EXPECT_EQ(s.data().UserMapPiece(), 0) << "granted when the effect ends";
    ASSERT_TRUE(s.RunUntilBallWaits());
    EXPECT_EQ(s.data().UserMapPiece(), 4);
    // Only the map piece on the slot is used up. The Coin 2 beneath it was not paid and stays for
    // the next ball, unlike a normal landing, which refills the slot.
    EXPECT_EQ(slot->MapPieceAmount(), 0);
    EXPECT_EQ(slot->CurrentSlotRewardType(), "Coin");
    EXPECT_EQ(slot->CurrentRewardAmount(), 2);
}

TEST(SlotReward, AfterTheEnergyVideoThePocketPaysTheVideoRewardOrItsOwnWithoutARow) {
    struct Case {
        int pocket;  // 2: Coin 2 at rarity 1 (a video row: Gem 7); 3: Coin 2 at rarity 2 (no video row)
        int gems;
        std::int64_t coins;
    };
    // Launch energy is 1 here, so the amounts come straight from the tables: pocket 2 pays 7 gems
    // and no coins, pocket 3 pays its own 200 coins and no gems.
    for (const Case& c : {Case{2, 7, 0}, Case{3, 0, 200}}) {
        SCOPED_TRACE(c.pocket);
        MapPanelWorld s;
        Launch(s);
        s.data().SetEarnVideoSlotReward(true);
        const int gems = s.data().UserGem();
        const std::int64_t coins = s.data().UserCoin();
        s.screen->BallReachSlotIndexZone(c.pocket, kvx::BallType::Map);
        // The flag is cleared at the landing, before anything is paid, so one video covers one
        // pocket even when that pocket has no video reward.
        EXPECT_FALSE(s.data().EarnVideoSlotReward());
        ASSERT_TRUE(s.RunUntilBallWaits());
        EXPECT_EQ(s.data().UserGem(), gems + c.gems);
        EXPECT_EQ(s.data().UserCoin(), coins + c.coins);
        // Falling back to the pocket's own reward leaves one log line; a pocket with a video row
        // leaves none.
        EXPECT_EQ(s.Logged("the slot pays its own reward"), c.gems == 0 ? 1 : 0);
    }
}

TEST(SlotReward, ShootAnalyticsGoOutUpToShot9999InTheirOrder) {
    // The two counts stand on either side of the limit: 9999 is the last shot reported, 10000 the
    // first that is not.
    for (int shots : {9999, 10000}) {
        SCOPED_TRACE(shots);
        MapPanelWorld s;
        s.rules().UserStats()->SetShootCount(shots);
        // Remembering the log's length keeps lines written during setup out of the comparison,
        // which checks the order as well as the content.
        const std::size_t from = s.harness().Log().Texts().size();
        s.screen->SlotEarnReward("Coin", 2, s.Pocket(3));
        std::vector<std::string> stats;
        const auto texts = s.harness().Log().Texts();
        for (std::size_t i = from; i < texts.size(); ++i)
            if (texts[i].rfind("track stats: shoot_", 0) == 0) stats.push_back(texts[i]);
        if (shots == 9999) {
            EXPECT_EQ(stats, (std::vector<std::string>{"track stats: shoot_type_9999 1", "track stats: shoot_slot_9999 0",
                                                       "track stats: shoot_slot_reward_Coin_9999 200",
                                                       "track stats: shoot_coin_9999 200"}));
        } else {
            EXPECT_TRUE(stats.empty());
        }
    }
}

TEST(SlotReward, APendingAttackAtTheEndOfATurnShowsTheNoticeAndReloadsInsteadOfTheNextBall) {
    MapPanelWorld s;
    Launch(s);
    s.rules().UserHistoryList().front()->SetHistoryType(4);  // an attack came while the ball flew
    s.screen->BallReachSlotIndexZone(3, kvx::BallType::Map);
    // Three seconds cover the coin effect and the end of the turn. The reward is still paid, as
    // the last check shows; only the next ball is held back by the notice.
    s.Run(3);
    EXPECT_TRUE(s.b.views->AttackNotificationPanelView->IsShowing());
    EXPECT_FALSE(s.launcher->HasMapBall());
    EXPECT_EQ(s.Logged("earn slot reward - Coin 200"), 1);
}

TEST(SlotReward, AnUnpaidTypeOrSwitchedOffSlotRewardsRefillTheSlotAndGoOnWithoutAnEffect) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        MapPanelWorld s;
        Launch(s);
        if (disabled) s.rules().ToggleDisableSlotReward();
        // Slot 4 is pocket 5. With rewards switched off it holds Coin, a type that is normally
        // paid, so the switch alone can be what stops the payment; otherwise it holds a type this
        // screen does not pay.
        s.SetSlot(4, disabled ? "Coin" : "QuestExp", 1, 1);
        const std::int64_t coins = s.data().UserCoin();
        s.screen->BallReachSlotIndexZone(5, kvx::BallType::Map);
        // No frame has run since the landing, so a ball already waiting proves that no effect was
        // awaited.
        EXPECT_TRUE(s.launcher->HasMapBall()) << "the turn is complete at once";
        EXPECT_EQ(s.Logged("is not paid here; the turn goes on"), disabled ? 0 : 1);
        EXPECT_EQ(s.Logged("=== slot 4 updated with reward queue 14 index = 2"), 1) << "refilled from its queue";
        EXPECT_EQ(s.data().UserCoin(), coins);
        for (const char* effect : {"SlotEarnCoin1", "SlotEarnFrenzy"}) EXPECT_EQ(s.Spawned(effect), 0);
    }
}

}  // namespace
