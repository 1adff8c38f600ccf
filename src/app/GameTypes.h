#pragma once
// Registers the component types of every library with the engine's type registry, so that content can
// name them. Each library has one registration function; this calls them all (static self-registration
// would be dropped by the linker).

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterGameTypes(engine::TypeRegistry& types);

}  // namespace kvx
