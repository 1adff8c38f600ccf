#pragma once
// Helpers of the tests of chests, cards, pet care, simulated players and the player's attacks and steals.

#include "RulesWorld.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/SecureRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rulestest {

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

// True when `probe` meets an operation of another group that is still a stub in this branch. Tests of
// rules that pay or block through such operations skip themselves until the groups are merged.
template <class Probe>
bool MeetsStub(Probe probe) {
    engine::LogCapture log;
    probe();
    return log.Contains(" is not built yet");
}
#define SKIP_WHILE_STUBBED(probe) \
    if (::rulestest::MeetsStub(probe)) GTEST_SKIP() << "needs operations of another group, stubs in this branch"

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

// Links the player's buildings to their configuration records, as the buildings' start-up step does.
inline void LinkUserNodes(kvx::UserService& rules) {
    for (const auto& [id, userNode] : rules.UserNodeDict())
        if (const auto* node = rules.NodeDict().Find(id)) userNode->SetNode(*node);
}

// Draw cycles whose low-rate position is never reached, so every draw takes the ordinary cards.
inline void NoLowRateDraws(kvx::UserService& rules) {
    for (const auto& [rarity, cycle] : rules.UserCardRarityDict()) {
        cycle->SetIndexCount(1000);
        cycle->SetRewardIndex(1000);
        cycle->SetCurrentIndex(0);
    }
}

// The card, set, rarity and bonus-card start-up steps, in their start-up order.
inline void InitCollection(kvx::UserService& rules) {
    rules.InitUserCard();
    rules.InitUserCardSet();
    rules.InitUserCardRarity();
    rules.InitUserChestSequence();
    rules.InitUserBonusCardConfig();
}

}  // namespace rulestest
