#pragma once
// The offer of the map pieces a map still needs, for gems, in the map scene. The buy button passes the
// gem gate (a shortage opens the top-up offer instead); a paid purchase closes the panel, spends the
// gems, grants the pieces and runs the callback. Closing without buying never runs it.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class PurchaseMapPiecePanelView : public BasePanelView {
    QV_COMPONENT(PurchaseMapPiecePanelView)

public:
    // Shows the panel with the price of `requireAmount` pieces.
    void Init(int requireAmount, std::function<void()> callback);
    void OnBuyButtonClick();

    int Price() const { return _price; }

private:
    int _requireAmount = 0;
    int _price = 0;
    std::function<void()> _callback;
};

}  // namespace kvx
