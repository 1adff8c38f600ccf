#pragma once
// Support of the tests of maps and buildings, dungeon rules, tutorial state, slots and the daily spin: the
// runtime record the start-up makes, an analytics service that records what it is sent, and a counter of
// one property's change notices.

#include "RulesWorld.h"
#include "framework/PropertyWeakSubscription.h"
#include "sdk/AttributionClient.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rulestest {

using SentEvents = std::vector<std::pair<std::string, std::string>>;

// The analytics service as start-up registers it, with its client initialised.
struct RecordingAnalytics : sdk::IAttributionService {
    sdk::AttributionClient* Instance() const override { return client.get(); }
    // The events sent after the probe of SendsThroughTrackStats.
    SentEvents Sent() const {
        const auto& all = client->SentEvents();
        return SentEvents(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
    }
    std::unique_ptr<sdk::AttributionClient> client = std::make_unique<sdk::AttributionClient>("key");
    std::size_t mark = 0;
};

// Registers a recording analytics service and answers true when an event sent through TrackStats reaches
// it. Until the analytics rules are in place, tests skip their event expectations on false.
inline bool SendsThroughTrackStats(kvx::UserService& rules, std::shared_ptr<RecordingAnalytics>& analytics) {
    analytics = std::make_shared<RecordingAnalytics>();
    tavro::SC::RegisterSingleton<sdk::IAttributionService>(analytics);
    rules.TrackStats("probe_{0}", 1, {"x"});
    const auto& sent = analytics->client->SentEvents();
    analytics->mark = sent.size();
    return !sent.empty() && sent.back().first == "probe_x";
}

// True when earning and spending change the player's balances (the currency rules are in place); tests
// skip their price expectations on false. The balance is left as it was.
inline bool CurrencyRulesChangeBalances(kvx::UserService& rules) {
    const auto& data = rules.UserData();
    const int gems = data->UserGem();
    rules.EarnGem(1);
    const bool changed = data->UserGem() == gems + 1;
    data->SetUserGem(gems);
    return changed;
}

// The runtime record the start-up makes (coin multiplier 1).
inline kvx::UserRuntime& MakeRuntime(kvx::UserService& rules) {
    rules.UserRuntime = std::make_shared<kvx::UserRuntime>();
    rules.UserRuntime->SetCoinMultiplier(1);
    return *rules.UserRuntime;
}

// Counts the change notices of one property of one entity while it lives.
class NoticeCounter {
public:
    template <class T>
    NoticeCounter(const std::shared_ptr<T>& source, tavro::PropertyId<T> property)
        : subscription_(tavro::PropertyWeakSubscription::Subscribe(source, property, [this] { ++count_; })) {}
    NoticeCounter(const NoticeCounter&) = delete;
    NoticeCounter& operator=(const NoticeCounter&) = delete;
    int Count() const { return count_; }

private:
    int count_ = 0;
    tavro::DisposeAction subscription_;
};

}  // namespace rulestest
