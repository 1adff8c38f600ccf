/*
 * Turns the player's state at a pause into notifications that fire while the game is away, and
 * withdraws them at a resume. Init has to come first, because it supplies the rules service that
 * gives both the state and the texts. ScheduleLocalNotification then clears the old set, works out
 * each fire time and passes it to Send, with EnergySeconds doing the arithmetic for both energy
 * reminders.
 */
#include "online/NotificationService.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "sdk/LocalNotificationSdk.h"

#include <string>

namespace kvx {

void NotificationService::Init(std::shared_ptr<UserService> userService) {
    userService_ = std::move(userService);
    auto& notifications = sdk::LocalNotificationSdk::Instance();
    notifications.RegisterChannel(sdk::NotificationChannel{std::string(kChannelId), std::string(kChannelName),
                                                           kChannelImportance, std::string(kChannelDescription)});
    notifications.CancelAllNotifications();
}

std::int64_t NotificationService::EnergySeconds(int missing, int rechargeAmount, int nextEnergyRemainTime,
                                                int energyRechargeTime, int& cycles) {
    // Rounds up in whole numbers: 25 missing at 10 a recharge gives 2 + 1 = 3 cycles. A
    // rechargeAmount of 0 would divide by zero, so the caller rules it out first.
    cycles = missing / rechargeAmount + (missing % rechargeAmount != 0 ? 1 : 0);
    std::int64_t seconds = nextEnergyRemainTime;
    // The first cycle is already running, so just the later ones cost a full period: 3 cycles with
    // 40 seconds left and a period of 600 give 40 + 2 * 600 = 1240. Widening before the
    // multiplication keeps long waits from overflowing an int.
    if (cycles >= 2) seconds += std::int64_t{energyRechargeTime} * (cycles - 1);
    return seconds;
}

void NotificationService::Send(std::string_view notificationTextType, std::int64_t fireTimeUtc) {
    sdk::LocalNotification notification;
    // Needs userService_ to be set; ScheduleLocalNotification returns before its first Send when
    // it is not.
    notification.Title = userService_->GetNotificationText(notificationTextType);
    notification.LargeIcon = std::string(kLargeIcon);
    notification.FireTimeUtc = fireTimeUtc;
    sdk::LocalNotificationSdk::Instance().SendNotification(notification, std::string(kChannelId));
}

void NotificationService::ScheduleLocalNotification() {
    engine::Log::Info("pause game, schedule notifications");
    // Comes before the early returns below, so a pause that schedules nothing leaves no older
    // reminders behind either.
    sdk::LocalNotificationSdk::Instance().CancelAllNotifications();
    if (!userService_) return;
    UserService& rules = *userService_;
    const auto& data = rules.UserData();
    const auto& runtime = rules.UserRuntime;
    if (!rules.IsInitTutorialFinished()) return;
    // Fire times count from the phone's clock.
    const std::int64_t now = sdk::LocalNotificationSdk::Instance().UtcNow();

    // The next simulated attack (asking for the queue row only puts a cursor past its queue back to 1).
    rules.GetFakePlayerAttackQueue();
    Send(data->UserShield() >= 1 ? NotificationTextType::AttackedFail : NotificationTextType::AttackedSuccess,
         now + TruncateToInt32(rules.GetGeneralConfig(GeneralConfigKey::FakePlayerOfflineAttackInterval)));

    // The next theft.
    rules.GetFakePlayerStealQueue();
    Send(NotificationTextType::Stolen, now + rules.UserFakePlayer()->StealRemainTime());

    // The two energy reminders count recharges: they divide by the energy of one.
    const int rechargeAmount = TruncateToInt32(rules.GetGeneralConfig(GeneralConfigKey::EnergyRechargeAmount));
    if (rechargeAmount < 1) {
        engine::Log::Warning("EnergyRechargeAmount {} is not above 0; no energy notifications", rechargeAmount);
        return;
    }
    if (!runtime) {
        engine::Log::Warning("the runtime record is not made; no energy notifications");
        return;
    }
    int cycles = 0;
    // Energy at or above the total gives 0 or less here, and then there is no reminder.
    if (const int missing = runtime->TotalEnergy() - data->UserEnergy(); missing >= 1) {
        const std::int64_t seconds =
            EnergySeconds(missing, rechargeAmount, data->NextEnergyRemainTime(), runtime->EnergyRechargeTime(), cycles);
        engine::Log::Info("remain energy cycle = {}, remain time = {}", cycles, seconds);
        Send(NotificationTextType::EnergyRefilled, now + seconds);
    }
    // Independent of the reminder above: at 10 energy 15 are missing and both can be scheduled, at
    // 30 the result is -5 and this one is left out.
    if (const int missing = kHalfEnergy - data->UserEnergy(); missing >= 1) {
        const std::int64_t seconds =
            EnergySeconds(missing, rechargeAmount, data->NextEnergyRemainTime(), runtime->EnergyRechargeTime(), cycles);
        engine::Log::Info("to 25 energy remain energy cycle = {}, remain time = {}", cycles, seconds);
        Send(NotificationTextType::EnergyHalfRefilled, now + seconds);
    }
}

void NotificationService::CancelLocalNotification() {
    engine::Log::Info("resume game, cancel all notifications");
    sdk::LocalNotificationSdk::Instance().CancelAllNotifications();
}

}  // namespace kvx
