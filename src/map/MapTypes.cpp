#include "map/MapTypes.h"

#include "engine/core/TypeRegistry.h"
#include "map/MapPanelView.h"

namespace kvx {

void RegisterMapTypes(engine::TypeRegistry& types) { types.Register<MapPanelView>(); }

}  // namespace kvx
