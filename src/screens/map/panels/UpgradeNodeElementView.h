#pragma once
// One building's tile in the upgrade panel: its description with the reward of its level, the level
// stars, the icon, and an upgrade button with the next level's price or, for a damaged building, a
// repair button with the repair price; at the top level a complete look instead.
//
// - The tile follows the building's next level and repair flag. Resubscribe drops the tile's earlier
//   pair of subscriptions first, so however often the panel opens, a tile holds one pair.
// - Before tutorial 102 is finished an upgrade the player cannot pay in coins is shown grey and cannot be
//   pressed; afterwards the button is always green and the currency gate offers the top-up.
// - A press passes the currency gate and hands the building to the board (MapView.InitHandleNodeAction),
//   which pays and plays the upgrade. While the developer balancing report runs, the tile instead grants
//   the price in the level's own currency and upgrades at once, so the report's balances stay as they
//   were.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BaseElementView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class UpgradeNodePanelView;
class UserNode;

class UpgradeNodeElementView : public BaseElementView {
    QV_COMPONENT(UpgradeNodeElementView)

public:
    static constexpr float kLevelProgressStep = 40;  // canvas units of LevelProgress per level above 1

    // A building's description text with the amount of its level's first reward (none: no amount) and its
    // hits per payout filled in.
    static std::string FillDescription(std::string text, std::optional<float> amount, int triggerHitCount);

    // Set on the tile template.
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> NodeIconFrame;
    engine::Ref<engine::Image> NodeIcon;
    engine::Ref<engine::Text> NodeDescriptionText;
    engine::Ref<engine::GameObject> DamagedFrame;
    engine::Ref<engine::GameObject> DisabledContainer;
    engine::Ref<engine::GameObject> LevelProgressContainer;
    engine::Ref<engine::RectTransform> LevelProgress;
    std::vector<engine::Ref<engine::Image>> LevelStarList;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<engine::Image> UpgradeButtonBackground;
    engine::Ref<engine::Text> UnlockAmountText;
    engine::Ref<engine::Button> RepairButton;
    engine::Ref<engine::Text> RepairAmountText;
    engine::Ref<engine::GameObject> CompleteContainer;

    // The building this tile shows.
    std::shared_ptr<::kvx::UserNode> UserNode;

    void Init(UpgradeNodePanelView& parent, std::shared_ptr<::kvx::UserNode> userNode);
    void Resubscribe();
    void OnNodeLevelChanged();
    void OnNeedRepairChanged();
    void UpdateButtons();
    void OnUpgradeButtonClick();
    void OnRepairButtonClick();

private:
    engine::Ref<UpgradeNodePanelView> _parent;
};

}  // namespace kvx
