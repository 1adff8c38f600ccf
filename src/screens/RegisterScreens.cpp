/*
 * Passes the view manager to the map, dungeon and collections set-up in turn and keeps nothing
 * itself.
 */
#include "screens/RegisterScreens.h"

#include "screens/collections/CollectionsWiring.h"
#include "screens/dungeons/DungeonWiring.h"
#include "screens/map/MapWiring.h"

namespace kvx {

void RegisterScreens(ViewManager& views) {
    AddMapWirings(views);
    AddDungeonWiring(views);
    AddCollectionsWirings(views);
}

}  // namespace kvx
