#pragma once
// A game object: name, tag, layer, active flag, a place in the hierarchy of its scene and a list of
// components (the first is its Transform). Objects are owned by their parent, or by their scene when
// they are roots; hold them past a frame through Ref<GameObject>, never through a raw pointer.
//
// Destroy is deferred to the end of the frame. Activating an object raises Awake (once) and OnEnable
// on its enabled behaviours down the tree; deactivating raises OnDisable and stops every task of its
// behaviours.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Platform;
class Scene;
struct SceneData;
class Transform;

enum class TransformKind { Plain, Rect };

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new object under `parent` (in its scene), or a root of the active scene when there is none.
    static GameObject& Create(std::string name, Transform* parent = nullptr, TransformKind kind = TransformKind::Plain);
    // First object of that name among the active objects of the loaded scenes (scene order, then
    // depth-first pre-order), or null. A name with '/' is a path from a root ("UIRoot/Panel").
    static GameObject* Find(std::string_view name);
    // First active object with that tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    // Deferred to the end of the frame: OnDisable, then OnDestroy, then every handle goes empty.
    static void Destroy(GameObject* object);
    // A deep clone of `original` with its components under `parent` (or a root of the active scene).
    // References inside the original are remapped to the clone, references outside it are kept.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // An object outside every scene (inactive, no callbacks) for loaders to fill and attach.
    static std::unique_ptr<GameObject> CreateDetached(Platform& platform, std::string name,
                                                      TransformKind kind = TransformKind::Plain);

    Platform& GetPlatform() const { return *platform_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True from Destroy() until the object is gone.
    bool DestroyPending() const { return destroyPending_; }

    Transform& GetTransform() const;
    // The scene this object belongs to (invalid for templates and objects being built).
    Scene GetScene() const;

    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Direct child by name, or a path of names ("Panel/Button"); null when absent.
    GameObject* FindChild(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string Path() const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Adds `component`; Awake and OnEnable run at once when this object is active.
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = c->template As<T>()) out.push_back(t);
        return out;
    }
    // Depth-first pre-order over this object and its descendants; inactive objects (and their
    // subtrees) are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Calls `visit` on this object and its descendants in pre-order until it answers false.
    // Inactive objects are skipped with their subtrees unless `includeInactive`.
    bool Visit(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class ObjectLifecycle;
    friend class SceneManager;
    friend class Transform;
    friend class ContentLoader;
    friend class Resources;

    GameObject(Platform& platform, std::string name, TransformKind kind);

    Platform* platform_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    SceneData* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
