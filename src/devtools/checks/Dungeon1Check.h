#pragma once
// The flying boss's part of the dungeon check (DungeonCheck.h), from the records of the scenes: for every
// dungeon scene ("Dungeon_<map>") holding a Dungeon1 and every level that map's dungeon_config has
// (levels 1 to 3 when the configuration cannot be read):
// - the level's records, as the boss itself checks them when it starts (Dungeon1Problems): one in each
//   of the four lists, Speed above 0, MinWaitTime not above MaxWaitTime, an ease name, the boss spots its
//   walk needs, a fire path for every stop (or no fire paths), a pick-up spot path;
// - the world pool of the scene holding "Dungeon1Fire", "DungeonPowerUp" and "Dungeon1Obstacle", each
//   with its component, and the animations the boss, the rocks and the pick-ups play on skeleton data of
//   their own (no stand-in).

#include "devtools/checks/DungeonCheck.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

std::vector<std::string> CheckDungeon1(const std::vector<DungeonCheckFile>& files, engine::Resources& resources,
                                       const std::filesystem::path& configFile);

}  // namespace kvx
