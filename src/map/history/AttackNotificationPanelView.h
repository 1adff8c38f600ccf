#pragma once
// The notice of an attack on the player, in the map scene. For now its Init says it was called and runs
// its callback.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class AttackNotificationPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(AttackNotificationPanelView)

public:
    // Runs `callback` at once.
    void Init(std::function<void()> callback);
};

}  // namespace kvx
