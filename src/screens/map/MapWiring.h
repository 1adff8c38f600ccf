#pragma once
// The wiring of the map's scenes: the map screen ("Map"), the steal ("Steal"), the attack ("Attack") and
// the main scene's history panel, added to the view manager's table by RegisterScreens; and the board
// every one of them plays on.

#include "engine/core/Transform.h"

#include <string>

namespace kvx {

class MapView;
class ViewManager;

void AddMapWirings(ViewManager& views);

// The resource path of map `mapId`'s board.
std::string BoardPath(int mapId);
// The board at `path` under `parent`, at local position 0 and scale 1; its MapView, or null (logged).
MapView* InstantiateBoard(const std::string& path, engine::Transform* parent);

}  // namespace kvx
