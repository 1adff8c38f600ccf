#pragma once
// What a scene wiring works with. Each mode's wiring sits beside its views (src/screens/map/MapWiring.cpp,
// src/screens/dungeons/DungeonWiring.cpp, ...) and is added to the view manager's table once at start-up
// (ViewManager::AddSceneWiring); when a scene of that name has loaded, the view manager hands the wiring
// the scene with its two roots, and the wiring finds its views there, sets the view manager's fields and
// initialises the views in their order.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>

namespace kvx {

// A loaded scene and its roots "UIRoot" and "WorldRoot" (null where it has none).
struct LoadedScene {
    engine::Scene scene;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* worldRoot = nullptr;

    static LoadedScene Of(const engine::Scene& scene);
};

using SceneWiring = std::function<void(const LoadedScene&)>;

// How a wiring's scene name is matched: the whole name, or its start ("Dungeon_" for "Dungeon_3").
enum class SceneMatch { Exact, Prefix };

// The first component of type T among the children of `root` (the root included), active objects only
// unless `includeInactive` (panels are hidden when their scene loads); null without a root.
template <class T>
T* FirstOf(engine::GameObject* root, bool includeInactive = false) {
    return root ? root->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// The first component of type T under any root of `scene`, inactive objects included.
template <class T>
T* FirstInScene(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.RootObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Sets `field` (an engine::Ref<T> or a ViewRef<T, I>) to FirstOf<T>(root, includeInactive).
template <template <class...> class Field, class T, class... Rest>
void Find(Field<T, Rest...>& field, engine::GameObject* root, bool includeInactive = false) {
    field = FirstOf<T>(root, includeInactive);
}

// Sets `field` to FirstInScene<T>(scene).
template <class T>
void FindInScene(engine::Ref<T>& field, const engine::Scene& scene) {
    field = FirstInScene<T>(scene);
}

// An instance of the resource at `path` under `parent`, or null (logged) when there is no such resource.
engine::GameObject* InstantiateResource(const std::string& path, engine::Transform* parent);

}  // namespace kvx
