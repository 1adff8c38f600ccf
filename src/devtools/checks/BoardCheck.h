#pragma once
// The map boards of a content folder, checked for the content check (ContentCheck.h): every board
// description (boards/*.json) is expanded again by the board generator and must give the committed
// board, attack map and buildings' looks byte for byte, and its board must fit the configuration
// (app.gamedata):
// - every map of the configuration has a board description;
// - every building's NodeId is a node of the board's map, and every node of the map has a building (the
//   attack map has one view per building, so the same holds for its views);
// - every building's kind is a registered building view type;
// - the slot zones carry the Index 1 to UserService::kSlotCount once each, all of them pockets of the
//   map in slot_index;
// - the map's dungeon building is on the board, under an object name containing "DungeonNode" (the
//   board's tap test looks for it);
// - the building kinds fit their nodes: the blacksmith and the farm of map 1 stand on nodes of trigger
//   count 3, a multiplier on a node whose every level pays "CoinMultiplier", every level of a kind's node
//   has a reward row and a look (its skeleton) with every animation the kind plays, a walker has a path
//   per level, a spawn building a spot per collectible, and a toggle group's RewardCount lies between 1
//   and its size, all its members toggle buildings;
// and every fault of the description itself (an InitWaypoint outside its path among them). A dungeon
// table's description (boardgen's dungeon form) must give its committed table byte for byte; it has no
// map to fit. The daily-spin board (a description with "dailySpin": true) is compared the same way but
// holds no map's nodes or slot_index; it needs the pockets Index 1 to 5 once each, the three balancing
// containers, its middle frame and bumper container (NodeContainer), a bonus bumper and multiplier bumpers
// of two Multiplier values at least, and the sprites those compose are asked of the map atlas.

#include "devtools/addressed/AddressedContent.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace kvx {

// One line per problem; none for a content folder without boards. `sprites`, when given, receives the
// sprites the boards' buildings ask the map atlas for (the blade of every level of a RotateNodeView, the
// daily-spin bumpers of each Multiplier).
std::vector<std::string> CheckBoards(const std::filesystem::path& contentRoot, const std::filesystem::path& configFile,
                                     const engine::TypeRegistry& types, std::vector<AddressedSprite>* sprites = nullptr);

}  // namespace kvx
