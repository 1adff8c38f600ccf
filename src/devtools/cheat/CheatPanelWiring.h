#pragma once
// The cheat panel's wiring: found hidden in the map scene ("Map") once the map's own wiring has run.

namespace kvx {

class ViewManager;

void AddCheatPanelWiring(ViewManager& views);

}  // namespace kvx
