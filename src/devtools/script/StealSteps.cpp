// What scripts do in the steal mode:
//   open-steal BALLS     opens a steal of BALLS balls on the next steal target, as a "Steal" pocket does
//                        (ViewManager.OpenStealMap)
//   steal-launch [all]   presses and releases the steal panel's launch button (a tap); with `all` it
//                        presses again whenever the ball waits at the launcher, until the steal has ended
//                        (time-out 120 s)
//   probes               steal-balls (the balls left), steal-ball ("waiting" while the ball waits at the
//                        launcher, "ended" once the steal has ended, else "away"), steal-coin (the coins
//                        of the stolen weight), steal-weight ("stolen/total")
//
// The first of these steps starts the steal log: one line per ball when it leaves the board, "steal ball
// N: angle A, hits [node ids], stolen S of T, coins C, balls left B", and once the steal has ended "steal
// ended: player P (NAME), stolen S of T, coins C, paid R". It fails the run when a launch does not lower
// the count by one, or when the coins shown differ from trunc(offer x stolen / total).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "framework/SC.h"
#include "map/board/MapView.h"
#include "map/steal/StealControllerView.h"
#include "map/steal/StealPanelView.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

namespace kvx::script {

namespace {

constexpr double kPlayTimeoutSeconds = 120;

ViewManager* Views() {
    std::shared_ptr<ViewManager> views;
    return tavro::SC::TryResolve(views) ? views.get() : nullptr;
}

StealControllerView* Controller() {
    ViewManager* views = Views();
    return views ? views->StealControllerView.Get() : nullptr;
}

StealPanelView* Panel() {
    ViewManager* views = Views();
    return views ? views->StealPanelView.Get() : nullptr;
}

class StealLog final : public ScriptWatch {
public:
    std::optional<std::string> Poll(ScriptContext&) override {
        Follow();
        StealControllerView* controller = followed_.Get();
        // The count a launch starts from: the one shown while the ball waits.
        if (controller && controller->HasBall()) balls_ = controller->RemainBallCount();
        if (controller && controller->Ended() && !endLogged_) {
            endLogged_ = true;
            StealPanelView* panel = Panel();
            const auto& info = controller->GetStealMapInfo();
            engine::Log::Info("steal ended: player {} ({}), stolen {} of {}, coins {}, paid {}",
                              info ? info->TargetPlayerId : 0,
                              info && info->TargetPlayer ? info->TargetPlayer->Name : std::string(),
                              controller->GetStealWeight(), controller->GetTotalStealWeight(),
                              panel ? panel->_currentStealCoin : 0, panel ? panel->_resultStealCoin : 0);
        }
        return std::exchange(failure_, std::nullopt);
    }

    // Subscribes to the steal launcher and the board loaded now.
    void Follow() {
        StealControllerView* controller = Controller();
        if (controller == followed_.Get()) return;
        followed_ = controller;
        launched_.Dispose();
        despawned_.Dispose();
        hit_.Dispose();
        endLogged_ = false;
        hits_.clear();
        if (!controller) return;
        launched_ = controller->BallLaunched.Subscribe([this](engine::GameObject&, float angle) { OnLaunched(angle); });
        despawned_ = controller->BallDespawned.Subscribe([this](engine::GameObject&) { OnDespawned(); });
        ViewManager* views = Views();
        if (MapView* board = views ? views->MapView.Get() : nullptr)
            hit_ = board->NodeHit.Subscribe([this](int nodeId, engine::GameObject&) { hits_.push_back(nodeId); });
    }

private:
    void OnLaunched(float angle) {
        StealControllerView* controller = followed_.Get();
        ++shots_;
        angle_ = angle;
        hits_.clear();
        if (controller->RemainBallCount() != balls_ - 1 && !failure_)
            failure_ = fmt::format("steal shot {}: the balls left went from {} to {}", shots_, balls_,
                                   controller->RemainBallCount());
        balls_ = controller->RemainBallCount();
    }

    void OnDespawned() {
        StealControllerView* controller = followed_.Get();
        StealPanelView* panel = Panel();
        const int stolen = controller->GetStealWeight(), total = controller->GetTotalStealWeight();
        const auto& info = controller->GetStealMapInfo();
        const std::int64_t expected = StealPanelView::StealCoinOf(info ? info->TargetStealCoin : 0, stolen, total);
        const std::int64_t shown = panel ? panel->_currentStealCoin : -1;
        engine::Log::Info("steal ball {}: angle {:.1f}, hits [{}], stolen {} of {}, coins {}, balls left {}", shots_,
                          angle_, fmt::join(hits_, ", "), stolen, total, shown, controller->RemainBallCount());
        if (shown != expected && !failure_)
            failure_ = fmt::format("steal ball {}: the coins read {}, not trunc({} x {} / {}) = {}", shots_, shown,
                                   info ? info->TargetStealCoin : 0, stolen, total, expected);
    }

    engine::Ref<StealControllerView> followed_;
    engine::Subscription launched_, despawned_, hit_;
    std::optional<std::string> failure_;
    std::vector<int> hits_;
    int shots_ = 0;
    int balls_ = 0;
    float angle_ = 0;
    bool endLogged_ = false;
};

// The screen point of the launch button, or none.
std::optional<engine::Vec2> LaunchButtonPoint(ScriptContext& context) {
    StealPanelView* panel = Panel();
    if (!panel || !panel->LaunchUp) return std::nullopt;
    return engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), panel->LaunchUp->Path());
}

// Taps the launch button once, or with `all` whenever the ball waits, until the steal has ended.
class LaunchStep final : public Step {
public:
    explicit LaunchStep(bool all) : all_(all) {}

    StepResult Poll(ScriptContext& context) override {
        context.Watch<StealLog>().Follow();
        StealControllerView* controller = Controller();
        if (!controller) return StepResult::Stop("no steal launcher is loaded");
        engine::ScriptedInput& input = engine::Input::Of(context.Platform()).Script();
        const double now = context.Platform().GetClock().UnscaledTime();
        if (!started_) {
            started_ = true;
            start_ = now;
            return Tap(context, input, *controller);
        }
        if (!input.Idle()) return StepResult::Running();
        if (!all_) return StepResult::Passed(Detail(*controller));
        if (controller->Ended()) return StepResult::Passed(fmt::format("{} presses, the steal has ended", presses_));
        if (now - start_ > kPlayTimeoutSeconds)
            return StepResult::Stop(fmt::format("timed out after {} s: the steal has not ended", kPlayTimeoutSeconds));
        if (controller->HasBall()) return Tap(context, input, *controller);
        return StepResult::Running();
    }

private:
    StepResult Tap(ScriptContext& context, engine::ScriptedInput& input, StealControllerView& controller) {
        const auto point = LaunchButtonPoint(context);
        if (!point) return StepResult::Stop("the steal panel's launch button is not shown");
        before_ = controller.RemainBallCount();
        input.Tap(*point);
        ++presses_;
        return StepResult::Running();
    }

    std::string Detail(const StealControllerView& controller) const {
        return controller.RemainBallCount() == before_ ? "nothing launched"
                                                       : fmt::format("balls left {}", controller.RemainBallCount());
    }

    bool all_;
    bool started_ = false;
    double start_ = 0;
    int presses_ = 0;
    int before_ = 0;
};

ProbeReading WithController(const std::function<std::string(StealControllerView&)>& read) {
    StealControllerView* controller = Controller();
    if (!controller) return ProbeReading::Unreadable("no steal launcher is loaded");
    return ProbeReading::Of(read(*controller));
}

}  // namespace

void AddStealSteps(StepRegistry& registry) {
    registry.AddStep("open-steal", "open-steal BALLS", [](StepArgs& args) {
        const auto balls = static_cast<int>(args.Integer("BALLS"));
        args.End();
        return Do([balls](ScriptContext& context) {
            ViewManager* views = Views();
            if (!views) return StepResult::Stop("the view manager has not started");
            context.Watch<StealLog>();
            views->OpenStealMap(views->CurrentMapId, balls);
            return StepResult::Passed();
        });
    });
    registry.AddStep("steal-launch", "steal-launch [all]", [](StepArgs& args) -> std::unique_ptr<Step> {
        const bool all = args.Keyword("all");
        args.End();
        return std::make_unique<LaunchStep>(all);
    });
    registry.AddProbe("steal-balls", "steal-balls", false, [](ScriptContext&, const std::string&) {
        return WithController([](StealControllerView& c) { return std::to_string(c.RemainBallCount()); });
    });
    registry.AddProbe("steal-ball", "steal-ball", false, [](ScriptContext&, const std::string&) {
        return WithController([](StealControllerView& c) -> std::string {
            return c.Ended() ? "ended" : c.HasBall() ? "waiting" : "away";
        });
    });
    registry.AddProbe("steal-coin", "steal-coin", false, [](ScriptContext&, const std::string&) {
        StealPanelView* panel = Panel();
        if (!panel) return ProbeReading::Unreadable("no steal panel is loaded");
        return ProbeReading::Of(std::to_string(panel->_currentStealCoin));
    });
    registry.AddProbe("steal-weight", "steal-weight", false, [](ScriptContext&, const std::string&) {
        return WithController([](StealControllerView& c) {
            return fmt::format("{}/{}", c.GetStealWeight(), c.GetTotalStealWeight());
        });
    });
}

}  // namespace kvx::script
