#pragma once
// The start of a frenzy ("SlotEarnFrenzy", under Depth3): Init plays "SFX_slot_coin_1", the banner plays
// "TransitionIn" once, 1.633 s of real time pass, tutorial 701 starts, the callback runs (the map screen
// then starts the free balls) and the object goes back to its pool.

#include "engine/core/Ref.h"
#include "engine/loop/Task.h"
#include "screens/map/effects/SlotEarnEffect.h"

namespace kvx {

class SlotEarnFrenzyView : public SlotEarnEffect {
    QV_COMPONENT(SlotEarnFrenzyView)

public:
    static constexpr std::string_view kTemplateName = "SlotEarnFrenzy";
    static constexpr float kBannerSeconds = 1.633f;

    // Set on the template: the banner's skeleton.
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;

    // With `disableAnimation`, the callback at once and the object back to its pool.
    void Init(Callback callback, bool disableAnimation = false);

private:
    engine::Task PlayAnimation();
};

}  // namespace kvx
