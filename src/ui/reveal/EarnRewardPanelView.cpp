#include "ui/reveal/EarnRewardPanelView.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnRewardPanelView) {
    QV_BASE(BasePanelView);
}

}  // namespace kvx
