#include "screens/collections/chests/EarnChestPanelView.h"

#include "engine/Platform.h"
#include "screens/map/MapPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RewardChain.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnChestPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnConfirmButtonClick);
}

void EarnChestPanelView::Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame,
                              std::function<void()> callback) {
    Init(std::move(chestInfo), earnPetId, pauseGame, std::move(callback), nullptr);
}

void EarnChestPanelView::Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame,
                              std::function<void()> callback, std::function<void()> handOn) {
    Show();
    LogCall("EarnChestPanelView.Init", chestInfo, earnPetId, pauseGame, callback);
    _pauseGame = pauseGame;
    if (pauseGame) GetPlatform().GetClock().SetTimeScale(0);
    auto* views = ViewManager();
    if (views && views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    _chestInfo = std::move(chestInfo);
    _earnPetId = earnPetId;
    _callback = std::move(callback);
    _handOn = std::move(handOn);
}

void EarnChestPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void EarnChestPanelView::Close() {
    // Only a shown panel goes on with its chain: the pet hatch or the callback comes once.
    const bool shown = IsShowing();
    BasePanelView::Close();
    if (!shown) return;
    if (auto handOn = std::exchange(_handOn, nullptr)) {
        handOn();
        return;
    }
    auto* views = ViewManager();
    if (_earnPetId > 0 && views && views->EarnPetPanelView) {
        views->EarnPetPanelView->Init(_earnPetId, _pauseGame, _callback);
        return;
    }
    CloseRewardBackdrop(views, _pauseGame);
    if (views && views->MapPanelView) views->MapPanelView->CheckStartEarnCardTutorial();
    if (auto callback = _callback)
        callback();
    else if (auto rules = UserService())
        rules->UpdateDisplayStar();
}

}  // namespace kvx
