#pragma once
// The extra balls the first social login has earned (a stop-time panel of the map scene). The caller has
// granted the energy; the panel shows "+n" and "You get n extra balls!", n the general-configuration value
// "FBLoginEarnEnergy" truncated toward zero (0 when the key is missing). Closing is the stop-time panel's.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class EarnFBEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(EarnFBEnergyPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> RewardAmountText;
    engine::Ref<engine::Text> DescriptionText;

    void Init();
};

}  // namespace kvx
