#pragma once
// What the hit relays of the dungeon scenes share (RefBossTakeDamage, RefObstacleTakeDamage and the
// bosses' own relays): a collision or trigger entry of the dungeon ball (DungeonContacts.h) becomes one
// hit, with the ball's damage (1 to 3) at its world position; the relay turns it into damage of its boss
// view and shows the impact effect. The view manager and the sound manager are asked of the service
// container on first use, kept, and asked again when a kept one has been destroyed.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace kvx {

class DungeonBall;
class SoundManager;
class ViewManager;

class DungeonHitRelay : public engine::Behaviour {
public:
    void OnCollisionEnter2D(engine::GameObject& other) override { OnContact(other); }
    void OnTriggerEnter2D(engine::GameObject& other) override { OnContact(other); }

protected:
    // A hit of `ball`: `damage` its GetStackCount, `position` its world position.
    virtual void Hit(DungeonBall& ball, int damage, engine::Vec3 position) = 0;
    // The handler's name in warnings ("RefBossTakeDamage").
    virtual std::string_view RelayName() const = 0;

    ::kvx::ViewManager* Views();
    ::kvx::SoundManager* Sound();
    // The impact `templateName` from the active world pool, under this relay's parent at `position`,
    // playing for `damage`; a pool without it is warned of and the hit goes on without it.
    void ShowImpact(std::string_view templateName, engine::Vec3 position, int damage);

private:
    void OnContact(engine::GameObject& other);

    engine::Ref<::kvx::ViewManager> _ViewManager;
    engine::Ref<::kvx::SoundManager> _SoundManager;
};

}  // namespace kvx
