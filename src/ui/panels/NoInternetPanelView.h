#pragma once
// The main scene's no-connection panel (ViewManager.NoInternetPanelView), opened by the connectivity
// check. A stop-time panel; closing it runs the check's callback, so closing is the retry.

#include "engine/core/Reflection.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class NoInternetPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(NoInternetPanelView)

public:
    using Action = std::function<void()>;

    // Shows the panel (no sound).
    void Init(Action callback);
    void Close() override;

private:
    Action _callback;
};

}  // namespace kvx
