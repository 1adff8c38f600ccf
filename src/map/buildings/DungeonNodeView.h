#pragma once
// The dungeon entrance. For now a plain building; the upgrade/repair sequence gives it the look of its
// new level while it is scaled down, and it shows no star.

#include "engine/core/TypeRegistry.h"
#include "map/buildings/BaseNodeView.h"

namespace kvx {

class DungeonNodeView : public BaseNodeView {
    QV_COMPONENT(DungeonNodeView)
};

}  // namespace kvx
