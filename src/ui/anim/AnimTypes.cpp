/*
 * Makes the animation components known to the engine's type registry through one function. A
 * component added to the included headers is not picked up by itself; it needs its own Register
 * line here.
 */
#include "ui/anim/AnimTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/anim/ButtonScale.h"
#include "ui/anim/LoopingDecorations.h"
#include "ui/anim/PanelTransitions.h"

namespace kvx {

void RegisterUiAnimationTypes(engine::TypeRegistry& types) {
    types.Register<PanelMoveAnimation>();
    types.Register<PanelScaleAnimation>();
    types.Register<FadeInAnimation>();
    types.Register<TranslateAnimation>();
    types.Register<FadeObject>();
    types.Register<LegendaryColorObject>();
    types.Register<ScaleObject>();
    types.Register<ShakeObject>();
    types.Register<TweenPositionObject>();
    types.Register<RotateObject>();
    types.Register<ButtonScale>();
}

}  // namespace kvx
