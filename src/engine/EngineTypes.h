#pragma once
// Registers the engine's own component types (physics, cameras, rendering, interface widgets) with a
// type registry, so that scene and prefab files can name them. Every platform does this when made.

namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& types);

}  // namespace engine
