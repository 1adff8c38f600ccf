#include "ui/reveal/EarnQuestRewardPanelView.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnQuestRewardPanelView) {
    QV_BASE(BasePanelView);
}

}  // namespace kvx
