#pragma once
// The trigger under a slot pocket. A ball leaving it is handed to the launcher of the mode that is
// loaded, and the pocket's position to that mode's panel:
//
//   "MapBall":    the map launcher (then the map screen), else the report launcher (then the report
//                 panel), else the steal launcher (despawned only: the steal counts its balls itself),
//                 else the daily-spin launcher (then the daily-spin panel, or the report panel running
//                 the daily-spin board, which also places the next ball);
//   "FrenzyBall": the map launcher, then the map screen;
//   anything else is ignored.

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
