#pragma once
// The map screen's side menu (a stop-time panel): the building upgrades, the store, the attack and steal
// history, the card sets and the social login. Every entry first closes the menu, which resumes the
// game, and then opens its target.
//
// - The login box offers the one-time social energy while the player is not logged in; logged in it is
//   hidden and its text left as it is.
// - The card-set entry is shown once the card tutorial has begun (801 started or finished); an opening
//   during step 801 finishes it and starts 802, which the card-set entry then finishes.
// - The history entry shows the attacked notice first when an attack is pending, and reloads the map
//   once it is dismissed.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string_view>

namespace kvx {

class KVXFacebookService;

class LeftMenuPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(LeftMenuPanelView)

public:
    static constexpr float kTransitionDelaySeconds = 0.1f;  // the black-out over the store and the card sets

    // Set in the scene.
    engine::Ref<engine::RectTransform> BackgroundRect;
    engine::Ref<engine::GameObject> FBLoginContainer;
    engine::Ref<engine::Text> FBEarnEnergyText;
    engine::Ref<engine::Button> CardSetButton;

    void Init();
    void OnUpgradeButtonClick();
    void OnStoreProductButtonClick();
    void OnHistoryButtonClick();
    void OnCardSetButtonClick();
    void OnFBConnectButtonClick();

private:
    std::shared_ptr<KVXFacebookService> _FacebookService;
};

}  // namespace kvx
