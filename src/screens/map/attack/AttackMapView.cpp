/*
 * Binds the target's nodes to the views of the board and runs the entrance that ends with the aims
 * on screen. Init starts TransitionInAnimation, which settles the board and then awaits
 * ShowAttackAims; that fills _attackAimList and raises AimsShown. The list also guards against a
 * second aim for the same node, so it has to be emptied with ClearAttackAim before a new showing
 * can start afresh.
 */
#include "screens/map/attack/AttackMapView.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"

#include <algorithm>

namespace kvx {

QV_DEFINE_COMPONENT(AttackMapView) {
    QV_BASE(BaseView);
    QV_FIELD(AttackMapNodeViewList);
}

void AttackMapView::Init(const std::vector<std::shared_ptr<UserNode>>& targetNodeList) {
    for (const auto& view : AttackMapNodeViewList) {
        if (!view) continue;
        auto node = std::find_if(targetNodeList.begin(), targetNodeList.end(),
                                 [&](const auto& n) { return n && n->NodeId() == view->NodeId; });
        if (node == targetNodeList.end()) {
            engine::Log::Warning("attack map \"{}\": node {} is not on the target's board; its view stays unbound",
                                 GetGameObject().Name(), view->NodeId);
            continue;
        }
        view->Init(*node);
    }
    StartTask(TransitionInAnimation());
}

std::vector<AttackMapNodeView*> AttackMapView::GetAttackMapNodeViewList(int nodeId) const {
    std::vector<AttackMapNodeView*> views;
    for (const auto& view : AttackMapNodeViewList)
        if (view && view->UserNode && view->UserNode->NodeId() == nodeId) views.push_back(view.Get());
    return views;
}

void AttackMapView::ClearAttackAim() {
    // An aim that is already gone leaves an empty Ref, which is skipped; the list is emptied
    // either way.
    for (const auto& aim : _attackAimList)
        if (aim) engine::GameObject::Destroy(&aim->GetGameObject());
    _attackAimList.clear();
}

engine::Task AttackMapView::TransitionInAnimation() {
    if (auto* views = ViewManager(); views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
    co_await engine::WaitRealtime(kSettleDelaySeconds);

    GetTransform().SetLocalScale({kSettleScale, kSettleScale, kSettleScale});
    engine::TweenScale(GetTransform(), 1, kSettleSeconds)
        ->SetEase(engine::Ease::InQuad)
        ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kAimsDelaySeconds);

    engine::Task aims = ShowAttackAims();
    co_await aims;
}

engine::Task AttackMapView::ShowAttackAims() {
    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    engine::Transform* parent = GetTransform().Parent();
    // Grows only when an aim is really spawned, so skipped views leave no gap: the third aim
    // starts at 0.2 + 2 × 0.08 = 0.36 s.
    float delay = kFirstAimDelaySeconds;
    for (const auto& view : AttackMapNodeViewList) {
        // Unbound views, nodes without a configuration row and nodes that cannot be attacked get
        // no aim.
        if (!view || !view->UserNode || !view->UserNode->Node() || !view->UserNode->Node()->CanAttack) continue;
        // Several views may share a node id; the first one in list order gets the aim, and the
        // others find it here.
        const bool shown = std::any_of(_attackAimList.begin(), _attackAimList.end(),
                                       [&](const auto& aim) { return aim && aim->NodeId == view->NodeId; });
        if (shown || !pool) continue;
        const engine::Transform& spot = view->AttackSpot ? *view->AttackSpot : view->GetTransform();
        engine::GameObject* object = pool->Spawn(kAimTemplate, parent, spot.Position());
        auto* aim = object ? object->GetComponent<AttackAim>() : nullptr;
        if (!aim) continue;
        engine::Transform& t = object->GetTransform();
        // Spawn placed the aim by world position; x and y are kept and only the local depth is
        // replaced.
        t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, kAimZ});
        aim->NodeId = view->NodeId;
        aim->Init(delay);
        _attackAimList.emplace_back(aim);
        delay += kNextAimDelaySeconds;
    }
    co_await engine::WaitRealtime(kAimsShownSeconds);

    // Looked up again after the wait. On a repeated showing this also lowers the blocker that the
    // panel's ActivateAttack put up.
    views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
    if (auto rules = UserService()) rules->CheckStartTutorial(kAttackArrowTutorial);
    // Raised last and also with 0, which is how the controller learns that there is nothing to
    // attack.
    AimsShown.Invoke(_attackAimList.size());
}

}  // namespace kvx
