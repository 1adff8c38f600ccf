#pragma once
// The panel of the developer balancing report: what the report board's shots earned. For now its
// operations say they were called, and it counts the dungeon hits.

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "ui/UiTypes.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class MapReportPanelView : public BasePanelView {
    QV_COMPONENT(MapReportPanelView)

public:
    // Shows the panel; from now on it counts the dungeon hits of the view manager's board.
    void Init(MapReportType mapReportType, int mapId);
    void BallReachSlotIndexZone(int index);
    // One more hit of the report board's dungeon building.
    void UpdateDungeonHitCount();
    int DungeonHitCount() const { return _dungeonHitCount; }

private:
    int _dungeonHitCount = 0;
    engine::Subscription _dungeonHits;
};

}  // namespace kvx
