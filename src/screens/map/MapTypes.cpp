#include "map/MapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "map/board/MapControllerView.h"
#include "map/MapPanelView.h"
#include "map/SlotLookView.h"
#include "map/attack/AttackAim.h"
#include "map/attack/AttackControllerView.h"
#include "map/attack/AttackMapNodeView.h"
#include "map/attack/AttackMapView.h"
#include "map/attack/AttackPanelView.h"
#include "map/attack/RevengeElementView.h"
#include "map/board/MapBall.h"
#include "map/board/MapView.h"
#include "map/board/SlotIndexZone.h"
#include "map/board/WaypointPath.h"
#include "map/buildings/ApplyTorque.h"
#include "map/buildings/BaseNodeView.h"
#include "map/buildings/DropRewardNodeView.h"
#include "map/buildings/DungeonNodeView.h"
#include "map/buildings/EarnOnceRewardNodeView.h"
#include "map/buildings/GroupToggleNodeView.h"
#include "map/buildings/MapBallImpact.h"
#include "map/buildings/MultiplierNodeView.h"
#include "map/buildings/NodeActionView.h"
#include "map/buildings/NodeContactRelays.h"
#include "map/buildings/ObstacleView.h"
#include "map/buildings/RewardNodeView.h"
#include "map/buildings/RotateNodeView.h"
#include "map/buildings/SpawnNodeView.h"
#include "map/effects/SlotEarnAnimationView.h"
#include "map/effects/SlotEarnCoinView.h"
#include "map/effects/SlotEarnEnergyView.h"
#include "map/effects/SlotEarnFrenzyView.h"
#include "map/effects/SlotEarnShieldView.h"
#include "map/history/AttackNotificationPanelView.h"
#include "map/history/HistoryElementView.h"
#include "map/history/HistoryPanelView.h"
#include "map/panels/SelectMapPanelView.h"
#include "map/selectmap/SelectMapElementView.h"
#include "map/selectmap/SelectMapListBox.h"
#include "map/selectmap/SelectMapListPositionCtrl.h"
#include "map/panels/ToggleEnergyPanelView.h"
#include "map/panels/UpgradeNodeElementView.h"
#include "map/panels/UpgradeNodePanelView.h"
#include "map/steal/StealControllerView.h"
#include "map/scenery/Map1Blacksmith.h"
#include "map/scenery/Map1Farm.h"
#include "map/scenery/Map1Jester.h"
#include "map/scenery/Map5.h"
#include "map/scenery/Map5Explorer.h"
#include "map/scenery/Map5FlameStatue.h"
#include "map/scenery/Map5Guardian.h"
#include "map/scenery/Map5Valkyrie.h"
#include "map/scenery/Map2.h"
#include "map/scenery/Map2CannonBall.h"
#include "map/scenery/Map2Digger.h"
#include "map/scenery/Map2Pirate.h"
#include "map/scenery/Map2Shark.h"
#include "map/scenery/Map3.h"
#include "map/scenery/Map3Cowboy.h"
#include "map/scenery/Map3Duel.h"
#include "map/scenery/Map4FlyingSwing.h"
#include "map/scenery/Map4RollerCoaster.h"
#include "map/scenery/Map4VikingShip.h"
#include "map/scenery/Map4WaterSlide.h"
#include "map/steal/StealPanelView.h"

namespace kvx {

void RegisterMapTypes(engine::TypeRegistry& types) {
    types.Register<MapPanelView>();
    types.Register<SlotLookView>();
    types.Register<MapControllerView>();
    types.Register<MapView>();
    types.Register<MapBall>();
    types.Register<SlotIndexZone>();
    types.Register<WaypointPath>();
    types.Register<BaseNodeView>();
    types.Register<RewardNodeView>();
    types.Register<EarnOnceRewardNodeView>();
    types.Register<MultiplierNodeView>();
    types.Register<GroupToggleNodeView>();
    types.Register<DropRewardNodeView>();
    types.Register<DungeonNodeView>();
    types.Register<RotateNodeView>();
    types.Register<SpawnNodeView>();
    types.Register<SpawnNodeChildView>();
    types.Register<DropCoinView>();
    types.Register<Map1Blacksmith>();
    types.Register<Map1Farm>();
    types.Register<Map1Jester>();
    types.Register<Map5>();
    types.Register<Map5VolcanoAnimator>();
    types.Register<Map5VolcanoBall>();
    types.Register<Map5Spike>();
    types.Register<Map5Guardian>();
    types.Register<Map5DungeonNode>();
    types.Register<Map5Explorer>();
    types.Register<Map5FlameStatue>();
    types.Register<Map5Valkyrie>();
    types.Register<Map5ValkyrieTrigger>();
    types.Register<Map2>();
    types.Register<Map2Pirate>();
    types.Register<Map2CannonBall>();
    types.Register<Map2Digger>();
    types.Register<Map2Shark>();
    types.Register<Map3>();
    types.Register<Map3Cowboy>();
    types.Register<Map3Duel>();
    types.Register<MapBallImpact>();
    types.Register<NodeActionView>();
    types.Register<RefEnterNodeView>();
    types.Register<RefExitNodeView>();
    types.Register<ObstacleView>();
    types.Register<ApplyTorque>();
    types.Register<Map4FlyingSwing>();
    types.Register<Map4RollerCoaster>();
    types.Register<Map4VikingShip>();
    types.Register<Map4WaterSlide>();
    types.Register<Map4WaterSlideEntrance>();
    types.Register<Map4WaterSlideExit>();
    types.Register<SlotEarnAnimationView>();
    types.Register<SlotEarnCoinView>();
    types.Register<SlotEarnEnergyView>();
    types.Register<SlotEarnShieldView>();
    types.Register<SlotEarnFrenzyView>();
    types.Register<UpgradeNodePanelView>();
    types.Register<UpgradeNodeElementView>();
    types.Register<ToggleEnergyPanelView>();
    types.Register<SelectMapPanelView>();
    types.Register<SelectMapElementView>();
    types.Register<SelectMapListBox>();
    types.Register<SelectMapListPositionCtrl>();
    types.Register<HistoryPanelView>();
    types.Register<AttackNotificationPanelView>();
    types.Register<HistoryElementView>();
    types.Register<AttackControllerView>();
    types.Register<AttackMapView>();
    types.Register<AttackMapNodeView>();
    types.Register<AttackAim>();
    types.Register<AttackPanelView>();
    types.Register<RevengeElementView>();
    types.Register<StealControllerView>();
    types.Register<StealPanelView>();
}

}  // namespace kvx
