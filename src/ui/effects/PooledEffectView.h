#pragma once
// The base of the pooled earn effects: a view on a template of the loaded mode's UI pool, spawned by
// its caller (UISpawnPoolManager.SpawnWorldPos on ViewManager.ActiveUIPoolManager) and given back to
// that pool when it has played.
//
// The effects live under objects of the main scene (Depth3, the overlay's effect parent, ...) while their
// pool belongs to the mode scene, so an effect may outlive its pool: one still playing when its mode
// scene unloads finds no pool to go back to when it ends, and destroys its object instead of staying
// behind for ever. The pool is the one active when the effect starts (its spawner's). Leaving a mode
// kills every tween, which would leave a flying effect where it stopped: the view manager ends those
// still playing (EndNow) as the mode is left.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class UISpawnPoolManager;

class PooledEffectView : public BaseView {
    QV_COMPONENT(PooledEffectView)

public:
    // Whether the effect is out of its pool and playing (started by KeepPool, not yet given back).
    bool IsPlaying() const;
    // Stops the effect where it is and gives it back (a mode being left has killed its tweens).
    void EndNow();

protected:
    // Keeps the loaded mode's UI pool as the one to go back to.
    void KeepPool();
    // Back to the kept pool; destroyed when that pool has gone (or none was kept).
    void ReturnToPool();

private:
    engine::Ref<UISpawnPoolManager> _pool;
    bool _playing = false;
};

// `object` back to `pool`, or destroyed when the pool has gone.
void ReturnToPool(engine::GameObject& object, const engine::Ref<UISpawnPoolManager>& pool);

}  // namespace kvx
