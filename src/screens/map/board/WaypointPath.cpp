/*
 * Reads a path's waypoints from the positions of its child objects.
 */
#include "screens/map/board/WaypointPath.h"

#include "engine/core/Transform.h"

namespace kvx {

QV_DEFINE_COMPONENT(WaypointPath) {}

std::vector<engine::Vec3> WaypointPath::Waypoints() const {
    const engine::Transform& path = GetTransform();
    std::vector<engine::Vec3> points;
    points.reserve(path.ChildCount());
    // Positions are read afresh per call, so moved children count from the next leg on.
    for (std::size_t i = 0; i < path.ChildCount(); ++i) points.push_back(path.GetChild(i).Position());
    return points;
}

std::size_t WaypointPath::WaypointCount() const { return GetTransform().ChildCount(); }

}  // namespace kvx
