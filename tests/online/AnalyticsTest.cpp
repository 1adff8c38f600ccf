// The two analytics wrappers over the attribution stand-in: the Tenjin client made for the key of the
// settings and reconnected, its events with and without a value, the statistics of the rules sent with
// their filled names, the AppsFlyer table event, and no key in the log.
#include "engine/core/GameObject.h"
#include "framework/SC.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "online/AppsFlyerService.h"
#include "online/TenjinService.h"
#include "support/RulesWorld.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// Both Tenjin tests put this text into the settings and at their end search the log for exactly
// the same text, so one constant keeps the two uses equal.
constexpr const char* kTenjinKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

TEST(Analytics, TenjinTakesTheKeyOfTheSettingsReconnectsAndSendsEventsWithAndWithoutAValue) {
    testing_support::GameState state;
    engine::Harness h;
    h.GetPlatform().GetSettings().SetString("attribution_api_key", kTenjinKey);
    kvx::TenjinService tenjin;
    // With no client made yet, the event is dropped and not kept for later: the list of named
    // events checked further down holds just "level_up".
    tenjin.TrackEvent("before init");
    EXPECT_EQ(tenjin.Instance(), nullptr);
    tenjin.Init();
    sdk::AttributionClient* client = tenjin.Instance();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Key(), kTenjinKey);
    EXPECT_TRUE(client->IsConnected());
    // The comparison is element by element, so the order of these names counts as well as their
    // presence. It runs again after Reconnect to show that the opt-out list is neither lost nor
    // doubled.
    const std::vector<std::string> optedOut{"device_manufacturer", "device_brand", "device_product", "device_model_name",
                                            "device_cpu",          "carrier",      "timezone"};
    EXPECT_EQ(client->OptedOutParams(), optedOut);

    // Reconnect must go on with the key that Init read. If it read the settings again, it would
    // ask for a client of another key and the pointer comparison below would fail.
    h.GetPlatform().GetSettings().SetString("attribution_api_key", "changed later");
    tenjin.Reconnect();
    EXPECT_EQ(tenjin.Instance(), client) << "Init kept the key; the SDK keeps one instance per key";
    EXPECT_EQ(client->OptedOutParams(), optedOut);

    // The client records events without a value and events with one in two separate lists, so each
    // list must hold exactly one entry. The value travels as text.
    tenjin.TrackEvent("level_up");
    tenjin.TrackEvent("coins", "1200");
    EXPECT_EQ(client->SentNamedEvents(), std::vector<std::string>{"level_up"});
    EXPECT_EQ(client->SentEvents(), (Events{{"coins", "1200"}}));
    EXPECT_FALSE(h.LogContains(kTenjinKey));
}

TEST(Analytics, TheRulesSendEachStatisticWithItsFilledNameAndValueThroughTenjin) {
    rulestest::RulesWorld w;
    w.harness.GetPlatform().GetSettings().SetString("attribution_api_key", kTenjinKey);
    auto tenjin = std::make_shared<kvx::TenjinService>();
    tenjin->Init();
    // The rules object is not given the service directly. Registering it under the interface is
    // what lets TrackStats reach this instance, so it has to happen before the first statistic.
    tavro::SC::RegisterSingleton<sdk::IAttributionService>(tenjin);
    w.rules->UserStats()->SetSessionCount(4);

    const std::int64_t sessions = w.rules->UserStats()->SessionCount();
    // The last argument fills the gaps in the statistic's name. FormatPadded(101, 3) already has
    // three digits and stays "101", while FormatPadded(3, 2) becomes "03", which together with "2"
    // gives dungeon_star_03_2.
    w.rules->TrackStats(kvx::StatsType::Tutorial, sessions, {kvx::FormatPadded(101, 3)});
    w.rules->TrackStats(kvx::StatsType::DungeonStar, 3, {kvx::FormatPadded(3, 2), "2"});
    // A value of 0 is still sent, as the text "0".
    w.rules->TrackStats(kvx::StatsType::AttackFirst, 0);
    EXPECT_EQ(tenjin->Instance()->SentEvents(),
              (Events{{"funnel_a_tutorial_101", "4"}, {"dungeon_star_03_2", "3"}, {"attack_first", "0"}}));
    EXPECT_TRUE(w.harness.Log().Has(engine::LogLevel::Info, "track stats: dungeon_star_03_2 3"));
    EXPECT_FALSE(w.harness.LogContains(kTenjinKey));
}

TEST(Analytics, AppsFlyerStartsWithItsKeysAndSendsTheTableEvent) {
    testing_support::GameState state;
    engine::Harness h;
    auto& appsFlyer = engine::GameObject::Create("AppsFlyerService").AddComponent<kvx::AppsFlyerService>();
    // The keys are plain fields of the component and must be filled before Init, which hands them
    // to the client it makes.
    appsFlyer.DevKey = "aBcDeFgHiJkLmNoPqRsTuV";
    appsFlyer.AppId = "1234567890";
    // As with Tenjin, an event before Init is lost: the table events compared below start with
    // facebook_login.
    appsFlyer.TrackEvent("before init", {});
    EXPECT_EQ(appsFlyer.Client(), nullptr);
    appsFlyer.Init();
    ASSERT_NE(appsFlyer.Client(), nullptr);
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Info, "init appsflyer"));
    EXPECT_EQ(appsFlyer.Client()->Key(), "aBcDeFgHiJkLmNoPqRsTuV");
    EXPECT_EQ(appsFlyer.Client()->AppId(), "1234567890");
    EXPECT_TRUE(appsFlyer.Client()->IsStarted());
    appsFlyer.TrackEvent("facebook_login", {});
    appsFlyer.TrackEvent("purchase", {{"sku", "gems_1"}});
    using TableEvents = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;
    EXPECT_EQ(appsFlyer.Client()->SentTableEvents(),
              (TableEvents{{"facebook_login", {}}, {"purchase", {{"sku", "gems_1"}}}}));
    EXPECT_FALSE(h.LogContains("aBcDeFgHiJkLmNoPqRsTuV"));
}

}  // namespace
