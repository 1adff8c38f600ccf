/*
 * Runs a steal as a loop over one reused ball object: CheckSpawnBall sets it at the launcher,
 * CheckLaunchBall shoots it, and the pocket subscription made in Init leads to DespawnBall, which
 * ends the turn. _spawnedMapBall is set only while the ball waits, so it tells a waiting ball from
 * one in play. The loop stops when no balls remain or the whole weight is stolen, and _ended then
 * keeps the result from being shown again. The weight queries read the board's node views afresh
 * on each call.
 */
#include "screens/map/steal/StealControllerView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "framework/Constants.h"
#include "screens/map/board/Launcher.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/steal/StealPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/tutorial/TutorialListView.h"
#include "ui/tutorial/TutorialView.h"

#include <algorithm>
#include <cstdint>

namespace kvx {

QV_DEFINE_COMPONENT(StealControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(ShootArrow);
    QV_FIELD(MapParent);
    QV_FIELD(ShowGrid);
    QV_FIELD(ArrowRotatePeriod);
    QV_FIELD(LaunchForce);
}

namespace {

// The building views of `board` that are bound to a node row.
template <class Visit>
void ForEachBoundView(const MapView* board, Visit&& visit) {
    // Without a board nothing is visited, so the weight sums come out as 0.
    if (!board) return;
    for (const auto& view : board->NodeViewList)
        if (view && view->UserNode) visit(*view);
}

}  // namespace

MapView* StealControllerView::Board() const {
    auto* views = const_cast<StealControllerView*>(this)->ViewManager();
    return views ? views->MapView.Get() : nullptr;
}

void StealControllerView::Init(std::shared_ptr<StealMapInfo> stealMapInfo, int ballCount) {
    _pocketed = SubscribeToPockets(ViewManager(), [this](int, BallType ballType, engine::GameObject& ball) {
        if (ballType == BallType::Map) DespawnBall(ball);
    });
    _remainBallCount = ballCount;
    _stealMapInfo = std::move(stealMapInfo);
    _ended = false;
    auto* views = ViewManager();
    if (views && views->StealPanelView) views->StealPanelView->UpdateRemainBallCountText(ballCount);

    if (engine::GameObject* original = GetPlatform().GetResources().Load(MapControllerView::kMapBallPath)) {
        engine::GameObject& ball = engine::GameObject::Instantiate(*original, &GetTransform());
        _mapBallObject = &ball;
        ball.SetActive(false);
    } else {
        engine::Log::Error("StealControllerView: no resource \"{}\"; no ball", MapControllerView::kMapBallPath);
    }

    // Places the ball from the arrow's position before the entrance animation changes this
    // transform's scale.
    CheckSpawnBall();
    StartTask(TransitionInAnimation());
}

void StealControllerView::CheckSpawnBall() {
    // Does nothing while a ball waits, so repeated calls do no harm. The remaining count is not
    // tested here; DespawnBall decides whether another turn is due.
    if (_spawnedMapBall || !_mapBallObject) return;
    if (!ShootArrow) {
        engine::Log::Error("StealControllerView: no shoot arrow");
        return;
    }
    if (!_shootArrowSequence) _shootArrowSequence = MakeArrowSweep(*ShootArrow, ArrowRotatePeriod);
    _spawnedMapBall = _mapBallObject;
    PlaceBallAtLauncher(*_mapBallObject, ShootArrow->Position().y, true);
}

void StealControllerView::CheckLaunchBall() {
    // Without a waiting ball a launch request is ignored, so it cannot use up a second ball while
    // the first is in play.
    if (!_spawnedMapBall) return;
    engine::GameObject& ball = *_spawnedMapBall;
    PushAlongArrow(ball, ShootArrow.Get(), static_cast<float>(LaunchForce), kLaunchTorque);
    // Clearing this marks the ball as in play; otherwise DespawnBall would take it for a waiting
    // one and never end the turn. The count drops at launch, so it is already 0 while the last
    // ball is moving.
    _spawnedMapBall = nullptr;
    _remainBallCount -= 1;
    auto* views = ViewManager();
    if (views && views->StealPanelView) views->StealPanelView->UpdateRemainBallCountText(_remainBallCount);
    BallLaunched.Invoke(ball, ShootArrow ? ShootArrow->LocalEulerAngles().z : 0.0f);
}

void StealControllerView::DespawnBall(engine::GameObject& ball) {
    // The ball is stopped and hidden in every case, even when the checks below find that it ends
    // no turn.
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    ball.SetActive(false);
    // A ball that is not in play (the steal has ended, or it waits at the launcher) ends no turn: the
    // result is shown once.
    if (_ended || &ball == _spawnedMapBall.Get()) return;
    // Held across the calls: the board's turn end may act on the scene.
    engine::Ref<StealControllerView> self(this);
    if (MapView* board = Board()) board->OnBallDespawned();
    // The view may be gone after the board's turn end, so no member is touched before this test.
    if (!self) return;
    BallDespawned.Invoke(ball);

    const int stolen = GetStealWeight();
    const int total = GetTotalStealWeight();
    // Ends the steal early once everything is taken: with weights 40 and 60, stealing 40 goes on
    // while balls remain, stealing both stops. A total of 0 also ends it, since 0 is not less than
    // 0.
    if (_remainBallCount <= 0 || !(static_cast<float>(stolen) < static_cast<float>(total))) {
        // Set before the panel call, so a ball despawned from within that call returns early.
        _ended = true;
        auto* views = ViewManager();
        if (views && views->StealPanelView) views->StealPanelView->ShowResultContainer();
        return;
    }
    CheckSpawnBall();
}

int StealControllerView::GetStealWeight() const {
    int sum = 0;
    ForEachBoundView(Board(), [&sum](const BaseNodeView& view) {
        // Stolen views add the same weight here that they add to the total, which makes the two
        // sums directly comparable.
        if (view.Stolen) sum += view.UserNode->CurrentStealWeight;
    });
    return sum;
}

int StealControllerView::GetTotalStealWeight() const {
    int sum = 0;
    ForEachBoundView(Board(), [&sum](const BaseNodeView& view) { sum += view.UserNode->CurrentStealWeight; });
    return sum;
}

int StealControllerView::GetResultNodeWeightSequence() {
    const MapView* board = Board();
    // The map of the first node view takes precedence; the steal info's map, or 0 without one, is
    // the fallback.
    int mapId = _stealMapInfo ? _stealMapInfo->MapId : 0;
    if (board && !board->NodeViewList.empty()) {
        const auto& first = board->NodeViewList.front();
        if (first && first->UserNode && first->UserNode->Node()) mapId = first->UserNode->Node()->MapId;
    }
    std::vector<int> nodeIds;
    if (auto rules = UserService())
        for (const auto& [id, node] : rules->NodeDict())
            if (node && node->MapId == mapId) nodeIds.push_back(node->NodeId);
    // A node's position in the code depends on its rank by ID, so the order has to be fixed
    // whatever order the dictionary yields.
    std::sort(nodeIds.begin(), nodeIds.end());

    std::vector<NodeWeight> weights;
    weights.reserve(nodeIds.size());
    for (int nodeId : nodeIds) {
        NodeWeight weight;
        // Several views of one node are summed. A node without a bound view keeps a total of 0 and
        // is coded as having no weight.
        ForEachBoundView(board, [&](const BaseNodeView& view) {
            if (view.NodeId != nodeId) return;
            weight.total += view.UserNode->CurrentStealWeight;
            if (view.Stolen) weight.stolen += view.UserNode->CurrentStealWeight;
        });
        weights.push_back(weight);
    }
    return NodeWeightSequence(weights);
}

int StealControllerView::NodeWeightSequence(const std::vector<NodeWeight>& nodesById) {
    std::int64_t code = kSequenceStart;
    int place = kFirstPlace;
    for (const NodeWeight& node : nodesById) {
        // A node with nothing to steal gets its own digit, which sets it apart from one where
        // nothing was stolen. The stolen weight is multiplied whole: 12 at place 100 adds 1200.
        const int digit = node.total == 0 ? kNoWeightDigit : node.stolen;
        code += static_cast<std::int64_t>(place) * digit;
        // Each node sits one decimal place below the previous one. Integer division takes the
        // place from 1 to 0, so nodes after that add nothing. An empty list yields kSequenceStart
        // alone.
        place /= 10;
    }
    // The code is a 32-bit integer: a sum past its range wraps.
    return static_cast<int>(static_cast<std::uint32_t>(code));
}

engine::Task StealControllerView::TransitionInAnimation() {
    auto* views = ViewManager();
    engine::Ref<GameOverlayView> overlay = views ? views->GameOverlayView.Get() : nullptr;
    // Input stays blocked from here until the settle wait is over. The overlay is held in a Ref
    // and tested again afterwards, because the scene can change during the waits.
    if (overlay) overlay->ShowUIBlocker();
    GetTransform().SetLocalScale({kEntranceScale, kEntranceScale, kEntranceScale});
    co_await engine::WaitRealtime(kEntranceHoldSeconds);
    engine::TweenScale(GetTransform(), 1, kEntranceShrinkSeconds)
        ->SetEase(engine::Ease::InQuad)
        ->SetUpdate(engine::UpdateType::Unscaled);
    // The tween is not awaited, so this wait counts from its start and has to be at least
    // kEntranceShrinkSeconds long for the blocker to outlast the shrinking. Both run on unscaled
    // time, so a paused game does not hold them up.
    co_await engine::WaitRealtime(kEntranceSettleSeconds);
    if (overlay) overlay->HideUIBlocker();
    if (auto rules = UserService()) rules->CheckStartTutorial(TutorialId::StealDialog2);
    // The steal tutorial's hand shows the building that holds the largest share of the coins.
    views = ViewManager();
    // Looked up only after CheckStartTutorial, since that call is what may bring the tutorial up;
    // if it is not shown, no hand is placed.
    TutorialView* tutorial =
        views && views->TutorialListView ? views->TutorialListView->ShownView(TutorialId::StealDialog2) : nullptr;
    const BaseNodeView* richest = nullptr;
    // The strict comparison keeps the first view on a tie: of weights 30, 50 and 50, the second is
    // chosen.
    ForEachBoundView(Board(), [&richest](const BaseNodeView& view) {
        if (!richest || view.UserNode->CurrentStealWeight > richest->UserNode->CurrentStealWeight) richest = &view;
    });
    if (tutorial && richest) tutorial->PointHandAt(richest->GetGameObject());
}

}  // namespace kvx
