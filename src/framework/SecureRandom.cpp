/*
 * Turns single random bytes into floats, ranges, chance tests and orders. The SecureRandom draws
 * reach one process-wide source through NextByte, so SetByteSource redirects all later draws at
 * once. Integer ranges pass through OrderPair and Scaled and are then clamped, while the float
 * forms build on value(). Since the sources keep their position between calls, adding or dropping
 * a draw shifts the result of every later one in a seeded or scripted run.
 */
#include "framework/SecureRandom.h"

#include "engine/core/Log.h"
#include "framework/Exceptions.h"
#include "framework/Numeric.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numeric>
#include <system_error>
#include <utility>

namespace tavro {
namespace {

// Returned by reference so that SetByteSource can swap the pointer itself. It is never null,
// because SetByteSource turns null into a new OS source.
std::shared_ptr<RandomByteSource>& Source() {
    static std::shared_ptr<RandomByteSource> source = std::make_shared<OsRandomByteSource>();
    return source;
}

// floor(max(0, b / 255 - 1e-11) x n) + min, in double.
double Scaled(std::uint8_t b, double n, double min) {
    // The small subtraction keeps b = 255 below n: with n = 6 and min = 1 it gives floor(5.99...)
    // + 1 = 6, not 7. The max stops b = 0 from going negative and landing below min.
    return std::floor(std::max(0.0, b / 255.0 - 0.00000000001) * n) + min;
}

// A reversed range (from configuration such as a min count above its max) is drawn from the ordered
// pair, with a warning, rather than giving values outside both ends.
template <class Int>
void OrderPair(Int& min, Int& max) {
    if (max >= min) return;
    engine::Log::Warning("SecureRandom.Range: max {} is less than min {}, drawing from {} to {}", max, min, max, min);
    std::swap(min, max);
}

}  // namespace

std::uint8_t OsRandomByteSource::NextByte() {
    // next_ starts at the buffer size, so the first call fills the block. It returns to 0 only
    // after a complete fill, so a call after a failed read starts the fill again.
    if (next_ == sizeof(buffer_)) {
        std::size_t filled = 0;
        while (filled < sizeof(buffer_)) {
            ssize_t got = getrandom(buffer_ + filled, sizeof(buffer_) - filled, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), "getrandom");
            }
            // getrandom may deliver fewer bytes than asked, so the loop goes on behind those
            // already received.
            filled += static_cast<std::size_t>(got);
        }
        next_ = 0;
    }
    return buffer_[next_++];
}

std::uint8_t SeededRandomByteSource::NextByte() {
    if (bytesLeft_ == 0) {
        word_ = engine_();
        bytesLeft_ = 8;
    }
    // A word ending in 0x0102 hands out 0x02 first, then 0x01.
    auto b = static_cast<std::uint8_t>(word_ & 0xFF);
    word_ >>= 8;
    --bytesLeft_;
    return b;
}

std::uint8_t ScriptedRandomByteSource::NextByte() {
    if (next_ >= bytes_.size())
        throw InvalidOperationException("scripted random bytes used up after " + std::to_string(bytes_.size()));
    return bytes_[next_++];
}

std::shared_ptr<RandomByteSource> SecureRandom::SetByteSource(std::shared_ptr<RandomByteSource> source) {
    if (!source) source = std::make_shared<OsRandomByteSource>();
    // Answering the old source lets ScopedRandomByteSource put it back, with its position intact.
    return std::exchange(Source(), std::move(source));
}

std::uint8_t SecureRandom::NextByte() { return Source()->NextByte(); }

float SecureRandom::value() { return static_cast<float>(std::max(0.0, NextByte() / 255.0)); }

int SecureRandom::Range(int min, int max) {
    OrderPair(min, max);
    // Widened before subtracting, since the full int range gives n = 2^32, which int cannot hold.
    const std::int64_t n = static_cast<std::int64_t>(max) - min + 1;
    const double result = Scaled(NextByte(), static_cast<double>(n), min);
    return std::clamp(kvx::TruncateToInt32(result), min, max);
}

std::int64_t SecureRandom::Range(std::int64_t min, std::int64_t max) {
    OrderPair(min, max);
    // max - min in unsigned arithmetic is exact for every pair; n itself may exceed 2^63.
    const double n = static_cast<double>(static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min)) + 1.0;
    const double result = Scaled(NextByte(), n, static_cast<double>(min));
    // Rounding to double can step past the ends of very wide ranges.
    return std::clamp(kvx::TruncateToInt64(result), min, max);
}

// A reversed pair needs no swap here: from 5 to 1, b = 0 gives 5 and b = 255 gives 1.
float SecureRandom::Range(float min, float max) { return (max - min) * value() + min; }

// With probability 0.5, bytes 0 to 127 win, which is half of them; 1 always wins and a negative
// probability never does.
bool SecureRandom::Chance(float probability) { return value() <= probability; }

std::vector<std::size_t> SecureRandom::RandomOrder(std::size_t count) {
    std::vector<float> keys(count);
    for (auto& key : keys) key = value();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Only 256 different keys exist, so ties are ordinary and the sort must be stable to be
    // repeatable. Keys 0.4, 0.1, 0.4 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

std::optional<std::size_t> SecureRandom::UniformPickIndex(std::size_t count) {
    if (count == 0) return std::nullopt;
    return RandomOrder(count).front();
}

}  // namespace tavro
