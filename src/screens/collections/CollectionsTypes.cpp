#include "collections/CollectionsTypes.h"

#include "collections/cards/CardDetailPanelView.h"
#include "collections/cards/CardSetIndexPanelView.h"
#include "collections/cards/CardSetPanelView.h"
#include "collections/chests/ChestDetailPanelView.h"
#include "collections/chests/EarnBonusChestPanelView.h"
#include "collections/chests/EarnChestPanelView.h"
#include "collections/dailyspin/DailySpinMap.h"
#include "collections/dailyspin/DailySpinMapControllerView.h"
#include "collections/dailyspin/DailySpinPanelView.h"
#include "collections/pets/PetDetailPanelView.h"
#include "collections/pets/PetPanelView.h"
#include "collections/quests/QuestPanelView.h"
#include "collections/store/EventPackPanelView.h"
#include "collections/store/FollowUpPackPanelView.h"
#include "collections/store/MapPackPanelView.h"
#include "collections/store/MultiplierDetailPanelView.h"
#include "collections/store/PurchaseCurrencyPanelView.h"
#include "collections/store/PurchaseEnergyPanelView.h"
#include "collections/store/PurchaseMapPiecePanelView.h"
#include "collections/store/StarterPackPanelView.h"
#include "collections/store/StoreProductPanelView.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

void RegisterCollectionsTypes(engine::TypeRegistry& types) {
    types.Register<CardSetIndexPanelView>();
    types.Register<CardSetPanelView>();
    types.Register<CardDetailPanelView>();
    types.Register<ChestDetailPanelView>();
    types.Register<EarnBonusChestPanelView>();
    types.Register<EarnChestPanelView>();
    types.Register<DailySpinMap>();
    types.Register<DailySpinMapControllerView>();
    types.Register<DailySpinPanelView>();
    types.Register<PetDetailPanelView>();
    types.Register<PetPanelView>();
    types.Register<QuestPanelView>();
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
