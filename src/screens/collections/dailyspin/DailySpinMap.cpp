#include "screens/collections/dailyspin/DailySpinMap.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinMap) { QV_BASE(MapView); }

}  // namespace kvx
