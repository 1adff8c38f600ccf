#pragma once
// The dim backdrop shared by the reward reveal panels, the chest panel, the event pack panel and the
// dungeon result: the first panel of a reveal chain brings it up (CheckInit) and the last one closes it
// with the base Close (so does leaving a dungeon). A chain keeps one backdrop: CheckInit does nothing
// while it is up.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class RewardBackgroundView : public BasePanelView {
    QV_COMPONENT(RewardBackgroundView)

public:
    static constexpr float kDimAlpha = 0.95f;
    static constexpr float kFadeSeconds = 0.2f;  // real time

    // Set in the main scene: the full-screen dimming image.
    engine::Ref<engine::CanvasGroup> Blocker;

    // Shows the backdrop, its blocker fading from 0 to 0.95, unless it is up already.
    void CheckInit();
};

}  // namespace kvx
