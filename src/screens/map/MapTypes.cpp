/*
 * Hands the map library's component classes to the engine's type registry, one templated call for
 * each class, in a single run with no condition or loop. A class is given only as a template
 * argument, so its declaration has to be visible here, which is why the include list reaches into
 * the board, buildings, effects, scenery, panels, history, attack and steal folders. The only
 * state touched is the registry passed in. A further component takes a Register line and, unless a
 * header above already declares it, an include.
 */
#include "screens/map/MapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/SlotLookView.h"
#include "screens/map/attack/AttackAim.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackMapNodeView.h"
#include "screens/map/attack/AttackMapView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/attack/RevengeElementView.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/board/MapView.h"
#include "screens/map/board/SlotIndexZone.h"
#include "screens/map/board/WaypointPath.h"
#include "screens/map/buildings/ApplyTorque.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/DungeonNodeView.h"
#include "screens/map/buildings/EarnOnceRewardNodeView.h"
#include "screens/map/buildings/GroupToggleNodeView.h"
#include "screens/map/buildings/MapBallImpact.h"
#include "screens/map/buildings/MultiplierNodeView.h"
#include "screens/map/buildings/NodeActionView.h"
#include "screens/map/buildings/NodeContactRelays.h"
#include "screens/map/buildings/ObstacleView.h"
#include "screens/map/buildings/RewardNodeView.h"
#include "screens/map/buildings/RotateNodeView.h"
#include "screens/map/buildings/SpawnNodeView.h"
#include "screens/map/effects/SlotEarnAnimationView.h"
#include "screens/map/effects/SlotEarnCoinView.h"
#include "screens/map/effects/SlotEarnEnergyView.h"
#include "screens/map/effects/SlotEarnFrenzyView.h"
#include "screens/map/effects/SlotEarnShieldView.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/history/HistoryElementView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/selectmap/SelectMapElementView.h"
#include "screens/map/selectmap/SelectMapListBox.h"
#include "screens/map/selectmap/SelectMapListPositionCtrl.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "screens/map/panels/UpgradeNodeElementView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/scenery/Map1Blacksmith.h"
#include "screens/map/scenery/Map1Farm.h"
#include "screens/map/scenery/Map1Jester.h"
#include "screens/map/scenery/Map5.h"
#include "screens/map/scenery/Map5Explorer.h"
#include "screens/map/scenery/Map5FlameStatue.h"
#include "screens/map/scenery/Map5Guardian.h"
#include "screens/map/scenery/Map5Valkyrie.h"
#include "screens/map/scenery/Map2.h"
#include "screens/map/scenery/Map2CannonBall.h"
#include "screens/map/scenery/Map2Digger.h"
#include "screens/map/scenery/Map2Pirate.h"
#include "screens/map/scenery/Map2Shark.h"
#include "screens/map/scenery/Map3.h"
#include "screens/map/scenery/Map3Cowboy.h"
#include "screens/map/scenery/Map3Duel.h"
#include "screens/map/scenery/Map4FlyingSwing.h"
#include "screens/map/scenery/Map4RollerCoaster.h"
#include "screens/map/scenery/Map4VikingShip.h"
#include "screens/map/scenery/Map4WaterSlide.h"
#include "screens/map/steal/StealPanelView.h"

namespace kvx {

void RegisterMapTypes(engine::TypeRegistry& types) {
    // MapPanelView, MapControllerView and MapView are the three classes the map scene's wiring
    // cannot do without: WireMap stops with an error if one of them is not found.
    types.Register<MapPanelView>();
    // The definition of SlotLookView shows what a component describes about itself: BaseView as
    // its base, and the fields Animator and Look, which are set in the scene.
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
    // SpawnNodeChildView and DropCoinView have no include under their own names. They reach this
    // code through another of the headers above, so an include that looks unneeded may be the one
    // that declares them.
    types.Register<SpawnNodeChildView>();
    types.Register<DropCoinView>();
    types.Register<Map1Blacksmith>();
    types.Register<Map1Farm>();
    types.Register<Map1Jester>();
    types.Register<Map5>();
    // Map5VolcanoAnimator, Map5VolcanoBall, Map5Spike and, further down, Map5DungeonNode and
    // Map5ValkyrieTrigger are also declared by headers with other names. Each still has its own
    // line beside Map5.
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
    // Maps 2, 3 and 5 register a class named after the map itself. The entries for Map1 and Map4
    // all carry a longer name, so a search for a plain Map4 class here finds nothing.
    types.Register<Map4FlyingSwing>();
    types.Register<Map4RollerCoaster>();
    types.Register<Map4VikingShip>();
    types.Register<Map4WaterSlide>();
    // The water slide takes three registrations, while the include list has one header with its
    // name.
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
    // HistoryPanelView is looked up by the main scene's wiring, while AttackNotificationPanelView
    // from the same folder is looked up in the map scene.
    types.Register<HistoryPanelView>();
    types.Register<AttackNotificationPanelView>();
    types.Register<HistoryElementView>();
    // WireAttack needs both AttackControllerView and AttackPanelView and gives up if either is not
    // found.
    types.Register<AttackControllerView>();
    types.Register<AttackMapView>();
    types.Register<AttackMapNodeView>();
    types.Register<AttackAim>();
    types.Register<AttackPanelView>();
    types.Register<RevengeElementView>();
    // Both steal classes are needed by WireSteal, which otherwise goes back to the map.
    types.Register<StealControllerView>();
    types.Register<StealPanelView>();
}

}  // namespace kvx
