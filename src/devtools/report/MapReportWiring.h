#pragma once
// The developer balancing report's wiring, run by ViewManager::InitMapReport on the active scene: the
// report panel and the upgrade panel under "UIRoot"; the world pool of the map, the report board (the
// board of the map, or the daily spin's) and the report launcher under "WorldRoot". The report scene
// keeps its canvas camera.

#include <string_view>

namespace kvx {

class ViewManager;

inline constexpr std::string_view kDailySpinBoardPath = "Prefabs/World/Map/DailySpinMap";

void AddMapReportWiring(ViewManager& views);

}  // namespace kvx
