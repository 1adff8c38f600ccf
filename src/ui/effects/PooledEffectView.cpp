#include "ui/effects/PooledEffectView.h"

#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(PooledEffectView) { QV_BASE(BaseView); }

void PooledEffectView::KeepPool() {
    auto* views = ViewManager();
    _pool = views ? views->ActiveUIPoolManager : engine::Ref<UISpawnPoolManager>();
}

void PooledEffectView::ReturnToPool() { ::kvx::ReturnToPool(GetGameObject(), _pool); }

void ReturnToPool(engine::GameObject& object, const engine::Ref<UISpawnPoolManager>& pool) {
    if (pool && pool->Pool())
        pool->Despawn(object, 0);
    else
        engine::GameObject::Destroy(&object);
}

}  // namespace kvx
