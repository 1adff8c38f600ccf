#pragma once
// What the reveal panels share: the overlay's blocker over the reveal, the title banner that unrolls to
// 400 x 110 (0.3 s of real time, OutBack 1.5) with its caption, and the confirm button that ends the
// reveal.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/SetShown.h"

namespace kvx {

class GameOverlayView;

struct RevealBanner {
    // Real-time seconds and canvas units.
    static constexpr float kUnrollSeconds = 0.3f;
    static constexpr float kOvershoot = 1.5f;
    static constexpr float kWidth = 400;
    static constexpr float kHeight = 110;
    static constexpr float kCaptionSeconds = 0.5f;  // the caption shown, to what comes next
    static constexpr float kCellSeconds = 0.15f;    // between two reward cells
    static constexpr float kStarsSeconds = 0.5f;    // the stars of new cards, to the confirm button
};

// The start of a reveal: the blocker up, the banner rolled up to width 0, its caption and the confirm
// button hidden. Each may be null.
void BeginReveal(GameOverlayView* overlay, engine::RectTransform* banner, const engine::Ref<engine::Text>& caption,
                 const engine::Ref<engine::Button>& confirm);
void UnrollBanner(engine::RectTransform* banner);
// The end: the confirm button shown and the blocker down.
void EndReveal(GameOverlayView* overlay, const engine::Ref<engine::Button>& confirm);

}  // namespace kvx
