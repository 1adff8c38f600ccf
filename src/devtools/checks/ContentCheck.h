#pragma once
// The content check, a developer command (`quorvell --check-content`): builds every scene and prefab file
// of a content folder (a package's assets/) strictly, outside every scene (no component runs), and checks
// the names the code addresses (devtools/AddressedContent.h) against the content. It reports:
// - a component type or field the type registry does not hold, a value of the wrong form, a file that is
//   not a scene file;
// - a reference to an object or component of the same file that does not resolve;
// - an audio id the code plays that the audio catalogue lacks;
// - a sprite the code asks an atlas for that the atlas's textures lack, and a sprite name met twice
//   within one atlas's texture list (a content error that stops the atlas loading);
// - a scene name, scene root or resource path the code addresses that the content lacks, and an
//   animation the code plays (or an event it waits for) that a skeleton file it addresses lacks;
// - a name that could not be listed (the addressed content's own problems);
// - a launch-energy sheet whose lockable option (2, 3, 5, 10) has its button outside its open look, so
//   that the option could be pressed while it is locked;
// - a map board whose committed prefab differs from its description, or that does not fit the
//   configuration (BoardCheck.h);
// - the scenery's own faults and names (SceneryCheck.h);
// - the dungeon scenes' world pools without a template the code spawns there, and what the dungeon frame
//   assumes of its ball, scenes, tables and physics layers (DungeonCheck.h), and the records of each boss
//   that a dungeon scene holds (Dungeon1Check.h, Dungeon3Check.h);
// and anything the engine logs as a warning or error while reading the catalogues it reads for that.
//
// The scene files are those of scenes/scenes.json and every other JSON file under scenes/; the prefab
// files are every JSON file under Prefabs/ and the prefabs the code addresses.
//
// The check makes an engine platform of its own: meant for a process (or a test) with no game running.

#include "devtools/addressed/AddressedContent.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace kvx {

struct ContentCheckResult {
    std::vector<std::string> Problems;  // one line per problem
};

// Checks the content folder `contentRoot`, with the component types `registerTypes` registers beside the
// engine's own (the game passes RegisterGameTypes), against the names in `addressed`; its map boards
// (BoardCheck.h) also against the configuration `configFile`.
ContentCheckResult CheckContent(const std::filesystem::path& contentRoot,
                                const std::function<void(engine::TypeRegistry&)>& registerTypes,
                                const AddressedContent& addressed, const std::filesystem::path& configFile = {});

// Logs each problem (warning) and then "N problems"; answers the exit code: 0 without problems, 1 otherwise.
int ReportContentCheck(const ContentCheckResult& result);

}  // namespace kvx
