#pragma once
// The looks (skeleton animations) a building view plays, by its kind: the skeleton of every level of the
// building must have each of them (the content check holds the boards to it). A building that travels
// with a moving group also plays "Move" and "MoveBack" (BaseNodeView.PlayMoveAnimation).

#include <string_view>
#include <vector>

namespace kvx {

class BaseNodeView;

std::vector<std::string_view> BuildingLooks(const BaseNodeView& view, bool moving);

}  // namespace kvx
