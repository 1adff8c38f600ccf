#pragma once
// What ui/ asks of the collections' panels (chests, pets, card sets, the store and its pack offers):
// the reward chain's chest reveals, the left menu's store and card-set index, the social offer's energy
// store, the currency gate's top-up, the purchase grant's follow-up pack and the bundle-pack offers.
// The collections implement it (src/screens/collections/CollectionPanels.h) and give it to the view
// manager at start-up; ViewManager::CollectionPanels() is null until then.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

struct ChestInfo;

class ICollectionPanels {
public:
    using Action = std::function<void()>;

    virtual ~ICollectionPanels() = default;

    // The reveal of an opened chest (then of pet `earnPetId` when above 0); `handOn` runs when the panel
    // closes, before `callback`'s turn. False when there is no chest panel to show it.
    virtual bool ShowEarnChest(std::shared_ptr<ChestInfo> chest, int earnPetId, bool pauseGame, Action callback,
                               Action handOn) = 0;
    // Whether the pet panel, the card-set panel is showing.
    virtual bool IsPetPanelShowing() = 0;
    virtual bool IsCardSetPanelShowing() = 0;
    // The pet panel's feed button, after a pet skill's reward.
    virtual void UpdatePetFeedButton() = 0;
    // The store on its `storeType` page, the card-set index, the energy store.
    virtual void OpenStore(const std::string& storeType) = 0;
    virtual void OpenCardSetIndex() = 0;
    virtual void OpenPurchaseEnergy() = 0;
    // The top-up offer for `amount` of `currencyType`.
    virtual void OpenPurchaseCurrency(const std::string& currencyType, int amount) = 0;
    // The follow-up offer of a bought bundle pack.
    virtual void OpenFollowUpPack(int storeProductId) = 0;
    // The offer of bundle-pack product `storeProductId` of kind `packType` ("Starter", "Map"; other kinds
    // open nothing).
    virtual void ShowBundlePack(int storeProductId, std::string_view packType) = 0;
};

}  // namespace kvx
