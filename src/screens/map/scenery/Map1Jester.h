#pragma once
// Map 1's jester: a coin-dropping walker (DropRewardNodeView) whose collider sinks by 0.11 while it rests
// after a drop and comes back to (0, 0) when it walks again. While the node needs repair the collider
// stays where it was; the next look update after the repair places it again.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "screens/map/buildings/DropRewardNodeView.h"

namespace kvx {

class Map1Jester : public DropRewardNodeView {
    QV_COMPONENT(Map1Jester)

public:
    static constexpr engine::Vec2 kDropOffset{0, -0.11f};

    // Set in the scene.
    engine::Ref<engine::Collider2D> Collider;

    void UpdateNodeAppearance(bool animate) override;
};

}  // namespace kvx
