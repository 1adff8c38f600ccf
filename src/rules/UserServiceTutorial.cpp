// Tutorial state.
#include "framework/Constants.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing tutorial rows.
void UserService::InitUserTutorial() {}

bool UserService::IsInitTutorialFinished() {
    const auto* step = UserTutorialDict().Find(TutorialId::AutoShootDialog);
    return step && (*step)->ActionType() == TutorialActionType::Finished;
}

}  // namespace kvx
