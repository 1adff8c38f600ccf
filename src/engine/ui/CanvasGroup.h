#pragma once
// A fading group: its alpha multiplies down the tree into every graphic below it, and it can take its
// subtree out of hits (`blocksRaycasts`) or make its widgets non-interactable. A group with
// `ignoreParentGroups` starts the product afresh.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {

class CanvasGroup final : public Behaviour {
    QV_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }

    // The product of the alphas of the enabled groups on `object` and above it.
    static float AlphaOf(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
