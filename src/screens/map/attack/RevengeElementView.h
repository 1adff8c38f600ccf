#pragma once
// One row of the attack panel's revenge list: a simulated player with its icon and name, and a select
// button that reads "Random" for the attack queue's own player and "Revenge" for the others. Selecting
// re-opens the attack on that player (once per visit, with the panel's other ways out).

#include "data/entities/Records.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>

namespace kvx {

class AttackPanelView;

class RevengeElementView : public BaseElementView {
    QV_COMPONENT(RevengeElementView)

public:
    static constexpr const char* kRandomText = "Random";
    static constexpr const char* kRevengeText = "Revenge";

    // Set in the row template.
    engine::Ref<engine::Image> PlayerIcon;
    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Text> SelectButtonText;

    std::shared_ptr<::kvx::FakePlayer> FakePlayer;

    // False (the row hidden, with a warning) for a player the configuration does not have.
    bool Init(AttackPanelView& parent, int playerId, int attackQueuePlayerId);
    void OnSelectButtonClick();

private:
    engine::Ref<AttackPanelView> _parent;
};

}  // namespace kvx
