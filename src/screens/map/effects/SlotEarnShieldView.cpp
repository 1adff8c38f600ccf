/*
 * Plays the shield reward of a slot as a row of icon flights, each granting one shield. The
 * coroutine reads the current count once, works out which shields are still empty and launches an
 * icon for each, one after another. Every flight carries its own grant, and End follows only after
 * the last wait and the fading of the glow.
 */
#include "screens/map/effects/SlotEarnShieldView.h"

#include "data/entities/Entities.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SlotEarnShieldView) {
    QV_BASE(SlotEarnEffect);
    QV_FIELD(WaitTime);
    QV_FIELD(BackgroundGlow);
}

void SlotEarnShieldView::Init(int rewardAmount, std::vector<engine::Ref<engine::GameObject>> shieldIconList,
                              Callback callback, bool disableAnimation) {
    Begin(std::move(callback));
    if (disableAnimation) {
        End();
        return;
    }
    PlayStartSound();
    StartTask(PlayAnimation(rewardAmount, std::move(shieldIconList)));
}

engine::Task SlotEarnShieldView::PlayAnimation(int rewardAmount,
                                               std::vector<engine::Ref<engine::GameObject>> shieldIconList) {
    GlowIn(BackgroundGlow.Get());
    co_await engine::WaitSeconds(WaitTime);
    std::shared_ptr<::kvx::UserService> rules = UserService();
    if (rules) rules->CheckStartTutorial(TutorialId::ShieldDialog);
    co_await engine::WaitSeconds(kSettleSeconds);
    const int shields = rules ? rules->UserData()->UserShield() : 0;
    const int last = std::min(kShownShields, shields + std::max(0, rewardAmount));
    // With 1 shield and a reward of 3, last is min(3, 4) = 3, so i takes 2 and 3 and two icons
    // fly. With 3 shields the loop starts at 4 and nothing flies. A negative reward counts as 0.
    for (int i = shields + 1; i <= last; ++i) {
        Pulse(BackgroundGlow.Get(), kPulseScale);
        co_await engine::WaitSeconds(kPulseSeconds);
        Pulse(BackgroundGlow.Get(), 1);
        if (auto* sound = SoundManager()) sound->Play(kRefillSound);
        // Shield i is counted from 1, its icon from 0. An index past the list gives a null target,
        // and FlyIcon then grants without a flight.
        const std::size_t index = static_cast<std::size_t>(i - 1);
        engine::GameObject* target = index < shieldIconList.size() ? shieldIconList[index].Get() : nullptr;
        FlyIcon(kIconTemplate, kFlightStartOffset, target, [rules] {
            if (!rules) return;
            auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
            rules->EarnShield(1);
        });
        co_await engine::WaitRealtime(kBetweenIconsSeconds);
    }
    GlowOut(BackgroundGlow.Get());
    co_await engine::WaitSeconds(kAfterGlowOutSeconds);
    End();
}

}  // namespace kvx
