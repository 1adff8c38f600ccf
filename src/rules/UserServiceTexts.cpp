// Texts and language.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

std::string UserService::GetOtherText(std::string_view /*otherTextType*/, int /*referenceId*/) {  // stub
    engine::Log::Warning("GetOtherText is not built yet");
    return {};
}

std::string UserService::GetTutorialText(int /*tutorialId*/) {  // stub
    engine::Log::Warning("GetTutorialText is not built yet");
    return {};
}

std::string UserService::GetNotificationText(std::string_view /*notificationTextType*/) {  // stub
    engine::Log::Warning("GetNotificationText is not built yet");
    return {};
}

void UserService::SetLanguage(std::string_view /*language*/) {  // stub
    engine::Log::Warning("SetLanguage is not built yet");
}

void UserService::InitLanguage() {  // stub
    engine::Log::Warning("InitLanguage is not built yet");
}

}  // namespace kvx
