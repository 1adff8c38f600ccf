// Currencies and energy: the can-spend tests, spends and earns with their refusals and limits, the energy
// cap with its overflow stack and timer, the recharge, the shield cap and the shot coin records.
#include "RulesFixture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using kvx::UserService;
using rulestest::Energy;
using rulestest::EnergyOf;
using rulestest::EnergySeed;
using rulestest::RulesWorld;
using rulestest::SetEnergy;

// Int is the width of the energy, stack, gem, food and map piece balances tested here, and of the
// attack and steal tallies. Cases near this limit show whether a sum stops or wraps.
constexpr int kIntMax = std::numeric_limits<int>::max();
// Coins are held in 64 bits, so their saturation case needs this larger limit.
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// A world with the energy settings seeded and already loaded: InitUserRuntime has to run after the
// seed is in place, because the cap of 30, the recharge of 5 and the shield cap of 3 come from the
// configuration.
struct EnergyWorld : RulesWorld {
    EnergyWorld() : RulesWorld(EnergySeed()) { rules->InitUserRuntime(); }
    kvx::UserData& data() { return *rules->UserData(); }
};

// Reaching the cap is what resets the timer. 28 + 5 makes 33, so 30 stay as energy, 3 join the
// stack and the timer becomes 300; 10 + 5 stays below the cap and the 120 seconds left run on.
// Earning 0 still applies the cap, which is how 35 becomes 30 with 5 more in the stack.
TEST(Energy, EarningFillsUpToTheCapAndStacksTheRestWithAFullPeriodTimer) {
    struct Case {
        Energy before;
        int earn;
        Energy after;
    };
    const Case cases[] = {
        {{28, 0, 0}, 5, {30, 3, 300}},    // over the cap: the rest goes to the stack, the timer is a full period
        {{10, 0, 120}, 5, {15, 0, 120}},  // below the cap: the running timer is kept
        {{28, 2, 40}, 2, {30, 2, 300}},   // exactly the cap counts as reaching it
        {{35, 1, 0}, 0, {30, 6, 300}},    // held above a lowered cap: the surplus moves to the stack
        {{30, kIntMax - 5, 0}, 10, {30, kIntMax, 300}},  // the stack saturates
    };
    for (const Case& c : cases) {
        // A new world per case, so no energy, stack or timer carries over from the case before.
        EnergyWorld w;
        SetEnergy(w.data(), c.before);
        w.rules->EarnEnergy(c.earn);
        // The message prints the state before and the amount, since the values compared show just
        // the result.
        EXPECT_EQ(EnergyOf(w.data()), c.after) << c.before << " + " << c.earn;
    }
}

// A timer of 0 means stopped. It starts at 300 when the spend reaches energy itself: 5 from a
// stack of 3 leaves 2 to take from the 10, giving 8. A spend that the stack covers leaves the
// timer alone, and so does one of 0.
TEST(Energy, SpendingTakesStackedEnergyFirstAndStartsAStoppedTimer) {
    struct Case {
        Energy before;
        int spend;
        Energy after;
    };
    const Case cases[] = {
        {{10, 3, 0}, 5, {8, 0, 300}},    // 3 from the stack, 2 from energy; the stopped timer starts
        {{10, 7, 0}, 5, {10, 2, 0}},     // the stack covers it: energy and timer untouched
        {{10, 0, 120}, 4, {6, 0, 120}},  // a running timer keeps its value
        {{2, 0, 50}, 5, {-3, 0, 50}},    // no balance test: the callers test first
        {{10, 0, 0}, 0, {10, 0, 0}},     // nothing spent, the timer stays stopped
    };
    for (const Case& c : cases) {
        EnergyWorld w;
        SetEnergy(w.data(), c.before);
        w.rules->SpendEnergy(c.spend);
        EXPECT_EQ(EnergyOf(w.data()), c.after) << c.before << " - " << c.spend;
    }
}

// The count is a number of recharge periods, each worth 5 energy. 3 periods from 27 would give 42,
// but the 12 above the cap are dropped, unlike an earn, which stacks them. Energy already above
// the cap, such as 32, is kept as it is, and the timer restarts at 300 even then.
TEST(Energy, ARechargeFillsToTheCapNeverIntoTheStackAndRestartsTheTimer) {
    struct Case {
        Energy before;
        int count;
        Energy after;
    };
    const Case cases[] = {
        {{27, 1, 10}, 3, {30, 1, 300}},  // 3 x 5 from 27: capped at 30, nothing to the stack
        {{10, 0, 0}, 3, {25, 0, 300}},
        {{32, 0, 0}, 1, {32, 0, 300}},       // above the cap: nothing added, nothing taken
        {{0, 0, 0}, kIntMax, {30, 0, 300}},  // count x amount saturates instead of wrapping negative
    };
    for (const Case& c : cases) {
        EnergyWorld w;
        SetEnergy(w.data(), c.before);
        w.rules->RechargeEnergy(c.count);
        EXPECT_EQ(EnergyOf(w.data()), c.after) << c.before << " x " << c.count;
    }
}

TEST(Currencies, TheCanSpendTestsCompareTheBalances) {
    EnergyWorld w;
    SetEnergy(w.data(), {10, 5, 0});
    w.data().SetUserCoin(5'000'000'000);
    w.data().SetUserGem(4);
    w.data().SetUserFood(2);
    w.data().SetUserShield(1);
    w.data().SetUserMapPiece(3);

    // The two energy tests disagree on purpose of the stack: with 10 energy and 5 stacked, 12
    // fails by type name but passes CanSpendEnergy, which accepts up to 10 + 5 = 15.
    EXPECT_FALSE(w.rules->CanSpendCurrency("Energy", 12)) << "the stack does not count here";
    EXPECT_TRUE(w.rules->CanSpendEnergy(12));
    EXPECT_TRUE(w.rules->CanSpendEnergy(15));
    EXPECT_FALSE(w.rules->CanSpendEnergy(16));
    // The amount is above the 32-bit range, so a coin test that narrowed its argument would not
    // tell these two neighbours apart correctly.
    EXPECT_TRUE(w.rules->CanSpendCoin(5'000'000'000));
    EXPECT_FALSE(w.rules->CanSpendCoin(5'000'000'001));
    struct Case {
        const char* type;
        int held;
    };
    // Each balance is tried at exactly what is held and at one more. Coin is the exception: its
    // 5,000,000,000 does not fit the int field, so it is tried at the int limit, and its exact
    // edge is covered above.
    for (const Case& c : {Case{"Coin", kIntMax}, Case{"Gem", 4}, Case{"Energy", 10}, Case{"Food", 2}, Case{"Shield", 1},
                          Case{"MapPiece", 3}}) {
        EXPECT_TRUE(w.rules->CanSpendCurrency(c.type, c.held)) << c.type;
        // Adding 1 to the int limit would overflow, which is undefined for a signed int.
        if (c.held < kIntMax) {
            EXPECT_FALSE(w.rules->CanSpendCurrency(c.type, c.held + 1)) << c.type;
        }
    }
    // An amount of 0 needs no balance, so a false answer here can come just from the type not
    // being recognised.
    EXPECT_FALSE(w.rules->CanSpendCurrency("coin", 0)) << "types compare exactly";
    EXPECT_FALSE(w.rules->CanSpendCurrency("Star", 0));
}

TEST(Currencies, SpendsAndEarnsChangeTheirBalanceAndAreSaved) {
    EnergyWorld w;
    // Starting from 0 keeps the 2 shields earned below under the cap of 3; otherwise the cap would
    // hide part of the sum.
    w.data().SetUserShield(0);
    w.rules->EarnCurrency("Coin", 5'000'000'000);
    w.rules->SpendCurrency("Coin", 1000);
    w.rules->EarnCurrency("Gem", 7);
    w.rules->SpendCurrency("Gem", 2);
    w.rules->EarnCurrency("Food", 4);
    w.rules->SpendCurrency("Food", 1);
    w.rules->EarnCurrency("MapPiece", 5);
    w.rules->SpendCurrency("MapPiece", 2);
    w.rules->EarnCurrency("Shield", 2);
    w.rules->SpendCurrency("Shield", 1);
    w.rules->EarnCurrency("Energy", 3);  // 50 from the first run, over the cap of 30
    // The earn before this turns 50 + 3 into 30 energy and 23 stacked, with the timer at 300.
    // These 4 then come from the stack, which leaves 19.
    w.rules->SpendCurrency("Energy", 4);
    w.rules->EarnCurrency("Star", 9);  // unknown types do nothing
    w.rules->SpendCurrency("Star", 9);

    EXPECT_EQ(w.data().UserCoin(), 1000 + 5'000'000'000 - 1000);
    EXPECT_EQ(w.data().UserGem(), 10 + 7 - 2);
    EXPECT_EQ(w.data().UserFood(), 3 + 4 - 1);
    EXPECT_EQ(w.data().UserMapPiece(), 3);
    EXPECT_EQ(w.data().UserShield(), 1);
    EXPECT_EQ(EnergyOf(w.data()), (Energy{30, 19, 300}));
    // The many changes above touch one record, and it counts once.
    EXPECT_EQ(w.db.unitOfWork->MarkedCount(), 1u) << "the player record is marked for the next commit";
    // The queries below read the database, so the commit has to come first.
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT user_coin FROM user_data"), 5'000'000'000);
    EXPECT_EQ(w.db.Scalar("SELECT user_gem FROM user_data"), 15);
    EXPECT_EQ(w.db.Scalar("SELECT stack_energy FROM user_data"), 19);

    w.rules->ClearMapPiece();
    EXPECT_EQ(w.data().UserMapPiece(), 0);
}

TEST(Currencies, ANegativeAmountOrMoreGemsThanHeldIsRefusedWithItsWarningAndChangesNothing) {
    struct Case {
        // Takes the service as an argument because each case gets its own world, built later in
        // the loop.
        std::function<void(UserService&)> call;
        const char* line;
    };
    const Case cases[] = {
        {[](UserService& s) { s.SpendCoin(-1); }, "spend coin negative amount: -1"},
        {[](UserService& s) { s.SpendGem(-2); }, "spend gem negative amount: -2"},
        {[](UserService& s) { s.SpendEnergy(-3); }, "spend energy negative amount: -3"},
        {[](UserService& s) { s.SpendFood(-4); }, "spend food negative amount: -4"},
        {[](UserService& s) { s.SpendShield(-5); }, "spend shield negative amount: -5"},
        {[](UserService& s) { s.SpendMapPiece(-6); }, "spend map piece negative amount: -6"},
        {[](UserService& s) { s.EarnCoin(-7'000'000'000); }, "earn coin negative amount: -7000000000"},
        {[](UserService& s) { s.EarnGem(-8); }, "earn gem negative amount: -8"},
        {[](UserService& s) { s.EarnEnergy(-9); }, "earn energy negative amount: -9"},
        {[](UserService& s) { s.EarnFood(-10); }, "earn food negative amount: -10"},
        {[](UserService& s) { s.EarnShield(-11); }, "earn shield negative amount: -11"},
        {[](UserService& s) { s.EarnMapPiece(-12); }, "earn map piece negative amount: -12"},
        {[](UserService& s) { s.EarnCurrency("Gem", -13); }, "earn gem negative amount: -13"},
        {[](UserService& s) { s.SpendCurrency("Coin", -14); }, "spend coin negative amount: -14"},
        // Gems are never owed: more than the 10 held is refused whole.
        {[](UserService& s) { EXPECT_FALSE(s.SpendGem(11)); }, "spend gem amount 11 is above the 10 gems held"},
        {[](UserService& s) { EXPECT_FALSE(s.SpendCurrency("Gem", 15)); },
         "spend gem amount 15 is above the 10 gems held"},
    };
    for (const Case& c : cases) {
        EnergyWorld w;
        SetEnergy(w.data(), {10, 2, 0});
        w.data().SetUserShield(1);
        w.data().SetUserMapPiece(1);
        // Writes out the changes made by the setters above. Without it their mark would remain and
        // the count of 0 at the end could not show that the refused call marked nothing.
        w.Commit();
        // Created after the setup, so the exact comparison below concerns the refused call.
        engine::LogCapture log;
        c.call(*w.rules);
        // Comparing the whole list also fails on a second warning, for instance if both
        // EarnCurrency and the EarnGem behind it reported the same amount.
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{c.line});
        const auto& d = w.data();
        EXPECT_EQ(d.UserCoin(), 1000) << c.line;
        EXPECT_EQ(d.UserGem(), 10) << c.line;
        EXPECT_EQ(EnergyOf(d), (Energy{10, 2, 0})) << c.line;
        EXPECT_EQ(d.UserFood(), 3) << c.line;
        EXPECT_EQ(d.UserShield(), 1) << c.line;
        EXPECT_EQ(d.UserMapPiece(), 1) << c.line;
        EXPECT_EQ(w.db.unitOfWork->MarkedCount(), 0u) << c.line << ": nothing marked for saving";
    }
}

TEST(Currencies, AmountsBeyondTheBalanceWidthsSaturate) {
    EnergyWorld w;
    engine::LogCapture log;
    // A 32-bit currency earns at most the largest 32-bit value per call, with a warning.
    w.data().SetUserGem(0);
    w.rules->EarnCurrency("Gem", 5'000'000'000);
    EXPECT_EQ(w.data().UserGem(), kIntMax);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "earn Gem amount 5000000000 is above the 32-bit limit; 2147483647 is earned"));
    w.data().SetUserFood(0);
    // Cut down to 32 bits, 3,000,000,000 would become -1,294,967,296 and be refused as negative,
    // leaving the balance at 0. Limiting the amount before narrowing it avoids that.
    w.rules->EarnCurrency("Food", 3'000'000'000);
    EXPECT_EQ(w.data().UserFood(), kIntMax) << "not wrapped negative and refused";

    // Sums stop at the limits instead of wrapping.
    w.data().SetUserGem(kIntMax - 1);
    w.rules->EarnGem(5);
    EXPECT_EQ(w.data().UserGem(), kIntMax);
    // The same rule at the 64-bit limit: 1 of the 5 coins fits.
    w.data().SetUserCoin(kLongMax - 1);
    w.rules->EarnCoin(5);
    EXPECT_EQ(w.data().UserCoin(), kLongMax);
    // The lower end: map pieces are spent without a balance test, so the balance can go negative,
    // and 5 below this value would wrap round to a large positive number.
    w.data().SetUserMapPiece(std::numeric_limits<int>::min() + 1);
    w.rules->SpendMapPiece(5);
    EXPECT_EQ(w.data().UserMapPiece(), std::numeric_limits<int>::min());
}

TEST(Currencies, ShieldsStopAtTheCap) {
    struct Case {
        int held, earn, after;
    };
    // 1 + 3 gives 3, not 4. The last case adds the int limit to 2, so the cap must hold without
    // the sum overflowing first.
    for (const Case& c : {Case{1, 3, 3}, Case{1, 1, 2}, Case{0, 3, 3}, Case{2, kIntMax, 3}}) {
        EnergyWorld w;
        w.data().SetUserShield(c.held);
        w.rules->EarnShield(c.earn);
        EXPECT_EQ(w.data().UserShield(), c.after) << c.held << " + " << c.earn;
    }
    EnergyWorld w;
    EXPECT_EQ(w.rules->MaxShieldCount(), 3);
}

TEST(Currencies, ShotCoinRecordsTallyPerBuildingAndPerShot) {
    RulesWorld w;
    w.rules->AddNodeCoinRecord(7, 100);
    w.rules->AddNodeCoinRecord(7, 50);
    w.rules->AddNodeCoinRecord(3, 5'000'000'000);
    // The second amount for 7 is added to its entry, 100 + 50, rather than making a third one.
    // Entry 0 is 7, which was added first, although 3 is the smaller key.
    ASSERT_EQ(w.rules->NodeCoinRecordDict.Count(), 2u);
    EXPECT_EQ(w.rules->NodeCoinRecordDict.EntryAt(0).first, 7);
    EXPECT_EQ(w.rules->NodeCoinRecordDict.At(7).RewardType, "Coin");
    EXPECT_EQ(w.rules->NodeCoinRecordDict.At(7).RewardAmount, 150);
    EXPECT_EQ(w.rules->NodeCoinRecordDict.At(3).RewardAmount, 5'000'000'000);
    w.rules->AddAttackCoinRecord(20);
    w.rules->AddAttackCoinRecord(5);
    w.rules->AddStealCoinRecord(9);
    EXPECT_EQ(w.rules->AttackCoinRecord, 25);
    EXPECT_EQ(w.rules->StealCoinRecord, 9);
    {
        // A long run at a high launch energy: the int tallies stay at their end, with one warning each.
        engine::LogCapture log;
        // Each call passes 100,000,000,000, far beyond an int; the LL suffix makes the product
        // 64-bit. All three calls exceed the limit, yet the count below expects a single warning.
        for (int i = 0; i < 3; ++i) w.rules->AddAttackCoinRecord(2'000'000'000LL * 50);
        // The tally already holds 9, so even an amount that fits an int pushes the sum past the
        // limit.
        w.rules->AddStealCoinRecord(std::numeric_limits<int>::max());
        EXPECT_EQ(w.rules->AttackCoinRecord, std::numeric_limits<int>::max());
        EXPECT_EQ(w.rules->StealCoinRecord, std::numeric_limits<int>::max());
        EXPECT_EQ(log.Count("the attack coin record stays at 2147483647: the coins beyond it are not counted"), 1u);
        EXPECT_EQ(log.Count("the steal coin record stays at 2147483647: the coins beyond it are not counted"), 1u);
    }
    // One call clears the building entries and both tallies.
    w.rules->ResetCoinRecord();
    EXPECT_TRUE(w.rules->NodeCoinRecordDict.Empty());
    EXPECT_EQ(w.rules->AttackCoinRecord, 0);
    EXPECT_EQ(w.rules->StealCoinRecord, 0);

    w.rules->ShootEarnCoin = 5'000'000'000;
    w.rules->CheckUpdateShootMaxCoin();
    w.rules->ShootEarnCoin = 10;
    // The maximum moves only upwards: a later shot of 10 leaves the 5,000,000,000 in place until
    // it is reset.
    w.rules->CheckUpdateShootMaxCoin();
    EXPECT_EQ(w.rules->SingleShootMaxCoin, 5'000'000'000);
    w.rules->ResetSingleShootMaxCoin();
    EXPECT_EQ(w.rules->SingleShootMaxCoin, 0);

    // The flag starts false, so two toggles bring it back.
    w.rules->ToggleDisableSlotReward();
    EXPECT_TRUE(w.rules->DisableSlotReward);
    w.rules->ToggleDisableSlotReward();
    EXPECT_FALSE(w.rules->DisableSlotReward);
}

}  // namespace
