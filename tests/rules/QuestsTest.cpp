// Quests: the quest rows of the two event types, assigning event 1, crediting the player's actions,
// moving pending experience, levelling up and the task texts.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using rulestest::RulesWorld;
using rulestest::Sql;

// Event 1 (type 2, one hour) with two "Frenzy" tasks and levels 1 and 2; event 2 (type 1) has no tasks.
const std::string kQuestSeed = std::string(testing_support::kSmallSeed) + R"(
INSERT INTO server_event (event_id, event_type, duration) VALUES (2, 1, 1800), (1, 2, 3600);
INSERT INTO quest_task (event_id, quest_task_group, quest_task_type, earn_exp) VALUES
  (1, 1, 'Frenzy', 5), (1, 1, 'Frenzy', 7), (1, 2, 'UpgradeRepair', 3), (2, 1, 'Shield', 4);
INSERT INTO quest_reward (event_id, level, require_exp, reward_type, reward_amount) VALUES
  (1, 1, 100, 'Coin', 500), (1, 2, 20, 'Gem', 5);
INSERT INTO other_text (other_text_type, reference_id, text_en) VALUES ('QuestTaskDescription', 10, 'Win slot rewards');
)";

// The seed inserts event 2 before event 1, yet the row of type 2 is expected first, so the list
// follows the event ids and not the order of insertion. Rows are counted through the same
// connection before the commit, then read again after it.
TEST(Quests, TheFirstStartMakesARowPerEventTypeAndAssignsEventOneToTypeB) {
    RulesWorld w(kQuestSeed);
    w.rules->InitUserQuest();
    ASSERT_EQ(w.rules->UserQuestList().size(), 2u);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_quest"), 2) << "written without a commit";
    const auto typeA = w.rules->TypeAQuest;
    const auto typeB = w.rules->TypeBQuest;
    ASSERT_NE(typeA, nullptr);
    ASSERT_NE(typeB, nullptr);
    EXPECT_EQ(w.rules->UserQuestList()[0], typeB) << "types in order of first appearance (event 1 first)";
    // Event id 0 marks a slot with no event. Its task list is then absent, which is different from
    // a list that is present but empty.
    EXPECT_EQ(typeA->EventId(), 0);
    EXPECT_FALSE(typeA->QuestTaskList().has_value());
    EXPECT_EQ(typeB->EventId(), 1);
    EXPECT_EQ(typeB->Level(), 1);
    EXPECT_EQ(typeB->Exp(), 0);
    EXPECT_EQ(typeB->RemainTime(), 3600);
    ASSERT_TRUE(typeB->QuestTaskList().has_value());
    // The two Frenzy tasks and UpgradeRepair; the fourth seeded task, Shield, belongs to event 2
    // and must not be linked here.
    EXPECT_EQ(typeB->QuestTaskList()->size(), 3u);
    ASSERT_NE(typeB->QuestReward(), nullptr);
    EXPECT_EQ(typeB->QuestReward()->RequireExp, 100);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT remain_time FROM user_quest WHERE event_type = 2"), 3600);

    // A later start finds the rows and only links them again.
    typeB->SetRemainTime(1000);
    // Both values differ from what an assignment writes (3600 seconds, level 1), so a second start
    // that assigned event 1 again would show. The reward must follow the changed level: 20 is the
    // requirement of level 2, not the 100 of level 1.
    typeB->SetLevel(2);
    w.rules->InitUserQuest();
    EXPECT_EQ(w.rules->UserQuestList().size(), 2u);
    EXPECT_EQ(typeB->RemainTime(), 1000);
    EXPECT_EQ(typeB->QuestReward()->RequireExp, 20);
}

TEST(Quests, AnActionCreditsTheFirstMatchingTaskOfEveryAssignedQuest) {
    RulesWorld w(kQuestSeed);
    w.rules->InitUserQuest();
    const auto typeB = w.rules->TypeBQuest;
    // Two calls give 5 + 5 = 10. Crediting both Frenzy tasks would give 24, and crediting the last
    // one 14.
    EXPECT_TRUE(w.rules->CheckCompleteQuestTask("Frenzy"));
    EXPECT_TRUE(w.rules->CheckCompleteQuestTask("Frenzy"));
    EXPECT_EQ(typeB->PendingExp(), 10) << "5 per frenzy: only the first Frenzy task counts";
    EXPECT_FALSE(w.rules->CheckCompleteQuestTask("Shield")) << "event 2's task: its slot has no event";
    // Task types match by exact case.
    EXPECT_FALSE(w.rules->CheckCompleteQuestTask("frenzy"));
    typeB->SetRemainTime(0);
    EXPECT_TRUE(w.rules->CheckCompleteQuestTask("UpgradeRepair")) << "a quest out of time still earns";
    EXPECT_EQ(typeB->PendingExp(), 13);
    // Crediting touches only the pending amount; experience changes later, through
    // ApplyPendingExp.
    EXPECT_EQ(typeB->Exp(), 0);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT pending_exp FROM user_quest WHERE event_type = 2"), 13);
}

TEST(Quests, PendingExperienceMovesIntoExperienceAndEachLevelUpCompletesOneLevel) {
    RulesWorld w(kQuestSeed);
    w.rules->InitUserQuest();
    const auto quest = w.rules->TypeBQuest;
    // Puts level 1 in the file first, so that the unsaved level 9 set next can be told apart from
    // it.
    w.Commit();
    quest->SetLevel(9);  // in memory only: shows whether a rule saved the row
    w.rules->ApplyPendingExp(quest);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT level FROM user_quest WHERE event_type = 2"), 1) << "nothing pending: not saved";
    quest->SetLevel(1);

    // 120 covers level 1 (120 - 100 = 20) and leaves exactly the 20 that level 2 needs, so the
    // second step also proves that meeting the requirement exactly is enough.
    quest->SetPendingExp(120);
    w.rules->ApplyPendingExp(quest);
    EXPECT_EQ(quest->Exp(), 120);
    EXPECT_EQ(quest->PendingExp(), 0);
    struct Step {
        int exp, level, nextRequireExp;  // nextRequireExp 0: no further level
    };
    // Each call completes at most one level, even when the rest would pay for the next. The third
    // step finds no reward row for level 3 and must leave experience and level as they are.
    const Step steps[] = {{20, 2, 20}, {0, 3, 0}, {0, 3, 0}};
    for (const Step& s : steps) {
        w.rules->UserQuestLevelUp(quest);
        EXPECT_EQ(quest->Exp(), s.exp);
        EXPECT_EQ(quest->Level(), s.level);
        EXPECT_EQ(quest->QuestReward() ? quest->QuestReward()->RequireExp : 0, s.nextRequireExp);
    }
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT level FROM user_quest WHERE event_type = 2"), 3);
    EXPECT_EQ(w.db.Scalar("SELECT exp FROM user_quest WHERE event_type = 2"), 0);
}

TEST(Quests, AnEventThatCannotBeAssignedChangesNothing) {
    // Without event 1 the type-B slot stays unassigned.
    RulesWorld w(std::string(testing_support::kSmallSeed) +
                 "INSERT INTO server_event (event_id, event_type, duration) VALUES (3, 2, 60);");
    engine::LogCapture log;
    // No quest rows exist before InitUserQuest, so this call can only warn. The same call succeeds
    // at the end of the test, once the type 2 row is there.
    w.rules->AssignQuest(3);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AssignQuest: there is no quest row of event type 2 for event 3"));
    w.rules->InitUserQuest();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AssignQuest: there is no server event 1"));
    ASSERT_NE(w.rules->TypeBQuest, nullptr);
    EXPECT_EQ(w.rules->TypeBQuest->EventId(), 0);
    EXPECT_FALSE(w.rules->TypeBQuest->QuestTaskList().has_value());
    EXPECT_EQ(w.rules->TypeAQuest, nullptr) << "no event of type 1";
    // An unassigned slot can still take another event of its type later; the remaining time comes
    // from that event's duration, 60.
    w.rules->AssignQuest(3);
    EXPECT_EQ(w.rules->TypeBQuest->EventId(), 3);
    EXPECT_EQ(w.rules->TypeBQuest->RemainTime(), 60);
}

TEST(Quests, TaskTextsComeFromTheOtherTextsByType) {
    RulesWorld w(kQuestSeed);
    engine::LogCapture log;
    EXPECT_EQ(w.rules->GetQuestTaskText("Unknown"), "");
    EXPECT_TRUE(log.Texts().empty()) << "a type outside the table is not looked up";
    // The first answer is dropped and the second checked, so a repeated request must still give
    // the text seeded under reference id 10.
    w.rules->GetQuestTaskText("SlotReward");
    EXPECT_EQ(w.rules->GetQuestTaskText("SlotReward"), "Win slot rewards");
    EXPECT_EQ(w.rules->GetQuestTaskText("Frenzy"), "") << "no text row for reference id 5";
}

}  // namespace
