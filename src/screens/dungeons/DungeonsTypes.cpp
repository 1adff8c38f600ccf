#include "screens/dungeons/DungeonsTypes.h"

#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonView.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

void RegisterDungeonsTypes(engine::TypeRegistry& types) {
    types.Register<DungeonPanelView>();
    types.Register<DungeonControllerView>();
    types.Register<DungeonView>();
}

}  // namespace kvx
