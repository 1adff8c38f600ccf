#include "ui/menu/LeftMenuPanelView.h"

#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "framework/Constants.h"
#include "framework/SC.h"
#include "framework/TextFormat.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "online/KVXFacebookService.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/social/FBConnectPanelView.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(LeftMenuPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(BackgroundRect);
    QV_FIELD(FBLoginContainer);
    QV_FIELD(FBEarnEnergyText);
    QV_FIELD(CardSetButton);
    QV_METHOD(OnUpgradeButtonClick);
    QV_METHOD(OnStoreProductButtonClick);
    QV_METHOD(OnHistoryButtonClick);
    QV_METHOD(OnCardSetButtonClick);
    QV_METHOD(OnFBConnectButtonClick);
}

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

}  // namespace

void LeftMenuPanelView::Init() {
    Show();
    auto rules = UserService();
    if (!_FacebookService) tavro::SC::TryResolve(_FacebookService);
    const bool loggedIn = _FacebookService && _FacebookService->IsLoggedIn();
    SetShown(FBLoginContainer, !loggedIn);
    if (!loggedIn && FBEarnEnergyText)
        FBEarnEnergyText->SetText("Login and get " + FormatGeneral(rules->GetGeneralConfig(GeneralConfigKey::FBLoginEarnEnergy)) +
                                  " FREE BALLS");
    SetShown(CardSetButton, rules->IsTutorialStarted(TutorialId::EarnCardStartDialog) ||
                                rules->IsTutorialFinished(TutorialId::EarnCardStartDialog));
    if (rules->IsTutorialStarted(TutorialId::EarnCardStartDialog)) {
        rules->CheckFinishTutorial(TutorialId::EarnCardStartDialog);
        rules->CheckStartTutorial(TutorialId::EarnCardButtonArrow);
    }
}

void LeftMenuPanelView::OnUpgradeButtonClick() {
    Close();
    auto* views = ViewManager();
    if (views && views->UpgradeNodePanelView) views->UpgradeNodePanelView->Init(views->CurrentMapId);
}

void LeftMenuPanelView::OnStoreProductButtonClick() {
    Close();
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (!views || !views->GameOverlayView) return;
    engine::Ref<::kvx::ViewManager> manager(views);
    views->GameOverlayView->ShowColorTransitionOverlay(kBlack, kTransitionDelaySeconds, [manager] {
        if (manager && manager->StoreProductPanelView) manager->StoreProductPanelView->Init(std::string(StoreType::Energy));
    });
}

void LeftMenuPanelView::OnHistoryButtonClick() {
    Close();
    auto* views = ViewManager();
    if (!views) return;
    if (UserService()->HasPendingAttack()) {
        engine::Ref<::kvx::ViewManager> manager(views);
        if (views->AttackNotificationPanelView)
            views->AttackNotificationPanelView->Init([manager] {
                if (manager) manager->ReloadMap(0);
            });
    } else if (views->HistoryPanelView) {
        views->HistoryPanelView->Init(nullptr);
    }
}

void LeftMenuPanelView::OnCardSetButtonClick() {
    Close();
    auto rules = UserService();
    if (rules->IsTutorialStarted(TutorialId::EarnCardButtonArrow)) rules->CheckFinishTutorial(TutorialId::EarnCardButtonArrow);
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto* views = ViewManager();
    if (!views || !views->GameOverlayView) return;
    engine::Ref<::kvx::ViewManager> manager(views);
    views->GameOverlayView->ShowColorTransitionOverlay(kBlack, kTransitionDelaySeconds, [manager] {
        if (manager && manager->CardSetIndexPanelView) manager->CardSetIndexPanelView->Init();
    });
}

void LeftMenuPanelView::OnFBConnectButtonClick() {
    Close();
    auto* views = ViewManager();
    if (views && views->FBConnectPanelView) views->FBConnectPanelView->Init(false);
}

}  // namespace kvx
