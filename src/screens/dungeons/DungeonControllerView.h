#pragma once
// The controller of a dungeon scene (flippers, balls, boss fight). For now its Init says it was called.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class DungeonControllerView : public BaseView {
    QV_COMPONENT(DungeonControllerView)

public:
    void Init();
};

}  // namespace kvx
