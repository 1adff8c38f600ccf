#pragma once
// The launch energy that replaces a timed option (5 or 10) once its activation has run out while it was
// selected. Option 10 falls to 5 when the player holds at least 5 energy and option 5 still runs;
// otherwise, for both options, to 3 with at least 3 energy, to 2 with exactly 2, else to 1. The toggle
// sheet and the map screen lower by the same rule.

namespace kvx {

constexpr int LoweredLaunchEnergy(int expiredLaunchEnergy, int userEnergy, bool times5Open) {
    if (expiredLaunchEnergy == 10 && userEnergy >= 5 && times5Open) return 5;
    if (userEnergy >= 3) return 3;
    if (userEnergy == 2) return 2;
    return 1;
}

}  // namespace kvx
