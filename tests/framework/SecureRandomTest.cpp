/*
 * Replaces the random source with fixed bytes so that the results of SecureRandom can be worked
 * out by hand. One byte b becomes the fraction b / 255, which is scaled to the requested range;
 * picks and shuffles compare one byte per candidate. The expected values therefore depend on the
 * order and number of draws, and adding a draw to a test shifts the bytes of those after it. The
 * last test checks the byte sources themselves and how scopes nest.
 */
#include "framework/SecureRandom.h"

#include "engine/core/Log.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using tavro::SecureRandom;

// Feeds exactly `bytes` to SecureRandom for the life of the object.
class Bytes {
public:
    explicit Bytes(std::vector<std::uint8_t> bytes)
        : source_(std::make_shared<tavro::ScriptedRandomByteSource>(std::move(bytes))), scope_(source_) {}
    std::size_t Consumed() const { return source_->Consumed(); }

private:
    // Must be declared before scope_, since members are initialized in declaration order and
    // scope_ is built from it. It is also kept to report how many bytes were used.
    std::shared_ptr<tavro::ScriptedRandomByteSource> source_;
    tavro::ScopedRandomByteSource scope_;
};

TEST(SecureRandom, IntRangeCoversBothEnds) {
    Bytes bytes({0, 25, 26, 230, 255});
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(SecureRandom::Range(0, 9));
    // With ten values, 25 / 255 x 10 = 0.98 gives 0 and 26 gives 1.02, so 1. Byte 255 would reach
    // 10 without the tiny amount taken off, and so stays at 9.
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 9, 9}));
}

TEST(SecureRandom, SingleValueRangeStillConsumesAByte) {
    Bytes bytes({0, 128, 255});
    EXPECT_EQ(SecureRandom::Range(1, 1), 1);
    EXPECT_EQ(SecureRandom::Range(1, 1), 1);
    EXPECT_EQ(SecureRandom::Range(1, 1), 1);
    // A shortcut for the one-value range would return the same results but leave the bytes unread,
    // shifting later draws.
    EXPECT_EQ(bytes.Consumed(), 3u);
}

TEST(SecureRandom, KeepsTheByteGranularityAndItsBias) {
    // n = 3 does not divide 256: b = 85 lands just below 1/3 (the 1e-11 taken off), so 0 gets one
    // byte more.
    std::vector<std::uint8_t> every(256);
    for (int b = 0; b < 256; ++b) every[b] = static_cast<std::uint8_t>(b);
    Bytes bytes(every);
    int counts[3] = {};
    for (int b = 0; b < 256; ++b) ++counts[SecureRandom::Range(0, 2)];
    // Bytes 0 to 85 give 0, 86 to 170 give 1 and 171 to 255 give 2.
    EXPECT_EQ(counts[0], 86);
    EXPECT_EQ(counts[1], 85);
    EXPECT_EQ(counts[2], 85);
}

TEST(SecureRandom, ValueAndChanceTest) {
    Bytes bytes({0, 255, 51, 255, 255, 254, 0, 1});
    EXPECT_EQ(SecureRandom::value(), 0.0f);
    EXPECT_EQ(SecureRandom::value(), 1.0f);
    EXPECT_FLOAT_EQ(SecureRandom::value(), 0.2f);
    EXPECT_TRUE(SecureRandom::Chance(1.0f));
    EXPECT_FALSE(SecureRandom::Chance(0.999f));  // only b = 255 fails: once in 256
    // Byte 254 gives about 0.9961, which is within 0.999.
    EXPECT_TRUE(SecureRandom::Chance(0.999f));
    EXPECT_TRUE(SecureRandom::Chance(0.0f));  // b = 0 wins even at 0
    // Byte 1 gives about 0.0039, which is above 0; the comparison includes equality, so only byte
    // 0 passes.
    EXPECT_FALSE(SecureRandom::Chance(0.0f));
}

TEST(SecureRandom, WideAndFloatRanges) {
    using I32 = std::numeric_limits<int>;
    using I64 = std::numeric_limits<std::int64_t>;
    Bytes bytes({0, 255, 0, 255, 128, 128, 0, 255, 51});
    // The full int range holds 2^32 values, a count that does not fit in an int.
    EXPECT_EQ(SecureRandom::Range(I32::min(), I32::max()), I32::min());
    EXPECT_EQ(SecureRandom::Range(I32::min(), I32::max()), I32::max());
    EXPECT_EQ(SecureRandom::Range(I64::min(), I64::max()), I64::min());
    EXPECT_LE(SecureRandom::Range(I64::min(), I64::max()), I64::max());
    // floor(128 / 255 x 1001) + 100.
    EXPECT_EQ(SecureRandom::Range(std::int64_t{100}, std::int64_t{1100}), 602);
    // Eleven values: 128 / 255 x 11 = 5.52, so the offset is 5. The bounds lie beyond 32 bits.
    EXPECT_EQ(SecureRandom::Range(std::int64_t{5'000'000'000}, std::int64_t{5'000'000'010}), 5'000'000'005);
    EXPECT_EQ(SecureRandom::Range(2.0f, 4.0f), 2.0f);
    // The float range includes its upper end, as byte 255 maps to exactly 1.
    EXPECT_EQ(SecureRandom::Range(2.0f, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(SecureRandom::Range(2.0f, 4.0f), 2.4f);
}

TEST(SecureRandom, ReversedRangeWarnsAndDrawsFromTheOrderedPair) {
    engine::LogCapture log;
    Bytes bytes({0, 255, 128, 255});
    EXPECT_EQ(SecureRandom::Range(9, 0), 0);
    EXPECT_EQ(SecureRandom::Range(9, 0), 9);
    // The swapped range 10 to 20 has eleven values, and byte 128 gives the offset 5.
    EXPECT_EQ(SecureRandom::Range(std::int64_t{20}, std::int64_t{10}), 15);
    EXPECT_EQ(SecureRandom::Range(std::int64_t{20}, std::int64_t{10}), 20);
    // Both int calls produce the same text, so it is counted twice; the 64-bit calls log their own
    // bounds.
    EXPECT_EQ(log.Count("SecureRandom.Range: max 0 is less than min 9, drawing from 0 to 9"), 2u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "SecureRandom.Range: max 10 is less than min 20, drawing from 10 to 20"));
}

TEST(SecureRandom, UniformPickAndRandomOrder) {
    Bytes bytes({200, 50, 50, 30, 10, 20, 9});
    // One byte per candidate; equal values keep the candidates' order.
    EXPECT_EQ(SecureRandom::UniformPickIndex(3), 1u);
    const std::vector<std::string> spots{"a", "b", "c"};
    // Sorts by the bytes drawn: a = 30, b = 10, c = 20.
    EXPECT_EQ(SecureRandom::RandomOrder(spots), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(SecureRandom::UniformPickIndex(0), std::nullopt);
    EXPECT_EQ(SecureRandom::UniformPick(std::vector<int>{}), nullptr);
    const std::vector<int> one{42};
    EXPECT_EQ(*SecureRandom::UniformPick(one), 42);
    // Three bytes for the index, three for the order and one for the single candidate; the empty
    // picks drew none.
    EXPECT_EQ(bytes.Consumed(), 7u);
}

TEST(SecureRandom, ByteSources) {
    tavro::SeededRandomByteSource a(1234), b(1234), c(99);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 64; ++i) {
        fromA.push_back(a.NextByte());
        fromB.push_back(b.NextByte());
        fromC.push_back(c.NextByte());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    tavro::ScriptedRandomByteSource scripted({7});
    EXPECT_EQ(scripted.NextByte(), 7);
    // A script that runs out throws instead of repeating, so a test that draws more than it
    // planned fails visibly.
    EXPECT_THROW(scripted.NextByte(), tavro::InvalidOperationException);

    // The OS generator (refilled past its block) varies; a scope puts the previous source back.
    tavro::OsRandomByteSource os;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(os.NextByte());
    // A loose bound: 1000 uniform draws give roughly 250 of the 256 values, so a working generator
    // will not fail by chance.
    EXPECT_GT(seen.size(), 100u);
    {
        Bytes outer({1});
        {
            Bytes inner({2});
            EXPECT_EQ(SecureRandom::Range(0, 255), 2);
        }
        // The inner scope has ended, so the outer script is active again with its byte still
        // unread.
        EXPECT_EQ(SecureRandom::Range(0, 255), 1);
    }
}

}  // namespace
