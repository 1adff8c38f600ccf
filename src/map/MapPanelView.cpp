/*
 * Fills the map screen and passes its events on to other views. Init shows the panel and sets its
 * title and cheat button, while pocket hits, cheat clicks and the auto-launch switch go through
 * ViewManager(), looked up on every call and skipped when it is null. The remaining methods only
 * log.
 */
#include "map/MapPanelView.h"

#include "devtools/cheat/CheatPanelView.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ProjectApplicationDetails.h"
#include "map/board/MapControllerView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(MapPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(MapNameText);
    QV_FIELD(CheatButton);
    QV_FIELD(StarIconGlow);
    QV_FIELD(SlotEarnEffectParent);
    QV_METHOD(OnCheatButtonClick);
}

void MapPanelView::Init(int mapId) {
    Show();
    LogCall("MapPanelView.Init", mapId);
    if (MapNameText) MapNameText->SetText("Map " + std::to_string(mapId));
    // Without current details the cheat button is hidden, just as when cheats are disabled.
    const auto details = ProjectApplicationDetails::CurrentDetails();
    if (CheatButton) CheatButton->SetActive(details && details->EnableCheat);
}

void MapPanelView::CheckShowInitPopup() { LogCall("MapPanelView.CheckShowInitPopup"); }

void MapPanelView::CheckShowNormalPopup() { LogCall("MapPanelView.CheckShowNormalPopup"); }

bool MapPanelView::CheckStartEarnCardTutorial() {
    LogCall("MapPanelView.CheckStartEarnCardTutorial");
    // Tells the caller that no tutorial was started.
    return false;
}

void MapPanelView::BallReachSlotIndexZone(int index, BallType ballType) {
    LogCall("MapPanelView.BallReachSlotIndexZone", index, ballType);
    auto* views = ViewManager();
    // The next ball depends on the ball's type alone; the pocket index goes no further than the
    // log.
    if (views && views->MapControllerView) views->MapControllerView->CheckRespawnBall(ballType);
}

void MapPanelView::UpdateFrenzyCoinText(int frenzyCoin) { LogCall("MapPanelView.UpdateFrenzyCoinText", frenzyCoin); }

void MapPanelView::ShowDungeonHitCount() { LogCall("MapPanelView.ShowDungeonHitCount"); }

void MapPanelView::UpdateFrenzyContainer(bool isFrenzy, bool animate) {
    LogCall("MapPanelView.UpdateFrenzyContainer", isFrenzy, animate);
}

void MapPanelView::OnCheatButtonClick() {
    auto* views = ViewManager();
    if (!views || !views->CheatPanelView) return;
    // The panel's own active flag decides, so the button stays right when the panel was closed by
    // other means.
    if (views->CheatPanelView->GetGameObject().ActiveSelf())
        views->CheatPanelView->Close();
    else
        views->CheatPanelView->Init();
}

void MapPanelView::UpdateAutoLaunch(bool autoLaunch) {
    if (auto* views = ViewManager()) views->SetMapAutoLaunch(autoLaunch);
    // Label and hold time change even without a view manager. Switching on leaves the hold time as
    // it is; only switching off clears it.
    launchButtonLabel_ = autoLaunch ? kLaunchLabelPressed : kLaunchLabelReleased;
    if (!autoLaunch) holdTime_ = 0;
}

}  // namespace kvx
