#pragma once
// The bomb the booth enemies of kinds 1 and 2 throw. Init (right after the spawn) leaves it flying: its
// collider off, "Loop" playing, the blast's effector hidden. StartBombCountdown (on landing) arms it: the
// collider on and the fuse burning with game time, "Loop2" in its last 0.5 s. At 0 it blasts: the point
// effector pushes for 0.4 s, and 0.6 s after the blast began the bomb goes back to the pool. A fuse of 0
// or less never burns. A ball touching the armed bomb defuses it ("TransitionOut", then the pool).
// The bomb is numbered by its owner (Number) for the lines "dungeon3 bomb N: landed|blast|returned|
// defused at T".

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"

namespace engine {
class Collider2D;
class PointEffector2D;
}  // namespace engine

namespace kvx {

class Dungeon3;
class TransitionAnimator;
class ViewManager;

class Dungeon3Bomb : public engine::Behaviour {
    QV_COMPONENT(Dungeon3Bomb)

public:
    static constexpr std::string_view kTemplate = "Dungeon3Bomb";
    static constexpr float kWarningTime = 0.5f;
    static constexpr float kPushTime = 0.4f;
    static constexpr float kReturnAfterPush = 0.2f;

    engine::Ref<engine::Collider2D> Collider2D;
    engine::Ref<TransitionAnimator> BombAnimator;
    engine::Ref<engine::PointEffector2D> Explosion;

    // The bomb's number in its fight's log lines (the owner sets it).
    int Number = 0;

    void Init(Dungeon3* dungeon, float explodeDuration, float explodeForce);
    void StartBombCountdown();
    void Update() override;
    void OnCollisionEnter2D(engine::GameObject& other) override;

    // ---- read-outs (tests) ----
    bool IsStarted() const { return _started; }
    float ExplodeDuration() const { return _explodeDuration; }

private:
    engine::Task ApplyExplosion();
    ::kvx::ViewManager* Views();
    double GameTime() const;

    engine::Ref<::kvx::Dungeon3> _dungeon;
    float _explodeDuration = 0;
    bool _started = false;
    bool _exploding = false;
    engine::Ref<::kvx::ViewManager> _ViewManager;
};

}  // namespace kvx
