#pragma once
// The colour boss's part of the dungeon check (DungeonCheck.h): for every dungeon scene ("Dungeon_<map>")
// holding a Dungeon4 and every level that map's dungeon_config has (levels 1 to 3 when the configuration
// cannot be read):
// - the level's record, as the boss itself checks it when it starts (Dungeon4Problems): the boss spots of
//   the level's walk, a rage path of two spots or more, box spots, a bag of colours 1 to 3 holding each of
//   them and at least as many entries as box spots, speeds, forces and damage values above 0, MinWaitTime
//   not above MaxWaitTime, a stun, and RageRequireHP a positive multiple of NormalHitDamage;
// - the boss's objects: the container with the boss animator as its child, drawn with the boss skeleton
//   (Dungeon4::kBossSkeleton), the collider carrying the relay RefDungeon4BossTakeDamage that names this
//   Dungeon4, the point effector over a trigger used by it on the layer "Default" (which the flippers'
//   layer ignores), and the cast container;
// - the world pool's "Dungeon4ColorBox" with its Dungeon4ColorBox on a trigger collider.
// The box skeletons, the boss skeleton's animations and the roar are addressed content
// (devtools/addressed/AddressedByDungeons.cpp).

#include "devtools/checks/DungeonCheck.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

std::vector<std::string> CheckDungeon4(const std::vector<DungeonCheckFile>& files, const std::filesystem::path& configFile);

}  // namespace kvx
