#pragma once
// The panel of a dungeon scene: the boss fight's HUD, its result and the quit button. For now it shows,
// says it was called, and its quit button leaves the dungeon.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class DungeonPanelView : public BasePanelView {
    QV_COMPONENT(DungeonPanelView)

public:
    // Shows the panel for the dungeon of map `mapId`.
    void Init(int mapId);
    // Leaves the dungeon for the map.
    void OnQuitButtonClick();
};

}  // namespace kvx
