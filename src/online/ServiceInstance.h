#pragma once
// The single component of a framework service that has no place in the content of its own: the one
// kept, else the first found on an active object of the loaded scenes, else one on a new object.

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"

#include <string>
#include <string_view>

namespace tavro {

// `kept` is the service's kept instance (set here); a new object is named `objectName` and, with
// `keepAcrossLoads`, outlives scene loads. Needs a running engine platform.
template <class T>
T& KeptFoundOrMade(engine::Ref<T>& kept, std::string_view objectName, bool keepAcrossLoads) {
    if (T* service = kept.Get()) return *service;
    engine::SceneManager& scenes = engine::Platform::Current().GetScenes();
    T* service = scenes.FindFirstActive<T>();
    if (!service) {
        engine::GameObject& object = engine::GameObject::Create(std::string(objectName));
        service = &object.AddComponent<T>();
        if (keepAcrossLoads) scenes.DontDestroyOnLoad(object);
    }
    kept = service;
    return *service;
}

}  // namespace tavro
