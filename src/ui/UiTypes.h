#pragma once
// The enumerations the UI frame shares, and the registration of the UI library's component types with
// the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

// The picture of the scene transition that covers a mode switch.
enum class TransitionScreen { Default = 0, Dungeon = 1, Attack = 2 };

void RegisterUiTypes(engine::TypeRegistry& types);

}  // namespace kvx
