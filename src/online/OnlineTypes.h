#pragma once
// Registers the component types of the online library with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterOnlineTypes(engine::TypeRegistry& types);

}  // namespace kvx
