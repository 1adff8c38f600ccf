#pragma once
// Helpers of the tween tests: a clock stepping 1/64 s (exact in binary, so times add up without
// drift) and a float target that counts its writes.

#include "engine/anim/TweenManager.h"

#include <cmath>
#include <functional>

namespace engine::testing {

inline constexpr float kStep = 1.0f / 64;

// Runs `seconds` of frames; game time runs at `scale`, real time at 1.
inline void Tick(TweenManager& tweens, float seconds, float scale = 1) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) tweens.Update(kStep * scale, kStep);
}

struct Value {
    float v = 0;
    int sets = 0;

    std::function<float()> Get() {
        return [this] { return v; };
    }
    std::function<void(float)> Set() {
        return [this](float x) {
            v = x;
            ++sets;
        };
    }
};

}  // namespace engine::testing
