#pragma once
// The first panel of the "Intro" scene, shown at every start without an active social login (a
// stop-time panel): log in with the social network, or play as a guest (which asks once more).

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class IntroPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(IntroPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Image> Background;

    // Shows the panel; on a screen wider than the layout the background is scaled up to cover it.
    void Init();
    void OnFBConnectButtonClick();
    // Opens the guest confirmation.
    void OnGuestButtonClick();
};

}  // namespace kvx
