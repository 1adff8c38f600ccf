#pragma once
// What a chest product may hold, in the main scene. For now it shows and closes.

#include "data/entities/Records.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class ChestDetailPanelView : public BasePanelView {
    QV_COMPONENT(ChestDetailPanelView)

public:
    // Shows the panel.
    void Init(std::shared_ptr<StoreProduct> storeProduct, std::shared_ptr<Chest> chest, bool canPurchase);
};

}  // namespace kvx
