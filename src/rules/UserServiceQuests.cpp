// Quests.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing quest rows and picks the two running quests.
void UserService::InitUserQuest() {}

std::shared_ptr<::kvx::ServerEvent> UserService::GetServerEvent(int /*eventId*/) {  // stub
    engine::Log::Warning("GetServerEvent is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserQuest> UserService::GetUserQuestByEventType(int /*eventType*/) {  // stub
    engine::Log::Warning("GetUserQuestByEventType is not built yet");
    return nullptr;
}

std::vector<std::shared_ptr<::kvx::QuestTask>> UserService::GetQuestTaskList(int /*eventId*/) {  // stub
    engine::Log::Warning("GetQuestTaskList is not built yet");
    return {};
}

std::shared_ptr<::kvx::QuestReward> UserService::GetQuestReward(int /*eventId*/, int /*level*/) {  // stub
    engine::Log::Warning("GetQuestReward is not built yet");
    return nullptr;
}

void UserService::AssignQuest(int /*questId*/) {  // stub
    engine::Log::Warning("AssignQuest is not built yet");
}

bool UserService::CheckCompleteQuestTask(std::string_view /*questTaskType*/) {  // stub
    engine::Log::Warning("CheckCompleteQuestTask is not built yet");
    return false;
}

void UserService::ApplyPendingExp(const std::shared_ptr<::kvx::UserQuest>& /*userQuest*/) {  // stub
    engine::Log::Warning("ApplyPendingExp is not built yet");
}

void UserService::UserQuestLevelUp(const std::shared_ptr<::kvx::UserQuest>& /*userQuest*/) {  // stub
    engine::Log::Warning("UserQuestLevelUp is not built yet");
}

std::string UserService::GetQuestTaskText(std::string_view /*questTaskType*/) {  // stub
    engine::Log::Warning("GetQuestTaskText is not built yet");
    return {};
}

}  // namespace kvx
