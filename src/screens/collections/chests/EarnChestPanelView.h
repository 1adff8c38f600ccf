#pragma once
// The reveal of an opened chest over the shared reward backdrop, in the main scene. Init shows it (and
// stops game time when asked); the confirm button closes it, and the close goes on with the chain: to
// the pet hatch when a pet was won (which then owns the backdrop, the time scale and the callback), or
// else it closes the backdrop, gives the game its time back when it had stopped it, lets the map screen
// (when it is up) check its earn-card tutorial, and runs the callback, or without one shows the stars.
//
// Only a shown panel goes on with the chain when it closes. A chain with more chests to show gives the
// panel a hand-on: its close then runs that (the next chest panel, over the same backdrop) in place of
// the pet hatch or the end of the chain.

#include "engine/core/TypeRegistry.h"
#include "rules/InfoRecords.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <memory>

namespace kvx {

class EarnChestPanelView : public BasePanelView {
    QV_COMPONENT(EarnChestPanelView)

public:
    void Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame, std::function<void()> callback);
    void Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame, std::function<void()> callback,
              std::function<void()> handOn);
    void OnConfirmButtonClick();
    void Close() override;

private:
    std::shared_ptr<ChestInfo> _chestInfo;
    int _earnPetId = 0;
    bool _pauseGame = false;
    std::function<void()> _callback;
    std::function<void()> _handOn;
};

}  // namespace kvx
