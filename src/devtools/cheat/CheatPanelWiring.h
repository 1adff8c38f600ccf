#pragma once
// The cheat panel's wiring: found hidden in the map scene ("Map"), opened and closed by the map screen's
// cheat button.

namespace kvx {

class ViewManager;

void AddCheatPanelWiring(ViewManager& views);

}  // namespace kvx
