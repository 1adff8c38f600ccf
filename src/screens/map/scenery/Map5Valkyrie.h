#pragma once
// Map 5's valkyrie and its switch. Whatever passes the switch shows it on ("map_5_switch_on") and
// boosts the valkyrie: its bumper (the Valkyrie effector) pushes with ActiveBouncingForce instead of
// OriginalBouncingForce for ActiveDuration seconds of physics steps (a pass during a boost starts the
// time over), "State1To2" then "State2", and every boosted second pays the first reward of its level
// with the coin text over it; the fraction of a second left carries into the next boost. When the boost
// ends the bumper is back at rest, "State2Collect" then "State1", and the switch shows off
// ("map_5_switch_off"). A damaged valkyrie takes no boost (the switch still shows on) and pushes with
// OriginalBouncingForce + NeedRepairModifyForce; its repair ends any boost and shows the switch off.
// Hits on the valkyrie itself only bounce. All of it works on every board, a steal board included,
// where the boost pays the player.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <memory>
#include <string_view>

namespace kvx {

struct NodeReward;
class Map5ValkyrieTrigger;
class ViewManager;

class Map5Valkyrie : public BaseNodeView {
    QV_COMPONENT(Map5Valkyrie)

public:
    // Set in the scene.
    engine::Ref<engine::PointEffector2D> Valkyrie;
    engine::Ref<Map5ValkyrieTrigger> Button;
    int OriginalBouncingForce = 200;
    int ActiveBouncingForce = 300;
    float ActiveDuration = 3;  // seconds

    // Starts (or starts over) or ends a boost; nothing while the node needs repair.
    void UpdateBouncingForce(bool active);

    void OnNodeLevelChanged() override;
    void OnNeedRepairChanged(bool changeState) override;
    virtual void UpdateNodeAppearance();
    void FixedUpdate() override;

    float ActiveRemainTime() const { return _activeRemainTime; }

private:
    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    float _activeRemainTime = 0;
    float _stackTime = 0;
};

class Map5ValkyrieTrigger : public engine::Behaviour {
    QV_COMPONENT(Map5ValkyrieTrigger)

public:
    static constexpr std::string_view kOnSprite = "map_5_switch_on";
    static constexpr std::string_view kOffSprite = "map_5_switch_off";

    // Set in the scene.
    engine::Ref<engine::SpriteRenderer> Button;
    engine::Ref<::kvx::Map5Valkyrie> Map5Valkyrie;

    // Shows the switch off.
    void ResetButton();
    void OnTriggerEnter2D(engine::GameObject& other) override;

    // The sprite shown now; empty before the first change.
    std::string_view ShownSprite() const { return _shown; }

private:
    void Show(std::string_view sprite);

    engine::Ref<::kvx::ViewManager> _ViewManager;
    std::string_view _shown;
};

}  // namespace kvx
