#pragma once
// Registers the component types of the rules library with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

void RegisterRulesTypes(engine::TypeRegistry& types);

}  // namespace kvx
