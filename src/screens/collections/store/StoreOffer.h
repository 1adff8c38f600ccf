#pragma once
// The buy button of the store panels: each shows one product (its name and price) and a press of its
// buy button starts that product's real-money purchase through the view manager, which ignores the press
// while another purchase is under way and grants the product once the store has completed it.

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

class BaseView;
struct StoreProduct;

// "$0.99": the price of a real-money product (US dollars); "20 Gem" for a product priced in the game.
std::string PriceLabel(const StoreProduct& product);

// What a product priced in coins or gems costs: its price cut to a whole number (the fraction dropped).
int SoftPrice(const StoreProduct& product);
// A price in coins or gems on a buy button: the kind's outlined icon ("icon_gem_outline", UI atlas) and
// the amount with thousands separators ("1,500"); either may be null.
void ShowSoftPrice(BaseView& view, engine::Image* icon, engine::Text* amountText, std::string_view kind,
                   std::int64_t amount);

// The name and price of `storeProductId` on the two labels (either may be null); empty for no product.
void ShowOffer(BaseView& panel, int storeProductId, engine::Text* nameText, engine::Text* priceText);

// A press of the buy button of `storeProductId`: its purchase started, unless one is under way.
void BuyOffer(BaseView& panel, int storeProductId);

// A pack offer has closed: the map screen's entry popup chain (when the map is up) shows its next popup.
void ContinueMapPopupChain(BaseView& panel);

}  // namespace kvx
