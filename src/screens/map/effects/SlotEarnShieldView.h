#pragma once
// The shield effect of a slot ("SlotEarnShield", under Depth3). It grants the shields itself, one per
// flying icon, up to 3 shields in all whatever the rules' own cap: Init plays "SFX_slot_coin_1"; glow
// in, hold WaitTime (game time); tutorial 401; 0.01 s; then for each new shield (from the count s read
// now up to min(3, s + amount)) a pulse of the glow, "SFX_shield_refill" and one "UIEarnShieldView" icon
// flying from above the layer's origin to that shield's icon, UserService.EarnShield(1) on its arrival,
// 0.5 s of real time; glow out, 0.5 s of game time, the callback, back to the pool. The loop counts
// with its own index, so the grants (which raise the count) do not change the number of flights.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/loop/Task.h"
#include "screens/map/effects/SlotEarnEffect.h"

#include <vector>

namespace kvx {

class SlotEarnShieldView : public SlotEarnEffect {
    QV_COMPONENT(SlotEarnShieldView)

public:
    static constexpr std::string_view kTemplateName = "SlotEarnShield";
    static constexpr std::string_view kIconTemplate = "UIEarnShieldView";
    static constexpr std::string_view kRefillSound = "SFX_shield_refill";
    // The shields the effect fills at most, whatever the rules' cap.
    static constexpr int kShownShields = 3;
    static constexpr float kSettleSeconds = 0.01f;
    static constexpr float kBetweenIconsSeconds = 0.5f;

    // Set on the template.
    float WaitTime = 2;
    engine::Ref<::kvx::TransitionAnimator> BackgroundGlow;

    // `shieldIconList`: the screen's shield icons in order. With `disableAnimation`, the callback at once
    // (nothing granted) and the object back to its pool.
    void Init(int rewardAmount, std::vector<engine::Ref<engine::GameObject>> shieldIconList, Callback callback,
              bool disableAnimation = false);

private:
    engine::Task PlayAnimation(int rewardAmount, std::vector<engine::Ref<engine::GameObject>> shieldIconList);
};

}  // namespace kvx
