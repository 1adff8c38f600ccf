#pragma once
// The cards of one card set, in the map scene. For now it shows and closes.

#include "data/entities/Records.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class CardSetPanelView : public BasePanelView {
    QV_COMPONENT(CardSetPanelView)

public:
    // Shows the panel.
    void Init(std::shared_ptr<CardSet> cardSet);
};

}  // namespace kvx
