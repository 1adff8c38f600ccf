#include "ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/Opening.h"
#include "ui/sound/SoundManager.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

void RegisterUiTypes(engine::TypeRegistry& types) {
    RegisterAnimatorTypes(types);
    types.Register<Opening>();
    types.Register<SoundManager>();
    types.Register<ViewManager>();
    types.Register<SpawnPoolManager>();
    types.Register<UISpawnPoolManager>();
}

}  // namespace kvx
