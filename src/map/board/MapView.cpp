/*
 * Describes the board component and logs the mode and building list; the list may be null.
 */
#include "map/board/MapView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapView) {
    QV_BASE(BaseView);
}

void MapView::Init(MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* userNodeList) {
    LogCall("MapView.Init", mapMode, userNodeList);
}

}  // namespace kvx
