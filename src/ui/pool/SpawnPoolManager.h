#pragma once
// The pools of a mode scene, as the views use them: short-lived effects are taken from an engine object
// pool by template name and given back after use. Every mode scene has a world pool under "WorldRoot"
// (SpawnPoolManager) and a UI pool under "UIRoot" (UISpawnPoolManager); the view manager keeps those of
// the loaded mode as ActiveWorldPoolManager and ActiveUIPoolManager.
//
// Both wrap the engine pool registered under `PoolName`, taken at Init. An unknown template name is
// logged by the pool and spawns nothing (null); so does every spawn of a manager without its pool.
// A spawned object starts at local position 0 under its parent with no rotation; the template-object
// form also sets its scale back to 1.
//
// The UI pool also places objects where a world point shows on screen: the main camera (tag
// "MainCamera") turns the world point into a viewport point and the UI camera (tag "UICamera") turns
// that point, at the same depth, back into a world point on the UI.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectPool.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kvx {

class SpawnPoolManager : public engine::Behaviour {
    QV_COMPONENT(SpawnPoolManager)

public:
    std::string PoolName;

    // Takes the engine pool registered under PoolName (none, logged, when there is no such pool).
    virtual void Init();
    engine::ObjectPool* Pool() const { return _pool.Get(); }

    engine::GameObject* Spawn(std::string_view templateName, engine::Transform* parent);
    // The same, then placed at the world position `position`.
    engine::GameObject* Spawn(std::string_view templateName, engine::Transform* parent, engine::Vec3 position);
    engine::GameObject* Spawn(const engine::GameObject& templateObject, engine::Transform* parent);
    // Back to the pool after `delay` seconds of real time.
    void Despawn(engine::GameObject& object, float delay = 0);

protected:
    // The pool, or null with an error logged for `what`.
    engine::ObjectPool* PoolFor(std::string_view what) const;

private:
    engine::Ref<engine::ObjectPool> _pool;
};

class UISpawnPoolManager : public SpawnPoolManager {
    QV_COMPONENT(UISpawnPoolManager)

public:
    // The pool, then the cameras of the objects tagged "MainCamera" and "UICamera".
    void Init() override;

    // Spawns `templateName` where `worldPosition` shows on screen; without both cameras, at the world
    // position itself.
    engine::GameObject* SpawnWorldPos(std::string_view templateName, engine::Transform* parent,
                                      engine::Vec3 worldPosition);
    // Spawns `templateName` at the world position `uiPosition` of the UI, unchanged.
    engine::GameObject* SpawnUIPos(std::string_view templateName, engine::Transform* parent, engine::Vec3 uiPosition);

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Camera> _uiCamera;
};

}  // namespace kvx
