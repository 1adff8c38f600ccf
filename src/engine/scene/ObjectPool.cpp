/*
 * Hands out copies of template objects, takes them back for reuse, and keeps a directory of pools
 * by name. The Spawn forms lead to Take, which revives a pooled record of the same source or
 * clones a new object; Despawn leads to Return, directly or through the ReturnLater task. Both
 * directions share instances_, whose flags tell whether an object is out, on its way back or in
 * the pool. Take and Despawn first drop the records of destroyed objects.
 */
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

QV_DEFINE_COMPONENT(ObjectPool) {
    QV_FIELD(poolName);
    QV_FIELD(templates);
}

void RegisterPoolTypes(TypeRegistry& types) { types.Register<ObjectPool>(); }

Task ReturnLater(Ref<ObjectPool> pool, Ref<GameObject> object, double delay) {
    co_await WaitRealtime(delay);
    // Both references are tested after the wait, because either object may have been destroyed
    // during it.
    if (pool && object) pool->Return(*object);
}

const std::string& ObjectPool::PoolName() const { return poolName.empty() ? GetGameObject().Name() : poolName; }

void ObjectPool::Awake() { GetPlatform().GetPools().Register(*this); }

void ObjectPool::OnDisable() {
    // Delayed despawns end with the pool's tasks; their objects may be despawned again.
    for (auto& i : instances_) i.returning = false;
}

void ObjectPool::OnDestroy() { GetPlatform().GetPools().Unregister(*this); }

// Empty references in the list are skipped, and the first match wins when two templates share a
// name.
const GameObject* ObjectPool::FindTemplate(std::string_view name) const {
    for (const auto& t : templates)
        if (t && t->Name() == name) return t.Get();
    Log::Error("pool \"{}\" has no template \"{}\"", PoolName(), name);
    return nullptr;
}

// Erasing shifts the records, so an Instance pointer obtained earlier must not be used after this
// call.
void ObjectPool::Prune() {
    std::erase_if(instances_, [](const Instance& i) { return !i.object; });
}

ObjectPool::Instance* ObjectPool::Find(const GameObject& object) {
    for (auto& i : instances_)
        if (i.object.Get() == &object) return &i;
    return nullptr;
}

GameObject* ObjectPool::Take(const GameObject& source, Transform* parent, const Vec3* worldPosition,
                             bool resetScale) {
    Prune();
    GameObject* object = nullptr;
    for (auto& i : instances_) {
        // Compared by the template's address, so two templates of one name do not share instances.
        if (i.pooled && i.source == &source) {
            // Cleared before the object activates, so that a nested Spawn from its OnEnable cannot
            // pick the same object.
            i.pooled = false;
            object = i.object.Get();
            break;
        }
    }
    if (!object) {
        // Cloned under an inactive holder, so nothing of the clone runs before it is in place.
        if (!holder_) {
            GameObject& holder = GameObject::Create("PoolClones", &GetTransform());
            holder.SetActive(false);
            holder_ = &holder;
        }
        object = &GameObject::Instantiate(source, &holder_->GetTransform());
        // The clone's own flag is cleared too, so leaving the inactive holder does not by itself
        // make it active.
        object->SetActive(false);
        instances_.push_back(Instance{object, &source});
    }
    // The order matters: the local values are relative to the new parent, and the world position
    // then overrides the local one. Under a parent at (10, 0, 0) the object starts at (10, 0, 0),
    // or at (3, 4, 0) when that is the world position given.
    Transform& t = object->GetTransform();
    t.SetParent(parent, false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    if (resetScale) t.SetLocalScale({1, 1, 1});
    if (worldPosition) t.SetPosition(*worldPosition);
    object->SetActive(true);
    return object;
}

GameObject* ObjectPool::Spawn(std::string_view templateName, Transform* parent) {
    const GameObject* source = FindTemplate(templateName);
    return source ? Take(*source, parent, nullptr, false) : nullptr;
}

GameObject* ObjectPool::Spawn(std::string_view templateName, Transform* parent, Vec3 worldPosition) {
    const GameObject* source = FindTemplate(templateName);
    return source ? Take(*source, parent, &worldPosition, false) : nullptr;
}

GameObject* ObjectPool::Spawn(const GameObject& templateObject, Transform* parent) {
    return Take(templateObject, parent, nullptr, true);
}

GameObject* ObjectPool::SpawnWorldPos(std::string_view templateName, Transform* parent, Vec3 worldPosition,
                                      const PointMapping& toUi) {
    return Spawn(templateName, parent, toUi ? toUi(worldPosition) : worldPosition);
}

void ObjectPool::Despawn(GameObject& object, float delay) {
    Prune();
    Instance* instance = Find(object);
    if (instance && instance->pooled) {
        Log::Warning("\"{}\" is already back in pool \"{}\"", object.Name(), PoolName());
        return;
    }
    if (instance && instance->returning) {
        Log::Warning("\"{}\" is already on its way back to pool \"{}\"", object.Name(), PoolName());
        return;
    }
    if (!instance) {
        Log::Warning("\"{}\" was not spawned by pool \"{}\": it is kept there unused", object.Name(), PoolName());
        // With a null source no template matches this record, so Take does not hand the object out
        // again.
        instances_.push_back(Instance{&object, nullptr});
        // Adding a record may move the whole vector, so the pointer is taken from its new place.
        instance = &instances_.back();
    }
    // An infinite or NaN delay counts as none. An inactive pool gives the object back at once as
    // well, since its delayed tasks end when it is disabled.
    if (std::isfinite(delay) && delay > 0 && GetGameObject().ActiveInHierarchy()) {
        instance->returning = true;
        StartTask(ReturnLater(this, &object, delay));
        return;
    }
    Return(object);
}

void ObjectPool::Return(GameObject& object) {
    // Looked up afresh, because a delayed call comes long after Despawn held its pointer and the
    // vector may have changed since.
    Instance* instance = Find(object);
    if (!instance || instance->pooled) return;
    instance->returning = false;
    instance->pooled = true;  // first, so a despawn from its OnDisable is seen as the second one
    object.SetActive(false);
    // The object's OnDisable may have destroyed it, so it is moved only while alive.
    if (object.IsAlive()) object.GetTransform().SetParent(&GetTransform(), false);
}

// An object still waiting out a delayed despawn is not in the pool yet and answers false.
bool ObjectPool::IsPooled(const GameObject& object) const {
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const Instance& i) { return i.object.Get() == &object && i.pooled; });
}

int ObjectPool::InstanceCount(std::string_view templateName) const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [&](const Instance& i) {
        // Adopted objects have no source, so they count for no template.
        return i.object && i.source && i.source->Name() == templateName;
    }));
}

void PoolRegistry::Register(ObjectPool& pool) {
    const std::string& name = pool.PoolName();
    auto it = pools_.find(name);
    // A scene loaded while the one it replaces still stands (the steal board over the map) hands the
    // name over; two pools of one name within a scene are a content fault.
    if (it != pools_.end() && it->second && it->second.Get() != &pool &&
        it->second->GetGameObject().GetScene() == pool.GetGameObject().GetScene())
        Log::Warning("pool \"{}\" registered twice: the later one is used", name);
    pools_.insert_or_assign(name, Ref<ObjectPool>(pool));
}

void PoolRegistry::Unregister(ObjectPool& pool) {
    // Entries are matched by pool, not by name: when a later pool has taken over the name,
    // destroying the earlier one leaves the later entry in place. Entries whose pool is gone are
    // swept out too.
    std::erase_if(pools_, [&](const auto& entry) { return entry.second.Get() == &pool || !entry.second; });
}

ObjectPool* PoolRegistry::Find(std::string_view name) const {
    auto it = pools_.find(name);
    if (it != pools_.end() && it->second) return it->second.Get();
    Log::Error("no pool registered as \"{}\"", name);
    return nullptr;
}

// The same test as in Find, but without logging, for callers to whom a missing pool is no error.
bool PoolRegistry::Has(std::string_view name) const {
    auto it = pools_.find(name);
    return it != pools_.end() && it->second;
}

}  // namespace engine
