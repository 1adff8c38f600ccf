/*
 * Enters the components of the map, attack, steal and history screens in the type registry it is
 * given. Register takes the class as its template argument, so each listed type needs its full
 * header here. The building views are not among them.
 */
#include "map/MapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "map/MapControllerView.h"
#include "map/MapPanelView.h"
#include "map/attack/AttackControllerView.h"
#include "map/attack/AttackPanelView.h"
#include "map/board/MapView.h"
#include "map/history/AttackNotificationPanelView.h"
#include "map/history/HistoryPanelView.h"
#include "map/panels/SelectMapPanelView.h"
#include "map/panels/ToggleEnergyPanelView.h"
#include "map/panels/UpgradeNodePanelView.h"
#include "map/steal/StealControllerView.h"
#include "map/steal/StealPanelView.h"

namespace kvx {

// The caller owns the registry; this function only adds to it and keeps no reference.
void RegisterMapTypes(engine::TypeRegistry& types) {
    types.Register<MapPanelView>();
    types.Register<MapControllerView>();
    types.Register<MapView>();
    types.Register<UpgradeNodePanelView>();
    types.Register<ToggleEnergyPanelView>();
    types.Register<SelectMapPanelView>();
    types.Register<HistoryPanelView>();
    types.Register<AttackNotificationPanelView>();
    types.Register<AttackControllerView>();
    types.Register<AttackPanelView>();
    types.Register<StealControllerView>();
    types.Register<StealPanelView>();
}

}  // namespace kvx
