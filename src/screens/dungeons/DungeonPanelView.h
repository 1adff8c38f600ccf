#pragma once
// The panel of a dungeon scene. For now a placeholder of the boss fight's HUD: Init prepares the run
// (UserService.InitDungeon: boss hit points, countdown), and without a forced result starts the boss a
// frame later (DungeonView.StartDungeon: the first ball, the countdown); the arrow keys raise the
// flippers while they are held, with "SFX_flip"; the quit button leaves the dungeon.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class DungeonPanelView : public BasePanelView {
    QV_COMPONENT(DungeonPanelView)

public:
    static constexpr std::string_view kFlipSound = "SFX_flip";

    // Shows the panel for the dungeon of map `mapId` and logs "DungeonPanelView.Init(mapId,
    // ForcedResultCrown)". A dungeon that cannot be prepared is logged as an error and nothing starts.
    void Init(int mapId);
    // Leaves the dungeon for the map.
    void OnQuitButtonClick();
    // The arrow keys: pressed, that flipper up and "SFX_flip"; released, down.
    void Update() override;

private:
    static engine::Task StartBossNextFrame(engine::Ref<DungeonPanelView> panel);
};

}  // namespace kvx
