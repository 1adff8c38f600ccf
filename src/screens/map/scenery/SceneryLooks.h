#pragma once
// Looks shared by scenery buildings.

namespace kvx {

class BaseNodeView;

// The damage look of scenery that replaces the building's common repair handling: on the player's own
// board a building bound while it needs repair (`changeState` false) shows its damaged animation,
// looping; every other case, and every steal board, shows "State1", looping. Answers whether the
// damaged look was put on.
bool PlaySceneryDamageLook(BaseNodeView& view, bool changeState);

}  // namespace kvx
