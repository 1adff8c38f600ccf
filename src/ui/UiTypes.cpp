#include "ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/anim/AnimTypes.h"
#include "ui/fit/FitTypes.h"
#include "ui/Opening.h"
#include "ui/SoundManager.h"
#include "ui/ViewManager.h"

namespace kvx {

void RegisterUiTypes(engine::TypeRegistry& types) {
    RegisterAnimatorTypes(types);
    RegisterUiAnimationTypes(types);
    RegisterScreenFitTypes(types);
    types.Register<Opening>();
    types.Register<SoundManager>();
    types.Register<ViewManager>();
}

}  // namespace kvx
