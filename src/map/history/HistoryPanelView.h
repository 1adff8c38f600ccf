#pragma once
// The list of the last attacks and thefts of the simulated players, in the main scene. For now its Init
// says it was called and runs its callback.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class HistoryPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(HistoryPanelView)

public:
    // Runs `callback` at once.
    void Init(std::function<void()> callback);
};

}  // namespace kvx
