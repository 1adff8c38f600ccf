#include "screens/dungeons/DungeonsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonBottomZone.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonSandboxView.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/dungeons/RefBossTakeDamage.h"
#include "screens/dungeons/RefObstacleTakeDamage.h"

namespace kvx {

void RegisterDungeonsTypes(engine::TypeRegistry& types) {
    types.Register<DungeonPanelView>();
    types.Register<DungeonControllerView>();
    types.Register<DungeonView>();
    types.Register<DungeonSandboxView>();
    types.Register<DungeonBall>();
    types.Register<DungeonBottomZone>();
    types.Register<DungeonBallImpact>();
    types.Register<RefBossTakeDamage>();
    types.Register<RefObstacleTakeDamage>();
}

}  // namespace kvx
