#pragma once
// A list of places set in a scene (for example the cells where a count of rewards is laid out).

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <vector>

namespace kvx {

struct LevelSpot {
    std::vector<engine::Ref<engine::Transform>> SpotList;

    QV_RECORD(LevelSpot)
};

}  // namespace kvx
