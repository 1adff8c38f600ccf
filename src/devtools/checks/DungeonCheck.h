#pragma once
// The dungeon part of the content check (ContentCheck.h), on the files the check has built. It holds the
// dungeon content to what the dungeon frame assumes of it (screens/dungeons/):
// - the ball template (Prefabs/World/Dungeon/DungeonBall): named like the ball, a DungeonBall with its
//   BallSprite and BallBuff, a body, a collider, a TrailRenderer on a child, and every buff animation the
//   ball plays (BallBuffAnimationType) on the buff's skeleton;
// - each dungeon scene ("Dungeon_<n>"): one DungeonView, one DungeonBottomZone on a trigger, a DungeonView
//   named by every hit relay, the panel's flags on sprites whose names contain "empty"; the flipper joints
//   of its controller (and of every table's) with their motor and limits on;
// - nothing in a dungeon scene or a dungeon prefab (Prefabs/World/Dungeon/) but the ball itself has a
//   collider on an object named like the ball (the contact rule would take it for the ball);
// - every skeleton there has its own data file (a stand-in up the folders would hide a missing one);
// - the physics layers: settings/physics2d.json (which content with dungeons needs) reads cleanly and names
//   every layer the content's objects are on, and the ball's layer meets every collider of a dungeon scene
//   and table.
// The names the frame and the panel address (prefabs, sounds, sprites, pool templates, the controller's and
// the panel's fields) are in devtools/addressed/AddressedByDungeons.cpp.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

namespace kvx {

struct DungeonCheckFile {
    std::string file;   // below the content root ("scenes/Dungeon_1.json")
    std::string scene;  // its scene name, for a scene file of the scene list; empty otherwise
    const std::vector<std::unique_ptr<engine::GameObject>>* roots = nullptr;
};

// One line per problem; `files` is every built file of the content.
std::vector<std::string> CheckDungeons(const std::vector<DungeonCheckFile>& files, engine::Resources& resources);

}  // namespace kvx
