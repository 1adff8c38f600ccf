#include "devtools/cheat/CheatPanelView.h"

#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(CheatPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnAttackButtonClick);
    QV_METHOD(OnStealButtonClick);
    QV_METHOD(OnBossButtonClick);
    QV_METHOD(OnDailySpinButtonClick);
    QV_METHOD(OnReloadMapButtonClick);
}

void CheatPanelView::Init() {
    Show();
    LogCall("CheatPanelView.Init");
}

void CheatPanelView::Toggle() {
    if (GetGameObject().ActiveSelf())
        Close();
    else
        Init();
}

void CheatPanelView::OnAttackButtonClick() {
    if (auto* views = ViewManager()) views->OpenAttackMap(1);
}

void CheatPanelView::OnStealButtonClick() {
    if (auto* views = ViewManager()) views->OpenStealMap(views->CurrentMapId, 3);
}

void CheatPanelView::OnBossButtonClick() {
    if (auto* views = ViewManager()) views->OpenDungeon(0, -1);
}

void CheatPanelView::OnDailySpinButtonClick() {
    if (auto* views = ViewManager()) views->OpenDailySpin();
}

void CheatPanelView::OnReloadMapButtonClick() {
    if (auto* views = ViewManager()) views->ReloadMap(views->CurrentMapId);
}

}  // namespace kvx
