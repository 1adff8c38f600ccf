/*
 * Describes the dungeon entrance as a BaseNodeView without fields of its own.
 */
#include "map/buildings/DungeonNodeView.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonNodeView) { QV_BASE(BaseNodeView); }

}  // namespace kvx
