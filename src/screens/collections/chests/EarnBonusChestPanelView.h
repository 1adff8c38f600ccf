#pragma once
// The reveal of a pet's bonus chest, in the main scene. For now its Init says it was called and runs its
// callback.

#include "engine/core/TypeRegistry.h"
#include "rules/InfoRecords.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <memory>

namespace kvx {

class EarnBonusChestPanelView : public BasePanelView {
    QV_COMPONENT(EarnBonusChestPanelView)

public:
    // Runs `callback` at once.
    void Init(std::shared_ptr<ChestInfo> chestInfo, std::function<void()> callback);
};

}  // namespace kvx
