#pragma once
// What the index's premium buttons and map rows show of one card set, and the names of its sprites.

#include "data/entities/Records.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace kvx {

class UserService;
class ViewManager;

// "card_set_" + id (icon atlas; also the pet screen's icon of a pet's set).
std::string CardSetSpriteName(int cardSetId);
// "card_collection_ribbon_" + banner id (UI atlas).
std::string CardSetBannerSpriteName(int bannerId);
// The cards of the set currently held + "/9".
std::string CardSetProgressText(UserService& rules, int cardSetId);
// Icon at its native size, banner and name of `cardSet` (any of the three may be null).
void ShowCardSetLook(ViewManager* views, UserService& rules, const CardSet& cardSet, engine::Image* icon,
                     engine::Image* banner, engine::Text* name);
// "SFX_panel_open", then the card-set panel on `cardSet`.
void OpenCardSetPanel(ViewManager* views, std::shared_ptr<CardSet> cardSet);

}  // namespace kvx
