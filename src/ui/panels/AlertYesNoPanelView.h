#pragma once
// The main scene's question panel (ViewManager.AlertYesNoPanelView). With `pauseGame` it stops the game
// while it shows (only when the time scale is exactly 1 then) and sets the time scale to 1 whenever it
// closes. Yes closes first and then runs its callback; no starts the close (sound and transition) and
// runs its callback at once, before the panel has finished closing.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <string>

namespace kvx {

class AlertYesNoPanelView : public BasePanelView {
    QV_COMPONENT(AlertYesNoPanelView)

public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> AlertText;

    // Shows the panel (no sound).
    void Init(std::string text, bool pauseGame, Action yesCallback, Action noCallback);
    void OnYesButtonClick();
    void OnNoButtonClick();
    void Close() override;

private:
    Action _yesCallback;
    Action _noCallback;
    bool _pauseGame = false;
};

}  // namespace kvx
