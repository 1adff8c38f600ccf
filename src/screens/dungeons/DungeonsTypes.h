#pragma once
// Registers the component types of the dungeons library with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterDungeonsTypes(engine::TypeRegistry& types);

}  // namespace kvx
