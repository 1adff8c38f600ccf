/*
 * Offers balls for real money when energy runs out, beside a live text of the wait for the next
 * recharge. The first Init that has the rules picks the product and writes its fixed texts; later
 * ones reuse them and renew only the subscription and the wait text. A change of the remaining
 * time runs OnNextEnergyRemainTimeChanged, which rebuilds the whole sentence.
 */
#include "screens/collections/store/PurchaseEnergyPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(StoreProductAmountText);
    QV_FIELD(PurchaseCostText);
    QV_FIELD(BottomText);
    QV_METHOD(OnPurchaseButtonClick);
}

void PurchaseEnergyPanelView::Init() {
    Show();
    LogCall("PurchaseEnergyPanelView.Init");
    auto rules = UserService();
    if (!rules) return;
    // The limit is inclusive: a shoot count of 9999 is still tracked, 10000 is not.
    if (auto stats = rules->UserStats(); stats && stats->ShootCount() <= 9999)
        rules->TrackStats(StatsType::NotEnoughEnergyPopup, stats->ShootCount());
    if (!_inited) {
        // Set before the search, so a search that finds nothing is not repeated on later openings.
        // Missing rules return earlier and leave the search for next time.
        _inited = true;
        _userData = rules->UserData();
        // The first product of the NoEnergy type wins, and below only the first reward of its
        // group is shown: an amount of 50 gives "+50 Balls".
        for (const auto& product : rules->StoreProductList())
            if (product && product->StoreType == StoreType::NoEnergy) {
                _storeProduct = product;
                break;
            }
        if (_storeProduct) {
            auto rewards = rules->GetRewardList(rules->GetStoreProductRewardGroup(_storeProduct));
            _reward = rewards.empty() ? nullptr : rewards.front();
        }
        if (!_storeProduct || !_reward)
            engine::Log::Warning("PurchaseEnergyPanelView: no \"NoEnergy\" product with a reward to offer");
        if (_reward && StoreProductAmountText)
            StoreProductAmountText->SetText("+" + FormatGeneral(_reward->RewardAmount) + " Balls");
        if (_storeProduct && PurchaseCostText) PurchaseCostText->SetText(UsdPriceLabel(_storeProduct->PurchaseCost));
    }
    if (_userData)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userData, UserData::NextEnergyRemainTimeProperty,
                                                                 [this] { OnNextEnergyRemainTimeChanged(); }));
    // Called directly so that the text is right as soon as the panel opens, whenever the next
    // change arrives.
    OnNextEnergyRemainTimeChanged();
}

void PurchaseEnergyPanelView::OnNextEnergyRemainTimeChanged() {
    auto rules = UserService();
    if (!rules || !_userData || !BottomText) return;
    BottomText->SetText("or wait " + Converters::UnitTimerText(_userData->NextEnergyRemainTime(), true, 2) + " for " +
                        std::to_string(TruncateToInt32(rules->GetGeneralConfig(GeneralConfigKey::EnergyRechargeAmount))) +
                        " Balls");
}

void PurchaseEnergyPanelView::OnPurchaseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    // IsPurchasing keeps a second purchase from starting while one is running. The panel closes in
    // either case, without waiting for the result.
    if (views && _storeProduct && !views->IsPurchasing) views->StartPurchase(_storeProduct->Sku);
    Close();
}

}  // namespace kvx
