/*
 * Fills one popup from a player's card each time Init is called. The card is checked first, then
 * the popup is shown and each part is set from the card's id, rarity and quantity. Because the
 * same popup serves one card after another, both outcomes of each choice are written, so nothing
 * of the previous card remains.
 */
#include "screens/collections/cards/CardDetailPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(CardDetailPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(CardNameText);
    QV_FIELD(QuantityText);
    QV_FIELD(CardFrame);
    QV_FIELD(CardIcon);
    QV_FIELD(StarGrid);
    QV_FIELD(StarList);
}

void CardDetailPanelView::Init(std::shared_ptr<::kvx::UserCard> userCard) {
    // The check comes before Show and before the member is replaced, so a refused call leaves the
    // popup and its former card as they were. A null card is logged as id 0.
    if (!userCard || !userCard->Card()) {
        engine::Log::Warning("CardDetailPanelView: card {} is not one of the player's cards; nothing is shown",
                             userCard ? userCard->CardId() : 0);
        return;
    }
    Show();
    UserCard = std::move(userCard);
    const int cardId = UserCard->CardId();
    const int rarity = UserCard->Card()->Rarity;
    // Indexes start at 0, so rarity 3 shows stars 0, 1 and 2 and hides 3 and 4.
    for (std::size_t k = 0; k < StarList.size(); ++k) SetShown(StarList[k], static_cast<int>(k) < rarity);
    // A more negative spacing moves the stars closer together, which makes room for the fifth one
    // at the top rarity.
    if (StarGrid) StarGrid->SetSpacing(rarity == kTopRarity ? kTopRarityStarSpacing : kStarSpacing);
    if (auto* views = ViewManager()) {
        ShowAtlasSprite(CardIcon.Get(), views->CardAtlas, CardSpriteName(cardId));
        ShowAtlasSprite(CardFrame.Get(), views->UIAtlas, rarity == kTopRarity ? kTopRarityFrameSprite : kFrameSprite);
    }
    if (auto rules = UserService(); rules && CardNameText)
        CardNameText->SetText(rules->GetOtherText(OtherTextType::CardName, cardId));
    if (QuantityText) QuantityText->SetText("You own " + std::to_string(UserCard->Quantity()));
}

}  // namespace kvx
