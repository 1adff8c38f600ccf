#pragma once
// The pet panel of the map scene on the equipped pet (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class PetPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(PetPanelView)

public:
    // Shows the panel.
    void Init(int petId);
    // Refreshes the feed button (its cool-down or affordability).
    void UpdateFeedButton();
};

}  // namespace kvx
