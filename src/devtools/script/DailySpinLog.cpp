/*
 * Follows the daily spin for scripts: it numbers balls as they launch, forgets them as they reach
 * a pocket, and logs what the panel pays for them. Poll first has Follow attach to the launcher
 * and panel now running, then reports a ball that has been in flight too long. Aim holds the arrow
 * at an angle, and the next launch sets its sweep going again. The event handlers share the flight
 * list, the aim flag and the last pocketed ball's number.
 */
#include "devtools/script/DailySpinLog.h"

#include "devtools/script/ScriptViews.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"

#include <fmt/format.h>

#include <utility>

namespace kvx::script {

DailySpinMapControllerView* DailySpinLauncher() {
    ViewManager* views = RunningViews();
    return views ? views->DailySpinMapControllerView.Get() : nullptr;
}

// The sweep is paused before the angle is set, as it would otherwise go on turning the arrow.
void DailySpinLog::Aim(DailySpinMapControllerView& launcher, float degrees) {
    if (const auto& sweep = launcher.ShootArrowSequence()) sweep->Pause();
    if (launcher.ShootArrow) launcher.ShootArrow->SetLocalEulerAngles({0, 0, degrees});
    aimed_ = true;
}

std::optional<std::string> DailySpinLog::Poll(ScriptContext& context) {
    // Must come first: a change of launcher drops the old flights, which would otherwise be timed
    // and reported below.
    Follow(context);
    const double now = context.Platform().GetClock().Time();
    for (const Flight& flight : flights_) {
        // A flight whose ball no longer exists is passed over. A ball exactly at the limit is
        // still in time.
        if (!flight.ball || now - flight.launchTime <= kStuckBallSeconds) continue;
        const engine::Vec3 at = flight.ball->GetTransform().Position();
        return fmt::format("daily spin ball {} has not reached a pocket {} s of game time after its launch; the ball "
                           "is at ({:.2f}, {:.2f})",
                           flight.number, kStuckBallSeconds, at.x, at.y);
    }
    return std::nullopt;
}

void DailySpinLog::Follow(ScriptContext& context) {
    DailySpinMapControllerView* launcher = DailySpinLauncher();
    if (launcher != followedLauncher_.Get()) {
        followedLauncher_ = launcher;
        // Flights and aim belong to the launcher being left, so they go with its subscriptions.
        // The ball count stays: if the old launcher's last ball was 3, the new one's first is 4.
        launched_.Dispose();
        pocketed_.Dispose();
        flights_.clear();
        aimed_ = false;
        if (launcher) {
            engine::Platform* platform = &context.Platform();
            launched_ = launcher->BallLaunched.Subscribe([this, platform](engine::GameObject& ball, float) {
                flights_.push_back({&ball, ++balls_, platform->GetClock().Time()});
                DailySpinMapControllerView* from = followedLauncher_.Get();
                // The exchange clears the flag, so only the first launch after Aim resumes the
                // sweep.
                if (std::exchange(aimed_, false) && from && from->ShootArrowSequence()) from->ShootArrowSequence()->Play();
            });
            pocketed_ = launcher->BallPocketed.Subscribe([this](int, engine::GameObject& ball) {
                for (auto it = flights_.begin(); it != flights_.end(); ++it)
                    if (it->ball == &ball) {
                        // The payout line below takes its ball number from here, so a ball's
                        // pocket event has to come before its payment.
                        paidBall_ = it->number;
                        flights_.erase(it);
                        return;
                    }
            });
        }
    }
    ViewManager* views = RunningViews();
    DailySpinPanelView* panel = views ? views->DailySpinPanelView.Get() : nullptr;
    // The panel is tracked apart from the launcher, as either can change alone. An unchanged panel
    // keeps its subscription, which avoids logging a payout twice.
    if (panel == followedPanel_.Get()) return;
    followedPanel_ = panel;
    paid_.Dispose();
    if (!panel) return;
    paid_ = panel->BallPaid.Subscribe([this](const DailySpinPanelView::Payout& p) {
        // A bonus is written as type:amount, and a payout without one as "none".
        const std::string bonus = p.Bonus ? fmt::format("{}:{}", p.Bonus->RewardType, p.Bonus->RewardAmount) : "none";
        engine::Log::Info("daily spin ball {}: spin {}, mode {}, pocket {}, amount {}, multiplier {}, paid {}, bonus {}",
                          paidBall_, p.PremiumSpin ? "premium" : "free", p.PremiumMode ? "premium" : "normal", p.Pocket,
                          p.Amount, p.Multiplier, p.Paid, bonus);
    });
}

}  // namespace kvx::script
