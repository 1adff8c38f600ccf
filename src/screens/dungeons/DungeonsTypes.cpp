/*
 * Tells the engine's type registry which component classes this library has, with one Register
 * call for each. The list covers the panel, the controller, the boss views and their parts, the
 * ball with its impact and bottom zone, and the hit relays. Only components are named: records
 * such as Dungeon2Tentacle and Dungeon2BossConfig are values inside a component's fields and have
 * no entry.
 */
#include "screens/dungeons/DungeonsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/Dungeon1Fire.h"
#include "screens/dungeons/Dungeon1Obstacle.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonBottomZone.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonPowerUp.h"
#include "screens/dungeons/DungeonSandboxView.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/dungeons/RefBossTakeDamage.h"
#include "screens/dungeons/RefObstacleTakeDamage.h"
#include "screens/dungeons/dungeon2/Dungeon2.h"
#include "screens/dungeons/dungeon2/Dungeon2Cannon.h"
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"
#include "screens/dungeons/dungeon3/Dungeon3.h"
#include "screens/dungeons/dungeon3/Dungeon3Bomb.h"
#include "screens/dungeons/dungeon3/Dungeon3BoothAnimator.h"
#include "screens/dungeons/dungeon3/RefDungeon3BossTakeDamage.h"
#include "screens/dungeons/dungeon4/Dungeon4.h"
#include "screens/dungeons/dungeon4/Dungeon4ColorBox.h"
#include "screens/dungeons/dungeon4/RefDungeon4BossTakeDamage.h"
#include "screens/map/board/WaypointPath.h"

namespace kvx {

// A component added to this library needs its include and its own line here, besides its
// QV_DEFINE_COMPONENT.
void RegisterDungeonsTypes(engine::TypeRegistry& types) {
    types.Register<DungeonPanelView>();
    types.Register<DungeonControllerView>();
    // The base has its own entry beside the bosses built on it; DungeonSandboxView and Dungeon2
    // name it as their QV_BASE.
    types.Register<DungeonView>();
    types.Register<DungeonSandboxView>();
    types.Register<Dungeon1>();
    types.Register<Dungeon1Fire>();
    types.Register<Dungeon1Obstacle>();
    types.Register<DungeonPowerUp>();
    types.Register<Dungeon2>();
    types.Register<Dungeon2Cannon>();
    types.Register<Dungeon2Swirl>();
    // The boss, fire, tentacle and whirlpool spots of the dungeon scenes are waypoint paths as the boards' are.
    types.Register<WaypointPath>();
    types.Register<DungeonBall>();
    types.Register<DungeonBottomZone>();
    types.Register<DungeonBallImpact>();
    // DungeonHitRelay, the base of this relay and the next, has no entry here.
    types.Register<RefBossTakeDamage>();
    types.Register<RefObstacleTakeDamage>();
    types.Register<Dungeon3>();
    types.Register<Dungeon3Bomb>();
    types.Register<Dungeon3BoothAnimator>();
    types.Register<RefDungeon3BossTakeDamage>();
    types.Register<Dungeon4>();
    types.Register<Dungeon4ColorBox>();
    types.Register<RefDungeon4BossTakeDamage>();
}

}  // namespace kvx
