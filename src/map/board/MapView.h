#pragma once
// The board of a map: its buildings, bumpers and slot pockets, shown for the player's own map, a steal
// target's map or the balancing report. For now a board without buildings whose Init says how it was set
// up.

#include "engine/core/TypeRegistry.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <vector>

namespace kvx {

class UserNode;

class MapView : public BaseView {
    QV_COMPONENT(MapView)

public:
    // `userNodeList`: the buildings to show (a steal target's), or null for the player's own.
    virtual void Init(MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* userNodeList);
};

}  // namespace kvx
