#pragma once
// The coin plate of a slot ("SlotEarnCoin1" to "SlotEarnCoin3", by the pocket's rarity), under the map
// screen's SlotEarnEffectParent. The map screen has paid the coins and played the coin sound already;
// the plate only shows the amount, all in real time: the plate and its labels ("n0") fade in in 0.1 s,
// hold, fade out in 0.1 s with the callback at the start of the fade, and the object goes back to its
// pool 0.5 s later, DespawnPeriod seconds after Init.

#include "engine/core/Ref.h"
#include "engine/loop/Task.h"
#include "engine/ui/Graphic.h"
#include "screens/map/effects/SlotEarnEffect.h"

#include <cstdint>
#include <vector>

namespace kvx {

class SlotEarnCoinView : public SlotEarnEffect {
    QV_COMPONENT(SlotEarnCoinView)

public:
    static constexpr float kFadeSeconds = 0.1f;
    // The callback comes this long before the end.
    static constexpr float kCallbackBeforeEnd = 0.5f;

    // Set on the template.
    engine::Ref<engine::Image> RewardBase;
    std::vector<engine::Ref<engine::Text>> RewardAmountTextMeshList;
    float DespawnPeriod = 2;

    // With `disableAnimation`, the object back to its pool first, then the callback.
    void Init(std::int64_t rewardAmount, Callback callback, bool disableAnimation = false);

private:
    engine::Task DespawnAnimation();
    // The plate and every label to `alpha` in 0.1 s of real time.
    void FadeTo(float alpha);
};

}  // namespace kvx
