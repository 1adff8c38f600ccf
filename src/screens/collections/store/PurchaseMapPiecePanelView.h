#pragma once
// The offer of the map pieces a map still needs, for gems, in the map scene: the number of pieces and
// their tiered gem price as plain digits. The buy button (no sound of its own) passes the gem gate (a
// shortage opens the "Gem" top-up offer over it and nothing else happens); a paid purchase closes the
// panel, then spends the gems and grants the pieces under the ledger source "map_pieces", then runs the
// callback. Closing without buying never runs it.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class PurchaseMapPiecePanelView : public BasePanelView {
    QV_COMPONENT(PurchaseMapPiecePanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> PurchaseAmountText;
    engine::Ref<engine::Text> PurchaseGemText;

    // Shows the panel with the price of `requireAmount` pieces.
    void Init(int requireAmount, std::function<void()> callback);
    void OnPurchaseButtonClick();

    int Price() const { return _purchaseGem; }

private:
    int _purchaseGem = 0;
    int _requireMapPiece = 0;
    std::function<void()> _callback;
};

}  // namespace kvx
