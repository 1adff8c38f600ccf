#pragma once
// Easing curves of the tweens: each maps the linear progress t in [0, 1] to the eased progress, with
// f(0) = 0 and f(1) = 1. The back curves take an overshoot (1.70158 unless given); the others ignore it.
// Content names an ease by its text ("OutQuad"), as the scene editor lists them.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Overshoot of the back curves when none is named: about 10 % beyond the end.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased progress at t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

std::string_view ToString(Ease ease);
// The ease of that name ("Linear", "InOutBack", ...), exact spelling; none for anything else.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
