#pragma once
// The energy effect of a slot ("SlotEarnEnergy", under Depth3). It grants the energy itself: Init plays
// "SFX_slot_coin_1" and writes the amount as plain digits; glow in, hold WaitTime and 0.01 s (game time),
// a pulse of the glow, then one "UIEarnEnergyView" icon flies from below the layer's origin to the energy
// bar and, as it arrives, UserService.EarnEnergy(amount) grants the whole amount at once; 0.5 s of real
// time, glow out, 0.5 s of game time, the callback, back to the pool.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/loop/Task.h"
#include "engine/ui/Graphic.h"
#include "screens/map/effects/SlotEarnEffect.h"

namespace kvx {

class SlotEarnEnergyView : public SlotEarnEffect {
    QV_COMPONENT(SlotEarnEnergyView)

public:
    static constexpr std::string_view kTemplateName = "SlotEarnEnergy";
    static constexpr std::string_view kIconTemplate = "UIEarnEnergyView";
    static constexpr float kSettleSeconds = 0.01f;
    static constexpr float kAfterFlightSeconds = 0.5f;

    // Set on the template.
    float WaitTime = 2;
    engine::Ref<::kvx::TransitionAnimator> BackgroundGlow;
    engine::Ref<engine::Text> RewardAmountText;

    // `energyBar`: the object the icon flies to. With `disableAnimation`, the callback at once (nothing
    // granted) and the object back to its pool.
    void Init(int rewardAmount, engine::GameObject* energyBar, Callback callback, bool disableAnimation = false);

private:
    engine::Task PlayAnimation(int rewardAmount, engine::Ref<engine::GameObject> energyBar);
};

}  // namespace kvx
