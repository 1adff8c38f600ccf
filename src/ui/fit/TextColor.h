#pragma once
// The fixed palette of reward texts and their outlines, defined as 8-bit red, green, blue (opaque).

#include "engine/core/Math.h"

namespace kvx {

// An opaque colour from 8-bit channels (each byte / 255).
constexpr engine::Color ColorFromBytes(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}

struct TextColor {
    static constexpr engine::Color CoinOutline = ColorFromBytes(180, 100, 1);
    static constexpr engine::Color GemOutline = ColorFromBytes(174, 16, 201);
    static constexpr engine::Color EnergyOutline = ColorFromBytes(3, 147, 13);
    static constexpr engine::Color TimerOutline = ColorFromBytes(10, 118, 183);
    static constexpr engine::Color FoodOutline = ColorFromBytes(31, 96, 121);
    static constexpr engine::Color Coin = ColorFromBytes(249, 220, 72);
    static constexpr engine::Color Gem = ColorFromBytes(253, 171, 255);
    static constexpr engine::Color Energy = ColorFromBytes(191, 255, 34);
    static constexpr engine::Color Timer = ColorFromBytes(74, 235, 253);
    static constexpr engine::Color Food = ColorFromBytes(102, 241, 209);
    static constexpr engine::Color Common = ColorFromBytes(255, 251, 239);
    static constexpr engine::Color Rare = ColorFromBytes(66, 227, 251);
    static constexpr engine::Color Epic = ColorFromBytes(251, 160, 255);
};

}  // namespace kvx
