#pragma once
// A list of places set in a scene (for example the cells where a count of rewards is laid out).
// A layout list holds one LevelSpot per count: entry n - 1 has the places of n items.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <vector>

namespace kvx {

struct LevelSpot {
    std::vector<engine::Ref<engine::Transform>> SpotList;

    QV_RECORD(LevelSpot)
};

// Place `index` of the layout for `count` items in `layouts`, or `fallback` when there is no such place.
inline engine::Transform* SpotOf(const std::vector<LevelSpot>& layouts, std::size_t count, std::size_t index,
                                 engine::Transform* fallback) {
    if (count == 0 || count > layouts.size()) return fallback;
    const auto& spots = layouts[count - 1].SpotList;
    return index < spots.size() && spots[index] ? spots[index].Get() : fallback;
}

}  // namespace kvx
