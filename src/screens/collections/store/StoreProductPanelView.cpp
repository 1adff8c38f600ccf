#include "screens/collections/store/StoreProductPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/PropertyWeakSubscription.h"
#include "rules/UserService.h"
#include "screens/collections/store/DailyDealElementView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(StoreProductPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ProductNameText);
    QV_FIELD(PriceText);
    QV_FIELD(BuyButton);
    QV_FIELD(DailyDealLayout);
    QV_FIELD(DailyDealElementGrid);
    QV_FIELD(DailyDealRemainTimeText);
    QV_FIELD(DailyDealElementTemplate);
    QV_METHOD(OnBuyButtonClick);
}

void StoreProductPanelView::Init(const std::string& storeType) {
    Show();
    LogCall("StoreProductPanelView.Init", storeType);
    _storeProductId = 0;
    int order = 0;
    auto rules = UserService();
    if (rules)
        for (const auto& product : rules->StoreProductList())
            if (product->StoreType == storeType && product->PurchaseType == PurchaseType::IAP &&
                (_storeProductId == 0 || product->Order < order)) {
                _storeProductId = product->StoreProductId;
                order = product->Order;
            }
    ShowOffer(*this, _storeProductId, ProductNameText.Get(), PriceText.Get());
    if (BuyButton) BuyButton->SetActive(_storeProductId != 0);
    // Followed while the store is open (closing drops the subscription).
    if (_remainTimeSubscription) RemoveDisposable(std::exchange(_remainTimeSubscription, nullptr));
    if (rules && rules->UserData()) {
        _remainTimeSubscription = AddDisposable(tavro::PropertyWeakSubscription::Subscribe(
            rules->UserData(), UserData::RemainSecondToNextDayProperty, [this] { OnRemainSecondToNextDayChanged(); }));
        OnRemainSecondToNextDayChanged();
    }
    SelectStore(storeType);
}

void StoreProductPanelView::SelectStore(const std::string& storeType) {
    const bool chest = storeType == StoreType::Chest;
    auto rules = UserService();
    if (chest && rules) {
        if (!_chestInited) {
            _chestInited = true;
            for (const auto& deal : rules->UserDailyDealList()) CreateDailyDealElementView(deal);
        } else {
            for (const auto& row : _dailyDealElementList)
                if (row) row->Resubscribe();
        }
    }
    SetShown(DailyDealLayout, chest && rules && rules->IsTutorialFinished(TutorialId::EarnCardFinishDialog));
}

DailyDealElementView* StoreProductPanelView::CreateDailyDealElementView(std::shared_ptr<UserDailyDeal> userDailyDeal) {
    if (!DailyDealElementTemplate || !userDailyDeal) {
        engine::Log::Error("StoreProductPanelView on \"{}\" has no DailyDealElementTemplate", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& row = engine::GameObject::Instantiate(*DailyDealElementTemplate, DailyDealElementGrid.Get());
    row.SetName(std::string(kDailyDealRowName) + std::to_string(userDailyDeal->Slot()));
    row.SetActive(true);
    auto* view = row.GetComponent<DailyDealElementView>();
    _dailyDealElementList.emplace_back(view);
    if (view) view->Init(std::move(userDailyDeal));
    return view;
}

void StoreProductPanelView::OnBuyButtonClick() {
    if (_storeProductId != 0) BuyOffer(*this, _storeProductId);
}

void StoreProductPanelView::OnRemainSecondToNextDayChanged() {
    auto rules = UserService();
    if (!DailyDealRemainTimeText || !rules || !rules->UserData()) return;
    DailyDealRemainTimeText->SetText("Refresh in: " +
                                     Converters::UnitTimerText(rules->UserData()->RemainSecondToNextDay(), true, 2));
}

}  // namespace kvx
