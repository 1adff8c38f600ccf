#pragma once
// The index of the card sets, in the map scene (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class CardSetIndexPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(CardSetIndexPanelView)

public:
    // Shows the panel.
    void Init();
};

}  // namespace kvx
