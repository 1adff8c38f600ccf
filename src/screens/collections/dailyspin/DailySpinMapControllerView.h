#pragma once
// The launcher of the daily-spin board. For now its operations say they were called.

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class DailySpinMapControllerView : public BaseView {
    QV_COMPONENT(DailySpinMapControllerView)

public:
    void Init();
    // A ball reached a slot pocket.
    void DespawnBall(engine::GameObject& ball);
    void CheckSpawnBall();
};

}  // namespace kvx
