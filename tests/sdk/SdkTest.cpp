// The local SDK stand-ins of the phone notifications and the device: what they are asked is recorded.
#include "engine/core/Settings.h"
#include "sdk/DeviceInfo.h"
#include "sdk/LocalNotificationSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(LocalNotificationSdk, SchedulesOnRegisteredChannelsAndCancelsAll) {
    sdk::LocalNotificationSdk::ResetForTests();
    auto& phone = sdk::LocalNotificationSdk::Instance();
    EXPECT_EQ(phone.SendNotification({"Attacked", "", "icon_0", 100}, "quorvell"), -1) << "no such channel yet";
    phone.RegisterChannel({"quorvell", "Quorvell", 4, "Quorvell Notifications"});
    EXPECT_EQ(phone.SendNotification({"Attacked", "", "icon_0", 100}, "quorvell"), 1);
    EXPECT_EQ(phone.SendNotification({"Stolen", "", "icon_0", 200}, "quorvell"), 2);
    ASSERT_EQ(phone.ScheduledNotifications().size(), 2u);
    EXPECT_EQ(phone.ScheduledNotifications()[1].Notification.FireTimeUtc, 200);
    phone.CancelAllNotifications();
    EXPECT_TRUE(phone.ScheduledNotifications().empty());
    EXPECT_EQ(phone.Calls().back(), "cancel all");
    sdk::LocalNotificationSdk::ResetForTests();
}

TEST(DeviceInfo, TheIdentifierIsMadeOnceAndKept) {
    engine::MemorySettings settings;
    const std::string id = sdk::DeviceUniqueIdentifier(settings);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(sdk::DeviceUniqueIdentifier(settings), id);
    engine::MemorySettings other;
    EXPECT_NE(sdk::DeviceUniqueIdentifier(other), id);
}

}  // namespace
