#include "ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/anim/AnimTypes.h"
#include "ui/fit/FitTypes.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/Opening.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseElementView.h"
#include "ui/base/BasePanelView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

void RegisterUiTypes(engine::TypeRegistry& types) {
    RegisterAnimatorTypes(types);
    RegisterUiAnimationTypes(types);
    RegisterScreenFitTypes(types);
    types.Register<Opening>();
    types.Register<SoundManager>();
    types.Register<ViewManager>();
    types.Register<BasePanelView>();
    types.Register<BaseStopTimePanelView>();
    types.Register<BaseElementView>();
    types.Register<AlertPanelView>();
    types.Register<AlertYesNoPanelView>();
    types.Register<NoInternetPanelView>();
    types.Register<LoadingScreenView>();
    types.Register<GameOverlayView>();
    types.Register<SpawnPoolManager>();
    types.Register<UISpawnPoolManager>();
}

}  // namespace kvx
