#pragma once
// Small shared functions.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

// A colour as four bytes.
struct Rgba32 {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

struct CommonFunction {
    CommonFunction() = delete;

    // "rrggbb" in lower-case hexadecimal; alpha is dropped.
    static std::string ColorToHex(Rgba32 color);
    // "{folder}/{name}".
    static std::string GetFilePath(std::string_view folder, std::string_view name);
    // min + ((max - min) / 100) x r for a whole r from 0 to 100 (SecureRandom), computed without
    // overflow.
    static std::int64_t RandomRange(std::int64_t min, std::int64_t max);
};

}  // namespace kvx
