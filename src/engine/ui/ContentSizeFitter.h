#pragma once
// Sizes its own rect to what the layout group on the same object needs (LayoutGroup::PreferredSize) on
// each axis set to PreferredSize; an Unconstrained axis keeps the size the scene gave it. A scroll view's
// content that grows with its rows is the usual use. The fitters run before the layout groups, the
// deepest first, whenever the layout runs (Canvas::ForceUpdateCanvases).

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

class ContentSizeFitter final : public Behaviour {
    QV_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the rect now (nothing without a rect transform or a layout group beside it).
    void SetLayoutSize();
};

}  // namespace engine
