#pragma once
// Map 2's shark: a moving obstacle that swims behind the dungeon building while it is more than 0.18
// above the dungeon's renderer, in front of it otherwise; its drawing order is set every frame.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/buildings/ObstacleView.h"

namespace kvx {

class Map2Shark : public ObstacleView {
    QV_COMPONENT(Map2Shark)

public:
    static constexpr float kBehindAbove = 0.18f;

    // Set in the scene.
    engine::Ref<engine::Renderer> SelfMesh;
    engine::Ref<engine::Renderer> DungeonMesh;

    void Update() override;
};

}  // namespace kvx
