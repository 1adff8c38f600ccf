/*
 * Gives boss views their default behaviour: StartDungeon and BossTakeDamage pass on to the rules,
 * looked up at each call and skipped when absent, while the intro, defeat, stop and obstacle
 * operations are empty. PlayRoaringIntro is a shared intro that a derived boss can call from its
 * own PlayBossIntroAnimation.
 */
#include "screens/dungeons/DungeonView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/render/Camera.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "ui/Animators.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonView) { QV_BASE(BaseView); }

void DungeonView::Init(DungeonControllerView* dungeonController, int mapId) {
    auto rules = UserService();
    // Without the rules both rows are null; the controller is kept all the same.
    UserMap = rules ? rules->GetUserMap(mapId) : nullptr;
    UserData = rules ? rules->UserData() : nullptr;
    DungeonController = dungeonController;
}

void DungeonView::PlayBossIntroAnimation(Callback) {}

void DungeonView::PlayRoaringIntro(engine::GameObject* container, BossAnimator* animator, Callback callback,
                                   std::string_view roar, float shakeDelay, float shakeSeconds) {
    if (container) container->SetActive(true);
    // Once: the animator keeps a completion callback until another animation replaces it.
    auto once = [callback = std::move(callback), called = std::make_shared<bool>(false)] {
        // The flag is shared rather than held in the lambda itself because std::function copies
        // its target, and every copy must see that the callback has run.
        if (*called || !callback) return;
        *called = true;
        callback();
    };
    if (animator)
        animator->PlayAnimation(BossAnimationType::Intro, false, once);
    else
        once();
    if (auto* sound = SoundManager()) sound->Play(roar);
    // The shake is unscaled, so a change of the game's time scale doesn't stretch it; without a
    // main camera it is left out.
    if (engine::Camera* camera = engine::Camera::Main(GetPlatform()))
        engine::TweenShakePosition(camera->GetTransform(), shakeSeconds, {0.5f, 0.5f, 0}, 20, 90, false, true)
            ->SetDelay(shakeDelay)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(engine::UpdateType::Unscaled);
}

void DungeonView::PlayBossDefeatAnimation(Callback) {}

void DungeonView::StopBoss() {}

void DungeonView::StartDungeon() {
    if (auto rules = UserService()) rules->StartDungeon();
}

void DungeonView::BossTakeDamage(int damage, engine::Vec3) {
    if (auto rules = UserService()) rules->BossTakeDamage(UserMap, damage);
}

void DungeonView::ObstacleTakeDamage(int, int) {}

}  // namespace kvx
