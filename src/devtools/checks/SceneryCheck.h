#pragma once
// The scenery part of the content check (ContentCheck.h): the scenery views of the map boards
// (Prefabs/World/Map/*.json) read from their files, with the levels of their nodes from the
// configuration. It lists the names their code addresses for the content check to find (the looks of
// the buildings themselves, with the animations each kind plays, are the board check's: BuildingLooks.h):
// - the water slide's tube sprite of every level in the map atlas ("map_4_tube_" + level);
// - the roller coaster's track look of every level with "State1To2" and "State1";
// and reports what the scenery needs of its own objects:
// - a water-slide exit with no Map4WaterSlide among its parents, a slide without an entrance or exit;
// - a slide's launch limits outside [270, 450], or MinLaunchAngle above MaxLaunchAngle;
// - a flying swing whose active scale or force is not above its rest value.

#include "devtools/addressed/AddressedContent.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

struct SceneryCheckResult {
    AddressedContent names;
    std::vector<std::string> problems;
};

SceneryCheckResult CheckScenery(const std::filesystem::path& contentRoot, const std::filesystem::path& configFile);

}  // namespace kvx
