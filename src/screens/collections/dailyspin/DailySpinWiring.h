#pragma once
// The wiring of the daily spin's scene ("DailySpin"), added to the view manager's table by
// RegisterScreens.

namespace kvx {

class ViewManager;

void AddDailySpinWiring(ViewManager& views);

}  // namespace kvx
