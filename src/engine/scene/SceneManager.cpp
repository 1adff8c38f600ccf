/*
 * Keeps the loaded scenes and carries out queued requests to load and unload them. The public load
 * and unload calls only check the name and add to requests_; ProcessPending later takes the whole
 * queue and works through it with LoadNow and UnloadNow. Searches walk scenes_ in load order, and
 * active_ and kept_ are weak pointers to entries of it. The platform's lifecycle is given a
 * pointer to this object for as long as it lives, so the lifecycle must outlast it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/ContentLoader.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

namespace engine {

SceneManager::SceneManager(Platform& platform) : platform_(platform) { platform.GetLifecycle().SetScenes(this); }

SceneManager::~SceneManager() { platform_.GetLifecycle().SetScenes(nullptr); }

void SceneManager::Register(std::string name, std::string file) {
    // Without this an earlier external path would still win, because LoadNow looks there first. It
    // must precede the move of the name.
    externalFiles_.erase(name);
    files_[std::move(name)] = std::move(file);
}

void SceneManager::RegisterFile(std::string name, std::filesystem::path path) {
    // This entry makes the name count as registered and supplies the path for messages; LoadNow
    // opens the file through externalFiles_.
    files_[name] = path.string();
    externalFiles_[std::move(name)] = std::move(path);
}

bool SceneManager::RegisterFromJson(std::string_view text) {
    auto doc = ParseJson(text);
    // A text that fails to parse is not an object either, so it ends here. Members that are not
    // strings are passed over below and do not change the result.
    if (!doc.is_object()) return false;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string()) Register(it.key(), it.value().get<std::string>());
    return true;
}

bool SceneManager::IsRegistered(std::string_view name) const { return files_.find(name) != files_.end(); }

bool SceneManager::IsLoadedOrLoading(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name == name && s->loaded && !s->unloadRequested) return true;
    for (const auto& r : requests_)
        if (r.kind != Request::Unload && r.name == name) return true;
    return false;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("cannot load scene \"{}\": no such scene", name);
        return false;
    }
    requests_.push_back({Request::Single, std::string(name), nullptr});
    return true;
}

bool SceneManager::LoadSceneAdditive(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("cannot load scene \"{}\": no such scene", name);
        return false;
    }
    // The queue is not checked for duplicates: asking twice for a name builds two scenes of that
    // name.
    requests_.push_back({Request::Additive, std::string(name), nullptr});
    return true;
}

bool SceneManager::UnloadSceneAsync(std::string_view name) {
    for (const auto& s : scenes_) {
        if (s->name == name && s->loaded && !s->unloadRequested) {
            // Set at once, though the scene stays loaded until ProcessPending, so a second call
            // moves on to another scene of that name or is refused.
            s->unloadRequested = true;
            // The request shares ownership, so the scene's loaded flag can still be read if a
            // single load removes the scene first.
            requests_.push_back({Request::Unload, s->name, s});
            return true;
        }
    }
    Log::Warning("cannot unload scene \"{}\": it is not loaded", name);
    return false;
}

Scene SceneManager::GetActiveScene() const { return Scene(active_.lock()); }

bool SceneManager::SetActiveScene(const Scene& scene) {
    // A loaded scene has data, so when there is no kept scene the null on the right cannot match
    // by accident.
    if (!scene.IsLoaded() || scene.Data() == kept_.lock().get()) return false;
    for (const auto& s : scenes_)
        if (s.get() == scene.Data()) active_ = s;
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name == name) return Scene(s);
    return {};
}

std::vector<Scene> SceneManager::LoadedScenes() const {
    std::vector<Scene> out;
    for (const auto& s : scenes_) out.emplace_back(s);
    return out;
}

Scene SceneManager::SceneOf(const SceneData& data) const {
    for (const auto& s : scenes_)
        if (s.get() == &data) return Scene(s);
    return {};
}

GameObject* SceneManager::FindActive(const std::function<bool(const GameObject&)>& match) const {
    for (const auto& s : scenes_) {
        for (const auto& root : s->roots) {
            GameObject* found = nullptr;
            root->Visit(false, [&](const GameObject& o) {
                // The roots are held as non-const objects; the cast only takes off the const that
                // the visitor's parameter adds.
                if (match(o)) found = const_cast<GameObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    // A slash anywhere selects the search by path, so "/Map/Ball" is looked up as "Map/Ball", and
    // an object with a slash in its own name is not found by that name.
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        return FindPath(nameOrPath, false);
    }
    return FindActive([&](const GameObject& o) { return o.Name() == nameOrPath; });
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    return FindActive([&](const GameObject& o) { return o.Tag() == tag; });
}

GameObject* SceneManager::FindPath(std::string_view path, bool includeInactive) const {
    // For "UIRoot/Panel/Button" the slash is at 6, the root must be named "UIRoot", and
    // "Panel/Button" is searched below it. Without a slash the root itself is the answer.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& s : scenes_) {
        for (const auto& root : s->roots) {
            if (root->Name() != first) continue;
            GameObject* found = slash == std::string_view::npos ? root.get() : root->FindChild(path.substr(slash + 1));
            // A root that lacks the rest of the path, or leads to an inactive object when those
            // are excluded, does not end the search: a later root of the same name may still
            // match.
            if (found && (includeInactive || found->ActiveInHierarchy())) return found;
        }
    }
    return nullptr;
}

SceneData& SceneManager::ActiveSceneForNewObjects() {
    // The reference outlives this local pointer because scenes_ holds the active scene too.
    if (auto active = active_.lock()) return *active;
    auto scene = std::make_shared<SceneData>();
    scene->id = nextId_++;
    scene->name = "Untitled";
    scene->loaded = true;
    scenes_.push_back(scene);
    active_ = scene;
    return *scene;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    if (!root->scene_) {
        Log::Warning("\"{}\" is in no scene and cannot be kept across loads", root->Name());
        return;
    }
    std::shared_ptr<SceneData> kept = kept_.lock();
    if (kept && root->scene_ == kept.get()) return;
    if (!kept) {
        kept = std::make_shared<SceneData>();
        kept->id = nextId_++;
        kept->name = std::string(kKeptSceneName);
        kept->loaded = true;
        scenes_.push_back(kept);
        kept_ = kept;
    }
    ObjectLifecycle& lifecycle = platform_.GetLifecycle();
    // Ownership of the tree passes from its old scene to the kept one through this pointer.
    std::unique_ptr<GameObject> owned = lifecycle.Detach(*root);
    if (!owned) return;
    lifecycle.AttachRoot(*kept, std::move(owned));
}

std::shared_ptr<SceneData> SceneManager::LoadNow(const std::string& name) {
    auto file = files_.find(name);
    if (file == files_.end()) return nullptr;
    std::optional<nlohmann::json> doc;
    if (auto external = externalFiles_.find(name); external != externalFiles_.end()) {
        std::ifstream in(external->second);
        // With exceptions turned off a syntax error comes back as a discarded value, which leaves
        // doc empty and leads to the same error as a missing file.
        auto parsed = nlohmann::json::parse(in, nullptr, false);
        if (in && !parsed.is_discarded()) doc = std::move(parsed);
    } else {
        doc = platform_.GetResources().LoadJsonFile(file->second);
    }
    if (!doc) {
        Log::Error("cannot load scene \"{}\": {} is missing or not valid JSON", name, file->second);
        return nullptr;
    }
    auto roots = ContentLoader(platform_).Build(*doc, file->second);
    ReleaseJson(*doc);
    auto scene = std::make_shared<SceneData>();
    scene->id = nextId_++;
    scene->name = name;
    scene->loaded = true;
    // Listed before its objects are attached and activated, so Awake and OnEnable can already find
    // the scene and search it.
    scenes_.push_back(scene);
    ObjectLifecycle& lifecycle = platform_.GetLifecycle();
    std::vector<GameObject*> refs;
    for (auto& r : roots) {
        refs.push_back(r.get());
        lifecycle.AttachRoot(*scene, std::move(r));
    }
    // Activation waits until all roots are attached, so the first callback can reach objects under
    // the last root.
    lifecycle.RefreshActivation(refs);
    return scene;
}

// Taken by value: this pointer keeps the data alive after scenes_ lets go of it, up to the event
// at the end.
void SceneManager::UnloadNow(std::shared_ptr<SceneData> scene) {
    ObjectLifecycle& lifecycle = platform_.GetLifecycle();
    while (!scene->roots.empty()) lifecycle.DestroyNow(*scene->roots.back());
    // Changed only after the objects are gone, so their OnDisable and OnDestroy still see a loaded
    // scene.
    scene->loaded = false;
    std::erase(scenes_, scene);
    // The earliest loaded scene other than the kept one takes over; with none left there is no
    // active scene.
    if (active_.lock() == scene) {
        active_.reset();
        for (const auto& s : scenes_)
            if (s != kept_.lock()) {
                active_ = s;
                break;
            }
    }
    SceneUnloaded.Invoke(Scene(scene));
}

void SceneManager::ProcessPending() {
    if (requests_.empty()) return;
    // Requests made while these run wait for the next frame.
    auto requests = std::move(requests_);
    // A moved-from vector has no specified content, so it is emptied explicitly before callbacks
    // add to it.
    requests_.clear();
    for (const auto& r : requests) {
        if (r.kind == Request::Unload) continue;
        if (r.kind == Request::Single) {
            // A copy is walked because UnloadNow erases from scenes_.
            auto loaded = scenes_;
            for (const auto& s : loaded)
                if (s->loaded && s != kept_.lock()) UnloadNow(s);
        }
        auto scene = LoadNow(r.name);
        // A failed load raises no event and leaves active_ alone. In a single load the former
        // scenes are already unloaded by then.
        if (!scene) continue;
        // An additive load takes over only when there is no active scene or just the "Untitled"
        // one: with "Map" active, adding "Board" leaves "Map" active.
        if (r.kind == Request::Single || !active_.lock() || active_.lock()->name == "Untitled") active_ = scene;
        SceneLoaded.Invoke(Scene(scene), r.kind == Request::Single ? LoadSceneMode::Single : LoadSceneMode::Additive);
    }
    for (const auto& r : requests) {
        // A single load in the same batch may have unloaded the scene already; the flag keeps it
        // from being unloaded, and reported, twice.
        if (r.kind != Request::Unload || !r.scene->loaded) continue;
        UnloadNow(r.scene);
    }
}

// Goes from the last scene in the list to the first, the kept one included. The list is tested
// anew each time, so a scene added by a callback is destroyed as well.
void SceneManager::UnloadAll() {
    requests_.clear();
    while (!scenes_.empty()) UnloadNow(scenes_.back());
}

}  // namespace engine
