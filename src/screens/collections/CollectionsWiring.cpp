/*
 * Prepares the view manager for the collections: it receives the object that opens their panels,
 * then a wiring for the main scene, then the daily spin's wiring. The panel references are filled
 * only when the main scene's wiring runs with a loaded scene, not during this set-up. The panels
 * object can still be created first, because it looks the references up at each call.
 */
#include "screens/collections/CollectionsWiring.h"

#include "screens/collections/CollectionPanels.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/chests/EarnBonusChestPanelView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/dailyspin/DailySpinWiring.h"
#include "screens/collections/pets/PetDetailPanelView.h"
#include "screens/collections/store/EventPackPanelView.h"
#include "screens/collections/store/FollowUpPackPanelView.h"
#include "screens/collections/store/MultiplierDetailPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"

#include <memory>

namespace kvx {

namespace {

// Each line fills one reference of the view manager from this scene; the methods of
// CollectionPanels that use these references do nothing until then.
void WireMainScene(ViewManager& views, const LoadedScene& scene) {
    FindInScene(views.StoreProductPanelView, scene.scene);
    FindInScene(views.EventPackPanelView, scene.scene);
    FindInScene(views.FollowUpPackPanelView, scene.scene);
    FindInScene(views.ChestDetailPanelView, scene.scene);
    FindInScene(views.PetDetailPanelView, scene.scene);
    FindInScene(views.MultiplierDetailPanelView, scene.scene);
    FindInScene(views.PurchaseCurrencyPanelView, scene.scene);
    FindInScene(views.EarnChestPanelView, scene.scene);
    FindInScene(views.EarnBonusChestPanelView, scene.scene);
}

}  // namespace

void AddCollectionsWirings(ViewManager& views) {
    views.SetCollectionPanels(std::make_unique<CollectionPanels>(views));
    // The lambda outlives this call and holds the view manager by reference, so the view manager
    // must still exist whenever the wiring runs.
    views.AddSceneWiring(SceneName::Main, [&views](const LoadedScene& scene) { WireMainScene(views, scene); });
    AddDailySpinWiring(views);
}

}  // namespace kvx
