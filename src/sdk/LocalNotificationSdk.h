#pragma once
// Local stand-in of the phone's local notifications: channels, notifications scheduled for a time (UTC
// seconds), shown once their time has come (FireDue), and cancelling them all. One agent per process; it
// records and logs what it is asked and shows nothing:
//   "local notifications: scheduled "<title>" in <s> s on <channel>"
//   "local notifications: cancel all (<n> scheduled, <m> shown)"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct NotificationChannel {
    std::string Id;
    std::string Name;
    int Importance = 0;
    std::string Description;
};

struct LocalNotification {
    std::string Title;
    std::string Text;
    std::string LargeIcon;
    std::int64_t FireTimeUtc = 0;  // Unix seconds
};

class LocalNotificationSdk {
public:
    struct Scheduled {
        int Id;
        std::string ChannelId;
        LocalNotification Notification;
    };

    static LocalNotificationSdk& Instance();
    static void ResetForTests();

    // The phone's clock in Unix seconds: the system clock, or the one a test set.
    std::int64_t UtcNow() const;
    void SetClockForTests(std::function<std::int64_t()> utcNow) { clock_ = std::move(utcNow); }

    void RegisterChannel(const NotificationChannel& channel);
    // Schedules `notification` on a registered channel; answers its number, or -1 (and a warning) for an
    // unknown channel.
    int SendNotification(const LocalNotification& notification, const std::string& channelId);
    // The scheduled notifications whose fire time is `utcNow` or earlier are shown, in schedule order.
    void FireDue(std::int64_t utcNow);
    // Cancels every scheduled and every shown notification of the application.
    void CancelAllNotifications();

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<Scheduled>& ScheduledNotifications() const { return scheduled_; }
    const std::vector<Scheduled>& ShownNotifications() const { return shown_; }
    // "channel quorvell", "send quorvell <title>", "cancel all", in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    std::vector<Scheduled> shown_;
    std::vector<std::string> calls_;
    std::function<std::int64_t()> clock_;
    int nextId_ = 1;
};

}  // namespace sdk
