#pragma once
// The collections' panels as ui/ asks for them (ICollectionPanels): each operation reaches the panel the
// view manager holds (the main scene's, found by the collections' "MainScene" wiring, or the loaded map
// scene's) and does nothing while there is none. The view manager owns it (RegisterScreens gives it).

#include "ui/ICollectionPanels.h"

#include <string_view>

namespace kvx {

class ViewManager;

class CollectionPanels : public ICollectionPanels {
public:
    // The templates of the bundle-pack offers: the path + the store product id.
    static constexpr std::string_view kStarterPackPrefab = "Prefabs/UI/BundlePack/StarterPackPanelView";
    static constexpr std::string_view kMapPackPrefab = "Prefabs/UI/BundlePack/MapPackPanelView";

    explicit CollectionPanels(ViewManager& views) : views_(views) {}

    bool ShowEarnChest(std::shared_ptr<ChestInfo> chest, int earnPetId, bool pauseGame, Action callback,
                       Action handOn) override;
    bool IsPetPanelShowing() override;
    bool IsCardSetPanelShowing() override;
    void UpdatePetFeedButton() override;
    void OpenStore(const std::string& storeType) override;
    void OpenCardSetIndex() override;
    void OpenPurchaseEnergy() override;
    void OpenPurchaseCurrency(const std::string& currencyType, int amount) override;
    void OpenFollowUpPack(int storeProductId) override;
    // The pack's panel in StarterPackPanelViewDict or MapPackPanelViewDict re-initialised; or else made
    // from its template under Depth3, filling it, kept there and initialised; or else the warning "no
    // prefab found for starter pack " (or "map pack ") + id.
    void ShowBundlePack(int storeProductId, std::string_view packType) override;

private:
    ViewManager& views_;
};

}  // namespace kvx
