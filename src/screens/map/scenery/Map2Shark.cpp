/*
 * Re-sorts the shark each frame one step behind or in front of the dungeon.
 */
#include "screens/map/scenery/Map2Shark.h"

#include "engine/core/Transform.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map2Shark) {
    QV_BASE(ObstacleView);
    QV_FIELD(SelfMesh);
    QV_FIELD(DungeonMesh);
}

void Map2Shark::Update() {
    if (!SelfMesh || !DungeonMesh) return;
    // With the dungeon at y 1 and order 5, a shark at 1.2 gets 4, at 1.1 it gets 6.
    const bool behind = GetTransform().Position().y > DungeonMesh->GetTransform().Position().y + kBehindAbove;
    SelfMesh->SetSortingOrder(DungeonMesh->SortingOrder() + (behind ? -1 : 1));
}

}  // namespace kvx
