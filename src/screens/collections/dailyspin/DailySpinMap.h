#pragma once
// The board of the daily spin: a map board without buildings whose slot pockets pay the spin's prizes.

#include "engine/core/TypeRegistry.h"
#include "screens/map/board/MapView.h"

namespace kvx {

class DailySpinMap : public MapView {
    QV_COMPONENT(DailySpinMap)
};

}  // namespace kvx
