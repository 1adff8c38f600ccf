#pragma once
// The controller of the map screen's board: the launcher, the map ball and the frenzy balls, which go
// under MapParent with the board itself. For now its Init says it was called.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class MapControllerView : public BaseView {
    QV_COMPONENT(MapControllerView)

public:
    // Set in the scene.
    engine::Ref<engine::Transform> MapParent;

    void Init();
};

}  // namespace kvx
