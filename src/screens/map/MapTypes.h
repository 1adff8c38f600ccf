#pragma once
// Registers the component types of the map library with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterMapTypes(engine::TypeRegistry& types);

}  // namespace kvx
