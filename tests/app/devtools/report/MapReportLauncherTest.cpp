// The report launcher on the report scene of the built package: its angles, its launches that cost
// nothing, the time scale of a run, its refusals, the two report files and the stuck ball.
#include "ReportWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/SC.h"
#include "framework/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using reporttest::ReportWorld;
using Launcher = kvx::MapReportControllerView;

// The eight numbers of a line of the launch-angle report.
std::vector<long long> Numbers(const std::string& line) {
    // Cuts the line at single spaces and reads the leading number of each piece; what follows the
    // digits, such as a comma, is ignored. "90, 3, 1" gives 90, 3 and 1. A piece without a number
    // gives 0, and two spaces in a row add an extra 0, which the callers' check for eight numbers
    // would catch.
    std::vector<long long> numbers;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        numbers.push_back(std::atoll(line.substr(at, end - at).c_str()));
        at = end + 1;
    }
    return numbers;
}

TEST(MapReportLauncher, ALaunchAngleIsTheArrowRotationPlus180AndALaunchCostsNothing) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    Launcher& launcher = w.Launcher();
    auto data = w.Rules().UserData();
    const int energy = data->UserEnergy();
    const int shots = w.Rules().UserStats()->ShootCount();
    launcher.LaunchWithFixedAngle = true;
    launcher.FixedLaunchAngle = 30;
    launcher.CheckLaunchBall();
    EXPECT_FLOAT_EQ(launcher.ShootArrow->LocalEulerAngles().z, 210.0f);
    // The ball counts as gone at once, in the same call as the launch, before any frame has run.
    EXPECT_FALSE(launcher.HasMapBall());
    w.harness.RunFrames(1);
    // 210 degrees: to the left and down.
    const engine::Vec2 velocity = launcher.MapBallObject()->GetComponent<engine::Rigidbody2D>()->Velocity();
    EXPECT_LT(velocity.x, 0);
    EXPECT_EQ(data->UserEnergy(), energy) << "a report launch spends no energy";
    EXPECT_EQ(w.Rules().UserStats()->ShootCount(), shots) << "and counts no shot";
    // The counter is compared again after the shot is over, since a shot could also be counted
    // when it ends.
    ASSERT_TRUE(w.harness.RunUntil("the shot", [&] { return launcher.HasMapBall(); }));
    EXPECT_EQ(w.Rules().UserStats()->ShootCount(), shots);
}

TEST(MapReportLauncher, EveryLineHoldsItsLaunchesAtScale100AndTheFileClosesAtScale1) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    Launcher& launcher = w.Launcher();
    // The angles run from 0 to 180 inclusive in steps of 90: 0, 90 and 180. With the header that
    // makes the four lines expected below.
    launcher.ReportLaunchCount = 4;
    launcher.FixedLaunchAngle = 0;
    launcher.ReportAddAngle = 90;
    // Started with automatic launching on: the run switches it off, else its second angle never starts.
    w.Panel().UpdateAutoLaunch(true);
    std::vector<float> scales;
    // The scale is noted inside the handler, which shows that it is back at 1 by the time
    // listeners hear of the end. The single entry also shows that the end is announced once.
    auto written = launcher.RunEnded.Subscribe([&](Launcher::RunEnd end, const std::string&) {
        EXPECT_EQ(end, Launcher::RunEnd::Written);
        scales.push_back(w.harness.GetClock().TimeScale());
    });
    launcher.GenerateReport();
    EXPECT_FALSE(w.Views().MapAutoLaunch());
    EXPECT_EQ(w.harness.GetClock().TimeScale(), 100.0f);
    // The condition is evaluated again and again while frames run, so it also serves to watch the
    // scale through the whole run and not just at its start.
    ASSERT_TRUE(w.harness.RunUntil("the run", [&] {
        if (launcher.RunUnderWay()) {
            EXPECT_EQ(w.harness.GetClock().TimeScale(), 100.0f);
        }
        return !launcher.RunUnderWay();
    }));
    EXPECT_EQ(scales, std::vector<float>{1.0f});
    const auto lines = w.Lines(Launcher::kLaunchAngleReportFile);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Launcher::kLaunchAngleHeader);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<long long> n = Numbers(lines[i]);
        ASSERT_EQ(n.size(), 8u) << lines[i];
        EXPECT_EQ(n[0], static_cast<long long>(i - 1) * 90);
        // Numbers 1 to 5 are the pocket counts, as the end of the range is exclusive. Their sum
        // must equal the four launches: a drop carried over from the previous angle would make it
        // larger, a lost one smaller.
        EXPECT_EQ(std::accumulate(n.begin() + 1, n.begin() + 6, 0LL), 4) << "every drop in its own line: " << lines[i];
        EXPECT_EQ(n[6], 0) << "map 1's dungeon entrance is at level 1";
    }
    EXPECT_TRUE(launcher.HasMapBall());
}

TEST(MapReportLauncher, RefusedStartsTouchNoFile) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    Launcher& launcher = w.Launcher();
    const auto file = w.File(Launcher::kLaunchAngleReportFile);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* warning;
    };
    const Case cases[] = {
        {"no angle step", [&] { launcher.ReportAddAngle = 0; }, "ReportAddAngle is 0, not 1 or more"},
        {"no launches", [&] { launcher.ReportLaunchCount = 0; }, "ReportLaunchCount is 0, not 1 or more"},
        {"a ball in flight", [&] { launcher.CheckLaunchBall(); }, "no ball waits at the launcher"},
    };
    // Both settings are put back to values that allow a start, because the case before may have
    // spoiled one. Each case then fails for its own reason alone. The ball in flight comes last
    // and is waited for after the loop.
    for (const Case& c : cases) {
        launcher.ReportAddAngle = 5;
        launcher.ReportLaunchCount = 2;
        ASSERT_TRUE(w.harness.RunUntil("the ball back", [&] { return launcher.HasMapBall(); }));
        c.arrange();
        // Cleared so that the warning found below must come from this start and not from an
        // earlier case.
        w.harness.Log().Clear();
        launcher.GenerateReport();
        EXPECT_TRUE(w.harness.LogContains(c.warning)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        EXPECT_FALSE(launcher.RunUnderWay()) << c.what;
    }

    // A start during a run keeps the open file and its lines.
    ASSERT_TRUE(w.harness.RunUntil("the ball back", [&] { return launcher.HasMapBall(); }));
    launcher.ReportLaunchCount = 2;
    // Starts near the top of the range to keep the run short: only 170, 175 and 180 are left.
    launcher.FixedLaunchAngle = 170;
    launcher.ReportAddAngle = 5;
    launcher.GenerateReport();
    // Two lines are the header and the result for 170. They can be read while the run goes on, so
    // a line reaches the file as soon as its angle is done.
    ASSERT_TRUE(w.harness.RunUntil("the first line", [&] { return w.Lines(Launcher::kLaunchAngleReportFile).size() == 2; }));
    w.harness.Log().Clear();
    launcher.GenerateNodeCoinReport();
    launcher.GenerateReport();
    EXPECT_TRUE(w.harness.LogContains("the node-coin report does not start: a report is being written"));
    EXPECT_TRUE(w.harness.LogContains("the launch-angle report does not start: a report is being written"));
    EXPECT_FALSE(std::filesystem::exists(w.File(Launcher::kNodeCoinReportFile)));
    ASSERT_TRUE(w.RunUntilWritten());
    EXPECT_EQ(w.Lines(Launcher::kLaunchAngleReportFile).size(), 4u) << "header, 170, 175, 180";
}

TEST(MapReportLauncher, ANodeCoinRunWritesAfterItsLastBallAndLeavesAutomaticLaunchingOn) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    Launcher& launcher = w.Launcher();
    launcher.ReportLaunchCount = 5;
    // The -1 tells a handler that was not called from one called before any ball had landed.
    int landed = 0, launched = 0, landedAtEnd = -1;
    auto land = launcher.RunShotLanded.Subscribe([&] { ++landed; });
    auto launch = launcher.RunShotLaunched.Subscribe([&] { ++launched; });
    auto end = launcher.RunEnded.Subscribe([&](Launcher::RunEnd, const std::string&) { landedAtEnd = landed; });
    launcher.GenerateNodeCoinReport();
    EXPECT_TRUE(w.Views().MapAutoLaunch());
    ASSERT_TRUE(w.RunUntilWritten());
    EXPECT_EQ(landedAtEnd, 5);
    // Automatic launching sends the next ball off as the fifth one lands, which makes 5 + 1 = 6
    // launches for 5 results.
    EXPECT_EQ(launched, 6) << "the ball launched in the last step is not in the report";
    EXPECT_TRUE(w.Views().MapAutoLaunch());
    EXPECT_EQ(w.harness.GetClock().TimeScale(), 1.0f);

    const auto lines = w.Lines(Launcher::kNodeCoinReportFile);
    ASSERT_GE(lines.size(), 2u);
    auto& rules = w.Rules();
    // One line for each recorded building, then one for the attack coins and one for the steal
    // coins.
    ASSERT_EQ(lines.size(), rules.NodeCoinRecordDict.Count() + 2);
    int previous = 0;
    // Leaves out the two totals at the end. The 2 is added on the left because the size is
    // unsigned and subtracting from a small one would wrap round.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        const int id = std::atoi(lines[i].c_str());
        EXPECT_GT(id, previous) << "ascending building ids";
        previous = id;
        EXPECT_EQ(lines[i], std::to_string(id) + ", " + std::to_string(rules.NodeCoinRecordDict.At(id).RewardAmount));
    }
    EXPECT_EQ(lines[lines.size() - 2], std::to_string(rules.AttackCoinRecord));
    EXPECT_EQ(lines.back(), std::to_string(rules.StealCoinRecord));
}

TEST(MapReportLauncher, ABallThatReachesNoPocketEndsTheRunWithTheLinesSoFar) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    Launcher& launcher = w.Launcher();
    launcher.ReportLaunchCount = 1;
    launcher.FixedLaunchAngle = 170;
    launcher.ReportAddAngle = 5;
    std::string failure;
    auto end = launcher.RunEnded.Subscribe([&](Launcher::RunEnd e, const std::string& message) {
        if (e == Launcher::RunEnd::Failed) failure = message;
    });
    launcher.GenerateReport();
    ASSERT_TRUE(w.harness.RunUntil("the first line", [&] { return w.Lines(Launcher::kLaunchAngleReportFile).size() == 2; }));
    // The second angle's ball held far above the board.
    auto* body = launcher.MapBallObject()->GetComponent<engine::Rigidbody2D>();
    // A static body is not moved by gravity or contacts, so the ball stays where the next line
    // puts it and cannot drop into a pocket.
    body->SetBodyType(engine::RigidbodyType2D::Static);
    body->GetTransform().SetPosition({0, 40, 0});
    // The run is over here although it failed; the message below is what tells the two endings
    // apart.
    ASSERT_TRUE(w.RunUntilWritten());
    // Shots are numbered through the whole run: one launch at 170, so the first at 175 is shot 2.
    // The limit is in game time and passes a hundred times faster at the run's scale.
    EXPECT_EQ(failure, "shot 2 at angle 175.0 has reached no pocket 60 s of game time after its launch; the ball is at "
                       "(0.00, 40.00)");
    EXPECT_EQ(w.Lines(Launcher::kLaunchAngleReportFile).size(), 2u) << "the header and the line of 170 stay";
    EXPECT_EQ(w.harness.GetClock().TimeScale(), 1.0f);
}

TEST(MapReportLauncher, GamePacedFramesGiveAt100ThePocketsAndCoinsOfScale1) {
    // Twenty launches at 65 degrees: at scale 1 by hand, at 100 as a report run.
    struct Outcome {
        std::array<int, 5> drops{};
        std::int64_t coins = 0;
        std::int64_t maxShot = 0;
    };
    // Returns a value, so the checks inside are EXPECT and not ASSERT, which can only be used in a
    // function returning void.
    auto shoot = [](bool report) {
        // Both from the same random bytes.
        tavro::ScopedRandomByteSource bytes(std::make_shared<tavro::SeededRandomByteSource>(5));
        // Built after the random source is in place, so even the bytes drawn during its start are
        // the same for both runs.
        ReportWorld w;
        EXPECT_TRUE(w.Start());
        Launcher& launcher = w.Launcher();
        const std::int64_t before = w.Rules().UserData()->UserCoin();
        Outcome outcome;
        if (report) {
            launcher.ReportLaunchCount = 20;
            launcher.FixedLaunchAngle = 65;
            // The next angle would be 65 + 180 = 245, beyond 180, so the report consists of a
            // single line.
            launcher.ReportAddAngle = 180;
            // The counts of the one line, taken before the line clears them.
            auto landed = launcher.RunShotLanded.Subscribe([&] {
                // The remaining count still reads 1 when the last of the twenty balls lands, so
                // this is the one moment at which the counts are complete and not yet cleared.
                if (launcher.RemainLaunchCount == 1) {
                    outcome.drops = w.Panel().SlotDropCountArray;
                    outcome.maxShot = w.Rules().SingleShootMaxCoin;
                }
            });
            launcher.GenerateReport();
            EXPECT_TRUE(w.RunUntilWritten());
        } else {
            launcher.LaunchWithFixedAngle = true;
            launcher.FixedLaunchAngle = 65;
            // Set before the first launch; the launcher then goes on by itself until the count is
            // used up.
            launcher.RemainLaunchCount = 20;
            launcher.CheckLaunchBall();
            // Both parts are needed: the count says that no launch is left, the waiting ball that
            // the last shot is over and its coins are paid.
            EXPECT_TRUE(w.harness.RunUntil("twenty shots", [&] { return launcher.RemainLaunchCount == 0 && launcher.HasMapBall(); }));
            outcome.drops = w.Panel().SlotDropCountArray;
            outcome.maxShot = w.Rules().SingleShootMaxCoin;
        }
        outcome.coins = w.Rules().UserData()->UserCoin() - before;
        return outcome;
    };
    const Outcome atOne = shoot(false);
    const Outcome atHundred = shoot(true);
    EXPECT_EQ(std::accumulate(atOne.drops.begin(), atOne.drops.end(), 0), 20);
    EXPECT_EQ(atHundred.drops, atOne.drops);
    EXPECT_EQ(atHundred.coins, atOne.coins);
    EXPECT_EQ(atHundred.maxShot, atOne.maxShot);
    // Without this, two runs that earned nothing would agree and prove little.
    EXPECT_GT(atOne.coins, 0);
}

TEST(MapReportLauncher, TheDailySpinBoardReportsEveryAngleWithNoDungeonHitsAndNoBuildingCoins) {
    ReportWorld w(2, kvx::MapReportType::DailySpin);
    ASSERT_TRUE(w.Start());
    Launcher& launcher = w.Launcher();
    launcher.ReportLaunchCount = 5;
    // Five angles, 0, 45, 90, 135 and 180, so five lines and the header.
    launcher.ReportAddAngle = 45;
    launcher.GenerateReport();
    ASSERT_TRUE(w.RunUntilWritten());
    const auto lines = w.Lines(Launcher::kLaunchAngleReportFile);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<long long> n = Numbers(lines[i]);
        ASSERT_EQ(n.size(), 8u) << lines[i];
        EXPECT_EQ(n[0], static_cast<long long>(45 * (i - 1)));
        EXPECT_EQ(n[1] + n[2] + n[3] + n[4] + n[5], 5) << lines[i];
        EXPECT_EQ(n[6], 0) << "the daily-spin board has no dungeon: " << lines[i];
        EXPECT_EQ(n[7], 0) << "nor buildings: " << lines[i];
    }
}

}  // namespace
