#pragma once
// The game's only random source. Every draw takes exactly one byte b (0-255) from the byte source:
// the operating system's cryptographic generator in play, a seeded or scripted source in tests. The
// 1/256 granularity, and the slight bias it gives ranges that do not divide 256, are intended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace tavro {

class RandomByteSource {
public:
    virtual ~RandomByteSource() = default;
    virtual std::uint8_t NextByte() = 0;
};

// The operating system's cryptographic generator (getrandom), read in blocks.
class OsRandomByteSource final : public RandomByteSource {
public:
    std::uint8_t NextByte() override;

private:
    std::uint8_t buffer_[256] = {};
    std::size_t next_ = sizeof(buffer_);
};

// A repeatable stream of bytes from a seed (the bytes of a 64-bit Mersenne twister, low byte first).
class SeededRandomByteSource final : public RandomByteSource {
public:
    explicit SeededRandomByteSource(std::uint64_t seed) : engine_(seed) {}
    std::uint8_t NextByte() override;

private:
    std::mt19937_64 engine_;
    std::uint64_t word_ = 0;
    int bytesLeft_ = 0;
};

// Exactly the given bytes, in order; InvalidOperationException once they are used up.
class ScriptedRandomByteSource final : public RandomByteSource {
public:
    explicit ScriptedRandomByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint8_t NextByte() override;
    std::size_t Consumed() const { return next_; }
    std::size_t Remaining() const { return bytes_.size() - next_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

class SecureRandom {
public:
    SecureRandom() = delete;

    // b / 255 as a float: 0 and 1 are both possible.
    static float value();
    // An integer from min to max, both included: floor(max(0, b / 255 - 1e-11) x n) + min with
    // n = max - min + 1 (computed in 64 bits). When max < min a warning is logged and the pair is
    // swapped.
    static int Range(int min, int max);
    static std::int64_t Range(std::int64_t min, std::int64_t max);
    // (max - min) x value + min.
    static float Range(float min, float max);

    // Chance test: true when a fresh value is at most `probability` (so 0 still wins when b = 0).
    static bool Chance(float probability);

    // A random order of `count` candidates: each gets a fresh value, in candidate order, and the
    // positions are sorted ascending by it; equal values keep the candidates' order.
    static std::vector<std::size_t> RandomOrder(std::size_t count);
    template <class T>
    static std::vector<T> RandomOrder(const std::vector<T>& items) {
        std::vector<T> ordered;
        ordered.reserve(items.size());
        for (std::size_t i : RandomOrder(items.size())) ordered.push_back(items[i]);
        return ordered;
    }

    // Uniform pick: the first of a random order (one byte per candidate); none when there are none.
    static std::optional<std::size_t> UniformPickIndex(std::size_t count);
    template <class T>
    static const T* UniformPick(const std::vector<T>& items) {
        auto index = UniformPickIndex(items.size());
        return index ? &items[*index] : nullptr;
    }

    // Replaces the byte source and answers the previous one; null restores the OS generator.
    static std::shared_ptr<RandomByteSource> SetByteSource(std::shared_ptr<RandomByteSource> source);

private:
    static std::uint8_t NextByte();
};

// Installs a byte source for the life of a scope (a test) and puts the previous one back after.
class ScopedRandomByteSource {
public:
    explicit ScopedRandomByteSource(std::shared_ptr<RandomByteSource> source)
        : previous_(SecureRandom::SetByteSource(std::move(source))) {}
    ~ScopedRandomByteSource() { SecureRandom::SetByteSource(std::move(previous_)); }
    ScopedRandomByteSource(const ScopedRandomByteSource&) = delete;
    ScopedRandomByteSource& operator=(const ScopedRandomByteSource&) = delete;

private:
    std::shared_ptr<RandomByteSource> previous_;
};

}  // namespace tavro
