#pragma once
// Registers the component types of the developer tools with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterDevtoolsTypes(engine::TypeRegistry& types);

}  // namespace kvx
