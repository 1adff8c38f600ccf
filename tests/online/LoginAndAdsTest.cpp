// What the views call of the advert service (the social login is in SocialWrapperTest.cpp): a rewarded
// video answered once per request.
#include "engine/core/GameObject.h"
#include "online/IronSourceService.h"
#include "sdk/RewardedVideoSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An advert service with the zone "Video" -> "v1" and a ready video whose events come 2 frames late.
struct AdsWorld {
    AdsWorld() {
        sdk::RewardedVideoSdk::ResetForTests();
        tavro::ClientIronSourceConfig config;
        config.ZoneIdDictionary().Set("Video", "v1");
        ads = &engine::GameObject::Create("Ads").AddComponent<tavro::IronSourceService>();
        ads->Init(config);
        network().Scripted() = {true, sdk::RewardedVideoSdk::Outcome::Watched, 2};
    }
    ~AdsWorld() { sdk::RewardedVideoSdk::ResetForTests(); }
    static sdk::RewardedVideoSdk& network() { return sdk::RewardedVideoSdk::Instance(); }
    // Requests a video; the answers it got so far are in `answers`.
    void Play(const std::string& zoneKey, std::vector<bool>& answers) {
        ads->PlayAd(zoneKey, [&answers](bool watched) { answers.push_back(watched); });
    }

    engine::Harness h;
    tavro::IronSourceService* ads = nullptr;
};

TEST(IronSourceService, PlayAdAnswersFromTheZoneTheVideoAndHowItEnded) {
    using Outcome = sdk::RewardedVideoSdk::Outcome;
    struct Case {
        const char* zoneKey;
        bool available;
        Outcome outcome;
        bool atOnce;
        bool watched;
    };
    for (const Case& c : {Case{"Video", true, Outcome::Watched, false, true},
                          Case{"Video", true, Outcome::Closed, false, false},
                          Case{"Video", true, Outcome::ShowFails, false, false},
                          Case{"Video", false, Outcome::Watched, true, false},
                          Case{"v1", true, Outcome::Watched, true, false}}) {  // a zone id is not a zone name
        SCOPED_TRACE(c.zoneKey + std::to_string(static_cast<int>(c.outcome)) + std::to_string(c.available));
        AdsWorld w;
        w.network().Scripted().available = c.available;
        w.network().Scripted().outcome = c.outcome;
        std::vector<bool> answers;
        w.Play(c.zoneKey, answers);
        EXPECT_EQ(answers.size(), c.atOnce ? 1u : 0u);
        w.h.RunFrames(3);
        EXPECT_EQ(answers, std::vector<bool>{c.watched});
        const auto& calls = w.network().Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "show v1"), c.atOnce ? 0 : 1);
    }
}

TEST(IronSourceService, EveryRequestIsAnsweredOnceAndLateEventsChangeNothing) {
    AdsWorld w;
    w.network().Scripted().latencyFrames = 100;  // the test raises the events itself
    std::vector<bool> first, second;
    w.Play("Video", first);
    w.Play("Video", second);
    EXPECT_EQ(first, std::vector<bool>{false}) << "a replaced request is answered, not forgotten";
    w.network().Ended.Invoke();
    w.network().Closed.Invoke();
    w.network().Rewarded.Invoke("v1");
    w.network().Closed.Invoke();
    EXPECT_EQ(second, std::vector<bool>{true});

    std::vector<bool> third;
    w.Play("Video", third);
    w.network().Closed.Invoke();
    w.network().Rewarded.Invoke("v1");  // after the close: too late
    w.network().ShowFailed.Invoke("late");
    EXPECT_EQ(third, std::vector<bool>{false});
    EXPECT_EQ(first.size() + second.size(), 2u);
}

}  // namespace
