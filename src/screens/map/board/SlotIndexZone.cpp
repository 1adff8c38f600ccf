#include "screens/map/board/SlotIndexZone.h"

#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/steal/StealControllerView.h"
#include "ui/ViewManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(SlotIndexZone) {
    QV_BASE(BaseView);
    QV_FIELD(Index);
}

namespace {

bool NameHas(const engine::GameObject& object, std::string_view part) {
    return object.Name().find(part) != std::string::npos;
}

// The map launcher takes the ball, then the map screen the pocket.
void ReachMapPocket(ViewManager& views, engine::GameObject& ball, int index, BallType ballType) {
    // Held across the calls: a despawn may end the turn, and the turn's end may reload the screen.
    engine::Ref<MapControllerView> controller = views.MapControllerView;
    controller->DespawnBall(ball);
    if (controller) controller->BallPocketed.Invoke(index, ballType, ball);
    if (views.MapPanelView) views.MapPanelView->BallReachSlotIndexZone(index, ballType);
}

}  // namespace

void SlotIndexZone::OnTriggerExit2D(engine::GameObject& other) {
    auto* views = ViewManager();
    if (!views) return;
    if (NameHas(other, "MapBall")) {
        if (views->MapControllerView) {
            ReachMapPocket(*views, other, Index, BallType::Map);
        } else if (views->MapReportControllerView) {
            views->MapReportControllerView->DespawnBall(other);
            if (views->MapReportPanelView) views->MapReportPanelView->BallReachSlotIndexZone(Index);
        } else if (views->StealControllerView) {
            views->StealControllerView->DespawnBall(other);
        } else if (views->DailySpinMapControllerView) {
            views->DailySpinMapControllerView->DespawnBall(other);
            if (views->DailySpinPanelView) {
                views->DailySpinPanelView->BallReachSlotIndexZone(Index);
            } else if (views->MapReportPanelView) {
                views->MapReportPanelView->BallReachSlotIndexZone(Index);
                views->DailySpinMapControllerView->CheckSpawnBall();
            }
        }
    } else if (NameHas(other, "FrenzyBall")) {
        if (views->MapControllerView) ReachMapPocket(*views, other, Index, BallType::Frenzy);
    }
}

}  // namespace kvx
