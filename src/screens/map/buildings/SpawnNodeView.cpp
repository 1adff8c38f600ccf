/*
 * Sends collectibles out from the building and lets each one pay when touched. The building passes
 * its cached reward to the children it launches, and from then on a child works alone through
 * SpawnState: Idle at home, Transition on the way and while its coin text shows, CanCollect in
 * between. A new round depends on those states, since CheckSpawnChild launches nothing until all
 * children are Idle again.
 */
#include "screens/map/buildings/SpawnNodeView.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/UserService.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SpawnNodeChildView) {
    QV_BASE(BaseView);
    QV_FIELD(NodeAnimator);
}

QV_DEFINE_COMPONENT(SpawnNodeView) {
    QV_BASE(BaseNodeView);
    QV_FIELD(SpawnSpotList);
    QV_FIELD(SpawnNodeChildList);
}

bool PlaysTransition(const BaseAnimator* animator) {
    if (!animator || !animator->CurrentAnimation) return false;
    const std::string& name = *animator->CurrentAnimation;
    return name.find("To") != std::string::npos || name.find("Collect") != std::string::npos;
}

// ---- the collectible ------------------------------------------------------------------------------------

void SpawnNodeChildView::ChildTransitionIn(std::shared_ptr<::kvx::NodeReward> nodeReward, engine::Vec3 fromPosition,
                                           engine::Vec3 toPosition) {
    SpawnState = SpawnNodeChildState::Transition;
    // The child keeps the row it was launched with, so a level change of the building meanwhile
    // does not alter this payment.
    _nodeReward = std::move(nodeReward);
    GetGameObject().SetActive(true);
    GetTransform().SetPosition(fromPosition);
    engine::Ref<SpawnNodeChildView> self = this;
    engine::TweenMove(GetTransform(), toPosition, kTransitionInSeconds)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->OnComplete([self] {
            // The checked reference covers a child that is gone before the move ends.
            if (self) self->SpawnState = SpawnNodeChildState::CanCollect;
        });
}

void SpawnNodeChildView::OnTriggerEnter2D(engine::GameObject&) { ChildTransitionOut(); }

void SpawnNodeChildView::ChildTransitionOut() {
    if (SpawnState != SpawnNodeChildState::CanCollect) return;
    // Changed before paying, so a second collider entering while the text shows fails the check
    // above and is not paid again.
    SpawnState = SpawnNodeChildState::Transition;
    if (auto rules = UserService()) rules->EarnNodeReward(_nodeReward, MoveSource::Collectibles);
    engine::Ref<SpawnNodeChildView> self = this;
    ShowNodeCoinText(*this, _nodeReward, GetTransform().Position(), [self] {
        if (self) self->GoHome();
    });
}

void SpawnNodeChildView::GoHome() {
    GetGameObject().SetActive(false);
    SpawnState = SpawnNodeChildState::Idle;
}

// ---- the building -----------------------------------------------------------------------------------------

void SpawnNodeView::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward cannot be null");
    UpdateNodeAppearance(false);
}

void SpawnNodeView::UpdateNodeAppearance(bool) {
    if (InMode(MapMode::Steal) && NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
}

void SpawnNodeView::HandleNormalCollision(engine::GameObject& other) {
    if (PlaysTransition(NodeAnimator.Get())) return;
    CheckSpawnChild();
    BaseNodeView::HandleNormalCollision(other);
}

void SpawnNodeView::CheckSpawnChild() {
    const bool allHome = std::all_of(SpawnNodeChildList.begin(), SpawnNodeChildList.end(), [](const auto& child) {
        // An empty slot counts as home, otherwise it would block every launch. With three children
        // and one still out, no child is sent.
        return !child || child->SpawnState == SpawnNodeChildState::Idle;
    });
    if (!allHome) return;
    const engine::Vec3 from = GetTransform().Position();
    for (std::size_t i = 0; i < SpawnNodeChildList.size(); ++i) {
        // A child without a matching spot stays Idle and hence does not hold up later rounds.
        if (!SpawnNodeChildList[i] || i >= SpawnSpotList.size() || !SpawnSpotList[i]) continue;
        SpawnNodeChildList[i]->ChildTransitionIn(_nodeReward, from, SpawnSpotList[i]->GetTransform().Position());
    }
}

}  // namespace kvx
