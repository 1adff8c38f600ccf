#pragma once
// The tentacle boss's part of the dungeon check (DungeonCheck.h), from the records of the scenes: for
// every dungeon scene ("Dungeon_<map>") holding a Dungeon2 and every level that map's dungeon_config has
// (levels 1 to 3 when the configuration cannot be read):
// - the level's records, as the boss itself checks them when it starts (Dungeon2RecordProblems): one in
//   each of the three lists, every value above 0, four tentacle spots, a template and a delay for every
//   whirlpool spot; and each whirlpool template one of the world pool's, with a Dungeon2Swirl;
// - exactly four tentacles, each with an animator and a collider whose RefObstacleTakeDamage carries its
//   place in the list (Index 1 to 4), and the animations the tentacles and the cannons play on skeleton
//   data of their own (no stand-in; the boss's are addressed content, AddressedByDungeons.cpp);
// - and, for the whirlpools' loop sound that the code plays again every 0.19 s, a catalogue entry
//   "SFX_dungeon_2_whirlpool_loop" that neither loops nor lasts longer than that.

#include "devtools/checks/DungeonCheck.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

std::vector<std::string> CheckDungeon2(const std::vector<DungeonCheckFile>& files, engine::Resources& resources,
                                       const std::filesystem::path& configFile);

}  // namespace kvx
