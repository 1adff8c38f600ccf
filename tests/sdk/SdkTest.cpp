// The local SDK stand-ins of the phone notifications, the rewarded-video network and the device: what they
// are asked is recorded, and a shown video raises its scripted events a frame apart.
#include "engine/core/Settings.h"
#include "sdk/DeviceInfo.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/RewardedVideoSdk.h"
#include "sdk/StandInScript.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(LocalNotificationSdk, SchedulesOnRegisteredChannelsAndCancelsAll) {
    sdk::LocalNotificationSdk::ResetForTests();
    auto& phone = sdk::LocalNotificationSdk::Instance();
    EXPECT_EQ(phone.SendNotification({"Attacked", "", "icon_0", 100}, "quorvell"), -1) << "no such channel yet";
    phone.RegisterChannel({"quorvell", "Quorvell", 4, "Quorvell Notifications"});
    // The refused call used up no id: the first accepted notification still gets 1.
    EXPECT_EQ(phone.SendNotification({"Attacked", "", "icon_0", 100}, "quorvell"), 1);
    EXPECT_EQ(phone.SendNotification({"Stolen", "", "icon_0", 200}, "quorvell"), 2);
    ASSERT_EQ(phone.ScheduledNotifications().size(), 2u);
    EXPECT_EQ(phone.ScheduledNotifications()[1].Notification.FireTimeUtc, 200);
    phone.CancelAllNotifications();
    EXPECT_TRUE(phone.ScheduledNotifications().empty());
    EXPECT_EQ(phone.Calls().back(), "cancel all");
    sdk::LocalNotificationSdk::ResetForTests();
}

// The identifier lives in the settings passed in, so the same settings return the same 32
// lowercase hex digits, and new settings get another value.
TEST(DeviceInfo, TheIdentifierIsMadeOnceAndKept) {
    engine::MemorySettings settings;
    const std::string id = sdk::DeviceUniqueIdentifier(settings);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(sdk::DeviceUniqueIdentifier(settings), id);
    engine::MemorySettings other;
    EXPECT_NE(sdk::DeviceUniqueIdentifier(other), id);
}

using Video = sdk::RewardedVideoSdk;
using VideoEvent = Video::VideoEvent;

// Events are queued by the show call and raised while frames run. Every entry in `heard` begins
// with the frame number, so both the order and the timing are checked.
TEST(RewardedVideo, TheStandInRaisesEachShowsEventsOneAFrameAfterTheLatencyAndTheLastListRepeats) {
    Video::ResetForTests();
    engine::Harness h;
    Video& network = Video::Instance();
    // Available, two shows and a latency of 3 frames: the first show is rewarded and then closed,
    // and later ones fail.
    network.Scripted() = {true, {{VideoEvent::Rewarded, VideoEvent::Closed}, {VideoEvent::ShowFailed}}, 3};
    std::vector<std::string> heard;
    auto onRewarded = network.Rewarded.Subscribe([&](const std::string& placement) {
        heard.push_back(std::to_string(h.GetClock().FrameCount()) + " rewarded " + placement);
    });
    auto onClosed = network.Closed.Subscribe([&] { heard.push_back(std::to_string(h.GetClock().FrameCount()) + " closed"); });
    auto onFailed = network.ShowFailed.Subscribe([&](const std::string& error) {
        heard.push_back(std::to_string(h.GetClock().FrameCount()) + " failed " + error);
    });
    const auto start = h.GetClock().FrameCount();
    auto at = [&](std::int64_t frames) { return std::to_string(start + frames); };
    network.ShowRewardedVideo("v1");
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    h.RunFrames(5);
    // With a latency of 3 the first event comes at frame 3 and the second one frame later, at 4.
    EXPECT_EQ(heard, (std::vector<std::string>{at(3) + " rewarded v1", at(4) + " closed"}));
    heard.clear();
    for (int i = 0; i < 2; ++i) {
        network.ShowRewardedVideo("v1");
        h.RunFrames(4);
    }
    // Five frames had run, so the second show fails at 5 + 3 = 8. Four more frames lead to 9, and
    // the third show fails at 9 + 3 = 12, using the last list again.
    EXPECT_EQ(heard, (std::vector<std::string>{at(8) + " failed the video could not be shown",
                                               at(12) + " failed the video could not be shown"}));

    network.Scripted().shows = {{VideoEvent::Closed}};
    network.Scripted().latencyFrames = 0;
    network.ShowRewardedVideo("v1");
    Video::ResetForTests();  // a replaced agent raises nothing
    h.RunFrames(3);
    // These two are the failures from above, as the list was not cleared; the pending close added
    // nothing.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(Video::Instance().Calls().empty());
}

TEST(RewardedVideo, TheAdsSectionOfTheStandInScript) {
    std::string error;
    // The empty third list is accepted and stands for a show that raises no event.
    auto script = sdk::StandInScript::Parse(
        R"({"ads": {"available": true, "shows": [["rewarded", "closed"], ["ended", "closed"], [], ["show_failed"]],
            "latency_frames": 4}})",
        error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_TRUE(script->Ads.has_value());
    EXPECT_TRUE(script->Ads->available);
    EXPECT_EQ(script->Ads->latencyFrames, 4);
    EXPECT_EQ(script->Ads->shows,
              (std::vector<Video::Show>{{VideoEvent::Rewarded, VideoEvent::Closed}, {VideoEvent::Ended, VideoEvent::Closed}, {},
                                        {VideoEvent::ShowFailed}}));
    // Apply writes to the current instance, so the reset has to come before it; a reset afterwards
    // brings back the default show.
    Video::ResetForTests();
    script->Apply();
    EXPECT_EQ(Video::Instance().Scripted().shows.size(), 4u);
    Video::ResetForTests();
    EXPECT_EQ(Video::Instance().Scripted().shows, (std::vector<Video::Show>{{VideoEvent::Rewarded, VideoEvent::Ended,
                                                                            VideoEvent::Closed}}))
        << "unscripted, a video is watched through";

    // In turn: a number for a flag, no shows at all, an event name outside a list, an unknown
    // event, and a string for a number. The error must name the key under "ads".
    for (const char* text : {R"({"ads": {"available": 1}})", R"({"ads": {"shows": []}})", R"({"ads": {"shows": ["closed"]}})",
                             R"({"ads": {"shows": [["skipped"]]}})", R"({"ads": {"latency_frames": "2"}})"}) {
        EXPECT_FALSE(sdk::StandInScript::Parse(text, error).has_value()) << text;
        EXPECT_NE(error.find("\"ads."), std::string::npos) << error;
    }
    // An unknown key, unlike a wrong value, does not make the parse fail.
    ASSERT_TRUE(sdk::StandInScript::Parse(R"({"ads": {"volume": 3}})", error).has_value());
}

}  // namespace
