// The buttons of the map screen: the two pack offers, the coin store, map travel, the upgrade panel, the
// pet panel, the launch-energy sheet, the left menu, the energy video and the cheat panel; and the
// panels of the map screen that ui/ opens through IMapScreen.
#include "screens/collections/pets/PetPanelView.h"
#include "screens/collections/quests/QuestPanelView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "data/entities/UserData.h"
#include "data/entities/UserMap.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Constants.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/RewardedVideo.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "rules/UserService.h"
#include "ui/Animators.h"
#include "ui/base/SetShown.h"
#include "ui/ViewManager.h"
#include "ui/menu/LeftMenuPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

void MapPanelView::ReflectButtons(::engine::TypeBuilder<MapPanelView>& qvBuilder) {
    QV_METHOD(OnPackButton1Click);
    QV_METHOD(OnPackButton2Click);
    QV_METHOD(OnCoinButtonClick);
    QV_METHOD(OnSelectMapButtonClick);
    QV_METHOD(OnUpgradeButtonClick);
    QV_METHOD(OnPetButtonClick);
    QV_METHOD(OnQuestButtonClick);
    QV_METHOD(OnLaunchEnergyButtonClick);
    QV_METHOD(OnMenuButtonClick);
    QV_METHOD(OnEnergyVideoButtonClick);
    QV_METHOD(OnToggleCheatPanelButtonClick);
}

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

// The screen fades to black, `open` runs behind it, and the black fades away `delay` seconds later.
void BlackTransition(ViewManager& views, float delay, float fadeOut, std::function<void()> open) {
    // The callback is moved into the overlay, so just one branch may use it. Without an overlay
    // the panel opens at once, with neither black nor delay.
    if (views.GameOverlayView)
        views.GameOverlayView->ShowColorTransitionOverlay(kBlack, delay, std::move(open), fadeOut);
    else if (open)
        open();
}

}  // namespace

void MapPanelView::OnPackButton1Click() {
    auto* views = ViewManager();
    // The access check comes first, and a slot without a pack config ignores the press.
    if (!CheckCanAccessUI() || !_bundlePackConfig1 || !views || !_userData) return;
    // False marks a pack opened by hand; the automatic offer in CheckShowNormalPopup passes true
    // for the same product.
    views->ShowBundlePack(_userData->Pack1StoreProductId(), false);
}

void MapPanelView::OnPackButton2Click() {
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !_bundlePackConfig2 || !views || !_userData) return;
    views->ShowBundlePack(_userData->Pack2StoreProductId(), false);
}

// Does not ask CheckCanAccessUI, so the coin store opens even at moments when map travel or the
// upgrade panel would be turned away.
void MapPanelView::OnCoinButtonClick() {
    auto* views = ViewManager();
    if (!views) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // The callback may run after this method has returned, so it holds a Ref that it tests then,
    // and it looks the panel up at that moment instead of keeping a pointer to it.
    engine::Ref<::kvx::ViewManager> manager(views);
    BlackTransition(*views, 0.1f, 0.2f, [manager] {
        if (manager && manager->StoreProductPanelView) manager->StoreProductPanelView->Init(std::string(StoreType::Coin));
    });
}

void MapPanelView::OnSelectMapButtonClick() {
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !views) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // A map with a node in need of repair blocks travel: the alert takes the place of the
    // selector.
    if (_userMap && UserService()->HasNeedRepairNode(_userMap->MapId())) {
        if (views->AlertPanelView)
            views->AlertPanelView->Init(std::string(kRepairBeforeTravelText), std::string(kRepairBeforeTravelTitle), nullptr);
        // Leaves even when there is no alert panel, so a missing alert never lets the player
        // travel.
        return;
    }
    engine::Ref<::kvx::ViewManager> manager(views);
    BlackTransition(*views, 0.1f, 0.2f, [manager] {
        // 0 goes where OpenMapSelector passes its completeMapId, since this press completes no
        // map.
        if (manager && manager->SelectMapPanelView) manager->SelectMapPanelView->Init(0);
    });
}

void MapPanelView::OnUpgradeButtonClick() {
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !views) return;
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto rules = UserService();
    // Finished only after the access check has passed, unlike the pet tutorial, which ends before
    // that check. A refused press leaves the intro tutorial running.
    if (rules->IsTutorialStarted(TutorialId::IntroDialog)) rules->CheckFinishTutorial(TutorialId::IntroDialog);
    if (views->UpgradeNodePanelView) views->UpgradeNodePanelView->Init(_mapId);
    // Hidden for now only: CheckShowUIHint shows it again when its conditions still hold.
    if (UpgradeHint) UpgradeHint->GetGameObject().SetActive(false);
}

void MapPanelView::OnPetButtonClick() {
    auto rules = UserService();
    // The pet tutorial ends with the press, whether or not the panel then opens.
    if (rules->IsTutorialStarted(TutorialId::PetStartDialog)) rules->CheckFinishTutorial(TutorialId::PetStartDialog);
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !views) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // Read at the press and captured by value, so the panel opens on the pet equipped now,
    // whatever changes during the fade. Without user data it is 0.
    const int petId = _userData ? _userData->EquippedPetId() : 0;
    engine::Ref<::kvx::ViewManager> manager(views);
    // The black stays longer here than for the store and the map selector: 0.75 s against 0.1 s,
    // then 0.4 s of fading against 0.2 s.
    BlackTransition(*views, 0.75f, 0.4f, [manager, petId] {
        if (manager && manager->PetPanelView) manager->PetPanelView->Init(petId);
    });
}

void MapPanelView::OnQuestButtonClick() {
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !views) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (views->QuestPanelView) views->QuestPanelView->Init();
}

void MapPanelView::OnLaunchEnergyButtonClick() {
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !views) return;
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    if (views->ToggleEnergyPanelView) views->ToggleEnergyPanelView->Init();
}

void MapPanelView::OnMenuButtonClick() {
    // Played before the access check, so a refused press is still heard; the other panel buttons
    // stay silent then.
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto* views = ViewManager();
    if (!CheckCanAccessUI() || !views) return;
    if (views->LeftMenuPanelView) views->LeftMenuPanelView->Init();
}

void MapPanelView::OnEnergyVideoButtonClick() {
    auto* views = ViewManager();
    if (_isWatching || !views) return;
    // Blocks a second press while a video is under way. Only the completion callback below clears
    // it, whether the video was watched or not, so the button does nothing until that callback has
    // run.
    _isWatching = true;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // The grant and the reveal belong to the main scene: they happen even when the map has gone meanwhile.
    auto grant = [manager = engine::Ref<::kvx::ViewManager>(views), rules = UserService()] {
        // The energy is granted before the panel is looked up, so a missing reveal panel costs the
        // player the show but not the reward.
        rules->WatchVideoEarnEnergy();
        if (manager && manager->EarnRewardPanelView)
            manager->EarnRewardPanelView->Init(std::string(RewardType::Energy), 1, 0, true, [manager] {
                // Asks the manager for the map panel of that moment, because the one that started
                // the video may be gone by then.
                if (manager && manager->MapPanelView) manager->MapPanelView->CheckUpdateStealTarget();
            });
    };
    engine::Ref<MapPanelView> self(this);
    PlayRewardedVideo(*views, engine::Ref<BaseView>(this), std::move(grant), [self](bool watched) {
        self->_isWatching = false;
        // A video that was not watched leaves the button as it was.
        if (watched) self->CheckUpdateEnergyVideoButton();
    });
}

void MapPanelView::OnToggleCheatPanelButtonClick() { CheatButtonClicked.Invoke(); }

void MapPanelView::HideStealTarget() { SetShown(StealTargetContainer, false); }

// The direct way in for other screens: no access check, no sound and no black transition, unlike
// OnSelectMapButtonClick, and it also skips the repair check.
void MapPanelView::OpenMapSelector(int completeMapId) {
    auto* views = ViewManager();
    if (views && views->SelectMapPanelView) views->SelectMapPanelView->Init(completeMapId);
}

void MapPanelView::OpenUpgradePanel() {
    auto* views = ViewManager();
    // Takes the map from the view manager, where the button handler uses this panel's own _mapId.
    if (views && views->UpgradeNodePanelView) views->UpgradeNodePanelView->Init(views->CurrentMapId);
}

void MapPanelView::OpenHistory() {
    auto* views = ViewManager();
    if (!views) return;
    // A pending attack goes before the history. The else below belongs to this test, so with an
    // attack pending the history stays closed even when there is no notification panel.
    if (UserService()->HasPendingAttack()) {
        engine::Ref<::kvx::ViewManager> manager(views);
        if (views->AttackNotificationPanelView)
            views->AttackNotificationPanelView->Init([manager] {
                // Goes through the manager and not through this panel, so the reload does not
                // depend on the panel still being there.
                if (manager) manager->ReloadMap(0);
            });
    } else if (views->HistoryPanelView) {
        // Nothing follows a history opened by hand; CheckShowNormalPopup passes a callback here to
        // resume its chain.
        views->HistoryPanelView->Init(nullptr);
    }
}

}  // namespace kvx
