/*
 * Enters the component classes of cards, chests, daily spin, pets, quests and store into the type
 * registry handed in by the caller. The work is done by explicit calls, not by static objects, so
 * none of these registrations happens before RegisterCollectionsTypes is called. Panels and the
 * cells shown in them stand side by side in one flat list.
 */
#include "screens/collections/CollectionsTypes.h"

#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/cards/CardSetElementView.h"
#include "screens/collections/cards/CardSetIndexMapElementView.h"
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/cards/CardSetIndexPremiumElementView.h"
#include "screens/collections/quests/QuestTaskElementView.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/chests/EarnBonusChestPanelView.h"
#include "screens/collections/chests/EarnChestElementView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinNode.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/collections/pets/PetDetailPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "screens/collections/quests/QuestPanelView.h"
#include "screens/collections/store/DailyDealElementView.h"
#include "screens/collections/store/EventPackElementView.h"
#include "screens/collections/store/EventPackPanelView.h"
#include "screens/collections/store/FollowUpPackPanelView.h"
#include "screens/collections/store/MapPackPanelView.h"
#include "screens/collections/store/MultiplierDetailPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "screens/collections/store/StoreProductChestElementView.h"
#include "screens/collections/store/StoreProductElementView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

// Each call passes only the class, with no name or factory beside it, so whatever the registry
// records has to come from the class itself. That is why the header of each class is included
// above; a new component added here needs both its include and its own line.
void RegisterCollectionsTypes(engine::TypeRegistry& types) {
    types.Register<CardSetElementView>();
    types.Register<CardSetIndexMapElementView>();
    types.Register<CardSetIndexPanelView>();
    types.Register<CardSetIndexPremiumElementView>();
    types.Register<CardSetPanelView>();
    types.Register<CardDetailPanelView>();
    types.Register<ChestDetailPanelView>();
    types.Register<EarnBonusChestPanelView>();
    types.Register<EarnChestPanelView>();
    types.Register<EarnChestElementView>();
    // The daily spin's map and node are components in their own right and have their own entries
    // beside the panel and the map controller.
    types.Register<DailySpinMap>();
    types.Register<DailySpinMapControllerView>();
    types.Register<DailySpinNode>();
    types.Register<DailySpinPanelView>();
    types.Register<PetDetailPanelView>();
    types.Register<PetPanelView>();
    types.Register<QuestPanelView>();
    types.Register<QuestTaskElementView>();
    types.Register<DailyDealElementView>();
    types.Register<StoreProductElementView>();
    types.Register<StoreProductChestElementView>();
    types.Register<EventPackElementView>();
    types.Register<EventPackPanelView>();
    types.Register<FollowUpPackPanelView>();
    types.Register<MapPackPanelView>();
    types.Register<MultiplierDetailPanelView>();
    types.Register<PurchaseCurrencyPanelView>();
    types.Register<PurchaseEnergyPanelView>();
    types.Register<PurchaseMapPiecePanelView>();
    types.Register<StarterPackPanelView>();
    types.Register<StoreProductPanelView>();
}

}  // namespace kvx
