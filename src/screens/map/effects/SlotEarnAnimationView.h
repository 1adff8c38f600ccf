#pragma once
// The reward banner of a slot: attacks, steals, gems and map pieces ("SlotEarnAttack", "SlotEarnSteal",
// "SlotEarnGem", "SlotEarnMapPiece"), and the banner of a frenzy's end ("FrenzyComplete", reward type
// "Frenzy" with the coins the frenzy won). It grants nothing itself.
//
// Init plays "SFX_slot_coin_1" and writes the amount ("n0") into RewardAmountText and every label of
// RewardAmountTextMeshList. Then: glow in, hold WaitTime (game time); an "Attack" banner starts tutorial
// 201, a "Steal" banner 301; with TransitionOut the glow shrinks away and 0.5 s (game time) pass,
// without it 0.1 s pass and the glow stays; the callback. A "Steal" banner stays 1.5 s (game time)
// more, while the callback's change to the steal mode begins; then the object goes back to its pool.

#include "engine/core/Ref.h"
#include "engine/loop/Task.h"
#include "engine/ui/Graphic.h"
#include "screens/map/effects/SlotEarnEffect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class SlotEarnAnimationView : public SlotEarnEffect {
    QV_COMPONENT(SlotEarnAnimationView)

public:
    static constexpr float kNoTransitionOutSeconds = 0.1f;
    static constexpr float kStealHoldSeconds = 1.5f;

    // Set on the template.
    float WaitTime = 2;
    engine::Ref<::kvx::TransitionAnimator> BackgroundGlow;
    engine::Ref<engine::Text> RewardAmountText;
    std::vector<engine::Ref<engine::Text>> RewardAmountTextMeshList;
    bool TransitionOut = true;

    // With `disableAnimation`, the callback at once and the object back to its pool.
    void Init(std::string rewardType, std::int64_t rewardAmount, Callback callback, bool disableAnimation = false);

    const std::string& RewardType() const { return _rewardType; }
    std::int64_t RewardAmount() const { return _rewardAmount; }

private:
    engine::Task PlayAnimation();

    std::string _rewardType;
    std::int64_t _rewardAmount = 1;
};

}  // namespace kvx
