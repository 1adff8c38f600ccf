/*
 * Draws one cell from a player's card and passes that same card on when the cell is tapped. Init
 * first chooses between the filled and the empty container and stops there for an empty cell. For
 * a filled one, rarity decides frame, stars and spacing, while quantity decides badge and tint.
 * Init can be called again with another card, so each switch is set both ways.
 */
#include "screens/collections/cards/CardSetElementView.h"

#include "screens/collections/cards/CardDetailPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(CardSetElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(CardContainer);
    QV_FIELD(NoCardContainer);
    QV_FIELD(CardIcon);
    QV_FIELD(CardFrame);
    QV_FIELD(QuantityContainer);
    QV_FIELD(QuantityText);
    QV_FIELD(StarBgGrid);
    QV_FIELD(StarBgList);
    QV_FIELD(StarGrid);
    QV_FIELD(StarList);
    QV_METHOD(OnCardButtonClick);
}

void CardSetElementView::Init(std::shared_ptr<::kvx::UserCard> userCard) {
    UserCard = std::move(userCard);
    // Being unlocked decides this, not the quantity, so an unlocked card with 0 copies still gets
    // the filled look. The order of the tests keeps a null card from being dereferenced.
    const bool shown = UserCard && UserCard->Card() && UserCard->IsUnlocked();
    SetShown(CardContainer, shown);
    SetShown(NoCardContainer, !shown);
    if (!shown) return;
    const int rarity = UserCard->Card()->Rarity;
    const bool top = rarity == kTopRarity;
    if (auto* views = ViewManager()) {
        ShowAtlasSprite(CardIcon.Get(), views->CardAtlas, CardSpriteName(UserCard->CardId()));
        ShowAtlasSprite(CardFrame.Get(), views->UIAtlas, top ? kTopRarityFrameSprite : kFrameSprite);
    }
    for (std::size_t k = 0; k < StarList.size(); ++k) SetShown(StarList[k], static_cast<int>(k) < rarity);
    // The backgrounds follow the rarity as the stars do: rarity 2 shows two stars on two
    // backgrounds, not two out of five.
    for (std::size_t k = 0; k < StarBgList.size(); ++k) SetShown(StarBgList[k], static_cast<int>(k) < rarity);
    if (StarGrid) StarGrid->SetSpacing(top ? kTopRarityStarSpacing : kStarSpacing);
    if (StarBgGrid) StarBgGrid->SetSpacing(top ? kTopRarityStarBgSpacing : kStarBgSpacing);
    const int quantity = UserCard->Quantity();
    SetShown(QuantityContainer, quantity > 0);
    if (quantity > 0 && QuantityText) QuantityText->SetText("x" + std::to_string(quantity));
    // White leaves the picture's own colours unchanged and has to be set again here, or a cell
    // that was grey for a spent card would stay grey for the next one.
    if (CardIcon) CardIcon->SetColor(quantity > 0 ? engine::Color{1, 1, 1, 1} : kSpentTint);
}

void CardSetElementView::OnCardButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    // The card may be null here; the detail's Init then logs a warning and does not open.
    if (views && views->CardDetailPanelView) views->CardDetailPanelView->Init(UserCard);
}

}  // namespace kvx
