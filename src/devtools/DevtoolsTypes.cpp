/*
 * Makes the components of the cheat panel and the map report known to the type registry, which can
 * then find and create them by type name.
 */
#include "devtools/DevtoolsTypes.h"

#include "devtools/cheat/CheatMarkers.h"
#include "devtools/cheat/CheatPanelView.h"
#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

// A component class added to these tools needs its own line here, or a lookup in the registry will
// not find it.
void RegisterDevtoolsTypes(engine::TypeRegistry& types) {
    types.Register<CheatPanelView>();
    types.Register<CheatEditorFunctions>();
    types.Register<CheatReloadMap>();
    types.Register<CheatShowDungeon>();
    types.Register<CheatShowMap>();
    types.Register<CheckBalancing>();
    types.Register<MapReportControllerView>();
    types.Register<MapReportPanelView>();
}

}  // namespace kvx
