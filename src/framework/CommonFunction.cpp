/*
 * Formats colours and paths, and draws a random amount in steps of a hundredth of the span.
 */
#include "framework/CommonFunction.h"

#include "framework/SecureRandom.h"

#include <fmt/format.h>

#include <limits>

namespace kvx {

std::string CommonFunction::ColorToHex(Rgba32 color) {
    return fmt::format("{:02x}{:02x}{:02x}", color.R, color.G, color.B);
}

std::string CommonFunction::GetFilePath(std::string_view folder, std::string_view name) {
    return fmt::format("{}/{}", folder, name);
}

std::int64_t CommonFunction::RandomRange(std::int64_t min, std::int64_t max) {
    const int r = tavro::SecureRandom::Range(0, 100);
    // 128-bit intermediates: max - min does not fit 64 bits for the widest ranges.
    const __int128 step = (static_cast<__int128>(max) - min) / 100;
    // The division above truncates: 0 to 250 gives steps of 2 and results from 0 to 200, and a
    // span below 100 gives `min` itself.
    const __int128 result = min + step * r;
    if (result > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (result < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(result);
}

}  // namespace kvx
