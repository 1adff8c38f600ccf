#pragma once
// One card of the player, in the map scene. For now it shows and closes.

#include "data/entities/UserCard.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class CardDetailPanelView : public BasePanelView {
    QV_COMPONENT(CardDetailPanelView)

public:
    // Shows the panel.
    void Init(std::shared_ptr<UserCard> userCard);
};

}  // namespace kvx
