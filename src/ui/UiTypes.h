#pragma once
// Registers the component types of the UI library with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterUiTypes(engine::TypeRegistry& types);

}  // namespace kvx
