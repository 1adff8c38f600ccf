/*
 * Fills and closes a panel of event pack rows, and ties it to the reward backdrop and to game
 * time. Init stores the pause choice, then CheckInit raises the backdrop and stops the clock;
 * Close hands the same stored choice on when it takes the backdrop down. Rows come from separate
 * CreateElementView calls, so Init alone adds no pack to the panel.
 */
#include "screens/collections/store/EventPackPanelView.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"
#include "screens/collections/store/EventPackElementView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/reveal/EarnRewardElementView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RewardChain.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EventPackPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(BannerRect);
    QV_FIELD(BannerText);
    QV_FIELD(ElementParent);
    QV_FIELD(ElementTemplate);
}

void EventPackPanelView::Init(const std::vector<Reward>& rewardList, bool pauseGame, std::function<void()> callback) {
    Show();
    // Logged before the move below, since `callback` must not be relied on once its target has
    // gone to _callback.
    LogCall("EventPackPanelView.Init", static_cast<int>(rewardList.size()), pauseGame, callback);
    _callback = std::move(callback);
    // Set before CheckInit, which reads the field and takes no parameter; the other way round it
    // would act on the choice of the previous Init.
    _pauseGame = pauseGame;
    CheckInit();
    for (const auto& row : _elementList)
        if (row) row->GetGameObject().SetActive(false);
}

void EventPackPanelView::CheckInit() {
    auto* views = ViewManager();
    if (views && views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    _inited = true;
    if (_pauseGame) GetPlatform().GetClock().SetTimeScale(0);
}

EventPackElementView* EventPackPanelView::CreateElementView(const EventPackConfig& eventPackConfig) {
    if (!ElementTemplate) {
        engine::Log::Error("EventPackPanelView on \"{}\" has no ElementTemplate", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& row = engine::GameObject::Instantiate(*ElementTemplate, ElementParent.Get());
    row.SetName("EventPack" + std::to_string(eventPackConfig.StoreProductId));
    row.SetActive(true);
    auto* view = row.GetComponent<EventPackElementView>();
    if (!view) {
        engine::Log::Error("EventPackPanelView on \"{}\" has a row template without an EventPackElementView",
                           GetGameObject().Path());
        return nullptr;
    }
    auto rules = UserService();
    // Without the rules the row is returned active but its view gets no product, so a non-null
    // result does not prove a filled row.
    if (!rules) return view;
    auto product = rules->GetUserStoreProduct(eventPackConfig.StoreProductId);
    if (!product)
        engine::Log::Warning("EventPackPanelView: event pack {} names store product {}, which has no player row",
                             eventPackConfig.EventPackConfigId, eventPackConfig.StoreProductId);
    // A missing product only warns: the view's Init still runs, with null. A required id of 0 or
    // below means no requirement, so 0 passes null while 12 looks up the player's row for product
    // 12.
    view->Init(std::move(product), eventPackConfig.RequireStoreProductId > 0
                                       ? rules->GetUserStoreProduct(eventPackConfig.RequireStoreProductId)
                                       : nullptr);
    return view;
}

void EventPackPanelView::Close() {
    BasePanelView::Close();
    CloseRewardBackdrop(ViewManager(), _pauseGame);
}

}  // namespace kvx
