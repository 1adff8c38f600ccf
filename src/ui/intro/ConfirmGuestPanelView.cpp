/*
 * Asks a guest to connect a social account or go on without one; going on leads to the name panel
 * when no name is set, otherwise to the end of the intro.
 */
#include "ui/intro/ConfirmGuestPanelView.h"

#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/intro/CreatePlayerPanelView.h"
#include "ui/intro/IntroEnd.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(ConfirmGuestPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnFBConnectButtonClick);
    QV_METHOD(OnGuestButtonClick);
}

void ConfirmGuestPanelView::Init() {
    Show();
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
}

void ConfirmGuestPanelView::OnFBConnectButtonClick() { StartSocialLogin(*this); }

void ConfirmGuestPanelView::OnGuestButtonClick() {
    Close();
    auto rules = UserService();
    const auto& player = rules ? rules->UserPlayer() : nullptr;
    // A missing user service, a missing player and an empty name are all treated as having no name
    // yet.
    if (!player || player->PlayerName().empty()) {
        auto* views = ViewManager();
        if (views && views->CreatePlayerPanelView) views->CreatePlayerPanelView->Init();
        return;
    }
    EndIntro(*this);
}

}  // namespace kvx
