/*
 * Keeps the board's look in step with the player's state: bumpers, balancing container and middle
 * frame. Init fetches the user data that the choice of frame reads, then lays out the board;
 * OnBallDespawned, which the panel's EndBall calls, brings bumpers and container up to date for
 * the next ball. The premium switch runs as a task beside its caller and finds the launcher
 * through the view manager to hide and show the arrow and the ball.
 */
#include "screens/collections/dailyspin/DailySpinMap.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "rules/UserService.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinNode.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinMap) {
    QV_BASE(MapView);
    QV_FIELD(MiddleFrame);
    QV_FIELD(NodeContainer);
    QV_FIELD(BalancingContainerList);
    QV_FIELD(DailySpinNodeList);
}

void DailySpinMap::Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) {
    _userData = UserService()->UserData();
    ResetNodes();
    MapView::Init(mapMode, targetNodeList);
    UpdateLayout(_userData->DailySpinEnergy() == 0);
    UpdateForceContainer();
}

void DailySpinMap::ResetNodes() {
    for (const auto& node : DailySpinNodeList)
        if (node) node->ResetNode();
}

void DailySpinMap::OnBallDespawned() {
    ResetNodes();
    // The position moves on before the container is chosen; the other way round, the next ball
    // would meet the obstacles of the one just finished.
    UserService()->UpdateDailySpinForceIndex();
    UpdateForceContainer();
    MapView::OnBallDespawned();
}

void DailySpinMap::UpdateLayout(bool isIAP) {
    if (!MiddleFrame) return;
    const std::string_view path = isIAP ? kPremiumFramePicture : kFramePicture;
    MiddleFrame->picture = std::string(path);
    auto picture = GetPlatform().GetResources().LoadTexture(path);
    if (!picture) engine::Log::Warning("daily spin board: no picture \"{}\" for the middle frame", path);
    MiddleFrame->SetSprite(std::move(picture));
}

void DailySpinMap::UpdateForceContainer() {
    const int group = UserService()->GetDailySpinForceGroup();
    // Groups count from 1 and the list from 0: group 2 shows entry 1 and hides entries 0 and 2.
    for (std::size_t i = 0; i < BalancingContainerList.size(); ++i)
        SetShown(BalancingContainerList[i], group == static_cast<int>(i) + 1);
}

DailySpinMapControllerView* DailySpinMap::Launcher() {
    auto* views = ViewManager();
    return views ? views->DailySpinMapControllerView.Get() : nullptr;
}

void DailySpinMap::PlayToggleSpinAnimation(bool isIAP) { StartTask(ToggleSpinAnimation(isIAP)); }

engine::Task DailySpinMap::ToggleSpinAnimation(bool isIAP) {
    SetShown(NodeContainer, false);
    if (auto* controller = Launcher()) controller->ToggleMapBall(false);
    co_await engine::WaitRealtime(kHideSeconds);

    if (MiddleFrame)
        engine::TweenScaleX(MiddleFrame->GetTransform(), 0, kFoldSeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(engine::UpdateType::Unscaled);
    // The tween is not awaited; this equal wait is what holds back the picture swap until the
    // frame has no width.
    co_await engine::WaitRealtime(kFoldSeconds);

    UpdateLayout(isIAP);
    if (MiddleFrame)
        engine::TweenScaleX(MiddleFrame->GetTransform(), 1, kFoldSeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(engine::UpdateType::Unscaled);
    // Counted from the start of the unfolding: 0.15 s of it is the unfolding itself, the other
    // 0.15 s a pause.
    co_await engine::WaitRealtime(kShowAfterSeconds);

    SetShown(NodeContainer, true);
    if (auto* controller = Launcher()) controller->ToggleMapBall(true);
}

}  // namespace kvx
