#pragma once
// The trigger under a slot pocket. A map ball ("MapBall" in its name) or a frenzy ball ("FrenzyBall")
// leaving it is announced on the loaded mode's board (MapView::BallPocketed, with the pocket's index);
// anything else is ignored. Each mode's launcher takes the balls it plays:
//
//   the map launcher both kinds (then the map screen pays the pocket), the report launcher, the steal
//   launcher and the daily-spin launcher the map ball (the report and the daily spin then hand the
//   pocket to their panel; the steal counts its balls itself).

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class SlotIndexZone : public BaseView {
    QV_COMPONENT(SlotIndexZone)

public:
    // The 1-based position of the pocket in the row of slots.
    int Index = 0;

    void OnTriggerExit2D(engine::GameObject& other) override;
};

}  // namespace kvx
