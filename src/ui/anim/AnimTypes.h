#pragma once
// Registers the panel transitions, looping decorations and press feedback with the engine's type
// registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterUiAnimationTypes(engine::TypeRegistry& types);

}  // namespace kvx
