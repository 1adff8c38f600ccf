#pragma once
// The number of whole passes of a tween or sequence in a time: floor(t / pass), computed without a
// call into the maths library for the usual positive quotient (tweens run every frame).

#include <cmath>
#include <cstdint>

namespace engine {

inline double WholePasses(double quotient) {
    // Below 2^53 every whole double converts to an integer and back exactly, and truncating a positive
    // number is its floor.
    constexpr double kExactBelow = 9007199254740992.0;
    if (quotient > 0 && quotient < kExactBelow) return static_cast<double>(static_cast<std::int64_t>(quotient));
    return std::floor(quotient);
}

}  // namespace engine
