// The quest panel on the map scene: its rows by task group, the experience bar and the reward, the
// complete state, and a quest the panel cannot read as it is.
#include "screens/collections/quests/QuestPanelView.h"
#include "screens/collections/quests/QuestTaskElementView.h"
#include "support/StoreWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::StoreWorld;

// Feeds the quest panel with quests altered in memory and checks what it draws from them. The
// fixture holds the player's quest of event type 2, the same object the panel looks up, so a
// setter called on it is seen at the next Init. Rows belong to a panel and outlast its closing,
// which is why cases that need new rows take a new copy from FreshPanel, while the dungeon test
// keeps one copy on purpose.
struct Quests : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(w.started);
        quest = w.rules->GetUserQuestByEventType(2);
        ASSERT_TRUE(quest);
    }
    // A panel of its own (a copy of the scene's, no rows made yet) for each case.
    kvx::QuestPanelView& FreshPanel() {
        // The scene's own panel serves only as the template and is never opened here. The copy
        // goes under the same parent, so it sits in the same canvas as the original.
        auto& original = w.views().QuestPanelView->GetGameObject();
        auto& copy = engine::GameObject::Instantiate(original, original.GetTransform().Parent());
        return *copy.GetComponent<kvx::QuestPanelView>();
    }
    static std::shared_ptr<kvx::QuestTask> Task(int group, const char* type) {
        auto task = std::make_shared<kvx::QuestTask>();
        task->EventId = 1;
        task->QuestTaskGroup = group;
        task->QuestTaskType = type;
        task->EarnExp = 5;
        return task;
    }
    std::shared_ptr<kvx::UserQuest> quest;
    StoreWorld w;
};

TEST_F(Quests, RowsPerGroupWithTheirFrames) {
    struct Case {
        std::vector<int> groups;  // one task per entry
        std::vector<bool> frames;
        std::vector<bool> second;
    };
    // A group without tasks makes no row, and the last row made has no bottom frame, whichever
    // group it is. Groups 1, 1, 3, 3 give two rows, framed and unframed. Three tasks of group 2
    // still give one row with its second text shown, and one task each in groups 1 and 4 gives two
    // rows with that text hidden.
    const std::vector<Case> cases = {
        {{1, 1, 2, 2, 3, 3, 4, 4}, {true, true, true, false}, {true, true, true, true}},
        {{1, 1, 3, 3}, {true, false}, {true, true}},
        {{2, 2, 2}, {false}, {true}},
        {{1, 4}, {true, false}, {false, false}},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<kvx::QuestTask>> tasks;
        for (int g : c.groups) tasks.push_back(Task(g, "Shield"));
        quest->SetQuestTaskList(tasks);
        auto& panel = FreshPanel();
        panel.Init();
        // Has to stop the test on a mismatch, because the loop below indexes the rows by the
        // expected count.
        ASSERT_EQ(panel.Elements().size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(StoreWorld::Shown(panel.Elements()[i]->BottomFrame), c.frames[i]);
            EXPECT_EQ(StoreWorld::Shown(panel.Elements()[i]->QuestTaskText2), c.second[i]);
        }
        panel.Close();
    }
}

TEST_F(Quests, TheBarTheRewardAndTheCompleteState) {
    // Works on a copy, so the edits below leave the reward object the quest came with unchanged.
    auto reward = std::make_shared<kvx::QuestReward>(*quest->QuestReward());
    reward->RequireExp = 120;
    quest->SetQuestReward(reward);
    quest->SetExp(30);
    auto& panel = FreshPanel();
    panel.Init();
    EXPECT_EQ(panel.QuestExpText->GetText(), "30/120");
    // 30 of 120 experience fills a quarter of the bar.
    EXPECT_FLOAT_EQ(panel.QuestExpProgress->FillAmount(), 0.25f);
    EXPECT_TRUE(StoreWorld::Shown(panel.QuestExpContainer));
    EXPECT_FALSE(StoreWorld::Shown(panel.QuestCompleteContainer));

    // A card reward shows its rarity in stars.
    reward->RewardType = "Card";
    // The quest already holds this reward, so editing it is enough and the next Init reads it
    // again. For a card the reference id 3 comes out as three stars in place of the icon.
    reward->RewardReferenceId = 3;
    panel.Init();
    EXPECT_FALSE(StoreWorld::Shown(panel.RewardIcon));
    EXPECT_EQ(StoreWorld::StarsShown(panel.CardRewardStarList), 3);

    // With no reward left there is no level to fill, which the panel shows as complete.
    quest->SetQuestReward(nullptr);
    panel.Init();
    EXPECT_TRUE(StoreWorld::Shown(panel.QuestCompleteContainer));
    EXPECT_FALSE(StoreWorld::Shown(panel.QuestExpContainer));
}

TEST_F(Quests, NoQuestOrALevelOfNoExperienceShowsTheCompleteStateWithAWarning) {
    auto reward = std::make_shared<kvx::QuestReward>(*quest->QuestReward());
    // A requirement of 0 gives no fraction for the bar, as it would mean dividing by zero. The
    // panel falls back to the complete state and logs it once.
    reward->RequireExp = 0;
    quest->SetQuestReward(reward);
    auto& panel = FreshPanel();
    panel.Init();
    EXPECT_TRUE(StoreWorld::Shown(panel.QuestCompleteContainer));
    EXPECT_EQ(w.Warnings("asks no experience; the complete state is shown"), 1);

    // Moves the only handle on the quest away from type 2, so the panel's lookup finds nothing. A
    // new copy is needed to show that no rows are made, as the first one already has some.
    quest->SetEventType(9);
    auto& none = FreshPanel();
    none.Init();
    EXPECT_TRUE(none.Elements().empty());
    EXPECT_TRUE(StoreWorld::Shown(none.QuestCompleteContainer));
    EXPECT_EQ(w.Warnings("the player has no quest of event type 2"), 1);
}

TEST_F(Quests, ADungeonRowKeepsTheIconOfItsFirstOpeningsMap) {
    quest->SetQuestTaskList(std::vector<std::shared_ptr<kvx::QuestTask>>{Task(1, "Dungeon3Star")});
    auto& panel = FreshPanel();
    panel.Init();
    ASSERT_EQ(panel.Elements().size(), 1u);
    EXPECT_EQ(StoreWorld::SpriteOf(panel.Elements()[0]->QuestTaskIcon), "start_icon_dungeon_1");
    panel.Close();
    // The map changes between two openings of the same panel. The row made at the first opening is
    // used again and keeps its icon for map 1; a fresh copy would not show this.
    w.views().CurrentMapId = 2;
    panel.Init();
    EXPECT_EQ(StoreWorld::SpriteOf(panel.Elements()[0]->QuestTaskIcon), "start_icon_dungeon_1");
}

}  // namespace
