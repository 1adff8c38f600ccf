/*
 * Needs no animation: the intro's callback runs within the call, and the ball is asked for before
 * the base starts the countdown.
 */
#include "screens/dungeons/DungeonSandboxView.h"

#include "screens/dungeons/DungeonControllerView.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonSandboxView) { QV_BASE(DungeonView); }

void DungeonSandboxView::PlayBossIntroAnimation(Callback callback) {
    if (callback) callback();
}

void DungeonSandboxView::StartDungeon() {
    if (DungeonController) DungeonController->CheckSpawnBall(true, true);
    DungeonView::StartDungeon();
}

}  // namespace kvx
