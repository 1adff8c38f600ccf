/*
 * Enters the UI library's component types in the engine's type registry, one explicit line per
 * class. Three group functions cover the animators, the UI animations and the screen fitting; the
 * remaining views and managers are listed here directly. The function keeps no state of its own
 * and writes only to the registry it is given.
 */
#include "ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/anim/AnimTypes.h"
#include "ui/fit/FitTypes.h"
#include "ui/Opening.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseElementView.h"
#include "ui/base/BasePanelView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/intro/ConfirmGuestPanelView.h"
#include "ui/intro/CreatePlayerPanelView.h"
#include "ui/intro/IntroPanelView.h"
#include "ui/menu/LeftMenuPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/effects/EarnCoinViews.h"
#include "ui/effects/EarnStarView.h"
#include "ui/effects/UIEarnQuestExpView.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/EarnQuestRewardPanelView.h"
#include "ui/reveal/EarnRewardElementView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/social/FBConnectPanelView.h"
#include "ui/tutorial/TutorialListView.h"
#include "ui/tutorial/TutorialView.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

// A new component class needs its own line here or in one of the group functions, besides its
// QV_DEFINE_COMPONENT block.
void RegisterUiTypes(engine::TypeRegistry& types) {
    RegisterAnimatorTypes(types);
    RegisterUiAnimationTypes(types);
    RegisterScreenFitTypes(types);
    types.Register<Opening>();
    types.Register<SoundManager>();
    types.Register<ViewManager>();
    // Registering a base class does not cover the classes built on it, so the general panel and
    // element views are listed as well as the concrete ones.
    types.Register<BasePanelView>();
    types.Register<BaseStopTimePanelView>();
    types.Register<BaseElementView>();
    types.Register<AlertPanelView>();
    types.Register<AlertYesNoPanelView>();
    types.Register<NoInternetPanelView>();
    types.Register<LoadingScreenView>();
    types.Register<SpawnPoolManager>();
    types.Register<UISpawnPoolManager>();
    types.Register<GameOverlayView>();
    types.Register<IntroPanelView>();
    types.Register<ConfirmGuestPanelView>();
    types.Register<CreatePlayerPanelView>();
    types.Register<LeftMenuPanelView>();
    types.Register<FBConnectPanelView>();
    types.Register<EarnFBEnergyPanelView>();
    types.Register<RewardBackgroundView>();
    types.Register<EarnRewardPanelView>();
    types.Register<EarnRewardElementView>();
    types.Register<EarnQuestRewardPanelView>();
    types.Register<EarnPetPanelView>();
    types.Register<EarnStarView>();
    // The four coin views are separate types and each needs its entry, although a single header,
    // EarnCoinViews.h, brings them in.
    types.Register<EarnCoinTextView>();
    types.Register<EarnCoinText2View>();
    types.Register<EarnCoinView>();
    types.Register<EarnCoin2View>();
    types.Register<UIEarnQuestExpView>();
    types.Register<TutorialListView>();
    types.Register<TutorialView>();
}

}  // namespace kvx
