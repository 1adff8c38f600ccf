#include "ui/reveal/RewardBackgroundView.h"

namespace kvx {

QV_DEFINE_COMPONENT(RewardBackgroundView) { QV_BASE(BasePanelView); }

void RewardBackgroundView::CheckInit() {
    if (!IsShowing()) Show();
}

}  // namespace kvx
