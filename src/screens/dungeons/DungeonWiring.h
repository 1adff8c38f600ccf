#pragma once
// The wiring of the dungeon scenes ("Dungeon_" + a map id), added to the view manager's table by
// RegisterScreens.

namespace kvx {

class ViewManager;

void AddDungeonWiring(ViewManager& views);

}  // namespace kvx
