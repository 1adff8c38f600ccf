#pragma once
// The intro's question before playing as a guest, with the social login offered again. Playing as a
// guest goes to the name entry while the player has no name, else straight to the map.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class ConfirmGuestPanelView : public BasePanelView {
    QV_COMPONENT(ConfirmGuestPanelView)

public:
    // Shows the panel with the open sound.
    void Init();
    void OnFBConnectButtonClick();
    void OnGuestButtonClick();
};

}  // namespace kvx
