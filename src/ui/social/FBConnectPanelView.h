#pragma once
// The offer of extra balls for connecting the game to the social network (a panel of the map scene; it
// does not stop game time). The map screen opens it when a shot finds no energy and the player is not
// connected (`fromNoEnergy`), the left menu from its connect entry.
//
// Connecting shows the overlay's input blocker until the network answers; the blocker always goes with
// the answer. A successful login closes the offer, grants the one-time social energy (the rules grant it
// once per player, whatever the number of logins) and shows the reward panel; a failed one shows an
// alert and leaves the offer open. The answer may come after the map scene has unloaded: the blocker and
// the grant belong to the main scene and still happen, the panels only while they exist. Declining an
// offer that came from an empty energy bar leads on to the energy shop.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string_view>

namespace kvx {

class KVXFacebookService;

class FBConnectPanelView : public BasePanelView {
    QV_COMPONENT(FBConnectPanelView)

public:
    static constexpr std::string_view kLoginFailedText = "Failed to connect to facebook. Please try again.";

    // Set in the scene.
    engine::Ref<engine::Text> FBEarnEnergyText;

    void Init(bool fromNoEnergy);
    void OnConnectButtonClick();
    // The decline button.
    void OnConfirmButtonClick();

    bool FromNoEnergy() const { return _fromNoEnergy; }

private:
    std::shared_ptr<KVXFacebookService> FacebookService();

    std::shared_ptr<KVXFacebookService> _FacebookService;
    bool _fromNoEnergy = false;
};

}  // namespace kvx
