#pragma once
// The booth fight's part of the dungeon check (DungeonCheck.h), from the records of the scenes: for every
// dungeon scene ("Dungeon_<map>") holding a Dungeon3 and every level that map's dungeon_config has
// (levels 1 to 3 when the configuration cannot be read):
// - the level has its record in LevelBossConfigList;
// - its enemies (the sum of EnemyCount) fit into its booths, so none waits for a booth that never frees;
// - enemy kinds are 1 to 3 only;
// - where the level has a bomb thrower (kind 1 or 2 with an EnemyCount and a BombCount above 0), every
//   booth (each one it can take) has a BombSpot path and at least the thrower's BombCount start points:
//   Enemy1AttackSpot for kind 1 (one), Enemy2AttackSpots for kind 2.
// The fight copes with each of these in play (Dungeon3.h); the check keeps the shipped scenes clear of
// them. The names its animators and bombs play are in devtools/addressed/AddressedByDungeons.cpp.

#include "devtools/checks/DungeonCheck.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

std::vector<std::string> CheckDungeon3(const std::vector<DungeonCheckFile>& files,
                                       const std::filesystem::path& configFile);

}  // namespace kvx
