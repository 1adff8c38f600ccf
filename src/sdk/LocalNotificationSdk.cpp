/*
 * Holds notifications in two lists: SendNotification appends to the scheduled one, and FireDue
 * moves those whose time has come to the shown one. No timer runs here, so a notification stays
 * scheduled until FireDue is called with a late enough time. A channel has to be registered before
 * anything is sent on it.
 */
#include "sdk/LocalNotificationSdk.h"

#include "sdk/Agent.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace sdk {

LocalNotificationSdk& LocalNotificationSdk::Instance() { return AgentInstance<LocalNotificationSdk>(); }

void LocalNotificationSdk::ResetForTests() { ResetAgent<LocalNotificationSdk>(); }

std::int64_t LocalNotificationSdk::UtcNow() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void LocalNotificationSdk::RegisterChannel(const NotificationChannel& channel) {
    calls_.push_back("channel " + channel.Id);
    // Registering an Id again overwrites its channel in place, so each Id is listed once and keeps
    // its position.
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
        // A refused send is still in the call record, but it uses up no number.
        return -1;
    }
    // A fire time already past is accepted: the logged delay is then negative.
    engine::Log::Info("local notifications: scheduled \"{}\" in {} s on {}", notification.Title,
                      notification.FireTimeUtc - UtcNow(), channelId);
    scheduled_.push_back(Scheduled{nextId_, channelId, notification});
    return nextId_++;
}

void LocalNotificationSdk::FireDue(std::int64_t utcNow) {
    auto due = [utcNow](const Scheduled& s) { return s.Notification.FireTimeUtc <= utcNow; };
    // Copying comes before erasing, and both use the same test, so a due entry is neither lost nor
    // left in both lists.
    std::copy_if(scheduled_.begin(), scheduled_.end(), std::back_inserter(shown_), due);
    std::erase_if(scheduled_, due);
}

void LocalNotificationSdk::CancelAllNotifications() {
    calls_.push_back("cancel all");
    engine::Log::Info("local notifications: cancel all ({} scheduled, {} shown)", scheduled_.size(), shown_.size());
    scheduled_.clear();
    shown_.clear();
}

}  // namespace sdk
