#pragma once
// The description of a pet offered in a pack, in the main scene. For now it shows and closes.

#include "data/entities/Records.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class PetDetailPanelView : public BasePanelView {
    QV_COMPONENT(PetDetailPanelView)

public:
    // Shows the panel.
    void Init(std::shared_ptr<Pet> pet);
};

}  // namespace kvx
