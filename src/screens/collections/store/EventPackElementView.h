#pragma once
// A row of the event pack panel: its pack's product not yet bought in the event (AvailableContainer) or
// bought (PurchasedContainer), and, when another pack must be bought first, the lock over a buy button
// that takes no touches until it is. Both follow the products' event purchase counts while the row lives.
// The buy button only sounds.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>
#include <vector>

namespace kvx {

class EventPackElementView : public BaseElementView {
    QV_COMPONENT(EventPackElementView)

public:
    // Set in the scene.
    engine::Ref<engine::GameObject> AvailableContainer;
    std::vector<engine::Ref<engine::Image>> RewardIconOutlineList;
    std::vector<engine::Ref<engine::Image>> RewardIconList;
    std::vector<engine::Ref<engine::Text>> RewardAmountText;
    engine::Ref<engine::GameObject> PurchaseLockedIcon;
    engine::Ref<engine::Image> PurchaseButtonDetect;
    engine::Ref<engine::GameObject> PurchasedContainer;

    // `requireStoreProduct` null: no pack has to be bought first.
    void Init(std::shared_ptr<UserStoreProduct> userStoreProduct, std::shared_ptr<UserStoreProduct> requireStoreProduct);
    void OnEventPurchaseCountChanged();
    void OnRequireEventPurchaseCountChanged();
    void OnPurchaseButtonClick();

private:
    std::shared_ptr<UserStoreProduct> _userStoreProduct;
    std::shared_ptr<UserStoreProduct> _requireStoreProduct;
};

}  // namespace kvx
