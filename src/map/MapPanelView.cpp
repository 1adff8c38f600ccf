#include "map/MapPanelView.h"

#include "engine/core/TypeRegistry.h"
#include "framework/ProjectApplicationDetails.h"
#include "map/board/MapControllerView.h"
#include "ui/ViewManager.h"
#include "rules/UserService.h"
#include "ui/Animators.h"
#include "ui/base/CallLog.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(MapPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(MapNameText);
    QV_FIELD(CheatButton);
    QV_FIELD(UpgradeHint);
    ReflectButtons(qvBuilder);
}

void MapPanelView::Init(int mapId) {
    Show();
    LogCall("MapPanelView.Init", mapId);
    _mapId = mapId;
    if (auto rules = UserService()) {
        _userData = rules->UserData();
        _userMap = rules->GetUserMap(mapId);
    }
    if (MapNameText) MapNameText->SetText("Map " + std::to_string(mapId));
    const auto details = ProjectApplicationDetails::CurrentDetails();
    if (CheatButton) CheatButton->SetActive(details && details->EnableCheat);
}

void MapPanelView::CheckShowInitPopup() { LogCall("MapPanelView.CheckShowInitPopup"); }

void MapPanelView::CheckShowNormalPopup() { LogCall("MapPanelView.CheckShowNormalPopup"); }

bool MapPanelView::CheckStartEarnCardTutorial() {
    LogCall("MapPanelView.CheckStartEarnCardTutorial");
    return false;
}

void MapPanelView::BallReachSlotIndexZone(int index, BallType ballType) {
    LogCall("MapPanelView.BallReachSlotIndexZone", index, ballType);
    auto* views = ViewManager();
    if (views && views->MapControllerView) views->MapControllerView->CheckRespawnBall(ballType);
}

void MapPanelView::UpdateFrenzyCoinText(int frenzyCoin) { LogCall("MapPanelView.UpdateFrenzyCoinText", frenzyCoin); }

void MapPanelView::ShowDungeonHitCount() { LogCall("MapPanelView.ShowDungeonHitCount"); }

void MapPanelView::UpdateFrenzyContainer(bool isFrenzy, bool animate) {
    LogCall("MapPanelView.UpdateFrenzyContainer", isFrenzy, animate);
}

bool MapPanelView::CheckCanAccessUI() {
    auto* views = ViewManager();
    if (views && views->MapControllerView && views->MapControllerView->HasMapBall()) return true;
    UpdateAutoLaunch(false);
    return false;
}

void MapPanelView::CheckUpdateEnergyVideoButton() { LogCall("MapPanelView.CheckUpdateEnergyVideoButton"); }

void MapPanelView::UpdateAutoLaunch(bool autoLaunch) {
    if (auto* views = ViewManager()) views->SetMapAutoLaunch(autoLaunch);
    launchButtonLabel_ = autoLaunch ? kLaunchLabelPressed : kLaunchLabelReleased;
    if (!autoLaunch) holdTime_ = 0;
}

}  // namespace kvx
