#pragma once
// The daily spin of a scripted run (every run, beside the ledger): one line per ball at its payout,
//
//   daily spin ball 2: spin free, mode normal, pocket 3, amount 1540, multiplier 5, paid 7700, bonus Coin:500
//
// (the balls counted from the run's start; the spin the ball cost; the panel's mode; the pocket's amount
// with the premium multiplier applied; the sum of the multiplier bumpers the ball touched, 0 for none; the
// coins paid; the bonus row the ball took, or none), and a failure of the run when a launched ball has not
// reached a pocket 60 s of game time after its launch. The script's aim of the daily-spin arrow holds the
// arrow's swing until the next launch.

#include "devtools/script/ScriptContext.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace kvx {
class DailySpinMapControllerView;
class DailySpinPanelView;
}

namespace kvx::script {

// The daily-spin launcher of the loaded "DailySpin" scene; none while it is not loaded.
DailySpinMapControllerView* DailySpinLauncher();

class DailySpinLog final : public ScriptWatch {
public:
    // Seconds of game time a launched ball may take to reach a pocket before the run fails.
    static constexpr double kStuckBallSeconds = 60;

    // The arrow stopped at `degrees` until the next launch, then swinging on.
    void Aim(DailySpinMapControllerView& launcher, float degrees);
    std::optional<std::string> Poll(ScriptContext& context) override;
    // Subscribes to the launcher and the panel of the daily spin loaded now.
    void Follow(ScriptContext& context);

private:
    struct Flight {
        engine::Ref<engine::GameObject> ball;
        int number = 0;
        double launchTime = 0;
    };

    engine::Ref<DailySpinMapControllerView> followedLauncher_;
    engine::Ref<DailySpinPanelView> followedPanel_;
    engine::Subscription launched_, pocketed_, paid_;
    std::vector<Flight> flights_;
    int balls_ = 0;
    int paidBall_ = 0;  // the ball of the last payout
    bool aimed_ = false;
};

}  // namespace kvx::script
