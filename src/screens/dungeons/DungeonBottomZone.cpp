/*
 * Hands the ball's exit from the trigger on to the scene's controller, asking for a respawn with
 * the cooldown; without a view manager or a controller the exit has no effect.
 */
#include "screens/dungeons/DungeonBottomZone.h"

#include "screens/dungeons/DungeonContacts.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonBottomZone) { QV_BASE(BaseView); }

void DungeonBottomZone::OnTriggerExit2D(engine::GameObject& other) {
    if (!ContactBall(other, kTypeName)) return;
    auto* views = ViewManager();
    if (views && views->DungeonControllerView) views->DungeonControllerView->BallReachBottomZone(true);
}

}  // namespace kvx
