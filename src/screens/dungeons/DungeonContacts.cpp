/*
 * Sorts contacts in two steps, name first and component second, so objects with other names are
 * dropped silently and only a ball-named object without its view costs a warning.
 */
#include "screens/dungeons/DungeonContacts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/dungeons/DungeonBall.h"

namespace kvx {

bool IsDungeonBall(const engine::GameObject& other) { return other.Name().find("Ball") != std::string::npos; }

DungeonBall* ContactBall(engine::GameObject& other, std::string_view handler) {
    if (!IsDungeonBall(other)) return nullptr;
    auto* ball = other.GetComponent<DungeonBall>();
    if (!ball) engine::Log::Warning("{}: \"{}\" has no DungeonBall; the contact is ignored", handler, other.Path());
    return ball;
}

}  // namespace kvx
