#include "sdk/LocalNotificationSdk.h"

#include "sdk/Agent.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sdk {

LocalNotificationSdk& LocalNotificationSdk::Instance() { return AgentInstance<LocalNotificationSdk>(); }

void LocalNotificationSdk::ResetForTests() { ResetAgent<LocalNotificationSdk>(); }

void LocalNotificationSdk::RegisterChannel(const NotificationChannel& channel) {
    calls_.push_back("channel " + channel.Id);
    auto same = [&](const NotificationChannel& c) { return c.Id == channel.Id; };
    if (auto it = std::find_if(channels_.begin(), channels_.end(), same); it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
}

int LocalNotificationSdk::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    calls_.push_back("send " + channelId + " " + notification.Title);
    auto known = [&](const NotificationChannel& c) { return c.Id == channelId; };
    if (std::none_of(channels_.begin(), channels_.end(), known)) {
        engine::Log::Warning("local notifications: no channel " + channelId);
        return -1;
    }
    scheduled_.push_back(Scheduled{nextId_, channelId, notification});
    return nextId_++;
}

void LocalNotificationSdk::CancelAllNotifications() {
    calls_.push_back("cancel all");
    scheduled_.clear();
}

}  // namespace sdk
