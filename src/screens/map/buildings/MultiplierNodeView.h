#pragma once
// The coin-multiplier building. Its first map-ball hit in a ball's turn switches it on and raises the
// runtime coin multiplier by its reward's amount (a "CoinMultiplier" row; any other row, or none, changes
// nothing), so every building's coins earned later in that turn are multiplied by 1 plus the amounts of
// the multiplier buildings hit. Further hits in the turn change nothing, and its contacts never bounce.
// The board switches every multiplier building off at the end of each ball's turn (and sets the
// multiplier back to 1). Switched on it shows grey.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <memory>

namespace kvx {

struct NodeReward;

class MultiplierNodeView : public BaseNodeView {
    QV_COMPONENT(MultiplierNodeView)

public:
    static constexpr engine::Color kToggleOnColor{0.5f, 0.5f, 0.5f, 1};

    // The base's, then the reward of the new level (a warning when it is none or not "CoinMultiplier"),
    // switched off, the look.
    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;
    // Switched off, then the look.
    void ResetToggleState();
    using BaseNodeView::UpdateNodeAppearance;
    // The damaged look while the node needs repair; else "State1", grey while switched on.
    void UpdateNodeAppearance();

    bool ToggleOn() const { return _toggleOn; }
    const std::shared_ptr<::kvx::NodeReward>& NodeReward() const { return _nodeReward; }

protected:
    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    bool _toggleOn = false;
};

}  // namespace kvx
