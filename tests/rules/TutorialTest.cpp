// Tutorial state: the step rows, starting after the prerequisite, finishing once, the commit before the
// stored setting, the start-up repairs and the skips.
#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using rulestest::RulesWorld;

// Drives the tutorial rules against a seeded database of small prerequisite chains such as 801,
// 802, 803. TutorialWorld writes a previous run's rows first and then lets the rules service make
// missing rows and repair half-done ones, so a test begins after start-up. From there the tests
// start, finish or skip steps and compare three places that can differ: the cached rows, the rows
// read back by SQL, and the platform setting init_tutorial_finish. Cached progress reaches SQL at
// a commit, which finishing step 501 and the skips that complete the initial tutorial perform
// themselves.
constexpr std::string_view kTutorialSeed = R"(
INSERT INTO tutorial (tutorial_id, require_tutorial_id) VALUES
  (101, 0), (102, 101), (104, 0), (501, 0), (601, 501), (602, 601), (701, 0),
  (801, 0), (802, 801), (803, 802), (901, 0), (902, 901), (903, 902);
INSERT INTO slot_reward_queue (reward_queue, "index", slot_reward_type, reward_amount, rarity) VALUES
  (1, 1, 'Coin', 100, 1), (1, 2, 'Gem', 5, 2), (1, 3, 'Energy', 3, 3), (2, 1, 'Coin', 10, 1);
)";

using States = std::map<int, std::string>;

struct TutorialWorld : RulesWorld {
    // `stored`: the player's rows as the previous run left them; `recorded`: those already reported.
    explicit TutorialWorld(const States& stored = {}, bool withQueueCursors = true, const std::set<int>& recorded = {})
        : RulesWorld(kTutorialSeed) {
        // These rows go in by plain SQL before InitUserTutorial runs below, because that call
        // reads and repairs them; inserted later they would miss the start-up repairs.
        for (const auto& [id, state] : stored)
            db.Connection().Execute("INSERT INTO user_tutorial (tutorial_id, action_type, recorded) VALUES (" +
                                    std::to_string(id) + ", '" + state + "', " + (recorded.count(id) ? "1" : "0") +
                                    ")");
        // Leaving this out gives a player without a cursor row for reward queue 1, the case in
        // which a skip has no reward to move past.
        if (withQueueCursors) rules->InitUserSlotAndUserRewardQueue();
        rules->InitUserTutorial();
    }
    std::string State(int id) { return rules->GetUserTutorial(id)->ActionType(); }
    States All() {
        States states;
        for (const auto& [id, row] : rules->UserTutorialDict()) states[id] = row->ActionType();
        return states;
    }
    int InitTutorialSetting() { return engine::Platform::Current().GetSettings().GetInt("init_tutorial_finish"); }
    std::string StoredState(int id) {
        return db.Text("SELECT action_type FROM user_tutorial WHERE tutorial_id = " + std::to_string(id));
    }
};

TEST(Tutorial, AStepStartsOnceAfterItsPrerequisiteAndFinishesFromAnyState) {
    TutorialWorld w;
    auto& rules = *w.rules;
    for (const auto& [id, state] : w.All()) EXPECT_EQ(state, "None") << id;
    EXPECT_EQ(w.All().size(), 13u);
    EXPECT_FALSE(rules.IsInitTutorialFinished());
    EXPECT_FALSE(rules.IsAllTutorialFinished());
    EXPECT_TRUE(rules.HasTutorialActivated());
    EXPECT_EQ(rules.GetUserTutorial(102)->Tutorial(), rules.GetTutorial(102));

    // Attached before the first attempt on 102, so the count of 1 checked below covers the refused
    // start, the real one and the repeat: refused calls raise no notice.
    rulestest::NoticeCounter notices(rules.GetUserTutorial(102), kvx::UserTutorial::ActionTypeProperty);
    EXPECT_TRUE(rules.CheckStartTutorial(101));
    EXPECT_FALSE(rules.CheckStartTutorial(102)) << "its prerequisite is only started";
    EXPECT_EQ(w.State(102), "None");
    EXPECT_FALSE(rules.CheckStartTutorial(101));
    EXPECT_TRUE(rules.IsTutorialStarted(101));
    rules.CheckFinishTutorial(101);
    EXPECT_TRUE(rules.IsTutorialFinished(101));
    EXPECT_TRUE(rules.GetUserTutorial(101)->Recorded());
    EXPECT_TRUE(rules.CheckStartTutorial(102));
    EXPECT_FALSE(rules.CheckStartTutorial(102));
    EXPECT_EQ(notices.Count(), 1);

    rules.CheckFinishTutorial(104);  // from "None"
    rules.CheckFinishTutorial(104);
    EXPECT_EQ(w.State(104), "Finished");
    EXPECT_EQ(w.InitTutorialSetting(), 0) << "only the initial tutorial's last step writes it";
    EXPECT_EQ(w.StoredState(104), "None") << "saved, not yet committed";
    w.Commit();
    EXPECT_EQ(w.StoredState(104), "Finished");
    EXPECT_EQ(w.StoredState(102), "Started");
}

TEST(Tutorial, FinishingTheInitialTutorialCommitsTheProgressBeforeTheSettingIsWritten) {
    TutorialWorld w;
    // This other step is left started and uncommitted, so that finding it on file later shows the
    // commit takes the pending progress with it, not just step 501.
    w.rules->CheckStartTutorial(104);
    w.rules->CheckFinishTutorial(501);
    // Without any commit of the caller, the steps are on file.
    EXPECT_EQ(w.StoredState(501), "Finished");
    EXPECT_EQ(w.StoredState(104), "Started");
    // A SQLite connection can read its own uncommitted writes, so the two reads above would not
    // prove a commit; the closed transaction does.
    EXPECT_FALSE(w.db.Connection().IsInTransaction());
    EXPECT_EQ(w.InitTutorialSetting(), 1);
    EXPECT_TRUE(w.rules->IsInitTutorialFinished());
}

TEST(Tutorial, StartUpRepairsStepsThePreviousRunLeftHalfDone) {
    struct Case {
        States stored, expected;
    };
    // In the first case 601 and 701 are finished for the player while 602 falls back to None. With
    // 801 finished but 803 not yet started, that chain restarts at 801 and 802 is cleared; with
    // 902 finished and 903 started, 903 is finished instead. In the second case 803 is finished
    // after a finished 802 although 801 is None, whereas 903 stays Started behind a 902 at None.
    const Case cases[] = {
        {{{101, "Started"},
          {601, "Started"},
          {602, "Started"},
          {701, "Started"},
          {801, "Finished"},
          {802, "Started"},
          {803, "None"},
          {901, "Finished"},
          {902, "Finished"},
          {903, "Started"}},
         {{101, "Started"},
          {601, "Finished"},
          {602, "None"},
          {701, "Finished"},
          {801, "Started"},
          {802, "None"},
          {803, "None"},
          {901, "Finished"},
          {902, "Finished"},
          {903, "Finished"}}},
        {{{801, "None"}, {802, "Finished"}, {803, "Started"}, {901, "Started"}, {902, "None"}, {903, "Started"}},
         {{801, "None"}, {802, "Finished"}, {803, "Finished"}, {901, "Started"}, {902, "None"}, {903, "Started"}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TutorialWorld w(cases[i].stored);
        for (const auto& [id, state] : cases[i].expected) EXPECT_EQ(w.State(id), state) << "case " << i << " " << id;
        EXPECT_EQ(w.State(102), "None") << "a row made at start-up";
        // Repeats the comparison on the stored rows: a repair made in the cache without being
        // marked for saving would pass above and fail here.
        w.Commit();
        for (const auto& [id, state] : cases[i].expected)
            EXPECT_EQ(w.StoredState(id), state) << "case " << i << " " << id;
    }
}

TEST(Tutorial, SkipsFinishTheirStepsAndMoveTheTutorialQueuePastItsEnd) {
    using Skip = void (kvx::UserService::*)();
    struct Case {
        const char* name;
        Skip skip;
        bool withCursor;
        // Tells by id which steps the skip must finish; the others must stay None. For example id
        // < 502 picks 101, 102, 104 and 501.
        std::function<bool(int)> finishes;
        bool initFinished;
    };
    const Case cases[] = {
        {"init", &kvx::UserService::SkipInitTutorial, true, [](int id) { return id < 502; }, true},
        {"all", &kvx::UserService::SkipAllTutorial, true, [](int) { return true; }, true},
        {"card and pet", &kvx::UserService::SkipCardAndPetTutorial, true, [](int id) { return id > 800; }, false},
        {"init without queue cursor", &kvx::UserService::SkipInitTutorial, false, [](int id) { return id < 502; },
         true},
    };
    for (const Case& c : cases) {
        TutorialWorld w({}, c.withCursor);
        auto& rules = *w.rules;
        const bool queueBefore = rules.HasTutorialSlotRewardQueue();
        engine::LogCapture log;
        (rules.*c.skip)();
        for (const auto& [id, state] : w.All())
            EXPECT_EQ(state, c.finishes(id) ? "Finished" : "None") << c.name << " " << id;
        for (const auto& [id, row] : rules.UserTutorialDict()) EXPECT_FALSE(row->Recorded()) << c.name << " " << id;
        EXPECT_EQ(rules.IsInitTutorialFinished(), c.initFinished) << c.name;
        EXPECT_EQ(w.InitTutorialSetting(), c.initFinished ? 1 : 0) << c.name;
        // An attempt to send an event without an analytics client logs a line starting with "track
        // stats", so its absence shows that the skips do not even try.
        EXPECT_FALSE(log.Contains("track stats")) << c.name;
        if (!c.withCursor) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                                "reward queue 1 has no cursor row; there is no tutorial reward to skip"));
            continue;
        }
        EXPECT_TRUE(queueBefore);
        EXPECT_EQ(rules.HasTutorialSlotRewardQueue(), !c.initFinished) << c.name;
        // Queue 1 is seeded with indexes 1 to 3, so 4 is one past its end, where
        // HasTutorialSlotRewardQueue turns false; the card and pet skip leaves the cursor at 1.
        EXPECT_EQ(rules.GetUserSlotRewardQueue(1)->CurrentIndex(), c.initFinished ? 4 : 1) << c.name;
        if (!c.initFinished) continue;
        // On file together with the setting.
        EXPECT_EQ(w.StoredState(501), "Finished") << c.name;
        EXPECT_EQ(w.db.Scalar("SELECT current_index FROM user_slot_reward_queue WHERE reward_queue = 1"), 4) << c.name;
    }
}

TEST(Tutorial, AStepWithoutAPlayerRowIsRefusedWithALogLine) {
    TutorialWorld w;
    engine::LogCapture log;
    EXPECT_FALSE(w.rules->CheckStartTutorial(999));
    w.rules->CheckFinishTutorial(999);
    EXPECT_FALSE(w.rules->IsTutorialStarted(999));
    EXPECT_FALSE(w.rules->IsTutorialFinished(999));
    EXPECT_EQ(log.Count("tutorial 999 has no player row"), 4u);
    EXPECT_EQ(w.rules->GetTutorial(999), nullptr);
    EXPECT_EQ(w.rules->GetUserTutorial(999), nullptr);
    EXPECT_EQ(w.All().size(), 13u);
}

TEST(TutorialAnalytics, TheFirstFinishOfAStepSendsItsPaddedEventOnce) {
    // 801 was finished and reported before; the start-up repair starts its chain again.
    TutorialWorld w({{801, "Finished"}, {802, "None"}}, true, {801});
    auto& rules = *w.rules;
    const auto analytics = rulestest::RecordAnalytics();
    // Four instead of the first-run count of 1, so the value sent with the events can be traced to
    // this field.
    rules.UserStats()->SetSessionCount(4);

    ASSERT_EQ(w.State(801), "Started");
    rules.CheckFinishTutorial(101);
    rules.CheckFinishTutorial(104);
    rules.CheckFinishTutorial(104);
    rules.CheckFinishTutorial(801);
    // The repeat on 104 sends nothing, and neither does 801: its stored recorded flag survives the
    // repair that set it back to Started.
    EXPECT_EQ(analytics->Sent(),
              (rulestest::SentEvents{{"funnel_a_tutorial_101", "4"}, {"funnel_a_tutorial_104", "4"}}));
}

}  // namespace
