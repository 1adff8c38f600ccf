#pragma once
// A waypoint path placed with a board: the ordered world positions of this object's children, in child
// order. Moving buildings and obstacles travel from one waypoint to the next, one straight leg each.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cstddef>
#include <vector>

namespace kvx {

class WaypointPath : public engine::Behaviour {
    QV_COMPONENT(WaypointPath)

public:
    // The world positions of the children, as they stand now.
    std::vector<engine::Vec3> Waypoints() const;
    std::size_t WaypointCount() const;
};

}  // namespace kvx
