/*
 * KeepPool begins a play and ReturnToPool ends it, with the playing flag marking the time between.
 */
#include "ui/effects/PooledEffectView.h"

#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(PooledEffectView) { QV_BASE(BaseView); }

void PooledEffectView::KeepPool() {
    auto* views = ViewManager();
    _pool = views ? views->ActiveUIPoolManager : engine::Ref<UISpawnPoolManager>();
    _playing = true;
    if (views) views->EffectStarted(*this);
}

void PooledEffectView::ReturnToPool() {
    _playing = false;
    ::kvx::ReturnToPool(GetGameObject(), _pool);
}

bool PooledEffectView::IsPlaying() const { return _playing && GetGameObject().ActiveSelf(); }

void PooledEffectView::EndNow() {
    // Stopped first, so a task still waiting cannot carry on with an object already given back.
    StopAllTasks();
    ReturnToPool();
}

void ReturnToPool(engine::GameObject& object, const engine::Ref<UISpawnPoolManager>& pool) {
    // A manager whose inner pool is gone counts as no pool.
    if (pool && pool->Pool())
        pool->Despawn(object, 0);
    else
        engine::GameObject::Destroy(&object);
}

}  // namespace kvx
