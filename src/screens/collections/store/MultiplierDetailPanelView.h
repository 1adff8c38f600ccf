#pragma once
// The explanation of a prize-multiplier reward ("TimesFive", "TimesFiveAndTen") and its duration, in the
// main scene (a plain panel: game time keeps its scale). Its picture ("reward_" + the type in lower case,
// UI atlas) shows on both images at its native size; a type without its own banner keeps the template's
// texts.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <string>

namespace kvx {

class MultiplierDetailPanelView : public BasePanelView {
    QV_COMPONENT(MultiplierDetailPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Image> MultiplierIcon;
    engine::Ref<engine::Image> MultiplierIconOutline;
    engine::Ref<engine::Text> MultiplierDurationText;
    engine::Ref<engine::Text> BannerText;
    engine::Ref<engine::Text> DescriptionText;

    // Shows the panel for `duration` seconds of the multiplier.
    void Init(const std::string& rewardType, int duration);
};

}  // namespace kvx
