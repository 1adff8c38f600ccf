#pragma once
// The top-up offer when a price in coins or gems cannot be paid, in the main scene: "Not enough coins!"
// (or gems) over the one store product the rules choose for the whole price, shown as an ordinary store
// tile with its own buy button. A purchase of an offered product (its purchase count changing) closes
// the pop-up. While the store is not open the overlay's top currency bar shows with it; closing hides the
// bar again unless the upgrade panel is up.
//
// A gem-priced offer the player cannot pay runs Init again for "Gem" from the pressed tile's own handler:
// the earlier tile is removed at the end of the frame (so that handler ends on a live object), the gem
// offer takes its place and the first subscription stays until the close. When no product gives the
// amount the pop-up shows its title alone (a warning; the close still closes).

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string>

namespace kvx {

class StoreProductElementView;

class PurchaseCurrencyPanelView : public BasePanelView {
    QV_COMPONENT(PurchaseCurrencyPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::RectTransform> ElementParent;
    engine::Ref<engine::GameObject> StoreProductElementTemplate;

    void Init(const std::string& currencyType, int currencyAmount);
    // The offered tile, made from the template under ElementParent; null without a template.
    StoreProductElementView* CreateElementView(std::shared_ptr<StoreProduct> storeProduct);
    void OnPurchaseCountChanged();
    // Hides the top currency bar unless the upgrade panel is up, then the panel's close.
    void Close() override;

    // The product offered; null for none.
    const std::shared_ptr<StoreProduct>& Product() const { return _storeProduct; }

private:
    std::shared_ptr<StoreProduct> _storeProduct;
    std::shared_ptr<UserStoreProduct> _userStoreProduct;
};

}  // namespace kvx
