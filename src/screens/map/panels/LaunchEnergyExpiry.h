#pragma once
// The launch energy a player falls back to when the selected one can no longer be used: a timed option
// (5 or 10) whose activation has run out while it was selected, or a launch energy the held energy no
// longer pays. 5 when allowed (the fallback from 10), the player holds at least 5 energy and option 5
// still runs; otherwise 3 with at least 3 energy, 2 with exactly 2, else 1. The toggle sheet and the map
// screen lower by this one rule.

namespace kvx {

constexpr int LoweredLaunchEnergy(bool allowFive, int userEnergy, bool times5Open) {
    if (allowFive && userEnergy >= 5 && times5Open) return 5;
    if (userEnergy >= 3) return 3;
    if (userEnergy == 2) return 2;
    return 1;
}

}  // namespace kvx
