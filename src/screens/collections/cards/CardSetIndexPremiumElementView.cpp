/*
 * Shows one premium card set and opens its panel on a tap. Init draws the fixed parts through
 * ShowCardSetLook and leaves the progress to UpdateUI, which the index also calls alone when it
 * refreshes.
 */
#include "screens/collections/cards/CardSetIndexPremiumElementView.h"

#include "rules/UserService.h"
#include "screens/collections/cards/CardSetLook.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(CardSetIndexPremiumElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(CardSetIcon);
    QV_FIELD(CardSetBanner);
    QV_FIELD(CardSetNameText);
    QV_FIELD(CardSetProgressText);
    QV_METHOD(OnCardSetButtonClick);
}

void CardSetIndexPremiumElementView::Init(std::shared_ptr<::kvx::CardSet> cardSet) {
    CardSet = std::move(cardSet);
    // With no set, the template's look stays as it is.
    if (!CardSet) return;
    ShowCardSetLook(ViewManager(), *UserService(), *CardSet, CardSetIcon.Get(), CardSetBanner.Get(), CardSetNameText.Get());
    UpdateUI();
}

void CardSetIndexPremiumElementView::UpdateUI() {
    // The ::kvx:: prefix picks the function, which the member of the same name would otherwise
    // hide.
    if (CardSet && CardSetProgressText)
        CardSetProgressText->SetText(::kvx::CardSetProgressText(*UserService(), CardSet->CardSetId));
}

void CardSetIndexPremiumElementView::OnCardSetButtonClick() { OpenCardSetPanel(ViewManager(), CardSet); }

}  // namespace kvx
