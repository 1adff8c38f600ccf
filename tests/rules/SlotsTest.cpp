// Slots and reward queues: the player's slots and cursors, each refill from the right source in its order
// (a paid rider, the tutorial queue, the map-piece countdown, a bought queue, the regular queues), the
// incomplete configurations, the videos of the day and the gem price of map pieces.
#include "RulesFixture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using rulestest::NoticeCounter;
using rulestest::RulesWorld;

// Slots 1-4 draw from queues 11 (no login), 12 (login), 13 and 14 (the same with stacked energy); slot 5
// has no configuration. Queues 20 and 21 are bought queues; queue 30 has a gap at position 2.
constexpr std::string_view kSlotSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('VideoButtonWatchCount', 3), ('PaidVideoButtonWatchCount', 5.5);
INSERT INTO map (map_id, require_map_id, watch_video_earn_coin, paid_watch_video_earn_coin) VALUES
  (1, 0, 200, 400), (2, 0, 0, 400), (3, 0, 200, 0);
INSERT INTO slot_config (slot, no_fb_reward_queue, reward_queue, no_fb_stack_energy_reward_queue, stack_energy_reward_queue)
  VALUES (1, 11, 12, 13, 14), (2, 11, 12, 13, 14), (3, 11, 12, 13, 14), (4, 11, 12, 13, 14);
INSERT INTO slot_reward_queue (reward_queue, "index", slot_reward_type, reward_amount, rarity) VALUES
  (1, 1, 'Coin', 100, 1), (1, 2, 'Gem', 5, 2), (1, 3, 'Energy', 3, 3),
  (2, 1, 'Coin', 200, 2), (2, 2, 'Shield', 1, 3),
  (3, 1, 'Coin', 300, 3), (3, 2, 'Attack', 1, 4),
  (11, 1, 'Coin', 11, 1), (11, 2, 'Coin', 12, 1), (11, 3, 'Steal', 1, 5),
  (12, 1, 'Coin', 21, 2), (13, 1, 'Coin', 31, 3), (14, 1, 'Frenzy', 1, 4),
  (20, 1, 'Gem', 50, 5), (20, 2, 'Gem', 60, 5), (21, 1, 'Gem', 70, 5),
  (30, 1, 'Coin', 1, 1), (30, 3, 'Coin', 3, 1);
INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount) VALUES (1, 3, 4, 2), (2, 2, 5, 5);
INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count, rarity) VALUES (1, 7, 1);
INSERT INTO video_slot_reward (watch_count, rarity, slot_reward_type, reward_amount) VALUES (1, 2, 'Coin', 500), (2, 2, 'Gem', 9);
INSERT INTO map_slot_reward_coin (map_id, reward_amount, final_reward_amount) VALUES (1, 100, 250), (1, 100, 999);
INSERT INTO slot_index (map_id, slot, "index") VALUES (1, 1, 3), (1, 2, 1);
INSERT INTO map_piece_gem_config (gem_per_map_piece, remain_amount) VALUES (1.5, 10), (2, 10);
INSERT INTO tutorial (tutorial_id) VALUES (501);
)";

// Start-up runs in the constructor because the helpers look up slots and queue cursors straight
// away, and the video test looks up tutorial 501. A test of start-up itself must build a plain
// RulesWorld instead, as the first test does.
struct SlotWorld : RulesWorld {
    explicit SlotWorld(std::string_view seed = kSlotSeed) : RulesWorld(seed) {
        rules->InitUserSlotAndUserRewardQueue();
        rules->InitUserTutorial();
    }
    std::shared_ptr<kvx::UserSlot> Slot(int slot) { return rules->GetUserSlot(slot); }
    // Dereferences the cursor row without a check, so the queue must exist in the seed. The cursor
    // names the position to be taken next, not the one last taken.
    int Cursor(int queue) { return rules->GetUserSlotRewardQueue(queue)->CurrentIndex(); }
    // Queue 1 has positions 1 to 3, so a cursor of 4 stands past its end and the queue counts as
    // used up. Without this call the first three refills would draw from queue 1 whatever source
    // the test is about.
    void SkipTutorialQueue() { rules->GetUserSlotRewardQueue(1)->SetCurrentIndex(4); }
    // Refills a slot and answers the lines the slot rules logged (not those of the rules it calls on).
    std::vector<std::string> Refill(int slot, bool earnMapPiece = false) {
        // The capture opens just before the refill, so the answer holds no lines from setup or
        // from earlier refills.
        engine::LogCapture log;
        rules->UpdateSlot(Slot(slot), earnMapPiece, false);
        // A line is kept when it begins with one of these texts. A new message of the slot rules
        // with another beginning would be dropped silently, and the exact comparisons in the tests
        // would not notice it.
        static const std::string_view kOwnLines[] = {
            "=== ",  "map piece reward remain shoot count: ", "reward queue ", "iap reward queue ",
            "slot ", "map piece slot reward queue "};
        std::vector<std::string> lines;
        for (const auto& line : log.Texts())
            for (std::string_view start : kOwnLines)
                if (line.rfind(start, 0) == 0) {
                    // Keeps the order in which the rules logged, which the tests rely on to show
                    // which source was asked first.
                    lines.push_back(line);
                    break;
                }
        return lines;
    }
    // Checks the slot's own reward and not the map-piece rider, which has its own amount and
    // rarity and is checked separately.
    void ExpectShows(int slot, const std::string& type, int amount, int rarity) {
        EXPECT_EQ(Slot(slot)->CurrentSlotRewardType(), type) << "slot " << slot;
        EXPECT_EQ(Slot(slot)->CurrentRewardAmount(), amount) << "slot " << slot;
        EXPECT_EQ(Slot(slot)->CurrentRarity(), rarity) << "slot " << slot;
    }
};

using Lines = std::vector<std::string>;

// Running start-up twice shows that it can be repeated: the second run must add no rows and move
// no cursor. The ten cursors belong to queues 1, 2, 3, 11, 12, 13, 14, 20, 21 and 30.
TEST(SlotsStartUp, OneCursorPerQueueAndFiveSlotsLinkedToTheirConfiguration) {
    RulesWorld w(kSlotSeed);
    engine::LogCapture log;
    for (int run = 0; run < 2; ++run) w.rules->InitUserSlotAndUserRewardQueue();
    // Counts rows in the database without a commit by the test, so start-up must already have
    // inserted them.
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_slot_reward_queue"), 10);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_slot_reward_queue WHERE current_index = 1"), 10);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_slot"), 5);
    EXPECT_EQ(w.rules->UserSlotList().size(), 5u);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(w.rules->GetUserSlot(slot)->SlotConfig(), w.rules->GetSlotConfig(slot)) << slot;
    // Slot 5 still gets its row although it has no configuration, so code that follows the link
    // from a slot must expect null.
    EXPECT_EQ(w.rules->GetUserSlot(5)->SlotConfig(), nullptr);
    EXPECT_EQ(log.Count("slot 5 has no slot config"), 2u) << "once per start-up";
}

TEST(SlotsRefill, TheTutorialQueueComesFirstAcrossSlotsThenTheRegularQueue) {
    SlotWorld w;
    // Turned on so that the countdown could run; the check further down that it still stands at 3
    // then shows that the tutorial queue holds it back.
    w.rules->UserStats()->SetShowMapPieceRequirement(true);
    EXPECT_TRUE(w.rules->HasTutorialSlotRewardQueue());
    EXPECT_EQ(w.Refill(1), Lines{"=== slot 1 updated with tutorial reward queue 1 index = 1, rarity = 1"});
    EXPECT_EQ(w.Refill(2), Lines{"=== slot 2 updated with tutorial reward queue 1 index = 2, rarity = 2"});
    // Two of the three positions are taken and the cursor is at 3, so one tutorial reward is still
    // left for whichever slot is refilled next.
    EXPECT_TRUE(w.rules->HasTutorialSlotRewardQueue());
    EXPECT_EQ(w.Refill(3), Lines{"=== slot 3 updated with tutorial reward queue 1 index = 3, rarity = 3"});
    EXPECT_FALSE(w.rules->HasTutorialSlotRewardQueue());
    w.ExpectShows(1, "Coin", 100, 1);
    w.ExpectShows(2, "Gem", 5, 2);
    w.ExpectShows(3, "Energy", 3, 3);
    EXPECT_EQ(w.rules->UserData()->MapPieceRewardRemainShootCount(), 3) << "no countdown while the tutorial lasts";

    // The first refill after the tutorial does two things in this order: it counts down from 3 to
    // 2, then draws from queue 11, the one for a player without login or stacked energy.
    EXPECT_EQ(w.Refill(4), (Lines{"map piece reward remain shoot count: 2",
                                  "=== slot 4 updated with reward queue 11 index = 1, rarity = 1"}));
    EXPECT_EQ(w.Cursor(1), 4) << "queue 1 never wraps";
    w.Commit();
    // Cursor and slot changes are read from the database after the commit, which shows that the
    // refill saved both rows and did not just change them in memory.
    EXPECT_EQ(w.db.Scalar("SELECT current_index FROM user_slot_reward_queue WHERE reward_queue = 1"), 4);
    EXPECT_EQ(w.db.Text("SELECT current_slot_reward_type FROM user_slot WHERE slot = 3"), "Energy");
}

TEST(SlotsRefill, TheRegularQueueFollowsLaunchEnergyStackedEnergyAndSocialLogin) {
    SlotWorld w;
    w.SkipTutorialQueue();
    struct Case {
        int launchEnergy, stackEnergy;
        bool loggedIn;
        std::string line;
    };
    // The order of the rows matters, because one world serves them all and the cursors carry on.
    // Launch energies 3, 5 and 10 share queue 3, which has two rows, so they take index 1, index 2
    // and index 1 again. Queue 12 has a single row and gives index 1 both times.
    const Case cases[] = {
        {1, 0, false, "=== slot 1 updated with reward queue 11 index = 1, rarity = 1"},
        {1, 0, true, "=== slot 1 updated with reward queue 12 index = 1, rarity = 2"},
        {1, 2, false, "=== slot 1 updated with reward queue 13 index = 1, rarity = 3"},
        {1, 1, true, "=== slot 1 updated with reward queue 14 index = 1, rarity = 4"},
        {1, -1, true, "=== slot 1 updated with reward queue 12 index = 1, rarity = 2"},
        {2, 5, true, "=== slot 1 updated with reward queue 2 index = 1, rarity = 2"},
        {3, 0, false, "=== slot 1 updated with reward queue 3 index = 1, rarity = 3"},
        {5, 0, true, "=== slot 1 updated with reward queue 3 index = 2, rarity = 4"},
        {10, 1, false, "=== slot 1 updated with reward queue 3 index = 1, rarity = 3"},
    };
    // With launch energy 1 the slot's own four queues decide, and a stacked energy of -1 counts as
    // none. From 2 upwards login and stacked energy no longer matter: 2 reads queue 2, and 3 or
    // more reads queue 3.
    for (const Case& c : cases) {
        w.rules->UserData()->SetLaunchEnergy(c.launchEnergy);
        w.rules->UserData()->SetStackEnergy(c.stackEnergy);
        w.rules->UserStats()->SetFBConnected(c.loggedIn);
        EXPECT_EQ(w.Refill(1), Lines{c.line}) << c.launchEnergy << " " << c.stackEnergy << " " << c.loggedIn;
    }
}

TEST(SlotsRefill, AllSlotsShareAQueuesCursorWhichWrapsAfterItsLastRow) {
    SlotWorld w;
    w.SkipTutorialQueue();
    w.rules->UserData()->SetLaunchEnergy(2);
    // Five draws from the two rows of queue 2 take positions 1, 2, 1, 2, 1. Slots 1 and 5
    // therefore show the same coin reward, and position 2 is next.
    for (int slot = 1; slot <= 5; ++slot) w.Refill(slot);  // slot 5 too: launch energy 2 needs no slot queue
    w.ExpectShows(1, "Coin", 200, 2);
    w.ExpectShows(2, "Shield", 1, 3);
    w.ExpectShows(5, "Coin", 200, 2);
    EXPECT_EQ(w.Cursor(2), 2);

    w.rules->UserData()->SetLaunchEnergy(1);
    // The third amount, 1, is the Steal row of queue 11; the fourth is the first row again after
    // the wrap.
    const int amounts[] = {11, 12, 1, 11};
    for (int amount : amounts) {
        w.Refill(1);
        EXPECT_EQ(w.Slot(1)->CurrentRewardAmount(), amount);
    }
    // The four refills above left the cursor at 2. These two take positions 2 and 3, so the wrap
    // happens on the second of them.
    w.Refill(2);
    w.Refill(3);
    EXPECT_EQ(w.Cursor(11), 1) << "stored as 1 right after the last position was taken";
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT current_index FROM user_slot_reward_queue WHERE reward_queue = 11"), 1);
}

TEST(SlotsRefill, TheMapPieceCountdownAttachesARiderAndStandsStillWhileOneIsOnTheBoard) {
    SlotWorld w;
    w.SkipTutorialQueue();
    // Taken by reference, so the checks below read the live record after every refill rather than
    // a copy made here.
    auto& data = *w.rules->UserData();
    EXPECT_EQ(w.Refill(1), Lines{"=== slot 1 updated with reward queue 11 index = 1, rarity = 1"})
        << "no countdown before the requirement is shown";
    EXPECT_EQ(data.MapPieceRewardRemainShootCount(), 3);

    w.rules->UserStats()->SetShowMapPieceRequirement(true);
    // From here on a refill does two separate things: it lowers the countdown and it draws from
    // queue 11. The cursor of queue 11 goes on from the earlier refill, which was not counted but
    // did take index 1.
    EXPECT_EQ(w.Refill(1), (Lines{"map piece reward remain shoot count: 2",
                                  "=== slot 1 updated with reward queue 11 index = 2, rarity = 1"}));
    EXPECT_EQ(w.Refill(2), (Lines{"map piece reward remain shoot count: 1",
                                  "=== slot 2 updated with reward queue 11 index = 3, rarity = 5"}));
    // The third counted refill attaches the rider to the slot being refilled, which then takes its reward.
    EXPECT_EQ(w.Refill(3), (Lines{"map piece reward remain shoot count: 0",
                                  "=== slot 3 updated with map piece reward 0 index = 1, rarity = 4",
                                  "=== slot 3 updated with reward queue 11 index = 1, rarity = 1"}));
    EXPECT_EQ(w.Slot(3)->MapPieceAmount(), 2);
    EXPECT_EQ(w.Slot(3)->MapPieceRarity(), 4);
    w.ExpectShows(3, "Coin", 11, 1);
    // Attaching the rider of row 1 moves the rider queue to row 2 and loads the countdown from
    // that next row, whose shoot count is 2. The row just used no longer matters.
    EXPECT_EQ(data.MapPieceSlotRewardQueueIndex(), 2);
    EXPECT_EQ(data.MapPieceRewardRemainShootCount(), 2);

    // The countdown is held for the whole board: slot 3 carries the rider, yet a refill of slot 1
    // does not count either.
    EXPECT_EQ(w.Refill(1), Lines{"=== slot 1 updated with reward queue 11 index = 2, rarity = 1"})
        << "the countdown stands still while a rider is on the board";

    // Paying the rider takes nothing from any queue and shows the slot's own reward again.
    NoticeCounter rarity(w.Slot(3), kvx::UserSlot::CurrentRarityProperty);
    EXPECT_EQ(w.Refill(3, true), Lines{});
    EXPECT_EQ(rarity.Count(), 1);
    EXPECT_EQ(w.Slot(3)->MapPieceAmount(), 0);
    EXPECT_EQ(w.Slot(3)->MapPieceRarity(), 0);
    w.ExpectShows(3, "Coin", 11, 1);
    // Still 3, as the refill of slot 1 left it, so paying the rider used up no position of queue
    // 11.
    EXPECT_EQ(w.Cursor(11), 3);

    // The rider queue wraps after its last row.
    w.Refill(1);
    w.Refill(1);
    EXPECT_EQ(w.Slot(1)->MapPieceAmount(), 5);
    EXPECT_EQ(data.MapPieceSlotRewardQueueIndex(), 1);
    EXPECT_EQ(data.MapPieceRewardRemainShootCount(), 3);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT map_piece_amount FROM user_slot WHERE slot = 1"), 5);
    EXPECT_EQ(w.db.Scalar("SELECT map_piece_reward_remain_shoot_count FROM user_data"), 3);
}

// A row with a shoot count of 0 is reported by the configuration check but still works. The seed
// has no slot configuration, so the rider is the only thing the refill can be judged by here.
TEST(SlotsRefill, ACountdownAtOrBelowZeroIsDueSoAShootCountOfZeroKeepsRidersComing) {
    SlotWorld w(R"(INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount)
                   VALUES (1, 0, 2, 1), (2, 4, 3, 1);)");
    engine::LogCapture log;
    w.rules->CheckMapPieceSlotRewardQueue();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), Lines{"MapPieceSlotRewardQueue index 1 wrong RequireShootCount"});

    w.rules->UserStats()->SetShowMapPieceRequirement(true);
    // A count already below zero must lead to a rider as well; a test for exactly zero would never
    // be met again once the count had passed it. Row 1 is attached and the countdown becomes 4,
    // from row 2.
    w.rules->UserData()->SetMapPieceRewardRemainShootCount(-3);
    w.Refill(1);
    EXPECT_EQ(w.Slot(1)->MapPieceAmount(), 1);
    EXPECT_EQ(w.rules->UserData()->MapPieceRewardRemainShootCount(), 4);
}

TEST(SlotsRefill, ABoughtQueueFillsTheNextRefillsThenEnds) {
    SlotWorld w;
    w.SkipTutorialQueue();
    auto& rules = *w.rules;
    auto& data = *rules.UserData();
    engine::LogCapture log;
    // Starting a queue logs two lines, one for putting it in force and one for setting its cursor
    // back to 1. The steps below tell the two apart.
    rules.CheckStartIAPSlotRewardQueue(20);
    EXPECT_EQ(log.Texts(), (Lines{"===== start iap slot reward queue 20", "===== reset iap slot reward queue 20"}));
    // The map-piece countdown runs before the bought queue is asked.
    rules.UserStats()->SetShowMapPieceRequirement(true);
    EXPECT_EQ(w.Refill(1), (Lines{"map piece reward remain shoot count: 2",
                                  "=== slot 1 updated with iap reward queue 20 index = 1, rarity = 5"}));
    rules.UserStats()->SetShowMapPieceRequirement(false);
    // Taking the last row ends the queue before the slot's own line is logged, yet the slot still
    // receives that row's 60 gems.
    EXPECT_EQ(w.Refill(4), (Lines{"=== iap queue 20 finished.",
                                  "=== slot 4 updated with iap reward queue 20 index = 2, rarity = 5"}));
    w.ExpectShows(4, "Gem", 60, 5);
    // Zero means that no bought queue is in force. The cursor is already back at 1, so a later
    // start begins with the first row.
    EXPECT_EQ(data.CurrentIAPSlotRewardQueue(), 0);
    EXPECT_EQ(w.Cursor(20), 1);
    EXPECT_EQ(w.Refill(1), Lines{"=== slot 1 updated with reward queue 11 index = 1, rarity = 1"});

    // The same number restarts it, a higher one replaces it (whose cursor stays), a lower one is ignored.
    struct Step {
        int queue;
        Lines lines;
        int inForce;
    };
    rules.CheckStartIAPSlotRewardQueue(20);
    w.Refill(1);
    // The restart below is only visible if the cursor has left position 1, so the test stops here
    // if it has not.
    ASSERT_EQ(w.Cursor(20), 2);
    // The steps build on each other. Queue 20 restarts while it is in force, but is ignored once
    // 21 has replaced it. Queue 99 is higher than 21 and would replace it, but without a cursor
    // row it is refused and 21 stays.
    const Step steps[] = {
        {20, {"===== reset iap slot reward queue 20"}, 20},
        {21, {"===== start iap slot reward queue 21", "===== reset iap slot reward queue 21"}, 21},
        {20, {}, 21},
        {0, {}, 21},
        {99, {"iap reward queue 99 has no cursor row; it is not started"}, 21},
    };
    for (const Step& s : steps) {
        log.Clear();
        rules.CheckStartIAPSlotRewardQueue(s.queue);
        EXPECT_EQ(log.Texts(), s.lines) << s.queue;
        EXPECT_EQ(data.CurrentIAPSlotRewardQueue(), s.inForce) << s.queue;
    }
    EXPECT_EQ(w.Cursor(20), 1) << "restarted, then left";

    // A stored queue whose configuration has gone is ended; the refill falls through.
    data.SetCurrentIAPSlotRewardQueue(98);
    EXPECT_EQ(w.Refill(2), (Lines{"iap reward queue 98 has no cursor row; the queue is ended",
                                  "=== slot 2 updated with reward queue 11 index = 2, rarity = 1"}));
    EXPECT_EQ(data.CurrentIAPSlotRewardQueue(), 0);
}

TEST(SlotsRefill, IncompleteConfigurationWarnsFallsThroughAndStillAnimatesThePocket) {
    SlotWorld w;
    w.SkipTutorialQueue();
    auto& rules = *w.rules;
    // A gap in a bought queue: the refill falls through to the regular queue.
    rules.CheckStartIAPSlotRewardQueue(30);
    EXPECT_EQ(w.Refill(1), Lines{"=== slot 1 updated with iap reward queue 30 index = 1, rarity = 1"});
    EXPECT_EQ(w.Refill(1), (Lines{"reward queue 30 has no row at index 2", "=== iap queue 30 finished.",
                                  "=== slot 1 updated with reward queue 11 index = 1, rarity = 1"}));

    // A slot without configuration keeps its reward; its pocket is still told to play.
    w.Slot(5)->SetCurrentSlotRewardType("Gem");
    w.Slot(5)->SetCurrentRewardAmount(7);
    NoticeCounter rarity(w.Slot(5), kvx::UserSlot::CurrentRarityProperty);
    EXPECT_EQ(w.Refill(5), Lines{"slot 5 has no slot config"});
    w.ExpectShows(5, "Gem", 7, 0);
    EXPECT_EQ(rarity.Count(), 1);

    // A regular queue without its cursor row.
    rules.UserSlotRewardQueueDict().Remove(11);
    EXPECT_EQ(w.Refill(2), Lines{"reward queue 11 has no cursor row"});

    engine::LogCapture log;
    // Two rows match map 1 and amount 100, paying 250 and 999, and the first one counts. An amount
    // without a row pays 0 and logs a warning.
    EXPECT_EQ(rules.GetMapSlotRewardCoin(1, 100), 250) << "the first row";
    EXPECT_EQ(rules.GetMapSlotRewardCoin(1, 7), 0);
    EXPECT_EQ(rules.GetSlotIndex(1, 1)->Index, 3);
    // Map 2 has no row for slot 4, so the slot's own number serves as its index. The lookup still
    // returns an object, and callers can read Index without a null check.
    EXPECT_EQ(rules.GetSlotIndex(2, 4)->Index, 4);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (Lines{"map 1 has no slot reward coin for amount 7; it pays 0",
                     "slot 4 of map 2 has no slot index; the slot number is used"}));
    // These two lookups have no fallback: a missing position or slot gives a null pointer, which
    // the caller must test for.
    EXPECT_EQ(rules.GetSlotRewardQueue(30, 2), nullptr);
    EXPECT_EQ(rules.GetUserSlot(6), nullptr);
}

TEST(SlotsVideo, VideosAreOfferedByMapAndPayerClassUpToTheDailyLimit) {
    struct Case {
        bool initFinished;
        int mapId;
        float paid;
        int watched;
        bool canWatch;
    };
    // A free player needs a free coin value above 0 on the map and fewer than 3 videos watched; a
    // payer needs the paid value. Map 2 serves payers only, map 3 free players only, and map 9 has
    // no row. The payers' limit of 5.5 allows a video after 4 and refuses one after 5.
    const Case cases[] = {
        {false, 1, 0, 0, false},    {true, 1, 0, 0, true},     {true, 1, 0, 2, true},      {true, 1, 0, 3, false},
        {true, 2, 0, 0, false},     {true, 2, 9.99f, 0, true}, {true, 3, 9.99f, 0, false}, {true, 1, 9.99f, 4, true},
        {true, 1, 9.99f, 5, false}, {true, 9, 0, 0, false},
    };
    SlotWorld w;
    // Each case sets all four inputs again, so unlike the refill table these rows may be reordered
    // freely.
    for (const Case& c : cases) {
        w.rules->GetUserTutorial(501)->SetActionType(c.initFinished ? "Finished" : "None");
        w.rules->UpdateCurrentMapId(c.mapId);
        w.rules->UserStats()->SetHighestPurchasedIAPValue(c.paid);
        w.rules->UserData()->SetVideoButtonWatchCount(c.watched);
        EXPECT_EQ(w.rules->CanWatchVideo(), c.canWatch)
            << c.initFinished << " map " << c.mapId << " " << c.paid << " " << c.watched;
    }
}

TEST(SlotsVideo, TheEnergyVideoPaysTheVideoSlotRewardOfTheDaysCount) {
    SlotWorld w;
    auto& rules = *w.rules;
    auto& data = *rules.UserData();
    data.SetVideoButtonWatchCount(0);
    rules.WatchVideoEarnEnergy();
    EXPECT_EQ(data.UserEnergy(), 1);
    EXPECT_EQ(data.VideoButtonWatchCount(), 1);
    EXPECT_TRUE(data.EarnVideoSlotReward());

    engine::LogCapture log;
    // The argument is a rarity; the other half of the key is the day's watch count, now 1. Finding
    // the row also clears the flag that the energy video set, so asking for a reward is not a mere
    // read.
    const auto reward = rules.GetVideoSlotReward(2);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->SlotRewardType, "Coin");
    EXPECT_EQ(reward->RewardAmount, 500);
    EXPECT_FALSE(data.EarnVideoSlotReward());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "earn video slot reward with watch count 1 and rarity 2"));
    EXPECT_EQ(rules.GetVideoSlotReward(3), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cant find video slot reward with watch count 1 and rarity 3"));

    // Raises the watch count to 2, so the same rarity now finds the second row, the gems.
    rules.WatchVideo();
    EXPECT_EQ(rules.GetVideoSlotReward(2)->SlotRewardType, "Gem");
    // The coin video pays the map's value for the player's class, directly.
    auto map = std::make_shared<kvx::UserMap>();
    map->SetMapId(1);
    const std::int64_t coins = data.UserCoin();
    rules.WatchVideoEarnCoin(map);
    EXPECT_EQ(data.UserCoin(), coins + 200);
    // Any purchase above zero moves the player to the paid class. The first video paid 200 and
    // this one pays 400, which makes 600 in total.
    rules.UserStats()->SetHighestPurchasedIAPValue(1.99f);
    rules.WatchVideoEarnCoin(map);
    EXPECT_EQ(data.UserCoin(), coins + 600);
    // One energy video, one plain call and two coin videos share a single daily counter.
    EXPECT_EQ(data.VideoButtonWatchCount(), 4);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT video_button_watch_count FROM user_data"), 4);
    EXPECT_EQ(w.db.Scalar("SELECT user_energy FROM user_data"), 1);
}

TEST(SlotsMapPieces, TheGemPriceAddsEachTiersTruncatedPrice) {
    {
        SlotWorld w;
        struct Case {
            int pieces, gems;
        };
        // The first ten pieces cost 1.5 each and later ones 2. Five pieces cost 7.5, cut to 7;
        // fifteen cost 15 + 10 = 25. Thirty cost 15 + 40 = 55, so the last tier goes on beyond its
        // own amount of 10. Zero or fewer pieces cost nothing.
        for (const Case& c :
             {Case{5, 7}, Case{10, 15}, Case{15, 25}, Case{20, 35}, Case{30, 55}, Case{0, 0}, Case{-3, 0}})
            EXPECT_EQ(w.rules->GetMapPiecePurchaseGem(c.pieces), c.gems) << c.pieces;
    }
    // Without any tier the price is one no purse reaches, never a free gift.
    RulesWorld none;
    engine::LogCapture log;
    // The largest int serves as a price that cannot be met. Compare it with the purse, but do not
    // add to it, since that would overflow.
    EXPECT_EQ(none.rules->GetMapPiecePurchaseGem(1), std::numeric_limits<int>::max());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "map piece gem config has no tier; map pieces cannot be bought"));
}

}  // namespace
