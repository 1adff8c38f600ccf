/*
 * Declares the component's base and its MapParent field to the type system, and logs Init.
 */
#include "map/MapControllerView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(MapParent);
}

void MapControllerView::Init() { LogCall("MapControllerView.Init"); }

}  // namespace kvx
