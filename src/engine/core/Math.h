#pragma once
// Small value types of the engine layer: 2D and 3D vectors, a rectangle and an RGBA colour, with the arithmetic the
// tweens and records need, and the angle constants. World units are metres (100 px = 1 unit at the 640 x 1136
// layout); angles are degrees everywhere but at Box2D and the trigonometric functions, which take radians.

#include <cmath>
#include <numbers>

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
// Degrees times kDegToRad are radians; radians times kRadToDeg are degrees.
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// An axis-aligned rectangle: its corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr bool operator==(const Rect&) const = default;
};

// Linear RGBA, each channel 0..1; opaque white by default.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

// Component-wise products.
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// a + (b - a) * t, unclamped (eases that overshoot go beyond the ends).
template <class T>
constexpr T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
