#pragma once
// The board of a dungeon scene; each dungeon's boss fight derives from it. For now its Init says it was
// called.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

namespace kvx {

class DungeonControllerView;

class DungeonView : public BaseView {
    QV_COMPONENT(DungeonView)

public:
    virtual void Init(DungeonControllerView* dungeonControllerView, int mapId);
};

}  // namespace kvx
