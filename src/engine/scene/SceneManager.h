#pragma once
// Scenes by name: a registry of scene files, single and additive loads that complete in the scene phase
// of a later frame, asynchronous unloads, the active scene, and finding objects in the loaded scenes.
//
// Loads complete first, then unloads, each in the order requested. A load builds the objects, runs
// Awake and then OnEnable over all of them, then raises SceneLoaded. An unload destroys the objects
// (OnDisable, OnDestroy) and then raises SceneUnloaded. A single load unloads every loaded scene first,
// except the scene of the objects kept across loads (DontDestroyOnLoad), which lasts until shutdown.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneDirectory.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Platform;

class SceneManager final : public SceneDirectory {
public:
    explicit SceneManager(Platform& platform);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    Event<Scene, LoadSceneMode> SceneLoaded;
    Event<Scene> SceneUnloaded;

    // `file` is relative to the content root ("scenes/Map.json").
    void Register(std::string name, std::string file);
    // Reads a JSON object of name -> file (the content's "scenes/scenes.json"); false when unreadable.
    bool RegisterFromJson(std::string_view text);
    // A scene file outside the content (the developer's --scene option): read from `path` as it is.
    void RegisterFile(std::string name, std::filesystem::path path);
    bool IsRegistered(std::string_view name) const;
    // A scene of that name is loaded and not being unloaded, or a load of it waits for the scene phase.
    bool IsLoadedOrLoading(std::string_view name) const;

    // Requests; an unregistered name is refused with an error logged.
    bool LoadScene(std::string_view name);
    bool LoadSceneAdditive(std::string_view name);
    // Unloading a scene that is not loaded (or already being unloaded) is a logged no-op.
    bool UnloadSceneAsync(std::string_view name);

    Scene GetActiveScene() const;
    bool SetActiveScene(const Scene& scene);
    // The first loaded scene of that name (invalid when none).
    Scene GetSceneByName(std::string_view name) const;
    std::vector<Scene> LoadedScenes() const;
    Scene SceneOf(const SceneData& data) const override;

    GameObject* Find(std::string_view nameOrPath) const override;
    GameObject* FindWithTag(std::string_view tag) const override;
    // An object by path from a root of a loaded scene ("UIRoot/Panel/Button").
    GameObject* FindPath(std::string_view path, bool includeInactive = true) const;

    // Where objects made at run time without a parent go: the active scene (an empty "Untitled" scene
    // is made when nothing is loaded).
    SceneData& ActiveSceneForNewObjects() override;

    // The name of the scene that holds the objects kept across loads.
    static constexpr std::string_view kKeptSceneName = "DontDestroyOnLoad";
    // Moves the root of `object`'s hierarchy (the whole tree) into the scene of kept objects, which no
    // single load unloads and which never becomes the active scene. Its objects stay findable like those
    // of any loaded scene, and go at shutdown or when destroyed.
    void DontDestroyOnLoad(GameObject& object);
    // The first component of type T on an active object of the loaded scenes (scene order, then
    // depth-first pre-order), or null.
    template <class T>
    T* FindFirstActive() const {
        for (const auto& s : scenes_)
            for (const auto& root : s->roots)
                if (T* found = root->GetComponentInChildren<T>()) return found;
        return nullptr;
    }

    // The frame loop's scene phase.
    void ProcessPending();
    // Destroys every loaded scene (shutdown); raises SceneUnloaded for each.
    void UnloadAll();

private:
    struct Request {
        enum Kind { Single, Additive, Unload } kind;
        std::string name;
        std::shared_ptr<SceneData> scene;  // unloads
    };

    // First active object of the loaded scenes (scene order, then pre-order) that `match` accepts.
    GameObject* FindActive(const std::function<bool(const GameObject&)>& match) const;
    std::shared_ptr<SceneData> LoadNow(const std::string& name);
    void UnloadNow(std::shared_ptr<SceneData> scene);

    Platform& platform_;
    std::map<std::string, std::string, std::less<>> files_;
    std::map<std::string, std::filesystem::path, std::less<>> externalFiles_;
    std::vector<std::shared_ptr<SceneData>> scenes_;  // loaded, in load order
    std::weak_ptr<SceneData> active_;
    std::weak_ptr<SceneData> kept_;  // made by the first DontDestroyOnLoad
    std::vector<Request> requests_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
