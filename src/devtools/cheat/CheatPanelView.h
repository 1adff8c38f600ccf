#pragma once
// The developer panel of the map scene, opened and closed by the map screen's cheat button (its wiring
// subscribes Toggle to the map screen's CheatButtonClicked). For now it holds the buttons that open a
// mode directly: an attack, a steal of three balls on the current map, the boss fight of the current
// map, the daily spin, and a reload of the current map.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class CheatPanelView : public BasePanelView {
    QV_COMPONENT(CheatPanelView)

public:
    // Shows the panel.
    void Init();
    // Closes the panel when it is open, otherwise Init.
    void Toggle();

    void OnAttackButtonClick();
    void OnStealButtonClick();
    void OnBossButtonClick();
    void OnDailySpinButtonClick();
    void OnReloadMapButtonClick();
};

}  // namespace kvx
