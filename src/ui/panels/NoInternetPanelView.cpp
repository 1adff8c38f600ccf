#include "ui/panels/NoInternetPanelView.h"

#include "engine/core/TypeRegistry.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(NoInternetPanelView) { QV_BASE(BaseStopTimePanelView); }

void NoInternetPanelView::Init(Action callback) {
    _callback = std::move(callback);
    Show();
}

void NoInternetPanelView::Close() {
    BaseStopTimePanelView::Close();
    // A copy runs: the retry may open the panel again with a new callback.
    if (auto callback = _callback) callback();
}

}  // namespace kvx
