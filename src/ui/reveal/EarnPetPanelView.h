#pragma once
// The hatch of a pet won in a reveal chain, in the main scene. It ends the chain it is opened from: for
// now it says it was called, closes the shared backdrop, gives the game its time back when the chain had
// stopped it, and runs the chain's callback.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class EarnPetPanelView : public BasePanelView {
    QV_COMPONENT(EarnPetPanelView)

public:
    void Init(int petId, bool pauseGame, std::function<void()> callback);
};

}  // namespace kvx
