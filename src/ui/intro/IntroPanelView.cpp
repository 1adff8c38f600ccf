/*
 * Shows the intro's first choice and passes each button on, the login to the shared
 * StartSocialLogin and the guest entry to the confirmation panel, without ending the intro itself.
 */
#include "ui/intro/IntroPanelView.h"

#include "ui/ViewManager.h"
#include "ui/fit/ScreenFit.h"
#include "ui/intro/ConfirmGuestPanelView.h"
#include "ui/intro/IntroEnd.h"

namespace kvx {

QV_DEFINE_COMPONENT(IntroPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(Background);
    QV_METHOD(OnFBConnectButtonClick);
    QV_METHOD(OnGuestButtonClick);
}

void IntroPanelView::Init() {
    Show();
    if (Background) CoverWideScreen(Background->GetTransform());
}

void IntroPanelView::OnFBConnectButtonClick() { StartSocialLogin(*this); }

void IntroPanelView::OnGuestButtonClick() {
    auto* views = ViewManager();
    if (views && views->ConfirmGuestPanelView) views->ConfirmGuestPanelView->Init();
}

}  // namespace kvx
