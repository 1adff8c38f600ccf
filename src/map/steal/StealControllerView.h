#pragma once
// The controller of the steal mode: the launcher over the steal target's board, which goes under
// MapParent. For now its operations say they were called.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "rules/InfoRecords.h"
#include "ui/base/BaseView.h"

#include <memory>

namespace kvx {

class StealControllerView : public BaseView {
    QV_COMPONENT(StealControllerView)

public:
    engine::Ref<engine::Transform> MapParent;

    void Init(std::shared_ptr<StealMapInfo> stealMapInfo, int stealCount);
    // A ball left a slot pocket.
    void DespawnBall(engine::GameObject& ball);
};

}  // namespace kvx
