#pragma once
// The looks (skeleton animations) a building view plays, by its kind: the skeleton of every level of the
// building must have each of them (the content check holds the boards to it). A building that travels
// with a moving group also plays "Move" and "MoveBack" (BaseNodeView.PlayMoveAnimation).

#include <string_view>
#include <vector>

namespace kvx {

class BaseAnimator;
class BaseNodeView;

std::vector<std::string_view> BuildingLooks(const BaseNodeView& view, bool moving);

// The look a building that can be knocked down shares (map 5's explorer and flame statue): "State1" on a
// steal board, the damaged look, and when `down` "State1ToInactive" then "Inactive" (from "State1") or
// "Inactive" at once. Answers false when the building stands on its own or the report board (its look is
// then the caller's), true otherwise.
bool ShowKnockDownLook(BaseNodeView& view, bool down);

// A look set by playing `once` and queueing `loop` behind it, looping.
void PlayThen(BaseAnimator& animator, std::string_view once, std::string_view loop);

}  // namespace kvx
