/*
 * Finds the platform's Screen or adds one on first request, and holds each side to one pixel or
 * more: 0 x -5 becomes 1 x 1.
 */
#include "engine/render/Screen.h"

#include "engine/Platform.h"

#include <algorithm>

namespace engine {

Screen& Screen::Of(Platform& platform) {
    if (Screen* s = platform.GetSystems().Find<Screen>()) return *s;
    return platform.GetSystems().Add<Screen>({});
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace engine
