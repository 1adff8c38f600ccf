#pragma once
// The launcher of the daily-spin board. For now its operations say they were called.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class DailySpinMapControllerView : public BaseView {
    QV_COMPONENT(DailySpinMapControllerView)

public:
    // From now on it takes the map balls that the pockets of the view manager's board announce, and the
    // daily-spin panel the pocket.
    void Init();
    // A ball reached a slot pocket.
    void DespawnBall(engine::GameObject& ball);
    void CheckSpawnBall();

private:
    engine::Subscription _pocketed;
};

}  // namespace kvx
