#pragma once
// One daily deal of the store's "Chest" tab: its reward (a card's picture and stars, or an amount of a
// currency) and, while it is on offer, the one button its price kind asks for: free, a rewarded video, or
// a coin or gem price through the view manager's currency gate. A taken deal shows the taken frame and
// no button until the rules give the slot its next deal. The row follows the deal's Purchased flag; a
// deal the rules replace while it was still on offer shows at the store's next Resubscribe.
//
// Taking the deal is the rules' PurchaseUserDailyDeal (its price and reward recorded under the ledger
// source "daily_deal"), then the reward reveal, then for a card the card-set check; a refusal opens and
// checks nothing. A video's answer takes the deal only while the slot still offers the video deal that
// was pressed: a deal changed meanwhile (the next day's) is warned of, the video counted, nothing granted.
// A card deal whose card could not be drawn shows no card and no button.

#include "data/entities/UserCard.h"
#include "data/entities/UserDailyDeal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class DailyDealElementView : public BaseElementView {
    QV_COMPONENT(DailyDealElementView)

public:
    static constexpr std::string_view kOfferFrame = "shop_frame_card";
    static constexpr std::string_view kTakenFrame = "shop_frame_card_2";

    // Set in the row template.
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::GameObject> CardButton;
    engine::Ref<engine::Image> CardIcon;
    std::vector<engine::Ref<engine::GameObject>> CardStarList;  // five stars
    engine::Ref<engine::GameObject> CurrencyContainer;
    engine::Ref<engine::Image> CurrencyIcon;
    engine::Ref<engine::Text> CurrencyAmountText;
    engine::Ref<engine::GameObject> FreeButton;
    engine::Ref<engine::GameObject> VideoButton;
    engine::Ref<engine::GameObject> PurchaseButton;
    engine::Ref<engine::Text> PurchaseCostText;
    engine::Ref<engine::Image> PurchaseCurrencyIcon;
    engine::Ref<engine::GameObject> PurchasedContainer;

    void Init(std::shared_ptr<UserDailyDeal> userDailyDeal);
    // Follows the deal's Purchased flag (again) and draws the row.
    void Resubscribe();
    void OnPurchasedChanged();
    void OnFreeButtonClick();
    void OnVideoButtonClick();
    void OnPurchaseButtonClick();
    void OnCardButtonClick();
    // Takes the deal; false when the rules refuse it.
    bool PurchaseUserDailyDeal();

    const std::shared_ptr<UserDailyDeal>& Deal() const { return _userDailyDeal; }
    bool IsWatching() const { return _isWatching; }

private:
    // What a deal offers, to tell whether a slot still offers the deal a video was asked for.
    struct Offer {
        int dealIndex = 0;
        std::string rewardType;
        int rewardReferenceId = 0;
        int rewardAmount = 0;
        std::string purchaseType;
        int purchaseCost = 0;
        bool operator==(const Offer&) const = default;
    };
    Offer OfferNow();
    bool StillOffers(const Offer& pressed);

    std::shared_ptr<UserDailyDeal> _userDailyDeal;
    std::shared_ptr<UserCard> _userCard;
    bool _isWatching = false;
};

}  // namespace kvx
