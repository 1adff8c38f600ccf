// The rewarded-video service over the network's stand-in: one-time initialisation, the answer decided by
// the order of the events, one answer per request, the zone rule of the default zone key, and what the
// component forwards to the network.
#include "engine/core/GameObject.h"
#include "framework/ProjectApplicationDetails.h"
#include "online/IronSourceService.h"
#include "sdk/RewardedVideoSdk.h"
#include "support/GameState.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Event = sdk::RewardedVideoSdk::VideoEvent;
using Show = sdk::RewardedVideoSdk::Show;

sdk::RewardedVideoSdk& Network() { return sdk::RewardedVideoSdk::Instance(); }

// Compares whole entries, so "show v1" does not count a longer call that merely begins with it.
std::size_t CountOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

// An advert service with the zone "Video" -> "v1" and a ready video whose first event comes 2 frames late.
struct AdsWorld {
    // The script is in place before the component is initialised. It reads: a video is available,
    // one show that is rewarded and then closed, and a latency of 2 frames.
    explicit AdsWorld(tavro::ClientIronSourceConfig config = DefaultConfig()) {
        Network().Scripted() = {true, {Show{Event::Rewarded, Event::Closed}}, 2};
        ads = &engine::GameObject::Create("Ads").AddComponent<tavro::IronSourceService>();
        ads->Init(config);
    }
    // Static, so that it can serve as the constructor's default argument before an object exists.
    static tavro::ClientIronSourceConfig DefaultConfig() {
        tavro::ClientIronSourceConfig config;
        config.ZoneIdDictionary().Set("Video", "v1");
        return config;
    }
    // Requests a video; the answers it got so far are in `answers`.
    void Play(const std::string& zoneKey, std::vector<bool>& answers) {
        // The callback keeps a reference to `answers`, so the vector has to live for as long as an
        // answer can still arrive. Each answer is appended, which makes a double answer visible as
        // a second element.
        ads->PlayAd(zoneKey, [&answers](bool watched) { answers.push_back(watched); });
    }

    testing_support::GameState state;
    engine::Harness h;
    // The component belongs to its game object. Once that object is destroyed, this pointer must
    // not be used again.
    tavro::IronSourceService* ads = nullptr;
};

// A request is answered true when a Rewarded or Ended event came before Closed. Closed with
// neither before it, or a failed show, answers false.
TEST(RewardedVideo, TheOrderOfTheEventsDecidesTheAnswerGivenOnceWhenTheVideoEnds) {
    struct Case {
        const char* name;
        Show events;
        bool watched;
    };
    for (const Case& c : {Case{"rewarded, closed", {Event::Rewarded, Event::Closed}, true},
                          Case{"ended, closed", {Event::Ended, Event::Closed}, true},
                          Case{"rewarded, ended, closed", {Event::Rewarded, Event::Ended, Event::Closed}, true},
                          Case{"closed alone", {Event::Closed}, false},
                          Case{"closed, then rewarded", {Event::Closed, Event::Rewarded}, false},
                          Case{"show failed, then closed", {Event::ShowFailed, Event::Closed}, false}}) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        // Replaces the default script before the request, so the show plays the events of this
        // case.
        Network().Scripted().shows = {c.events};
        std::vector<bool> answers;
        w.Play("Video", answers);
        w.h.RunFrames(1);
        EXPECT_TRUE(answers.empty()) << "the first event comes after the latency";
        // The number of frames grows with the script, 1 + 3 + 3 = 7 in all for three events. The
        // frames to spare would let a wrong second answer arrive.
        w.h.RunFrames(static_cast<int>(c.events.size()) + 3);
        // The comparison is with a vector of one element, so it checks the value and that it was
        // given once.
        EXPECT_EQ(answers, std::vector<bool>{c.watched});
        EXPECT_EQ(CountOf(Network().Calls(), "show v1"), 1u);
    }
}

TEST(RewardedVideo, AnUnknownZoneOrNoVideoAnswersFalseAtOnceAndShowsNothing) {
    AdsWorld w;
    std::vector<bool> waiting, unknown, zoneId;
    // This request is left pending on purpose while the next two fail, to show that their
    // immediate answers do not disturb it.
    w.Play("Video", waiting);
    w.Play("Nowhere", unknown);
    w.Play("v1", zoneId);  // a zone id is not a zone name
    EXPECT_EQ(unknown, std::vector<bool>{false});
    EXPECT_EQ(zoneId, std::vector<bool>{false});
    EXPECT_TRUE(waiting.empty()) << "an unknown zone leaves the pending request pending";
    w.h.RunFrames(4);
    EXPECT_EQ(waiting, std::vector<bool>{true});

    // With no video available the zone is known but the answer is still an immediate false.
    Network().Scripted().available = false;
    std::vector<bool> none;
    w.Play("Video", none);
    EXPECT_EQ(none, std::vector<bool>{false});
    // More frames pass to show that no late event adds a second answer. The one "show v1" counted
    // below belongs to the first request.
    w.h.RunFrames(4);
    EXPECT_EQ(none.size(), 1u);
    EXPECT_EQ(CountOf(Network().Calls(), "show v1"), 1u);
    // Calling an empty std::function throws, so the service has to check for a callback before it
    // answers.
    w.ads->PlayAd("Video", {});  // no callback: nothing to answer
}

TEST(RewardedVideo, ASecondRequestWhileOneIsPendingAnswersTheFirstFalseOnceAndTheSecondByItsOwnEvents) {
    AdsWorld w;
    // The scripts differ on purpose: the first video ends without a reward, the second with one. A
    // mix-up of their events would turn the second answer into false.
    Network().Scripted().shows = {Show{Event::Closed}, Show{Event::Rewarded, Event::Ended, Event::Closed}};
    std::vector<bool> first, second;
    w.Play("Video", first);
    // One frame is less than the latency of 2, so the first video has sent no event yet when the
    // second request replaces it.
    w.h.RunFrames(1);
    w.Play("Video", second);
    EXPECT_EQ(first, std::vector<bool>{false}) << "a replaced request is answered, not forgotten";
    w.h.RunFrames(6);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true}) << "the first video's closed event does not end the second";

    // Events when nothing is pending change nothing.
    Network().Closed.Invoke();
    // With no request pending, this reward must not be remembered. If it were, the third request
    // below, whose close comes first, would be answered true.
    Network().Rewarded.Invoke("v1");
    std::vector<bool> third;
    Network().Scripted().shows = {Show{Event::Closed, Event::Rewarded}};
    w.Play("Video", third);
    w.h.RunFrames(5);
    EXPECT_EQ(third, std::vector<bool>{false}) << "a reward after the close is too late";
}

// The default key is the id of the first zone, while PlayAd looks its argument up among the names.
// A video plays by default just when some zone's name equals that id.
TEST(RewardedVideo, TheDefaultZoneKeyIsLookedUpAmongTheZoneNames) {
    struct Case {
        const char* name;
        std::vector<kvx::IronSourceZoneInfo> zones;
        bool plays;
    };
    // In the third case the key is "z1" but the one name is "Main", so nothing is found. In the
    // fourth the key "z1" hits the second zone by name, and that zone has the id "z9".
    for (const Case& c : {Case{"no zone", {}, false},
                          Case{"the first zone named after its id", {{"z1", "z1"}, {"Coins", "c1"}}, true},
                          Case{"the first zone's name differs from its id", {{"Main", "z1"}}, false},
                          Case{"another zone named after the first id", {{"Main", "z1"}, {"z1", "z9"}}, true}}) {
        SCOPED_TRACE(c.name);
        kvx::ProjectApplicationDetails details;
        details.AndroidPluginInfo.IronSourceInfo.ZoneInfo = c.zones;
        tavro::ClientIronSourceConfig config;
        for (const auto& zone : c.zones) config.ZoneIdDictionary().Set(zone.Name, zone.ZoneID);
        AdsWorld w(config);
        const std::string key = details.DefaultAdZoneKey();
        w.ads->WarnWhenNoZoneIsNamed(key);
        // The warning is expected exactly in the cases that cannot play, so both a missing and a
        // needless warning fail.
        EXPECT_EQ(w.h.Log().Has(engine::LogLevel::Warning, "rewarded video: the default zone key \"" + key +
                                                               "\" names no zone; every video request will answer false"),
                  !c.plays);
        std::vector<bool> answers;
        w.Play(key, answers);
        // An empty vector right after the request means that it is pending on a video; a request
        // for no zone already holds its false.
        EXPECT_EQ(answers.empty(), c.plays) << "a request for no zone answers at once";
        w.h.RunFrames(4);
        EXPECT_EQ(answers, std::vector<bool>{c.plays});
    }
}

TEST(RewardedVideo, InitialisesOnceWithTheNetworkWatchAndOnlyADebugRunValidates) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        testing_support::GameState state;
        engine::Harness h;
        auto& ads = engine::GameObject::Create("Ads").AddComponent<tavro::IronSourceService>();
        tavro::ClientIronSourceConfig config;
        config.UserId = "device-1";
        config.IronSourceAppKey = "key-from-settings";
        config.IsDebug = debug;
        config.ZoneIdDictionary().Set("Video", "v1");
        config.ZoneIdDictionary().Set("Coins", "c1");
        config.ZoneIdDictionary().Set("Video", "v2");
        ads.Init(config);
        // The second configuration asks for debug even in the run without it. If Init took it
        // over, the adapters' debug state checked below would be true in both runs.
        tavro::ClientIronSourceConfig other;
        other.UserId = "device-2";
        other.IsDebug = true;
        ads.Init(other);
        ads.RequestAds();
        EXPECT_EQ(Network().UserId(), "device-1");
        EXPECT_EQ(Network().AppKey(), "key-from-settings");
        std::vector<std::string> expected{"user id device-1", "init rewardedVideo", "track network state true"};
        if (debug) expected.insert(expected.end(), {"validate integration", "adapters debug true"});
        expected.insert(expected.end(), {"available?", "available?"});
        EXPECT_EQ(Network().Calls(), expected) << "one availability question per zone, no load request";
        EXPECT_TRUE(Network().IsTrackingNetworkState());
        EXPECT_EQ(Network().AdaptersDebug(), debug);
        EXPECT_EQ(Network().Closed.Count(), 1u) << "a second Init subscribes nothing";
        EXPECT_EQ(Network().Rewarded.Count(), 1u);
        // Overwriting "Video" keeps its place: the new id "v2" stands first, where "v1" was, and
        // "c1" follows.
        EXPECT_EQ(ads.Config().GetZoneIdArr(), (std::vector<std::string>{"v2", "c1"}));
        // The app key is handed to the network but must not show up in the log.
        EXPECT_FALSE(h.LogContains("key-from-settings"));
    }
    testing_support::GameState state;
    engine::Harness h;
    struct OtherConfig : tavro::IAdsConfig {};
    auto& second = engine::GameObject::Create("Ads2").AddComponent<tavro::IronSourceService>();
    EXPECT_THROW(second.Init(OtherConfig{}), std::bad_cast);
    EXPECT_TRUE(tavro::ClientIronSourceConfig().GetZoneIdArr().empty());
}

TEST(RewardedVideo, HasAdsIgnoresTheKeyThePauseIsForwardedAndEventsAfterTheComponentTouchNothing) {
    AdsWorld w;
    for (bool available : {true, false}) {
        Network().Scripted().available = available;
        // Availability is asked of the network as a whole: a zone name, a zone id, an empty key
        // and an unknown one all get the same answer.
        for (const char* key : {"Video", "v1", "", "anything"}) EXPECT_EQ(w.ads->HasAds(key), available) << key;
    }
    w.h.Pause();
    EXPECT_TRUE(Network().IsPaused());
    w.h.Resume();
    EXPECT_FALSE(Network().IsPaused());
    EXPECT_EQ(CountOf(Network().Calls(), "pause true") + CountOf(Network().Calls(), "pause false"), 2u);

    // The loop above left the script at unavailable. Without this line the request would be
    // answered false at once and nothing would be pending at the destruction.
    Network().Scripted().available = true;
    std::vector<bool> answers;
    w.Play("Video", answers);
    // Destroys the component while its request is pending. The callback is dropped without an
    // answer, not even false.
    engine::GameObject::Destroy(&w.ads->GetGameObject());
    w.h.RunFrames(5);
    // The events are fired by hand after the destruction, so a subscription left behind would call
    // into a component that no longer exists.
    Network().Rewarded.Invoke("v1");
    Network().Closed.Invoke();
    w.h.Pause();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Network().IsPaused()) << "the pause no longer reaches the network";
}

}  // namespace
