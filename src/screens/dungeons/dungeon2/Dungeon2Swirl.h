#pragma once
// A whirlpool of the tentacle fight's rages. After its delay (game time; the object hidden meanwhile) it
// opens ("TransitionIn", then "Loop" with its colliders on); while open it stops the ball dead on contact
// and closes HitDespawnPeriod seconds of game time after the last catch. While open or catching it plays
// its loop sound every 0.19 s of game time. Closing ("TransitionOut") returns it to the pool through the
// boss. Init first cancels whatever an earlier use of the pooled object left pending.
//
// Log lines (game time, three decimals): "dungeon2 whirlpool S: open at T", "...: catch at T",
// "...: close at T" (S the spot it stands on).

#include "ui/base/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/physics/Collider2D.h"
#include "ui/Animators.h"

#include <string_view>
#include <vector>

namespace kvx {

class Dungeon2;

class Dungeon2Swirl : public BaseView {
    QV_COMPONENT(Dungeon2Swirl)

public:
    static constexpr std::string_view kIntroSound = "SFX_dungeon_2_whirlpool_intro";
    static constexpr std::string_view kLoopSound = "SFX_dungeon_2_whirlpool_loop";
    static constexpr std::string_view kSuckSound = "SFX_dungeon_2_whirlpool_suck";
    static constexpr std::string_view kOutroSound = "SFX_dungeon_2_whirlpool_outro";
    static constexpr float kLoopSoundPeriod = 0.19f;

    engine::Ref<TransitionAnimator> SwirlAnimator;
    std::vector<engine::Ref<engine::Collider2D>> ColliderList;
    float HitDespawnPeriod = 0.5f;
    // Open and able to catch the ball (hides Behaviour::Enabled on purpose: the component stays enabled).
    bool Enabled = false;

    void Init(Dungeon2* dungeon2, float delay, int spot = 0);
    void PlayDespawnAnimation();
    // Leaves nothing pending (a waiting intro, the loop sound): the pool takes it back.
    void Forget();
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override { CheckCollision(other); }
    void OnCollisionEnter2D(engine::GameObject& other) override { CheckCollision(other); }

    float RemainTimeToDespawn() const { return _remainTimeToDespawn; }
    bool IsClosing() const { return _closing; }
    int Spot() const { return _spot; }

private:
    void PlayTransitionIn();
    engine::Task PlayLoopSound();
    void CheckCollision(engine::GameObject& other);
    void SetColliders(bool enabled);

    engine::Ref<Dungeon2> _dungeon2;
    float _remainTimeToDespawn = 0;
    bool _closing = false;
    int _spot = 0;
    // Counts uses of the pooled object, so that a late callback of an earlier use does nothing.
    int _use = 0;
};

}  // namespace kvx
