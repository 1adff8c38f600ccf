/*
 * Forwards requests for collections panels to whichever panel the view manager refers to at the
 * moment of the call. No panel is remembered here, so a reference that is filled or emptied later
 * is picked up by the next call, and every forwarding method tests it before use. Bundle packs
 * work differently: their panels are made on demand from a template for each product id and kept
 * in the view manager's dictionaries, so a second request for the same id reuses the first panel.
 */
#include "screens/collections/CollectionPanels.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "framework/Constants.h"
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "screens/collections/store/FollowUpPackPanelView.h"
#include "screens/collections/store/MapPackPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/FillParent.h"

#include <map>
#include <string>
#include <utility>

namespace kvx {

namespace {

// The pack panel cached for `id`, re-initialised; or else made from `prefab` + id under `parent`, filling
// it, cached and initialised; or else the warning `missing` + id.
template <class Panel>
void ShowPack(std::map<int, engine::Ref<Panel>>& cache, std::string_view prefab, std::string_view missing, int id,
              engine::Transform* parent) {
    // The entry's reference is tested as well as its presence: an entry whose reference is empty
    // counts as not cached, and a new panel then replaces it under the same id.
    if (auto it = cache.find(id); it != cache.end() && it->second) {
        it->second->Init(id);
        return;
    }
    // The id is appended without a separator, so the starter prefix with id 7 gives
    // "Prefabs/UI/BundlePack/StarterPackPanelView7". Each product therefore needs a template of
    // its own with that exact name.
    const std::string path = std::string(prefab) + std::to_string(id);
    engine::GameObject* original = engine::Platform::Current().GetResources().Load(path);
    // Nothing is cached on this path, so a later request for the same id tries the load again.
    if (!original) {
        engine::Log::Warning("{}{}", missing, id);
        return;
    }
    engine::GameObject& made = InstantiateFilling(*original, parent);
    Panel* panel = made.GetComponent<Panel>();
    if (!panel) {
        engine::Log::Error("the pack template \"{}\" has no {}", path, Panel::kTypeName);
        return;
    }
    // Stored before Init, so the dictionary already holds the panel while its initialisation runs.
    cache[id] = panel;
    panel->Init(id);
}

}  // namespace

// The result tells the caller whether a reveal panel took the request. On false the chest and both
// actions have been dropped without either action being run.
bool CollectionPanels::ShowEarnChest(std::shared_ptr<ChestInfo> chest, int earnPetId, bool pauseGame, Action callback,
                                     Action handOn) {
    if (!views_.EarnChestPanelView) return false;
    views_.EarnChestPanelView->Init(std::move(chest), earnPetId, pauseGame, std::move(callback), std::move(handOn));
    return true;
}

// A panel that does not exist counts as not showing, and the && keeps it from being dereferenced.
bool CollectionPanels::IsPetPanelShowing() { return views_.PetPanelView && views_.PetPanelView->IsShowing(); }

bool CollectionPanels::IsCardSetPanelShowing() {
    return views_.CardSetPanelView && views_.CardSetPanelView->IsShowing();
}

void CollectionPanels::UpdatePetFeedButton() {
    if (views_.PetPanelView) views_.PetPanelView->UpdateFeedButton();
}

void CollectionPanels::OpenStore(const std::string& storeType) {
    if (views_.StoreProductPanelView) views_.StoreProductPanelView->Init(storeType);
}

void CollectionPanels::OpenCardSetIndex() {
    if (views_.CardSetIndexPanelView) views_.CardSetIndexPanelView->Init();
}

void CollectionPanels::OpenPurchaseEnergy() {
    if (views_.PurchaseEnergyPanelView) views_.PurchaseEnergyPanelView->Init();
}

void CollectionPanels::OpenPurchaseCurrency(const std::string& currencyType, int amount) {
    if (views_.PurchaseCurrencyPanelView) views_.PurchaseCurrencyPanelView->Init(currencyType, amount);
}

void CollectionPanels::OpenFollowUpPack(int storeProductId) {
    if (views_.FollowUpPackPanelView) views_.FollowUpPackPanelView->Init(storeProductId);
}

// Each pack type has its own dictionary, so the same product id can have one panel in each. A pack
// type other than these two does nothing and logs nothing.
void CollectionPanels::ShowBundlePack(int storeProductId, std::string_view packType) {
    if (packType == PackType::Starter)
        ShowPack(views_.StarterPackPanelViewDict, kStarterPackPrefab, "no prefab found for starter pack ", storeProductId,
                 views_.Depth3.Get());
    else if (packType == PackType::Map)
        ShowPack(views_.MapPackPanelViewDict, kMapPackPrefab, "no prefab found for map pack ", storeProductId,
                 views_.Depth3.Get());
}

}  // namespace kvx
