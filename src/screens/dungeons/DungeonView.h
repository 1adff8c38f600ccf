#pragma once
// The boss of a dungeon scene: the base of every boss view. The view manager, the dungeon panel and the
// hit relays drive a boss only through the seven operations below, in this order of slots; a boss view
// overrides what its boss needs and calls the base Init first.
//
// - Init: once, after the panel's Init (which links the map's dungeon level) and the controller's: keeps
//   the player's map row of this dungeon, the player record and the controller.
// - PlayBossIntroAnimation: after the start card, with game time running; the base never calls back, a
//   boss must call `callback` when its intro ends.
// - PlayBossDefeatAnimation: at a 3-crown result, after the ball was frozen; the base does nothing.
// - StopBoss: when time is up, after the ball was frozen; the base does nothing.
// - StartDungeon: after the "GO" text; the base starts the run's countdown (UserService.StartDungeon).
// - BossTakeDamage: a ball hit of the boss (RefBossTakeDamage); the base lowers the boss hit points
//   through the rules, `hitPosition` (world) unused.
// - ObstacleTakeDamage: a ball hit of obstacle `index` (RefObstacleTakeDamage); the base does nothing.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BaseView.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kvx {

class BossAnimator;
class DungeonControllerView;
class UserData;
class UserMap;

class DungeonView : public BaseView {
    QV_COMPONENT(DungeonView)

public:
    using Callback = std::function<void()>;

    std::shared_ptr<::kvx::UserMap> UserMap;
    std::shared_ptr<::kvx::UserData> UserData;
    engine::Ref<DungeonControllerView> DungeonController;

    virtual void Init(DungeonControllerView* dungeonController, int mapId);
    virtual void PlayBossIntroAnimation(Callback callback);
    virtual void PlayBossDefeatAnimation(Callback callback);
    virtual void StopBoss();
    virtual void StartDungeon();
    virtual void BossTakeDamage(int damage, engine::Vec3 hitPosition);
    virtual void ObstacleTakeDamage(int index, int damage);

protected:
    // The intro of a boss with an animator: CONTAINER shown, "Intro" played once (CALLBACK runs once, and at
    // once without an animator), ROAR played, and the camera shaken for SHAKE_SECONDS after SHAKE_DELAY, in
    // real time.
    void PlayRoaringIntro(engine::GameObject* container, BossAnimator* animator, Callback callback,
                          std::string_view roar, float shakeDelay, float shakeSeconds);
};

}  // namespace kvx
