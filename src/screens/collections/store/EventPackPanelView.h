#pragma once
// The reveal of an event pack's rewards, in the main scene. For now its Init says it was called and runs
// its callback.

#include "data/entities/Records.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <vector>

namespace kvx {

class EventPackPanelView : public BasePanelView {
    QV_COMPONENT(EventPackPanelView)

public:
    // Runs `callback` at once.
    void Init(const std::vector<Reward>& rewardList, bool pauseGame, std::function<void()> callback);
};

}  // namespace kvx
