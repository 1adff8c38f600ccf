#pragma once
// The shared fixture of the rules tests: the rules world of the test support, plus the helpers the
// feature groups' tests share (player rows written before the rules read them, the runtime record that
// start-up makes, one second of clock work, an analytics service that records what it is sent, scripted
// random bytes, change-notice counts and the energy configuration).
//
// Whether a rule saved a row shows in the file after a commit: a column changed in memory before the
// rule runs reaches the file only when the rule saved the row.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "sdk/AttributionClient.h"
#include "support/RulesWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rulestest {

// --- Player rows, the runtime record and the clock -------------------------------------------------------

// Runs SQL on the progress file (player rows the rules read on first use).
inline void Sql(RulesWorld& w, const std::string& sql) { testing_support::RunSql(w.db.Connection(), sql); }

// Marks the initial tutorial finished, as the tutorial rules leave it (its row must not be read yet).
inline void FinishInitialTutorial(RulesWorld& w) {
    Sql(w, "INSERT INTO user_tutorial (tutorial_id, action_type, recorded) VALUES (501, 'Finished', 1)");
}

// The runtime record that the launch-energy start-up step makes: coin multiplier 1, and the energy cap and
// recharge period given.
inline kvx::UserRuntime& MakeRuntime(kvx::UserService& rules, int totalEnergy = 0, int rechargeSeconds = 0) {
    rules.UserRuntime = std::make_shared<kvx::UserRuntime>();
    rules.UserRuntime->SetTotalEnergy(totalEnergy);
    rules.UserRuntime->SetEnergyRechargeTime(rechargeSeconds);
    rules.UserRuntime->SetCoinMultiplier(1);
    return *rules.UserRuntime;
}

// One clock step that does exactly one second's work for every record: with steps of 1.5 s the gap of
// each record's clock is always above one second.
inline void RunOneSecond(RulesWorld& w, tavro::DateTime& now) {
    now = now.AddSeconds(1);
    w.rules->UpdateGameProgress(1.5f, now);
}

// Expects each query of the progress file to read its value (after a commit).
inline void ExpectStored(RulesWorld& w, std::initializer_list<std::pair<const char*, std::int64_t>> stored) {
    for (const auto& [sql, value] : stored) EXPECT_EQ(w.db.Scalar(sql), value) << sql;
}

// Links the player's buildings to their configuration records, as the buildings' start-up step does.
inline void LinkUserNodes(kvx::UserService& rules) {
    for (const auto& [id, userNode] : rules.UserNodeDict())
        if (const auto* node = rules.NodeDict().Find(id)) userNode->SetNode(*node);
}

// --- Analytics -----------------------------------------------------------------------------------------------

using SentEvents = std::vector<std::pair<std::string, std::string>>;

// The analytics service as start-up registers it: its client exists once it is initialised (reset `client`
// for one that is not), and with `failing` set every send fails inside the service.
struct RecordingAnalytics : sdk::IAttributionService {
    sdk::AttributionClient* Instance() const override {
        if (failing) throw std::runtime_error("sink down");
        return client.get();
    }
    const SentEvents& All() const { return client->SentEvents(); }
    // The events sent since `mark`.
    SentEvents Sent() const { return SentEvents(All().begin() + static_cast<std::ptrdiff_t>(mark), All().end()); }
    // Later calls of Sent() answer only what is sent from now on.
    void Mark() { mark = All().size(); }

    std::unique_ptr<sdk::AttributionClient> client = std::make_unique<sdk::AttributionClient>("key");
    bool failing = false;
    std::size_t mark = 0;
};

// Registers a recording analytics service in the service container.
inline std::shared_ptr<RecordingAnalytics> RecordAnalytics() {
    auto analytics = std::make_shared<RecordingAnalytics>();
    tavro::SC::RegisterSingleton<sdk::IAttributionService>(analytics);
    return analytics;
}

// --- Change notices and log blocks ---------------------------------------------------------------------------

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

// The `count` lines that start at the first line equal to `first` (fewer when the log ends before).
inline std::vector<std::string> LinesFrom(const engine::LogCapture& log, std::string_view first, std::size_t count) {
    const auto texts = log.Texts();
    std::vector<std::string> block;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != first) continue;
        for (std::size_t j = i; j < texts.size() && block.size() < count; ++j) block.push_back(texts[j]);
        break;
    }
    return block;
}

// --- Random draws ------------------------------------------------------------------------------------------

// Exactly these random bytes, in order, for the life of the scope.
class ScriptedBytes {
public:
    explicit ScriptedBytes(std::vector<std::uint8_t> bytes)
        : source_(std::make_shared<tavro::ScriptedRandomByteSource>(std::move(bytes))), scope_(source_) {}
    std::size_t Consumed() const { return source_->Consumed(); }
    std::size_t Remaining() const { return source_->Remaining(); }

private:
    std::shared_ptr<tavro::ScriptedRandomByteSource> source_;
    tavro::ScopedRandomByteSource scope_;
};

// A repeatable stream for tests whose assertions hold for any draw.
class SeededBytes {
public:
    explicit SeededBytes(std::uint64_t seed) : scope_(std::make_shared<tavro::SeededRandomByteSource>(seed)) {}

private:
    tavro::ScopedRandomByteSource scope_;
};

// The byte that makes SecureRandom.value() exactly v / 255.
constexpr std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }

// --- Cards ---------------------------------------------------------------------------------------------------

// Draw cycles whose low-rate position is never reached, so every draw takes the ordinary cards.
inline void NoLowRateDraws(kvx::UserService& rules) {
    for (const auto& [rarity, cycle] : rules.UserCardRarityDict()) {
        cycle->SetIndexCount(1000);
        cycle->SetRewardIndex(1000);
        cycle->SetCurrentIndex(0);
    }
}

// The card, set, rarity, chest-sequence and bonus-card start-up steps, in their start-up order.
inline void InitCollection(kvx::UserService& rules) {
    rules.InitUserCard();
    rules.InitUserCardSet();
    rules.InitUserCardRarity();
    rules.InitUserChestSequence();
    rules.InitUserBonusCardConfig();
}

// --- Energy --------------------------------------------------------------------------------------------------

// kSmallSeed (recharge period 300 s) plus an energy cap of 30, a recharge of 5 energy, a shield cap of 3
// and 20 energy for the social login, then `extra`.
inline std::string EnergySeed(std::string_view extra = {}) {
    return std::string(testing_support::kSmallSeed) +
           R"(INSERT INTO general_config ("key", "value") VALUES
                ('TotalEnergy', 30), ('EnergyRechargeAmount', 5), ('MaxShieldCount', 3), ('FBLoginEarnEnergy', 20);
           )" +
           std::string(extra);
}

// UserEnergy, StackEnergy and NextEnergyRemainTime.
struct Energy {
    int energy = 0;
    int stack = 0;
    int timer = 0;
    bool operator==(const Energy&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Energy& e) {
    return out << "{energy " << e.energy << ", stack " << e.stack << ", timer " << e.timer << "}";
}

inline void SetEnergy(kvx::UserData& data, const Energy& e) {
    data.SetUserEnergy(e.energy);
    data.SetStackEnergy(e.stack);
    data.SetNextEnergyRemainTime(e.timer);
}

inline Energy EnergyOf(const kvx::UserData& data) {
    return {data.UserEnergy(), data.StackEnergy(), data.NextEnergyRemainTime()};
}

}  // namespace rulestest
