#include "ui/reveal/EarnPetPanelView.h"

#include "engine/Platform.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/reveal/RewardBackgroundView.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnPetPanelView) { QV_BASE(BasePanelView); }

void EarnPetPanelView::Init(int petId, bool pauseGame, std::function<void()> callback) {
    LogCall("EarnPetPanelView.Init", petId, pauseGame, callback);
    if (auto* views = ViewManager(); views && views->RewardBackgroundView) views->RewardBackgroundView->Close();
    if (pauseGame) GetPlatform().GetClock().SetTimeScale(1);
    if (callback) callback();
}

}  // namespace kvx
