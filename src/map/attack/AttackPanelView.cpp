/*
 * Shows the attack panel and leads back out of the mode. Both steps that reach other views go
 * through ViewManager() and are skipped when it is null.
 */
#include "map/attack/AttackPanelView.h"

#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/overlay/GameOverlayView.h"

namespace kvx {

QV_DEFINE_COMPONENT(AttackPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnConfirmButtonClick);
}

void AttackPanelView::Init(std::shared_ptr<AttackMapInfo> attackMapInfo) {
    Show();
    LogCall("AttackPanelView.Init", attackMapInfo);
    // Comes after Show, so the panel is up before the screen is uncovered.
    if (auto* views = ViewManager(); views && views->GameOverlayView) views->GameOverlayView->CheckShowTransitionOut({});
}

void AttackPanelView::OnConfirmButtonClick() {
    if (auto* views = ViewManager()) views->CloseAttackMap(false);
}

}  // namespace kvx
