#pragma once
// The one contact rule of the dungeon scenes: every contact handler (the drain, the hit relays, the boss
// scenes' pick-ups, rocks, cannons, bombs, colour boxes and whirlpools) acts only on the dungeon ball,
// an object whose name contains "Ball" (case-sensitive); contacts with anything else are ignored.

#include <string_view>

namespace engine {
class GameObject;
}

namespace kvx {

class DungeonBall;

// The name test: `other` is named like the dungeon ball.
bool IsDungeonBall(const engine::GameObject& other);
// The ball view of `other` when it passes IsDungeonBall; null otherwise. An object named like the ball
// without a DungeonBall is ignored with a warning naming it and `handler`.
DungeonBall* ContactBall(engine::GameObject& other, std::string_view handler);

}  // namespace kvx
