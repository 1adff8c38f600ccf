#pragma once
// The local notifications of the game: one channel, cancelled on resume and rescheduled on pause. The
// four reminders themselves (attack, theft, energy full, energy at 25) come with their texts.

#include "rules/ClockServices.h"

#include <memory>
#include <string_view>

namespace kvx {

class UserService;

class NotificationService : public IClockNotifications {
public:
    static constexpr std::string_view kChannelId = "quorvell";
    static constexpr std::string_view kChannelName = "Quorvell";
    static constexpr std::string_view kChannelDescription = "Quorvell Notifications";
    static constexpr int kChannelImportance = 4;

    // Keeps the rules service, registers the channel and cancels every notification of the application.
    void Init(std::shared_ptr<UserService> userService);
    // Cancels what is scheduled; the reminders of the player's state are scheduled here once their texts
    // and timers are in.
    void ScheduleLocalNotification() override;
    void CancelLocalNotification() override;

private:
    std::shared_ptr<UserService> userService_;
};

}  // namespace kvx
