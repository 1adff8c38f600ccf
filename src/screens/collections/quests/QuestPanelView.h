#pragma once
// The quest of the running event, in the map scene. For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class QuestPanelView : public BasePanelView {
    QV_COMPONENT(QuestPanelView)

public:
    // Shows the panel.
    void Init();
};

}  // namespace kvx
