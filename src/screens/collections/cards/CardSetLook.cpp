/*
 * Turns a card set's ids into sprite names and texts, draws them into widgets the caller passes
 * in, and opens the set's panel. It keeps no state of its own.
 */
#include "screens/collections/cards/CardSetLook.h"

#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

std::string CardSetSpriteName(int cardSetId) { return "card_set_" + std::to_string(cardSetId); }

std::string CardSetBannerSpriteName(int bannerId) { return "card_collection_ribbon_" + std::to_string(bannerId); }

std::string CardSetProgressText(UserService& rules, int cardSetId) {
    // The total is fixed text: a progress of 4 gives "4/9", whatever the set's real size.
    return std::to_string(rules.GetCardSetProgress(cardSetId)) + "/9";
}

void ShowCardSetLook(ViewManager* views, UserService& rules, const CardSet& cardSet, engine::Image* icon,
                     engine::Image* banner, engine::Text* name) {
    // Set before the check on views, because the name needs only the rules while both sprites need
    // the view manager's atlases.
    if (name) name->SetText(rules.GetOtherText(OtherTextType::CardSetName, cardSet.CardSetId));
    if (!views) return;
    ShowAtlasSprite(icon, views->IconAtlas, CardSetSpriteName(cardSet.CardSetId));
    // Must follow the sprite change, since the native size is taken from the sprite shown.
    if (icon) icon->SetNativeSize();
    ShowAtlasSprite(banner, views->UIAtlas, CardSetBannerSpriteName(cardSet.BannerId));
}

void OpenCardSetPanel(ViewManager* views, std::shared_ptr<CardSet> cardSet) {
    if (!views) return;
    if (auto* sound = views->SoundManager()) sound->PlayPanelOpen();
    if (views->CardSetPanelView) views->CardSetPanelView->Init(std::move(cardSet));
}

}  // namespace kvx
