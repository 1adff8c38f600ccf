/*
 * Turns each form of input (a list, one loose reward, a daily deal) into a reward list and passes
 * it through Open, which resets the panel and starts the timed reveal. The cells are pooled:
 * hidden at each opening, then filled by index from the list as the reveal task runs. The stored
 * list, pause flag and callback must survive the reveal, because Close reads them again to build
 * the chain that follows.
 */
#include "ui/reveal/EarnRewardPanelView.h"

#include "data/entities/UserDailyDeal.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnRewardElementView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RevealSteps.h"
#include "ui/reveal/RewardChain.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnRewardPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(BannerRect);
    QV_FIELD(BannerText);
    QV_FIELD(RewardSpotList);
    QV_FIELD(ElementParent);
    QV_FIELD(ElementTemplate);
    QV_FIELD(ConfirmButton);
    QV_METHOD(OnConfirmButtonClick);
}

namespace {

std::shared_ptr<Reward> MakeReward(const std::string& type, float amount, int referenceId, bool isNew) {
    auto reward = std::make_shared<Reward>();
    reward->RewardType = type;
    reward->RewardAmount = amount;
    reward->RewardReferenceId = referenceId;
    reward->IsNew = isNew;
    return reward;
}

}  // namespace

void EarnRewardPanelView::Init(const RewardList& rewardList, bool pauseGame, Action callback) {
    // Only a warning: the list is not cut here, since Close needs the rewards beyond the fifth.
    if (rewardList.size() > kCellCount) engine::Log::Warning("reward count > 5");
    Open(rewardList, pauseGame, std::move(callback));
}

void EarnRewardPanelView::Init(const std::string& rewardType, int rewardAmount, int rewardReferenceId, bool pauseGame,
                               Action callback) {
    Open({MakeReward(rewardType, static_cast<float>(rewardAmount), rewardReferenceId, false)}, pauseGame,
         std::move(callback));
}

void EarnRewardPanelView::Init(const UserDailyDeal& userDailyDeal, bool pauseGame, Action callback) {
    Open({MakeReward(userDailyDeal.CurrentRewardType(), static_cast<float>(userDailyDeal.CurrentRewardAmount()),
                     userDailyDeal.CurrentRewardReferenceId(), userDailyDeal.CardRewardIsNew())},
         pauseGame, std::move(callback));
}

void EarnRewardPanelView::Open(RewardList rewardList, bool pauseGame, Action callback) {
    // A reveal opened over one still running starts afresh.
    StopAllTasks();
    Show();
    _callback = std::move(callback);
    // Set before CheckInit, which reads the flag to decide whether game time stops.
    _pauseGame = pauseGame;
    CheckInit();
    // Cells of an earlier reveal, or ones just instantiated, stay hidden until their turn comes.
    for (const auto& cell : _elementList)
        if (cell) cell->GetGameObject().SetActive(false);
    // Replaced only after the old task has been stopped, as that task reads this list by index
    // between its waits.
    _rewardList = std::move(rewardList);
    StartTask(EarnRewardAnimation());
}

void EarnRewardPanelView::CheckInit() {
    auto* views = ViewManager();
    if (views && views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    if (!_inited) CreateElementView();
    // Outside the first-call check, so every opening with the flag set stops time again, even with
    // cells already made.
    if (_pauseGame) GetPlatform().GetClock().SetTimeScale(0);
}

void EarnRewardPanelView::CreateElementView() {
    // Set before the template check, so a missing template is logged once. The reveal then runs
    // without cells and still ends with the confirm button.
    _inited = true;
    if (!ElementTemplate) {
        engine::Log::Error("EarnRewardPanelView on \"{}\" has no ElementTemplate", GetGameObject().Path());
        return;
    }
    for (std::size_t i = 0; i < kCellCount; ++i) {
        engine::GameObject& cell = engine::GameObject::Instantiate(*ElementTemplate, ElementParent.Get());
        _elementList.emplace_back(cell.GetComponent<EarnRewardElementView>());
    }
}

engine::Transform* EarnRewardPanelView::SpotOf(std::size_t count, std::size_t index) const {
    return kvx::SpotOf(RewardSpotList, count, index, ElementParent.Get());
}

// Every wait is on real time, because game time may stand at 0. With three rewards the button
// shows after 0.5 + 0.3 + 0.5 + 3 x 0.15 + 0.15 + 0.5 = 2.4 s.
engine::Task EarnRewardPanelView::EarnRewardAnimation() {
    auto* views = ViewManager();
    engine::Ref<GameOverlayView> overlay = views ? views->GameOverlayView : nullptr;
    BeginReveal(overlay.Get(), BannerRect.Get(), BannerText, ConfirmButton);
    co_await engine::WaitRealtime(kStartSeconds);

    UnrollBanner(BannerRect.Get());
    co_await engine::WaitRealtime(RevealBanner::kUnrollSeconds);

    SetShown(BannerText, true);
    co_await engine::WaitRealtime(RevealBanner::kCaptionSeconds);

    // The smallest of the three keeps both lists in range: seven rewards over five cells give 5,
    // two rewards give 2, and no cells give 0.
    const std::size_t count = std::min({_rewardList.size(), kCellCount, _elementList.size()});
    for (std::size_t i = 0; i < count; ++i) {
        if (EarnRewardElementView* cell = _elementList[i].Get()) {
            cell->GetGameObject().SetActive(true);
            cell->Init(_rewardList[i], SpotOf(count, i));
        }
        // Outside the null check, so a missing cell leaves a gap without shifting the later ones.
        co_await engine::WaitRealtime(RevealBanner::kCellSeconds);
    }
    co_await engine::WaitRealtime(RevealBanner::kCellSeconds);

    for (std::size_t i = 0; i < count; ++i) {
        const auto& reward = _rewardList[i];
        // A second pass, so the stars of all new cards leave together once the last cell is up.
        if (reward && reward->RewardType == RewardType::Card && reward->IsNew && _elementList[i])
            _elementList[i]->PlayEarnStarAnimation();
    }
    co_await engine::WaitRealtime(RevealBanner::kStarsSeconds);

    EndReveal(overlay.Get(), ConfirmButton);
}

void EarnRewardPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void EarnRewardPanelView::Close() {
    // Only a shown reveal hands on: its chests are opened once.
    auto* views = ViewManager();
    // IsShowing is read before the base Close. The chain gets copies of the list and the callback.
    if (views && IsShowing()) RunRewardChain(*views, RewardChain::Of(_rewardList, _pauseGame, _callback));
    BasePanelView::Close();
}

}  // namespace kvx
