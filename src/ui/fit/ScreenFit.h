#pragma once
// Fitting the 640 x 1136 portrait reference layout to the device: the camera size, the drag threshold
// and the bottom bars of taller screens. Each acts once, when its object starts.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace kvx {

// Width / height of the 640 x 1136 portrait layout (640 / 1136 in single precision).
inline constexpr float kReferenceAspect = 0.5633803f;

// When the main camera (found by its tag, so this works while the scene is still waking) is wider than
// the reference layout, scales `target` uniformly by its aspect / kReferenceAspect, so a full-screen
// picture still covers the screen; at or below the reference aspect, and without a camera, it is left
// alone.
void CoverWideScreen(engine::Transform& target);

enum class AdjustType { Height = 0, Position = 1 };
enum class Anchoring { Top = 0, Bottom = 1 };

// On a screen taller than the reference (in reference units), moves its rectangle up (Position) or
// grows it about its pivot (Height) by half the extra height.
class AdjustBottomHeight final : public engine::Behaviour {
    QV_COMPONENT(AdjustBottomHeight)
public:
    static constexpr float _heightThreshold = 1136;  // reference units

    ::kvx::AdjustType AdjustType = ::kvx::AdjustType::Position;

    void Start() override;
};

// Sizes the camera of its object to the screen and sets the drag threshold of "EventSystem".
class AdjustCamera final : public engine::Behaviour {
    QV_COMPONENT(AdjustCamera)
public:
    static constexpr float kReferenceOrthographicSize = 5.68f;  // world units, half the view's height
    static constexpr float kPixelsPerUnit = 100;
    static constexpr float kReferenceDragThreshold = 20;  // pixels on a screen _originalWidth wide

    float _originalWidth = 640;    // pixels
    float _originalHeight = 1136;  // pixels

    void Start() override { DoAdjust(); }
    void DoAdjust();
};

}  // namespace kvx
