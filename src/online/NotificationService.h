#pragma once
// The local notifications of the game: one channel; at a pause up to four reminders of what happens while
// the game is away (the next simulated attack, the next theft, energy full, energy at 25), each titled
// with its text of the configuration; all cancelled at a resume.

#include "rules/ClockServices.h"

#include <cstdint>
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
    static constexpr std::string_view kLargeIcon = "icon_0";
    // The energy of the second energy reminder (fixed, not configured).
    static constexpr int kHalfEnergy = 25;

    // Keeps the rules service, registers the channel and cancels every notification of the application.
    void Init(std::shared_ptr<UserService> userService);
    // Cancels what is scheduled, then, once the initial tutorial is finished, schedules the reminders of
    // the player's state, each due that many seconds from now (UTC).
    void ScheduleLocalNotification() override;
    void CancelLocalNotification() override;

    // Seconds until `missing` energy has recharged: the running timer plus a full period for every further
    // recharge of `rechargeAmount` (rounded up); `cycles` receives the number of recharges.
    static std::int64_t EnergySeconds(int missing, int rechargeAmount, int nextEnergyRemainTime, int energyRechargeTime,
                                      int& cycles);

private:
    void Send(std::string_view notificationTextType, std::int64_t fireTimeUtc);

    std::shared_ptr<UserService> userService_;
};

}  // namespace kvx
