/*
 * Sets the side menu's entries from the login and tutorial state at each opening, and turns each
 * button press into a call on a view reached through the view manager. The store and the card sets
 * open from the callback of the overlay's black-out, while the map's panels and the login panel
 * open directly. When a target is not there, the menu still closes and nothing opens.
 */
#include "ui/menu/LeftMenuPanelView.h"

#include "framework/Constants.h"
#include "framework/SC.h"
#include "framework/TextFormat.h"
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
    // The lookup is repeated at each opening until it succeeds. Until then the player counts as
    // logged out and the login box is shown.
    if (!_FacebookService) tavro::SC::TryResolve(_FacebookService);
    const bool loggedIn = _FacebookService && _FacebookService->IsLoggedIn();
    SetShown(FBLoginContainer, !loggedIn);
    if (!loggedIn && FBEarnEnergyText)
        FBEarnEnergyText->SetText("Login and get " + FormatGeneral(rules->GetGeneralConfig(GeneralConfigKey::FBLoginEarnEnergy)) +
                                  " FREE BALLS");
    // Read before the step is finished below. Either state counts, so the entry stays visible on
    // later openings, when the step has gone from started to finished.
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
    if (IMapScreen* map = views ? views->MapScreen() : nullptr) map->OpenUpgradePanel();
}

void LeftMenuPanelView::OnStoreProductButtonClick() {
    Close();
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (!views || !views->GameOverlayView) return;
    // The leading :: names the class; a plain ViewManager here would find the member function. The
    // Ref is tested in the callback, which runs only later, when the black-out has covered the
    // screen.
    engine::Ref<::kvx::ViewManager> manager(views);
    views->GameOverlayView->ShowColorTransitionOverlay(kBlack, kTransitionDelaySeconds, [manager] {
        if (ICollectionPanels* panels = manager ? manager->CollectionPanels() : nullptr)
            panels->OpenStore(std::string(StoreType::Energy));
    });
}

void LeftMenuPanelView::OnHistoryButtonClick() {
    Close();
    auto* views = ViewManager();
    if (IMapScreen* map = views ? views->MapScreen() : nullptr) map->OpenHistory();
}

void LeftMenuPanelView::OnCardSetButtonClick() {
    Close();
    auto rules = UserService();
    // Done before the overlay test below, so the arrow step ends with the press even when there is
    // no overlay to open the card sets through.
    if (rules->IsTutorialStarted(TutorialId::EarnCardButtonArrow)) rules->CheckFinishTutorial(TutorialId::EarnCardButtonArrow);
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto* views = ViewManager();
    if (!views || !views->GameOverlayView) return;
    engine::Ref<::kvx::ViewManager> manager(views);
    views->GameOverlayView->ShowColorTransitionOverlay(kBlack, kTransitionDelaySeconds, [manager] {
        if (ICollectionPanels* panels = manager ? manager->CollectionPanels() : nullptr) panels->OpenCardSetIndex();
    });
}

void LeftMenuPanelView::OnFBConnectButtonClick() {
    Close();
    auto* views = ViewManager();
    if (views && views->FBConnectPanelView) views->FBConnectPanelView->Init(false);
}

}  // namespace kvx
