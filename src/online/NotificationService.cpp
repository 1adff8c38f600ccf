#include "online/NotificationService.h"

#include "sdk/LocalNotificationSdk.h"

namespace kvx {

void NotificationService::Init(std::shared_ptr<UserService> userService) {
    userService_ = std::move(userService);
    auto& notifications = sdk::LocalNotificationSdk::Instance();
    notifications.RegisterChannel(sdk::NotificationChannel{std::string(kChannelId), std::string(kChannelName),
                                                           kChannelImportance, std::string(kChannelDescription)});
    notifications.CancelAllNotifications();
}

void NotificationService::ScheduleLocalNotification() {
    sdk::LocalNotificationSdk::Instance().CancelAllNotifications();
}

void NotificationService::CancelLocalNotification() { sdk::LocalNotificationSdk::Instance().CancelAllNotifications(); }

}  // namespace kvx
