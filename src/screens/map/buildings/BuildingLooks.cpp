/*
 * Lists the animations a building view needs according to its run-time type, and plays the looks
 * that buildings share when they are knocked down. The list comes from a chain of casts in which
 * the first match wins, followed by the view's damaged look and any missing travel looks. The
 * knock-down choice goes by board mode, then repair state, then the caller's flag, and uses
 * PlayThen for its transition. Nothing is stored here; all state lives in the view and animator
 * passed in.
 */
#include "screens/map/buildings/BuildingLooks.h"

#include "data/entities/Entities.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/DungeonNodeView.h"
#include "screens/map/buildings/EarnOnceRewardNodeView.h"
#include "screens/map/buildings/GroupToggleNodeView.h"
#include "screens/map/buildings/RotateNodeView.h"
#include "screens/map/scenery/Map1Blacksmith.h"
#include "screens/map/scenery/Map1Farm.h"
#include "screens/map/scenery/Map2Digger.h"
#include "screens/map/scenery/Map2Pirate.h"
#include "screens/map/scenery/Map3Cowboy.h"
#include "screens/map/scenery/Map3Duel.h"
#include "screens/map/scenery/Map5Explorer.h"
#include "screens/map/scenery/Map5FlameStatue.h"
#include "screens/map/scenery/Map5Guardian.h"
#include "screens/map/scenery/Map5Valkyrie.h"
#include "screens/map/scenery/Map4FlyingSwing.h"
#include "screens/map/scenery/Map4RollerCoaster.h"
#include "screens/map/scenery/Map4VikingShip.h"
#include "screens/map/scenery/Map4WaterSlide.h"
#include "ui/Animators.h"

#include <algorithm>

namespace kvx {

// A cast also matches derived classes, so a kind must be tested before any class it derives from
// or it would get the wrong list. Map5DungeonNode, for instance, stands ahead of DungeonNodeView,
// whose list lacks the Inactive looks.
std::vector<std::string_view> BuildingLooks(const BaseNodeView& view, bool moving) {
    using A = NodeAnimationType;
    std::vector<std::string_view> looks;
    if (dynamic_cast<const Map4FlyingSwing*>(&view))
        looks = {A::State1, A::State1To2, A::State2, A::State2Collect};
    else if (dynamic_cast<const Map4RollerCoaster*>(&view))
        looks = {A::State1, A::State1To2, A::State2Collect};
    else if (dynamic_cast<const Map4VikingShip*>(&view) || dynamic_cast<const Map4WaterSlide*>(&view))
        looks = {A::State1};
    else if (dynamic_cast<const Map1Blacksmith*>(&view) || dynamic_cast<const Map2Digger*>(&view))
        looks = {A::State1, A::State2, A::State3, A::State2To3, A::State3Collect};
    else if (dynamic_cast<const Map1Farm*>(&view))
        looks = {A::State1, A::State2, A::State3, A::State1To2, A::State2To3, A::State3Collect};
    else if (dynamic_cast<const Map2Pirate*>(&view))
        looks = {A::State1, A::Move, A::Fire};
    else if (dynamic_cast<const Map3Duel*>(&view))
        looks = {A::State1,   A::State1ToAttack,   A::Attack,          A::AttackToState1,
                 A::Inactive, A::State1ToInactive, A::InactiveToState1};
    else if (dynamic_cast<const EarnOnceRewardNodeView*>(&view))
        looks = {A::State1, A::Move, A::MoveBack, A::MoveWithReward, A::MoveBackWithReward};
    else if (dynamic_cast<const RotateNodeView*>(&view))
        looks = {A::State1Base};
    else if (dynamic_cast<const GroupToggleNodeView*>(&view))
        looks = {A::State1, A::State1To2, A::State2, A::State1To3, A::State3, A::State2Collect, A::State3Collect};
    else if (dynamic_cast<const DropRewardNodeView*>(&view))
        looks = {A::State1,          A::Move,     A::MoveBack,      A::MoveToInactive,
                 A::MoveBackToInactive, A::Inactive, A::InactiveToMove};
    else if (dynamic_cast<const Map5Guardian*>(&view) || dynamic_cast<const Map5Valkyrie*>(&view))
        looks = {A::State1, A::State1To2, A::State2, A::State2Collect};
    else if (dynamic_cast<const Map5DungeonNode*>(&view))
        looks = {A::State1,         A::State2,           A::State1To2, A::State2Collect,
                 A::Inactive,       A::State1ToInactive, A::InactiveToState1};
    else if (dynamic_cast<const Map5Explorer*>(&view))
        looks = {A::State1, A::Jump, A::State1ToInactive, A::Inactive, A::InactiveToState1};
    else if (dynamic_cast<const Map5FlameStatue*>(&view))
        looks = {A::State1, A::State1ToInactive, A::Inactive, A::InactiveToState1};
    else if (dynamic_cast<const DungeonNodeView*>(&view))
        looks = {A::State1, A::State2, A::State1To2, A::State2Collect};
    else
        looks = {A::State1};  // the reward building, the multiplier, the spawn building and the base
    // This entry points into the view's own string, so the returned list must not outlive the view
    // or a change to DamagedAnimation.
    looks.push_back(view.DamagedAnimation);
    // Adds just what is absent: Map2Pirate already lists Move and gains MoveBack, while
    // EarnOnceRewardNodeView lists both and gains nothing.
    if (moving)
        for (std::string_view move : {A::Move, A::MoveBack})
            if (std::find(looks.begin(), looks.end(), move) == looks.end()) looks.push_back(move);
    return looks;
}

bool ShowKnockDownLook(BaseNodeView& view, bool down) {
    using A = NodeAnimationType;
    NodeAnimator* animator = view.NodeAnimator.Get();
    // With nothing to animate, true tells the caller that it has no look to set either.
    if (!animator) return true;
    if (view.InMode(MapMode::Steal)) {
        animator->PlayAnimation(A::State1, true);
        return true;
    }
    // Also covers an unbound view, and so guards the UserNode access below, since Init sets the
    // row and the board together.
    if (!view.OnOwnMap()) return true;
    // Damage outranks the knock-down, so a damaged building shows its damage even when down is
    // true.
    if (view.UserNode->NeedRepair()) {
        animator->PlayAnimation(view.DamagedAnimation, true);
        return true;
    }
    if (!down) return false;
    // The falling transition fits only a building standing in State1. From any other look, or with
    // no animation yet, it goes straight to Inactive.
    if (animator->CurrentAnimation.value_or("") == A::State1)
        PlayThen(*animator, A::State1ToInactive, A::Inactive);
    else
        animator->PlayAnimation(A::Inactive, true);
    return true;
}

// The order matters: the looping animation is queued behind the one just started, so it has to be
// appended second.
void PlayThen(BaseAnimator& animator, std::string_view once, std::string_view loop) {
    animator.PlayAnimation(once, false);
    animator.AppendAnimation(loop, true);
}

}  // namespace kvx
