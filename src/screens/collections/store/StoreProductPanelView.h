#pragma once
// The store, in the main scene (a stop-time panel), opened on a tab ("Coin", "Gem", "Chest", ...).
// For now a tab offers its first real-money product (by its order): its name, and its price on the buy
// button, which starts the purchase (StoreOffer.h). A tab without one hides the buy button.
//
// The "Chest" tab shows the player's three daily deals, once the earn-card tutorial has finished: one
// row per deal of the rules, made from DailyDealElementTemplate under DailyDealElementGrid (named
// "DailyDeal" + slot) the first time the tab is selected and kept; each later selection has the rows
// follow their deals again. Above them, "Refresh in: " and the time to the next day's deals, followed
// while the store is open. Every other tab hides the section.

#include "data/entities/UserDailyDeal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string>
#include <vector>

namespace kvx {

class DailyDealElementView;

class StoreProductPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(StoreProductPanelView)

public:
    static constexpr std::string_view kDailyDealRowName = "DailyDeal";

    // Set in the scene.
    engine::Ref<engine::Text> ProductNameText;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::GameObject> DailyDealLayout;
    engine::Ref<engine::Transform> DailyDealElementGrid;
    engine::Ref<engine::Text> DailyDealRemainTimeText;
    engine::Ref<engine::GameObject> DailyDealElementTemplate;

    // Shows the panel on the tab of `storeType`.
    void Init(const std::string& storeType);
    // Shows the tab of `storeType`: for "Chest" its daily deals, made on first use.
    void SelectStore(const std::string& storeType);
    void OnBuyButtonClick();
    void OnRemainSecondToNextDayChanged();
    // A daily-deal row for `userDailyDeal`, from the template under the grid; null without a template.
    DailyDealElementView* CreateDailyDealElementView(std::shared_ptr<UserDailyDeal> userDailyDeal);

    // The product offered; 0 for none.
    int StoreProductId() const { return _storeProductId; }
    // The daily-deal rows made so far, in the rules' slot order.
    const std::vector<engine::Ref<DailyDealElementView>>& DailyDealElements() const { return _dailyDealElementList; }

private:
    int _storeProductId = 0;
    bool _chestInited = false;
    std::shared_ptr<engine::Disposable> _remainTimeSubscription;
    std::vector<engine::Ref<DailyDealElementView>> _dailyDealElementList;
};

}  // namespace kvx
