/*
 * Ties one building view to its user node and passes look changes on to the NodeAnimator. Init has
 * to run before the view counts as bound, and without an animator the calls change no look.
 */
#include "screens/map/attack/AttackMapNodeView.h"

#include "data/entities/Entities.h"
#include "engine/core/Log.h"

namespace kvx {

QV_DEFINE_COMPONENT(AttackMapNodeView) {
    QV_BASE(BaseView);
    QV_FIELD(NodeId);
    QV_FIELD(NodeAnimator);
    QV_FIELD(NormalAnimation);
    QV_FIELD(DamagedAnimation);
    QV_FIELD(AttackSpot);
}

void AttackMapNodeView::Init(std::shared_ptr<::kvx::UserNode> userNode) {
    UserNode = std::move(userNode);
    if (!AttackSpot) AttackSpot = &GetTransform();
    if (!NodeAnimator || !UserNode) return;
    if (const auto& node = UserNode->Node())
        NodeAnimator->Init(node->MapId, node->NodeId, UserNode->Level());
    else
        engine::Log::Warning("attack map node {} has no configuration row; its look is not loaded", UserNode->NodeId());
    // Also reached without a configuration row: the animation is still requested, though no look
    // was loaded for it.
    NodeAnimator->PlayAnimation(UserNode->NeedRepair() ? DamagedAnimation : NormalAnimation, true);
}

void AttackMapNodeView::PlayDamagedAnimation() {
    if (NodeAnimator) NodeAnimator->PlayAnimation(DamagedAnimation, true);
}

void AttackMapNodeView::FlipAnimation(bool flag) {
    if (NodeAnimator) NodeAnimator->FlipAnimation(flag);
}

}  // namespace kvx
