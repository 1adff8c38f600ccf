#pragma once
// Registers the screen-fitting components and markers with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterScreenFitTypes(engine::TypeRegistry& types);

}  // namespace kvx
