#pragma once
// Local stand-in of the phone's local notifications: channels, notifications scheduled for a time (UTC
// seconds) and cancelling them all. One agent per process; it records what it is asked and shows nothing.

#include <cstdint>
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

    void RegisterChannel(const NotificationChannel& channel);
    // Schedules `notification` on a registered channel; answers its number, or -1 (and a warning) for an
    // unknown channel.
    int SendNotification(const LocalNotification& notification, const std::string& channelId);
    // Cancels every scheduled and every shown notification of the application.
    void CancelAllNotifications();

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<Scheduled>& ScheduledNotifications() const { return scheduled_; }
    // "channel quorvell", "send quorvell <title>", "cancel all", in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    std::vector<std::string> calls_;
    int nextId_ = 1;
};

}  // namespace sdk
