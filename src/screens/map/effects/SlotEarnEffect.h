#pragma once
// The base of the slot reward effects: the short effect the map screen shows above the board when a
// pocket pays, taken from the loaded mode's UI pool by template name. The map screen hands it a
// completion callback; the slot's next reward, the next ball and any change of mode wait for it.
//
// What the five effects share:
// - Begin (every Init): stops the play of an earlier use of the object, keeps the callback (replacing
//   the earlier one) and the UI pool the object came from (the loaded mode's, at Init).
// - Glow in / glow out of the glow behind the reward: scale 0.2 -> 1 in 0.4 s (OutBack, overshoot 2),
//   and -> 0 in 0.3 s (InBack, overshoot 2), both in game time.
// - The flight of an icon to an object of the screen: the icon template spawned from that pool under
//   the view manager's Depth3, 1 world unit below or above the layer's origin, scaled 1 -> 0.6 and moved
//   to the target's world position in 0.5 s of real time (OutQuad). On arrival the grant runs and the
//   icon goes back to its pool. A flight under way finishes and grants even when the effect's own play
//   has been stopped meanwhile.
// - The end: the callback (at most once per Init), then the object back to its pool. When the pool has
//   gone meanwhile (its mode scene unloaded while the effect played, e.g. a steal banner's last 1.5 s),
//   the object is destroyed instead, so nothing stays behind under the main scene's layer.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/effects/PooledEffectView.h"

#include <functional>
#include <string_view>

namespace kvx {

class SlotEarnEffect : public PooledEffectView {
    QV_COMPONENT(SlotEarnEffect)

public:
    using Callback = std::function<void()>;

    // Seconds and scales of the shared steps.
    static constexpr float kGlowStartScale = 0.2f;
    static constexpr float kGlowInSeconds = 0.4f;
    static constexpr float kGlowOutSeconds = 0.3f;
    static constexpr float kGlowOvershoot = 2;
    static constexpr float kPulseScale = 0.95f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFlightEndScale = 0.6f;
    static constexpr float kFlightStartOffset = 1;  // world units, along the vertical axis
    static constexpr float kAfterGlowOutSeconds = 0.5f;
    static constexpr std::string_view kStartSound = "SFX_slot_coin_1";

protected:
    SlotEarnEffect() = default;

    // Stops an earlier play, keeps `callback`, keeps the loaded mode's UI pool to go back to.
    void Begin(Callback callback);
    // Runs the kept callback, once.
    void CallBack();
    // CallBack, then back to the pool (destroyed when that pool has gone).
    void End();
    void PlayStartSound();

    static void GlowIn(TransitionAnimator* glow);
    static void GlowOut(TransitionAnimator* glow);
    // The glow's scale to `scale` in 0.1 s, game time.
    static void Pulse(TransitionAnimator* glow, float scale);
    // One icon of `iconTemplate` from the loaded mode's UI pool flying to `target`, starting `offsetY`
    // world units off the layer's origin; `grant` runs on arrival. Without a pool, a layer or a target
    // nothing flies and `grant` runs at once.
    void FlyIcon(std::string_view iconTemplate, float offsetY, engine::GameObject* target, Callback grant);

private:
    Callback callback_;
};

}  // namespace kvx
