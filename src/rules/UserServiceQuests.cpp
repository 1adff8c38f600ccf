// Quests: the player's two quest slots, the events assigned to them and the tasks that the player's
// actions complete.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>
#include <utility>

namespace kvx {

namespace {
// Keeps one quest record per event type and moves experience through it in stages. Start-up
// creates the records and links their tasks and reward, player actions add pending experience,
// ApplyPendingExp turns that into real experience, and UserQuestLevelUp spends it on a level. The
// linked task list and reward belong to the quest's current event and level, so they must be
// linked again when either changes.
constexpr int kTypeAEventType = 1;
constexpr int kTypeBEventType = 2;
// The event the type-B slot is given on the first start.
constexpr int kFirstQuestEventId = 1;
}  // namespace

void UserService::InitUserQuest() {
    std::vector<int> eventTypes;
    // Several events can share a type, so the types are gathered without duplicates first, which
    // gives one quest record per type.
    for (const auto& event : ServerEventList())
        if (std::find(eventTypes.begin(), eventTypes.end(), event->EventType) == eventTypes.end())
            eventTypes.push_back(event->EventType);
    for (int eventType : eventTypes) {
        auto quest = GetUserQuestByEventType(eventType);
        if (!quest) {
            quest = std::make_shared<::kvx::UserQuest>();
            quest->SetEventType(eventType);
            quest->SetEventId(0);
            quest->SetLevel(1);
            quest->SetExp(0);
            quest->SetRemainTime(0);
            quest->SetPendingExp(0);
            UserQuestDao::Create(*quest);
            UserQuestList().push_back(quest);
            // AssignQuest finds its quest through the list, so the new record has to be in the
            // list before this call. The event id it sets then lets the block below link the tasks
            // and the reward.
            if (eventType == kTypeBEventType) AssignQuest(kFirstQuestEventId);
        }
        // An event id of 0 means that no event is assigned, so there is nothing to link.
        if (quest->EventId() > 0) {
            quest->SetQuestTaskList(GetQuestTaskList(quest->EventId()));
            quest->SetQuestReward(GetQuestReward(quest->EventId(), quest->Level()));
        }
    }
    // These point to the same records as the list, so a change through either is seen by both.
    // They are null when no event has that type.
    TypeAQuest = GetUserQuestByEventType(kTypeAEventType);
    TypeBQuest = GetUserQuestByEventType(kTypeBEventType);
}

std::shared_ptr<::kvx::ServerEvent> UserService::GetServerEvent(int eventId) {
    return FirstRow(ServerEventList(), [&](const auto& e) { return e.EventId == eventId; });
}

std::shared_ptr<::kvx::UserQuest> UserService::GetUserQuestByEventType(int eventType) {
    return FirstRow(UserQuestList(), [&](const auto& q) { return q.EventType() == eventType; });
}

std::vector<std::shared_ptr<::kvx::QuestTask>> UserService::GetQuestTaskList(int eventId) {
    std::vector<std::shared_ptr<::kvx::QuestTask>> tasks;
    // Table order is kept, and it matters: CheckCompleteQuestTask takes the first task that
    // matches.
    for (const auto& task : QuestTaskList())
        if (task->EventId == eventId) tasks.push_back(task);
    return tasks;
}

std::shared_ptr<::kvx::QuestReward> UserService::GetQuestReward(int eventId, int level) {
    return FirstRow(QuestRewardList(), [&](const auto& r) { return r.EventId == eventId && r.Level == level; });
}

void UserService::AssignQuest(int questId) {
    const auto event = GetServerEvent(questId);
    if (!event) {
        engine::Log::Warning("AssignQuest: there is no server event {}", questId);
        return;
    }
    const auto quest = GetUserQuestByEventType(event->EventType);
    if (!quest) {
        engine::Log::Warning("AssignQuest: there is no quest row of event type {} for event {}", event->EventType,
                             questId);
        return;
    }
    // Pending experience is kept; the task list and the reward are linked by the caller.
    quest->SetLevel(1);
    quest->SetExp(0);
    // The duration becomes the countdown that UpdateQuestProgress lowers by one each second.
    quest->SetRemainTime(event->Duration);
    quest->SetEventId(event->EventId);
    UserQuestDao::Save(*quest);
}

bool UserService::CheckCompleteQuestTask(std::string_view questTaskType) {
    bool gained = false;
    for (const auto& quest : UserQuestList()) {
        const auto& tasks = quest->QuestTaskList();
        if (!tasks) continue;
        // Only the event's first task of that type counts, once per action; a quest out of time still earns.
        const auto task = std::find_if(tasks->begin(), tasks->end(),
                                       [&](const auto& t) { return t->QuestTaskType == questTaskType; });
        if (task == tasks->end()) continue;
        // Experience waits here until ApplyPendingExp is called: 5 pending and a task worth 10
        // make 15, while Exp and the level stay as they are.
        quest->SetPendingExp(SaturatingAdd(quest->PendingExp(), (*task)->EarnExp));
        UserQuestDao::Save(*quest);
        gained = true;
    }
    return gained;
}

void UserService::ApplyPendingExp(const std::shared_ptr<::kvx::UserQuest>& userQuest) {
    if (!userQuest || userQuest->PendingExp() <= 0) return;
    userQuest->SetExp(SaturatingAdd(userQuest->Exp(), userQuest->PendingExp()));
    // Clearing the pending amount makes a second call do nothing, so the same experience is not
    // added twice.
    userQuest->SetPendingExp(0);
    UserQuestDao::Save(*userQuest);
}

void UserService::UserQuestLevelUp(const std::shared_ptr<::kvx::UserQuest>& userQuest) {
    if (!userQuest) return;
    const auto reward = userQuest->QuestReward();
    // No reward row: the quest has no further level.
    if (!reward || userQuest->Exp() < reward->RequireExp) return;
    // The surplus carries over: at level 1 with 130 experience and 100 required, the quest goes to
    // level 2 with 30 left. Only one level is gained per call, even if the rest would pay for
    // another.
    userQuest->SetExp(userQuest->Exp() - reward->RequireExp);
    userQuest->SetLevel(userQuest->Level() + 1);
    UserQuestDao::Save(*userQuest);
    // The next call compares against this row, so it must be the new level's. A null result ends
    // the levelling.
    userQuest->SetQuestReward(GetQuestReward(userQuest->EventId(), userQuest->Level()));
}

std::string UserService::GetQuestTaskText(std::string_view questTaskType) {
    // The reference ids of the task descriptions in the other-text table.
    static constexpr std::pair<std::string_view, int> kDescriptionIds[] = {
        {QuestTaskType::AttackSuccess, 1}, {QuestTaskType::AttackFail, 2}, {QuestTaskType::StealNotPerfect, 3},
        {QuestTaskType::StealPerfect, 4},  {QuestTaskType::Frenzy, 5},     {QuestTaskType::DungeonNon3Star, 6},
        {QuestTaskType::Dungeon3Star, 7},  {QuestTaskType::Shield, 8},     {QuestTaskType::UpgradeRepair, 9},
        {QuestTaskType::SlotReward, 10},
    };
    for (const auto& [type, referenceId] : kDescriptionIds)
        if (type == questTaskType) return GetOtherText(OtherTextType::QuestTaskDescription, referenceId);
    // An unknown task type gives an empty text.
    return {};
}

}  // namespace kvx
