#include "screens/RegisterScreens.h"

#include "screens/collections/dailyspin/DailySpinWiring.h"
#include "screens/dungeons/DungeonWiring.h"
#include "screens/map/MapWiring.h"

namespace kvx {

void RegisterScreens(ViewManager& views) {
    AddMapWirings(views);
    AddDungeonWiring(views);
    AddDailySpinWiring(views);
}

}  // namespace kvx
