// Tutorial state.
#include "engine/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing tutorial rows.
void UserService::InitUserTutorial() {}

bool UserService::IsInitTutorialFinished() {
    const auto* step = UserTutorialDict().Find(TutorialId::AutoShootDialog);
    return step && (*step)->ActionType() == TutorialActionType::Finished;
}

std::shared_ptr<::kvx::Tutorial> UserService::GetTutorial(int /*tutorialId*/) {  // stub
    engine::Log::Warning("GetTutorial is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserTutorial> UserService::GetUserTutorial(int /*tutorialId*/) {  // stub
    engine::Log::Warning("GetUserTutorial is not built yet");
    return nullptr;
}

bool UserService::CheckStartTutorial(int /*tutorialId*/) {  // stub
    engine::Log::Warning("CheckStartTutorial is not built yet");
    return false;
}

void UserService::CheckFinishTutorial(int /*tutorialId*/) {  // stub
    engine::Log::Warning("CheckFinishTutorial is not built yet");
}

bool UserService::IsTutorialStarted(int /*tutorialId*/) {  // stub
    engine::Log::Warning("IsTutorialStarted is not built yet");
    return false;
}

bool UserService::IsTutorialFinished(int /*tutorialId*/) {  // stub
    engine::Log::Warning("IsTutorialFinished is not built yet");
    return false;
}

bool UserService::IsAllTutorialFinished() {  // stub
    engine::Log::Warning("IsAllTutorialFinished is not built yet");
    return false;
}

bool UserService::HasTutorialActivated() {  // stub
    engine::Log::Warning("HasTutorialActivated is not built yet");
    return false;
}

void UserService::SkipInitTutorial() {  // stub
    engine::Log::Warning("SkipInitTutorial is not built yet");
}

void UserService::SkipAllTutorial() {  // stub
    engine::Log::Warning("SkipAllTutorial is not built yet");
}

void UserService::SkipCardAndPetTutorial() {  // stub
    engine::Log::Warning("SkipCardAndPetTutorial is not built yet");
}

void UserService::CompleteInitTutorial() {  // stub
    engine::Log::Warning("CompleteInitTutorial is not built yet");
}

void UserService::SkipTutorialSlotRewardQueue() {  // stub
    engine::Log::Warning("SkipTutorialSlotRewardQueue is not built yet");
}

void UserService::SetTutorialActionType(const std::shared_ptr<::kvx::UserTutorial>& /*userTutorial*/,
                                        std::string_view /*actionType*/) {  // stub
    engine::Log::Warning("SetTutorialActionType is not built yet");
}

void UserService::RepairTutorialChain(int /*firstTutorialId*/, int /*secondTutorialId*/,
                                      int /*lastTutorialId*/) {  // stub
    engine::Log::Warning("RepairTutorialChain is not built yet");
}

}  // namespace kvx
