#pragma once
// A scene: a named set of root objects loaded from a scene file. `Scene` is a light value that stays
// readable (name, not loaded) after the scene has been unloaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneData {
    std::uint64_t id = 0;
    std::string name;
    bool loaded = false;
    bool unloadRequested = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

class Scene {
public:
    Scene() = default;
    explicit Scene(std::shared_ptr<SceneData> data) : data_(std::move(data)) {}

    bool IsValid() const { return static_cast<bool>(data_); }
    const std::string& Name() const;
    bool IsLoaded() const { return data_ && data_->loaded; }
    // The root objects in order (empty once unloaded).
    std::vector<GameObject*> RootObjects() const;

    SceneData* Data() const { return data_.get(); }
    friend bool operator==(const Scene& a, const Scene& b) { return a.data_ == b.data_; }

private:
    std::shared_ptr<SceneData> data_;
};

}  // namespace engine
