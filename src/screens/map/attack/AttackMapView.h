#pragma once
// The board of the attack mode: the target's kingdom as a picture with one view per building (a
// building may be drawn by several views with the same node id). Init binds each view to the first
// node of the target's list with its node id and starts the entrance, all in real time:
//
//   0 s    the overlay's input blocker up
//   2 s    the board from scale 1.1 to 1 in 0.4 s (ease in-quad)
//   5 s    one aim per attackable node id (at its first view's AttackSpot, local z -1, under the
//          board's parent); the n-th aim (from 0) fades in from 5.2 + 0.08 n s; a damaged building gets
//          one too
//   5.5 s  the blocker down, tutorial step 202 asked to start, AimsShown raised with the number of aims
//
// ShowAttackAims is the part from 5 s on; the controller runs it again when a visit has attacks left.
// A view whose node id the target's list lacks stays unbound and gets no aim (a warning names the map
// and the node id).

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "screens/map/attack/AttackAim.h"
#include "screens/map/attack/AttackMapNodeView.h"
#include "ui/base/BaseView.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kvx {

class AttackMapView : public BaseView {
    QV_COMPONENT(AttackMapView)

public:
    // Real-time seconds of the entrance.
    static constexpr float kSettleDelaySeconds = 2.0f;
    static constexpr float kSettleScale = 1.1f;
    static constexpr float kSettleSeconds = 0.4f;
    static constexpr float kAimsDelaySeconds = 3.0f;
    static constexpr float kFirstAimDelaySeconds = 0.2f;
    static constexpr float kNextAimDelaySeconds = 0.08f;
    static constexpr float kAimsShownSeconds = 0.5f;
    static constexpr float kAimZ = -1.0f;
    static constexpr int kAttackArrowTutorial = 202;
    static constexpr const char* kAimTemplate = "AttackAim";

    // Set in the attack map.
    std::vector<engine::Ref<AttackMapNodeView>> AttackMapNodeViewList;

    // Raised at the end of each showing of the aims, with their number.
    engine::Event<std::size_t> AimsShown;

    virtual void Init(const std::vector<std::shared_ptr<UserNode>>& targetNodeList);
    // The views bound to `nodeId`, in AttackMapNodeViewList order.
    std::vector<AttackMapNodeView*> GetAttackMapNodeViewList(int nodeId) const;
    // Destroys every aim shown (they do not go back to the pool) and forgets them.
    void ClearAttackAim();
    // The aims shown now, in spawn order.
    const std::vector<engine::Ref<AttackAim>>& AttackAims() const { return _attackAimList; }

    // The aims, then the blocker down and the tutorial step (the entrance from 5 s on).
    engine::Task ShowAttackAims();

private:
    engine::Task TransitionInAnimation();

    std::vector<engine::Ref<AttackAim>> _attackAimList;
};

}  // namespace kvx
