#pragma once
// Registers the component types of the collections library with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterCollectionsTypes(engine::TypeRegistry& types);

}  // namespace kvx
