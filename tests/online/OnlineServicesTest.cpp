// The online services as start-up and the clock use them: the advert service's one-time initialisation
// and availability walk, the attribution client and the notification channel.
#include "engine/core/GameObject.h"
#include "framework/SC.h"
#include "online/IronSourceService.h"
#include "online/NotificationService.h"
#include "online/TenjinService.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/RewardedVideoSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>


namespace {

struct Sdks {
    Sdks() { Reset(); }
    ~Sdks() { Reset(); }
    static void Reset() {
        sdk::RewardedVideoSdk::ResetForTests();
        sdk::LocalNotificationSdk::ResetForTests();
    }
};

TEST(IronSourceService, InitialisesOnceAndAsksForAVideoPerZone) {
    // Declared before the harness, so its destructor, and with it the last reset, runs after the
    // harness is gone.
    Sdks sdks;
    engine::Harness h;
    auto& ads = engine::GameObject::Create("Ads").AddComponent<tavro::IronSourceService>();
    tavro::ClientIronSourceConfig config;
    config.UserId = "device-1";
    config.IronSourceAppKey = "key-from-settings";
    config.ZoneIdDictionary().Set("Video", "v1");
    config.ZoneIdDictionary().Set("Coins", "c1");
    // Setting "Video" again overwrites "v1", so two zones remain and two availability questions
    // are expected.
    config.ZoneIdDictionary().Set("Video", "v2");
    ads.Init(config);
    tavro::ClientIronSourceConfig other;
    other.UserId = "device-2";
    // The second configuration carries another user id; finding "device-1" below shows that a
    // repeated Init takes nothing over.
    ads.Init(other);
    ads.RequestAds();
    auto& network = sdk::RewardedVideoSdk::Instance();
    EXPECT_EQ(network.UserId(), "device-1");
    EXPECT_EQ(network.AppKey(), "key-from-settings");
    EXPECT_EQ(network.Calls(),
              (std::vector<std::string>{"user id device-1", "init rewardedVideo", "available?", "available?"}));
    EXPECT_EQ(ads.Config().ZoneIdDictionary().At(std::string("Video")), "v2");
    // A second subscription would make the service handle each closed event twice.
    EXPECT_EQ(network.Closed.Count(), 1u);

    // The configuration arrives as the base type and is cast to the concrete one. The check uses a
    // fresh component because the first is already initialised.
    struct OtherConfig : tavro::IAdsConfig {};
    auto& second = engine::GameObject::Create("Ads2").AddComponent<tavro::IronSourceService>();
    EXPECT_THROW(second.Init(OtherConfig{}), std::bad_cast);
}

TEST(OnlineServices, TheAttributionClientAndTheNotificationChannel) {
    Sdks sdks;
    engine::Harness h;
    // The key must be in the settings before Init, which reads it from there. Until Init has run,
    // Instance answers null.
    h.GetPlatform().GetSettings().SetString("attribution_api_key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    kvx::TenjinService tenjin;
    EXPECT_EQ(tenjin.Instance(), nullptr);
    tenjin.Init();
    ASSERT_NE(tenjin.Instance(), nullptr);
    EXPECT_EQ(tenjin.Instance()->Key(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_TRUE(tenjin.Instance()->IsConnected());
    EXPECT_EQ(tenjin.Instance()->OptedOutParams(),
              (std::vector<std::string>{"device_manufacturer", "device_brand", "device_product", "device_model_name",
                                        "device_cpu", "carrier", "timezone"}));

    kvx::NotificationService notifications;
    // The channel needs no rules service, so null is enough here. The two cancels in the expected
    // calls are one from Init and one from the explicit cancel.
    notifications.Init(nullptr);
    notifications.CancelLocalNotification();
    auto& phone = sdk::LocalNotificationSdk::Instance();
    ASSERT_EQ(phone.Channels().size(), 1u);
    EXPECT_EQ(phone.Channels()[0].Id, "quorvell");
    EXPECT_EQ(phone.Channels()[0].Name, "Quorvell");
    EXPECT_EQ(phone.Channels()[0].Importance, 4);
    EXPECT_EQ(phone.Calls(), (std::vector<std::string>{"channel quorvell", "cancel all", "cancel all"}));
}

}  // namespace
