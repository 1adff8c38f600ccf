/*
 * Passes the views' spawn and despawn requests on to an engine object pool that Init looks up by
 * PoolName. Init has to run first, because each request goes through PoolFor, which hands out the
 * stored pool or logs an error and gives null. The UI variant also takes two cameras in its Init
 * and uses them to carry a world point over to the UI.
 */
#include "ui/pool/SpawnPoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

QV_DEFINE_COMPONENT(SpawnPoolManager) { QV_FIELD(PoolName); }

QV_DEFINE_COMPONENT(UISpawnPoolManager) { QV_BASE(SpawnPoolManager); }

// The name is looked up only here, so a later change of PoolName does not switch pools until Init
// runs again.
void SpawnPoolManager::Init() { _pool = GetPlatform().GetPools().Find(PoolName); }

engine::ObjectPool* SpawnPoolManager::PoolFor(std::string_view what) const {
    engine::ObjectPool* pool = _pool.Get();
    if (!pool)
        engine::Log::Error("pool manager \"{}\" has no pool \"{}\" to spawn or despawn \"{}\"",
                           GetGameObject().Path(), PoolName, what);
    return pool;
}

engine::GameObject* SpawnPoolManager::Spawn(std::string_view templateName, engine::Transform* parent) {
    engine::ObjectPool* pool = PoolFor(templateName);
    return pool ? pool->Spawn(templateName, parent) : nullptr;
}

engine::GameObject* SpawnPoolManager::Spawn(std::string_view templateName, engine::Transform* parent,
                                            engine::Vec3 position) {
    engine::ObjectPool* pool = PoolFor(templateName);
    return pool ? pool->Spawn(templateName, parent, position) : nullptr;
}

// The template's name serves only the error text; the pool is given the object itself.
engine::GameObject* SpawnPoolManager::Spawn(const engine::GameObject& templateObject, engine::Transform* parent) {
    engine::ObjectPool* pool = PoolFor(templateObject.Name());
    return pool ? pool->Spawn(templateObject, parent) : nullptr;
}

// Without a pool the object is left as it is, with only the logged error to show for it.
void SpawnPoolManager::Despawn(engine::GameObject& object, float delay) {
    if (engine::ObjectPool* pool = PoolFor(object.Name())) pool->Despawn(object, delay);
}

void UISpawnPoolManager::Init() {
    // This override replaces the base lookup, so without this call PoolFor would find no pool.
    SpawnPoolManager::Init();
    _mainCamera = engine::Camera::WithTag("MainCamera");
    _uiCamera = engine::Camera::WithTag("UICamera");
}

engine::GameObject* UISpawnPoolManager::SpawnWorldPos(std::string_view templateName, engine::Transform* parent,
                                                      engine::Vec3 worldPosition) {
    engine::ObjectPool* pool = PoolFor(templateName);
    if (!pool) return nullptr;
    engine::ObjectPool::PointMapping toUi;
    // The mapping needs both ends, so with either camera missing toUi is passed on unset.
    if (_mainCamera && _uiCamera) {
        // Used within this call only.
        const engine::Camera* main = _mainCamera.Get();
        const engine::Camera* ui = _uiCamera.Get();
        toUi = [main, ui](engine::Vec3 world) { return ui->ViewportToWorldPoint(main->WorldToViewportPoint(world)); };
    }
    return pool->SpawnWorldPos(templateName, parent, worldPosition, toUi);
}

engine::GameObject* UISpawnPoolManager::SpawnUIPos(std::string_view templateName, engine::Transform* parent,
                                                   engine::Vec3 uiPosition) {
    return Spawn(templateName, parent, uiPosition);
}

}  // namespace kvx
