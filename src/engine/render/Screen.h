#pragma once
// The screen the game draws to, in pixels: the window's drawable size, or in headless runs a virtual
// screen whose size is set by the run (640 x 1136 by default). Cameras and canvases read it.

#include "engine/core/Math.h"
#include "engine/loop/Systems.h"

namespace engine {

class Platform;

class Screen final : public LoopSystem {
public:
    static constexpr int kReferenceWidth = 640;
    static constexpr int kReferenceHeight = 1136;

    static Screen& Of(Platform& platform);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sizes below one pixel count as one.
    void SetSize(int width, int height);
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    void Run(LoopPhase, const Clock&) override {}

private:
    int width_ = kReferenceWidth;
    int height_ = kReferenceHeight;
};

}  // namespace engine
