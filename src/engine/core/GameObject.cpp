/*
 * Builds, finds, clones and tears down game objects, while leaving attachment, activation and
 * destruction to the platform's ObjectLifecycle. A new object starts detached with its transform
 * as the first component; Place then hands it to a parent or scene and refreshes its activation.
 * Cloning takes two passes before that same step: Cloner first copies the tree and records which
 * copy stands for which original, then copies the component fields with that map. Setters that
 * affect the scene store the new value first and then tell the lifecycle.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/core/SceneDirectory.h"
#include "engine/scene/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <unordered_map>

namespace engine {

// The transform is put in directly rather than through AddComponent, so component 0 exists before
// any other code sees the object. GetTransform casts that slot without a check, so nothing may be
// inserted before it or remove it.
GameObject::GameObject(Platform& platform, std::string name, TransformKind kind)
    : platform_(&platform), name_(std::move(name)) {
    std::unique_ptr<Component> t = platform.GetTypes().MakeTransform(kind);
    t->owner_ = this;
    components_.push_back(std::move(t));
}

// Popping one component at a time fixes the order, which clearing the vector would not promise;
// the transform, at index 0, goes last.
GameObject::~GameObject() {
    // Children first, then the components of this object, last added first.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// Uses plain new because the constructor is private and std::make_unique cannot reach it.
std::unique_ptr<GameObject> GameObject::CreateDetached(Platform& platform, std::string name, TransformKind kind) {
    return std::unique_ptr<GameObject>(new GameObject(platform, std::move(name), kind));
}

namespace {
// Puts a built tree under `parent` (or at the root of the active scene) and runs its activation.
GameObject& Place(Platform& platform, std::unique_ptr<GameObject> object, Transform* parent) {
    // Taken before ownership moves away; the object stays at the same heap address, so the
    // reference remains good after the attach.
    GameObject& ref = *object;
    ObjectLifecycle& lifecycle = platform.GetLifecycle();
    if (parent)
        lifecycle.AttachChild(parent->GetGameObject(), std::move(object));
    else
        lifecycle.AttachRoot(lifecycle.Scenes().ActiveSceneForNewObjects(), std::move(object));
    // Runs after the attach, so callbacks raised by the activation find the object already in its
    // place.
    lifecycle.RefreshActivation(ref);
    return ref;
}
}  // namespace

GameObject& GameObject::Create(std::string name, Transform* parent, TransformKind kind) {
    // A parent decides the platform; only a root falls back to the current one.
    Platform& platform = parent ? parent->GetPlatform() : Platform::Current();
    return Place(platform, CreateDetached(platform, std::move(name), kind), parent);
}

GameObject* GameObject::Find(std::string_view name) { return Platform::Current().GetLifecycle().Scenes().Find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Platform::Current().GetLifecycle().Scenes().FindWithTag(tag);
}

// Null and objects no longer alive are ignored, so callers need not check first.
void GameObject::Destroy(GameObject* object) {
    if (object && object->IsAlive()) object->platform_->GetLifecycle().QueueDestroy(*object);
}

void GameObject::SetActive(bool active) {
    // An unchanged flag ends here, so repeated calls do not walk the activation again.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    platform_->GetLifecycle().RefreshActivation(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    platform_->GetLifecycle().NoteChange();
}

Transform& GameObject::GetTransform() const { return static_cast<Transform&>(*components_.front()); }

Scene GameObject::GetScene() const {
    return scene_ ? platform_->GetLifecycle().Scenes().SceneOf(*scene_) : Scene();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    return platform_->GetLifecycle().Attach(*this, std::move(component));
}

// The result means "keep going", not "found": a skipped inactive subtree answers true so that its
// siblings are still visited, while a false from `visit` unwinds through every level and ends the
// walk.
bool GameObject::Visit(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_)
        if (!child->Visit(includeInactive, visit)) return false;
    return true;
}

// Siblings may share a name, so a failed descent goes on to the next match. With two children
// "Panel" of which only the second holds "Button", "Panel/Button" still finds it. Inactive
// children are searched too.
GameObject* GameObject::FindChild(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != first) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

namespace {

class Cloner {
public:
    explicit Cloner(Platform& platform) : platform_(platform) {}

    // Copies one object and, by recursion, its children. Fields wait for CopyFields, because a
    // field may refer to an object further on in the tree that has no copy yet.
    std::unique_ptr<GameObject> Tree(const GameObject& source) {
        auto copy = GameObject::CreateDetached(platform_, source.Name(), source.GetTransform().Kind());
        copy->SetTag(source.Tag());
        copy->SetLayer(source.Layer());
        copy->SetActive(source.ActiveSelf());
        copy->GetTransform().CopyLocal(source.GetTransform());
        remap_[&source] = copy.get();
        remap_[&source.GetTransform()] = &copy->GetTransform();

        const TypeRegistry& types = platform_.GetTypes();
        const auto& components = source.Components();
        // Starts at 1 because CreateDetached already made the transform, whose values CopyLocal
        // took over above.
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component& c = *components[i];
            const TypeInfo* info = types.Find(c);
            if (!info) {
                Log::Error("cannot clone a component of an unregistered type on \"{}\"", source.Path());
                continue;
            }
            auto made = info->create();
            // The enabled flag is set before the component is added, so attaching it already sees
            // the right state.
            if (auto* b = made->As<Behaviour>()) {
                if (auto* sb = c.As<Behaviour>()) b->SetEnabled(sb->Enabled());
            }
            Component& added = copy->AddComponent(std::move(made));
            remap_[&c] = &added;
            pairs_.push_back({&c, &added, info});
        }
        for (const auto& child : source.Children())
            platform_.GetLifecycle().AttachChild(*copy, Tree(*child));
        return copy;
    }

    // Call once the outermost Tree has returned and while both trees are alive: the pairs hold raw
    // pointers into them.
    void CopyFields() {
        CopyContext ctx{&remap_};
        for (auto& p : pairs_) p.type->record.Copy(p.type->self(*p.source), p.type->self(*p.copy), ctx);
    }

private:
    struct Pair {
        Component* source;
        Component* copy;
        const TypeInfo* type;
    };
    Platform& platform_;
    std::unordered_map<const Object*, Object*> remap_;
    std::vector<Pair> pairs_;
};

}  // namespace

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    Platform& platform = original.GetPlatform();
    Cloner cloner(platform);
    auto copy = cloner.Tree(original);
    // Must come before Place, so that callbacks raised on activation see the copied fields and not
    // defaults.
    cloner.CopyFields();
    return Place(platform, std::move(copy), parent);
}

}  // namespace engine
