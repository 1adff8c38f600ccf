// The local SDK stand-ins: answers come on the main thread in a later frame, as scripted, and every call
// is recorded.
#include "engine/core/Settings.h"
#include "sdk/DeviceInfo.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(SocialNetworkSdk, AnswersTheScriptedResultsFramesLaterNeverInsideTheCall) {
    struct Case {
        bool init, login;
        int latency;
        bool loggedIn;
    };
    for (const Case& c : {Case{true, true, 1, true}, Case{true, false, 3, false}, Case{false, true, 2, false}}) {
        sdk::SocialNetworkSdk::ResetForTests();
        engine::Harness h;
        auto& social = sdk::SocialNetworkSdk::Instance();
        social.Scripted() = {c.init, c.login, c.latency};
        std::optional<bool> inited, logged;
        social.Init([&](bool ok) { inited = ok; });
        social.LogIn({"public_profile", "email"}, [&](bool ok) { logged = ok; });
        EXPECT_FALSE(inited.has_value());
        h.RunFrames(c.latency - 1);
        EXPECT_FALSE(inited.has_value()) << c.latency;
        h.RunFrames(1);
        EXPECT_EQ(inited, c.init);
        EXPECT_EQ(logged, c.loggedIn) << "a login answers false until the SDK is initialised";
        EXPECT_EQ(social.IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(social.Calls(), (std::vector<std::string>{"init", "login public_profile,email"}));
    }
    sdk::SocialNetworkSdk::ResetForTests();
}

TEST(SocialNetworkSdk, AnAgentReplacedBeforeItsAnswerAnswersNothing) {
    engine::Harness h;
    bool answered = false;
    sdk::SocialNetworkSdk::Instance().Init([&](bool) { answered = true; });
    sdk::SocialNetworkSdk::ResetForTests();
    h.RunFrames(2);
    EXPECT_FALSE(answered);
}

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
