/*
 * Turns linear progress into eased progress with closed formulas, and converts between an ease and
 * its text. Evaluate settles both ends first, then picks the formula, leaning on the power and
 * bounce helpers for those families. ToString and ParseEase search one shared table, so a name
 * written by the first is read back by the second. Nothing here keeps state between calls.
 */
#include "engine/anim/Ease.h"

#include "engine/core/Math.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Four arcs of one parabola, each shifted so that it meets 1 at its borders; the lows between are
// 0.75, 0.9375 and 0.984375. For t = 0.5 the second arc applies: t becomes about -0.04545, its
// square times 7.5625 is 0.015625, and the result is 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In, out and in-out forms of t^power.
float InPow(float t, int power) { return std::pow(t, static_cast<float>(power)); }
float OutPow(float t, int power) { return 1 - std::pow(1 - t, static_cast<float>(power)); }
// The factor 2^(power-1) makes the first half reach exactly 0.5 at the middle, where the second
// half takes over. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, int power) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(power)) / 2;
}

// A new ease needs a row here and a larger array size as well as a case in Evaluate; without the
// row ToString answers "Linear" for it.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float Evaluate(Ease ease, float t, float s) {
    // The ends are answered exactly because some formulas miss them: InExpo at 0 would give 2^-10,
    // about 0.001. It also keeps the square roots of the circular curves off negative numbers.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float elastic = 2 * kPi / 3;  // period 0.3 of the elastic curves
    constexpr float elasticInOut = 2 * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * elastic);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * elastic) + 1;
        // Both halves give 0.5 at t = 0.5, where the power is 1 and the sine is -1.
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * elasticInOut) / 2 + 1;
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot: t = 0.5
        // gives about -0.088.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would shrink the overshoot, so s is
            // enlarged first.
            float s2 = s * 1.525f;
            return t < 0.5f ? (2 * t) * (2 * t) * ((s2 + 1) * 2 * t - s2) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then moves linearly.
    return t;
}

std::string_view ToString(Ease ease) {
    for (const auto& [e, name] : kNames)
        if (e == ease) return name;
    return "Linear";
}

// None, rather than Linear, lets the caller tell an unknown name from a real one.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& [e, name2] : kNames)
        if (name2 == name) return e;
    return std::nullopt;
}

}  // namespace engine
