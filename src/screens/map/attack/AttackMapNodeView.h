#pragma once
// One building of the attack map: bound to a node of the target's board, it shows that level's look,
// damaged or whole, and names the spot where its aim shows.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <string>

namespace kvx {

class UserNode;

class AttackMapNodeView : public BaseView {
    QV_COMPONENT(AttackMapNodeView)

public:
    // Set in the attack map.
    int NodeId = 0;
    engine::Ref<::kvx::NodeAnimator> NodeAnimator;
    std::string NormalAnimation = "State1";
    std::string DamagedAnimation = "Damaged";
    // Where the aim shows; the view's own object when not set.
    engine::Ref<engine::Transform> AttackSpot;

    // Bound by Init; null while unbound.
    std::shared_ptr<::kvx::UserNode> UserNode;

    // Keeps the node, loads the look of its map, node and level, and loops the damaged look when the node
    // needs repair, else the normal one.
    virtual void Init(std::shared_ptr<::kvx::UserNode> userNode);
    // Loops the damaged look.
    virtual void PlayDamagedAnimation();
    // Mirrors the look (sets, never toggles).
    virtual void FlipAnimation(bool flag);
};

}  // namespace kvx
