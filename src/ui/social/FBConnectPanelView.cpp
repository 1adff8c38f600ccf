/*
 * Offers the login reward and handles the two ways out, connecting or declining. Connecting puts
 * up the blocker and hands the service a callback that settles everything once the result is
 * known. Declining closes at once and uses the flag stored by Init to choose whether the energy
 * shop follows.
 */
#include "ui/social/FBConnectPanelView.h"

#include "framework/Constants.h"
#include "framework/SC.h"
#include "framework/TextFormat.h"
#include "online/KVXFacebookService.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(FBConnectPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(FBEarnEnergyText);
    QV_METHOD(OnConnectButtonClick);
    QV_METHOD(OnConfirmButtonClick);
}

std::shared_ptr<KVXFacebookService> FBConnectPanelView::FacebookService() {
    // Resolved on first use and then kept; while it fails, each call tries again.
    if (!_FacebookService) tavro::SC::TryResolve(_FacebookService);
    return _FacebookService;
}

void FBConnectPanelView::Init(bool fromNoEnergy) {
    Show();
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    _fromNoEnergy = fromNoEnergy;
    if (FBEarnEnergyText)
        FBEarnEnergyText->SetText(FormatGeneral(UserService()->GetGeneralConfig(GeneralConfigKey::FBLoginEarnEnergy)) +
                                  " extra balls!");
    RefreshLanguage();
}

void FBConnectPanelView::OnConnectButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
    auto service = FacebookService();
    // The answer may outlive this panel, so it captures checked references and takes the rules now
    // instead of reaching them through the panel later.
    engine::Ref<FBConnectPanelView> self(this);
    engine::Ref<::kvx::ViewManager> manager(views);
    auto answer = [self, manager, rules = UserService()](bool success) {
        // Done before the result is looked at, so success and failure both release the input.
        if (manager && manager->GameOverlayView) manager->GameOverlayView->HideUIBlocker();
        if (!success) {
            if (manager && manager->AlertPanelView)
                manager->AlertPanelView->Init(std::string(kLoginFailedText), std::string(), nullptr);
            return;
        }
        if (self) self->Close();
        rules->MarkFBEnergyEarned();
        if (manager && manager->EarnFBEnergyPanelView) manager->EarnFBEnergyPanelView->Init();
    };
    // Without a service the same callback runs with false, which lowers the blocker and shows the
    // alert just as a failed login does.
    if (!service) {
        answer(false);
        return;
    }
    service->Login(std::move(answer));
}

void FBConnectPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
    auto* views = ViewManager();
    // Views and panels may both be missing; the offer then simply closes.
    if (ICollectionPanels* panels = views ? views->CollectionPanels() : nullptr; _fromNoEnergy && panels)
        panels->OpenPurchaseEnergy();
}

}  // namespace kvx
