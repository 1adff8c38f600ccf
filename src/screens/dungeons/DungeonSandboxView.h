#pragma once
// The boss view of the dungeon scenes whose own boss is not built yet: a standing target (its collider
// carries RefBossTakeDamage) and two posts (RefObstacleTakeDamage, Index 1 and 2) that only take the
// frame's hits. Its intro ends at once; its StartDungeon spawns the first ball, then starts the run.

#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonView.h"

namespace kvx {

class DungeonSandboxView : public DungeonView {
    QV_COMPONENT(DungeonSandboxView)

public:
    void PlayBossIntroAnimation(Callback callback) override;
    void StartDungeon() override;
};

}  // namespace kvx
