#pragma once
// The top-up offer when a price cannot be paid, in the main scene. For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <string>

namespace kvx {

class PurchaseCurrencyPanelView : public BasePanelView {
    QV_COMPONENT(PurchaseCurrencyPanelView)

public:
    // Shows the panel.
    void Init(const std::string& currencyType, int amount);
};

}  // namespace kvx
