#include "dungeons/DungeonsTypes.h"

#include "dungeons/DungeonControllerView.h"
#include "dungeons/DungeonPanelView.h"
#include "dungeons/DungeonView.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

void RegisterDungeonsTypes(engine::TypeRegistry& types) {
    types.Register<DungeonPanelView>();
    types.Register<DungeonControllerView>();
    types.Register<DungeonView>();
}

}  // namespace kvx
