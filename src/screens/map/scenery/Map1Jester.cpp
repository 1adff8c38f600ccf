/*
 * Runs the base look update, then sets the collider's offset from isDropActive, unless the node or
 * collider is missing or needs repair.
 */
#include "screens/map/scenery/Map1Jester.h"

#include "data/entities/Entities.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map1Jester) {
    QV_BASE(DropRewardNodeView);
    QV_FIELD(Collider);
}

void Map1Jester::UpdateNodeAppearance(bool animate) {
    DropRewardNodeView::UpdateNodeAppearance(animate);
    if (!UserNode || UserNode->NeedRepair() || !Collider) return;
    Collider->SetOffset(isDropActive ? kDropOffset : engine::Vec2{0, 0});
}

}  // namespace kvx
