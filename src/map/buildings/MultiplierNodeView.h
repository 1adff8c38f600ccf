#pragma once
// The coin-multiplier building. For now a plain building that the board switches off at the end of
// every ball's turn.

#include "engine/core/TypeRegistry.h"
#include "map/buildings/BaseNodeView.h"

namespace kvx {

class MultiplierNodeView : public BaseNodeView {
    QV_COMPONENT(MultiplierNodeView)

public:
    // Switched off (the look follows).
    void ResetToggleState();

protected:
    bool _toggleOn = false;
};

}  // namespace kvx
