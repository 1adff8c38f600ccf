/*
 * Plays the energy reward of a slot and leaves the grant to the icon's arrival. Init keeps the
 * callback, then either ends at once or starts the coroutine, which times the glow, launches one
 * icon and finally calls End. Game-time waits pace the glow, a real-time wait covers the flight.
 */
#include "screens/map/effects/SlotEarnEnergyView.h"

#include "rules/UserService.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SlotEarnEnergyView) {
    QV_BASE(SlotEarnEffect);
    QV_FIELD(WaitTime);
    QV_FIELD(BackgroundGlow);
    QV_FIELD(RewardAmountText);
}

void SlotEarnEnergyView::Init(int rewardAmount, engine::GameObject* energyBar, Callback callback,
                              bool disableAnimation) {
    // Begin comes before the branch because End runs the callback that Begin has kept.
    Begin(std::move(callback));
    if (disableAnimation) {
        End();
        return;
    }
    if (RewardAmountText) RewardAmountText->SetText(std::to_string(rewardAmount));
    PlayStartSound();
    StartTask(PlayAnimation(rewardAmount, engine::Ref<engine::GameObject>(energyBar)));
}

engine::Task SlotEarnEnergyView::PlayAnimation(int rewardAmount, engine::Ref<engine::GameObject> energyBar) {
    GlowIn(BackgroundGlow.Get());
    co_await engine::WaitSeconds(WaitTime);
    co_await engine::WaitSeconds(kSettleSeconds);
    Pulse(BackgroundGlow.Get(), kPulseScale);
    co_await engine::WaitSeconds(kPulseSeconds);
    Pulse(BackgroundGlow.Get(), 1);
    std::shared_ptr<::kvx::UserService> rules = UserService();
    // The grant runs after this call has returned, so it captures the service and the amount by
    // value and needs nothing of the effect itself.
    FlyIcon(kIconTemplate, -kFlightStartOffset, energyBar.Get(), [rules, rewardAmount] {
        if (!rules) return;
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
        rules->EarnEnergy(rewardAmount);
    });
    co_await engine::WaitRealtime(kAfterFlightSeconds);
    GlowOut(BackgroundGlow.Get());
    co_await engine::WaitSeconds(kAfterGlowOutSeconds);
    End();
}

}  // namespace kvx
