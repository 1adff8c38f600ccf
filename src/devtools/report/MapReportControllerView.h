#pragma once
// The launcher of the developer balancing report's board. For now its operations say they were called.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

namespace kvx {

class MapReportControllerView : public BaseView {
    QV_COMPONENT(MapReportControllerView)

public:
    // From now on it takes the map balls that the pockets of the view manager's board announce, and the
    // report panel the pocket.
    void Init(MapReportType mapReportType, int mapId);
    // A ball reached a slot pocket.
    void DespawnBall(engine::GameObject& ball);

private:
    engine::Subscription _pocketed;
};

}  // namespace kvx
