/*
 * Adds the wiring of the cheat panel and then that of the map report to the given view manager.
 */
#include "devtools/RegisterDevtools.h"

#include "devtools/cheat/CheatPanelWiring.h"
#include "devtools/report/MapReportWiring.h"

namespace kvx {

void RegisterDevtools(ViewManager& views) {
    AddCheatPanelWiring(views);
    AddMapReportWiring(views);
}

}  // namespace kvx
