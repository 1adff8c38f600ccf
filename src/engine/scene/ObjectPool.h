#pragma once
// Object pools: short-lived objects (effects, projectiles, flying coins) are taken from a pool and given
// back instead of being made and destroyed. A pool is a component on a pool object; it registers under
// its name with the platform's PoolRegistry when its object awakes, and leaves it when destroyed.
//
//   { "name": "Map1Pool", "components": [ { "type": "ObjectPool", "poolName": "Map1Pool",
//       "templates": [ "Map1Pool/Templates/MapBallImpact", "Map1Pool/Templates/FrenzyBall" ] } ],
//     "children": [ { "name": "Templates", "active": false, "children": [ ... ] } ] }
//
// Templates are objects (kept inactive: an inactive holder, or prefabs) named as they are spawned.
// Spawn reuses an inactive instance of the template or clones it, moves it under the parent without
// keeping its world values, puts it at local position 0 with no rotation and activates it (Awake,
// OnEnable). The scale is left as the instance had it, except for the template-object form, which sets
// it back to 1. Despawn deactivates the object (its tasks stop) and moves it under the pool object,
// at once or after a delay of real time. A second despawn of an object that is back in the pool or on
// its way there is a logged no-op; an unknown template is a logged error and spawns nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class ObjectPool : public Behaviour {
    QV_COMPONENT(ObjectPool)
public:
    // Maps a world point to the world point of the UI where it shows (the main camera's viewport point
    // seen through the UI camera).
    using PointMapping = std::function<Vec3(Vec3)>;

    std::string poolName;  // empty: the object's name
    std::vector<Ref<GameObject>> templates;

    const std::string& PoolName() const;

    // The spawned object, or null.
    GameObject* Spawn(std::string_view templateName, Transform* parent);
    // The same, placed at `worldPosition` before it activates.
    GameObject* Spawn(std::string_view templateName, Transform* parent, Vec3 worldPosition);
    // A given template object (it need not be one of `templates`); its scale goes back to 1 as well.
    GameObject* Spawn(const GameObject& templateObject, Transform* parent);
    // Spawns where `worldPosition` shows on the UI; without a mapping, at the world position itself.
    GameObject* SpawnWorldPos(std::string_view templateName, Transform* parent, Vec3 worldPosition,
                              const PointMapping& toUi);
    // Gives `object` back after `delay` seconds of real time (at once for 0 or less).
    void Despawn(GameObject& object, float delay = 0);

    // The object is one of this pool's and is back in it.
    bool IsPooled(const GameObject& object) const;
    // Instances made for that template so far (in the pool or out of it, destroyed ones not counted).
    int InstanceCount(std::string_view templateName) const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Instance {
        Ref<GameObject> object;
        const GameObject* source = nullptr;  // the template it was made from; null when adopted
        bool pooled = false;
        bool returning = false;  // a delayed despawn waits
    };

    const GameObject* FindTemplate(std::string_view name) const;
    GameObject* Take(const GameObject& source, Transform* parent, const Vec3* worldPosition, bool resetScale);
    Instance* Find(const GameObject& object);
    void Return(GameObject& object);
    void Prune();
    friend Task ReturnLater(Ref<ObjectPool> pool, Ref<GameObject> object, double delay);

    std::vector<Instance> instances_;
    Ref<GameObject> holder_;  // an inactive child where new clones are made
};

// The pools of a platform by name.
class PoolRegistry {
public:
    PoolRegistry() = default;
    PoolRegistry(const PoolRegistry&) = delete;
    PoolRegistry& operator=(const PoolRegistry&) = delete;

    // A second pool of a name already taken replaces the first (logged).
    void Register(ObjectPool& pool);
    void Unregister(ObjectPool& pool);
    // The pool of that name; none (an error is logged) when no such pool is registered.
    ObjectPool* Find(std::string_view name) const;
    bool Has(std::string_view name) const;

private:
    std::map<std::string, Ref<ObjectPool>, std::less<>> pools_;
};

void RegisterPoolTypes(TypeRegistry& types);

}  // namespace engine
