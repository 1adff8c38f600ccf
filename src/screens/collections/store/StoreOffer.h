#pragma once
// The buy button of the store panels: each shows one product (its name and price) and a press of its
// buy button starts that product's real-money purchase through the view manager, which ignores the press
// while another purchase is under way and grants the product once the store has completed it. The store's
// tiles share their price part and their two buys here.

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class BaseView;
class UserService;
class UserData;
struct StoreProduct;

// "$0.99 USD", "$10 USD": a price in US dollars in its shortest form.
std::string UsdPriceLabel(float cost);
// The price of a real-money product, UsdPriceLabel of its cost; "20 Gem" for a product priced in the game.
std::string PriceLabel(const StoreProduct& product);
// The picture of a store product in the icon atlas: "shop_" + its id.
std::string ShopSpriteName(int storeProductId);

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

// The price part of a store tile (any label or object may be null).
struct TilePriceFields {
    engine::GameObject* discountContainer = nullptr;
    engine::Text* percentageText = nullptr;
    engine::Text* originalCostText = nullptr;
    engine::GameObject* iapPurchaseButton = nullptr;
    engine::GameObject* purchaseButton = nullptr;
    engine::Image* purchaseCurrencyIcon = nullptr;
    engine::Text* purchaseCostText = nullptr;
};
// The discount badge hidden with the product's discount text; the original price (the product of its
// OriginalCostSku) in dollars, or left as it is when no product has that sku; for a coin or gem price
// the soft buy button with the price, for a real-money one the real-money button (its label is the
// tile's Resubscribe).
void ShowTilePrice(BaseView& tile, const StoreProduct& product, const TilePriceFields& fields);

// A real-money product's price on `label` (may be null); nothing for a product priced in coins or gems.
void ShowRealMoneyPrice(engine::Text* label, const std::shared_ptr<StoreProduct>& product);

// A press of a tile's coin or gem buy button: the button sound, then the view manager's currency gate
// for the price cut to a whole number. Once paid, under the ledger source "store": the price spent, the
// purchase counted, the product's reward group of this moment granted (EarnRewardGroup, which opens no
// chest and no reveal), then `alsoGrant`. Refused, nothing changes (the top-up offer opens).
void BuySoftProduct(BaseView& tile, std::shared_ptr<StoreProduct> product,
                    std::function<void(UserService&)> alsoGrant = {});
// A press of a tile's real-money buy button: the button sound, then the purchase started, unless one is
// under way.
void BuyRealMoneyProduct(BaseView& tile, const StoreProduct& product);

// A pack offer has closed: the map screen's entry popup chain (when the map is up) shows its next popup.
void ContinueMapPopupChain(BaseView& panel);

// The pack panels' shared parts. The impression ("iap_bundle_auto_impression" or "_manual_") and try
// events name how the pack was opened (ViewManager.IsBundlePackAuto) and carry the launch count.
void TrackBundlePackEvent(BaseView& panel, bool impression);
// The opening both pack panels share, after their own show and call log: the open sound, the player's data
// taken on the first opening (`inited`, `userData`), the product looked up into `product` (false, with a
// warning naming `panelName`, when it or a service is missing), the impression tracked, and the slot's
// countdown followed by `onRemainTime(slot)`, which also runs once at once and may close the panel.
bool OpenBundlePack(BaseView& panel, std::string_view panelName, int storeProductId, bool& inited,
                    std::shared_ptr<UserData>& userData, std::shared_ptr<StoreProduct>& product,
                    std::function<void(int)> onRemainTime);
// The pack slot of `storeProductId`: 1 when it is the player's slot-1 pack, otherwise 2.
int BundlePackSlot(const UserData& userData, int storeProductId);
// The slot's remaining seconds.
int BundlePackRemainTime(const UserData& userData, int slot);
// "Ends in 1d 23h" on `label` (may be null).
void ShowBundlePackRemainTime(engine::Text* label, int seconds);
// The discount label, the real price and the original price (the product of its OriginalCostSku, or the
// label hidden with a warning when no product has that sku); any label may be null.
void ShowBundlePackPrices(BaseView& panel, const StoreProduct& product, engine::Text* discount, engine::Text* price,
                          engine::Text* original);
// A pack's buy button: the button sound, then (unless a purchase is under way) the purchase and its try
// event.
void BuyBundlePack(BaseView& panel, const StoreProduct& product);

}  // namespace kvx
