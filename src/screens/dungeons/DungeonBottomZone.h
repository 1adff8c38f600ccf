#pragma once
// The drain: a trigger below the flippers. When the dungeon ball leaves it, the scene's controller
// drains the ball (DungeonControllerView::BallReachBottomZone(true)): it comes back at its respawn
// point with the appear effect and without its power-up. A ball frozen inside it leaves nothing.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class DungeonBottomZone : public BaseView {
    QV_COMPONENT(DungeonBottomZone)

public:
    void OnTriggerExit2D(engine::GameObject& other) override;
};

}  // namespace kvx
