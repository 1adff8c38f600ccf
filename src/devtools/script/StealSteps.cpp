// The steal mode as scripts play it, and the steal log (group "steal" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptViews.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptHttpClient.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "framework/SC.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kvx::script {

namespace {

// Lets a script open the steal mode, press its launch button and read its state, while a watch
// logs and checks the visit. Steps and probes look the launcher and the panel up again at each
// use, since their scene comes and goes. The log works on two paths: its polls follow the
// transition and the end of the steal, and its subscriptions to launcher and board events gather
// hits and check ball counts and coins. A mismatch found in an event waits in the log until its
// next poll returns it. This limit, in real seconds, bounds "steal-launch all".
constexpr double kPlayTimeoutSeconds = 120;

// Null both when no view manager is registered and when it has no steal launcher; callers treat
// the two alike, as not loaded.
StealControllerView* Controller() {
    ViewManager* views = RunningViews();
    return views ? views->StealControllerView.Get() : nullptr;
}

// Looked up apart from the launcher, so a caller may have one without the other and must test for
// null itself.
StealPanelView* Panel() {
    ViewManager* views = RunningViews();
    return views ? views->StealPanelView.Get() : nullptr;
}

// Follows one steal launcher at a time. Poll() and the event handlers share the members below: the
// handlers record what a ball did, and Poll() keeps the count the next launch is measured against.
// Only one failure is held at a time; another found before it is reported is dropped.
class StealLog final : public ScriptWatch {
public:
    // The connectivity check is noticed by the request count of this path going up.
    static constexpr std::string_view kCheckPath = "/kvx/check.txt";

    // Follow() runs first so that the ball count and the end state below are read from the
    // launcher loaded in this frame. An empty answer means nothing has gone wrong since the last
    // poll.
    std::optional<std::string> Poll(ScriptContext& context) override {
        Follow();
        FollowTransition(context);
        StealControllerView* controller = followed_.Get();
        // The count a launch starts from: the one shown while the ball waits.
        if (controller && controller->HasBall()) balls_ = controller->RemainBallCount();
        // Ended() can hold for many polls; endLogged_ keeps this to one line per launcher.
        if (controller && controller->Ended() && !endLogged_) {
            endLogged_ = true;
            StealPanelView* panel = Panel();
            const auto& info = controller->GetStealMapInfo();
            const int code = controller->GetResultNodeWeightSequence();
            engine::Log::Info("steal ended: player {} ({}), stolen {} of {}, coins {}, paid {}, node-weight code {}",
                              info ? info->TargetPlayerId : 0,
                              info && info->TargetPlayer ? info->TargetPlayer->Name : std::string(),
                              controller->GetStealWeight(), controller->GetTotalStealWeight(),
                              panel ? panel->_currentStealCoin : 0, panel ? panel->_resultStealCoin : 0, code);
            // By the limit given in the group's text, 899999999 fails and 900000000 passes.
            if (code < StealControllerView::kSequenceStart && !failure_)
                failure_ = fmt::format("the node-weight code {} is below {}", code, StealControllerView::kSequenceStart);
        }
        // Reading the failure also clears it, so it is reported once and the slot is free for the
        // next one.
        return std::exchange(failure_, std::nullopt);
    }

    // Subscribes to the steal launcher and the board loaded now.
    void Follow() {
        StealControllerView* controller = Controller();
        // Makes repeated calls harmless: with the same launcher, or none both times, nothing is
        // subscribed twice and the gathered hits stay.
        if (controller == followed_.Get()) return;
        followed_ = controller;
        // The old subscriptions go before new ones are made, and also when no launcher is left, so
        // events of a former launcher no longer reach this log.
        launched_.Dispose();
        despawned_.Dispose();
        hit_.Dispose();
        endLogged_ = false;
        hits_.clear();
        if (!controller) return;
        // The handlers capture this, so the subscriptions must not outlive the watch.
        launched_ = controller->BallLaunched.Subscribe([this](engine::GameObject&, float angle) { OnLaunched(angle); });
        despawned_ = controller->BallDespawned.Subscribe([this](engine::GameObject&) { OnDespawned(); });
        ViewManager* views = RunningViews();
        // The board is looked up only when the launcher changes, so it must be loaded by then for
        // its hits to be listed.
        if (MapView* board = views ? views->MapView.Get() : nullptr)
            hit_ = board->NodeHit.Subscribe([this](int nodeId, engine::GameObject&) { hits_.push_back(nodeId); });
    }

private:
    // The moments of one steal transition, in seconds of real time; none until seen.
    struct Timeline {
        // Start of the cover, from which the check and the scene load are timed.
        double cover = 0;
        // Requests counted before the cover began, so that an earlier check is not taken for this
        // transition's.
        int checksBefore = 0;
        // Each flag is set when its line is logged, which keeps the line from repeating on later
        // polls.
        bool checked = false, loaded = false, bubble = false, setUp = false, layerOff = false, uncovered = false;
        // First poll that saw the black overlay after the bubble; the last three lines are timed
        // from it.
        std::optional<double> blackOut;
    };

    // Samples the two overlays once per poll and logs each change the first time it is seen, so a
    // moment is only as exact as the frame it was polled in. The stages are gated: the bubble
    // counts only after the scene has loaded, and the black-out only after the bubble.
    void FollowTransition(ScriptContext& context) {
        ViewManager* views = RunningViews();
        GameOverlayView* overlay = views ? views->GameOverlayView.Get() : nullptr;
        if (!overlay || !overlay->StealTransitionOverlay) return;
        const double now = context.Platform().GetClock().UnscaledTime();
        const bool layer = overlay->StealTransitionOverlay->GetGameObject().ActiveSelf();
        const bool black = overlay->ColorTransitionOverlay && overlay->ColorTransitionOverlay->GetGameObject().ActiveSelf();
        // The layer was off at the last poll and is on now. A new cover replaces a timeline that
        // was never finished.
        if (layer && !layerShown_) {
            timeline_ = Timeline{now, context.Http().RequestCount(kCheckPath)};
            engine::Log::Info("steal transition: the cover begins");
        }
        // Stored before the return below, so that the next cover is noticed even while no timeline
        // is running.
        layerShown_ = layer;
        if (!timeline_) return;
        Timeline& t = *timeline_;
        // Rounds to a tenth: from 12.00 to 13.27 is 1.27, times ten 12.7, rounded 13, giving 1.3.
        auto since = [now](double from) { return std::round((now - from) * 10) / 10; };
        if (!t.checked && context.Http().RequestCount(kCheckPath) > t.checksBefore) {
            t.checked = true;
            engine::Log::Info("steal transition: the connectivity check asked {:.1f} s after the cover began", since(t.cover));
        }
        StealControllerView* controller = views->StealControllerView.Get();
        if (!t.loaded && controller) {
            t.loaded = true;
            engine::Log::Info("steal transition: the steal scene loaded {:.1f} s after the cover began", since(t.cover));
        }
        // Waits for full opacity, so the line tells what the bubble holds once it has faded in.
        if (t.loaded && !t.bubble && overlay->StealTargetBubble && overlay->StealTargetBubble->Alpha() >= 1) {
            t.bubble = true;
            const auto& icon = overlay->StealTargetIcon ? overlay->StealTargetIcon->GetSprite() : nullptr;
            engine::Log::Info("steal transition: the bubble shows {}, {}, {}",
                              overlay->StealTargetNameText ? overlay->StealTargetNameText->GetText() : "",
                              icon ? icon->name : "none",
                              overlay->StealTargetCoinText ? overlay->StealTargetCoinText->GetText() : "");
        }
        // A black overlay seen before the bubble is not taken for this transition's black-out.
        if (!t.bubble) return;
        if (!t.blackOut && black) t.blackOut = now;
        if (!t.blackOut) return;
        // Ended() counts too, so a steal that is over before a waiting ball was seen still gets
        // its line.
        if (!t.setUp && controller && (controller->HasBall() || controller->Ended())) {
            t.setUp = true;
            engine::Log::Info("steal transition: the steal mode set up {:.1f} s into the black-out", since(*t.blackOut));
        }
        if (!t.layerOff && !layer) {
            t.layerOff = true;
            engine::Log::Info("steal transition: the steal layer off {:.1f} s into the black-out", since(*t.blackOut));
        }
        // Cannot happen in the poll that starts the black-out, since black is true there.
        if (!t.uncovered && !black) {
            t.uncovered = true;
            engine::Log::Info("steal transition: the board uncovered {:.1f} s into the black-out", since(*t.blackOut));
            // t refers into timeline_, so nothing may use it after this. Lines not logged by now
            // are dropped with the timeline.
            timeline_.reset();
        }
    }

    // Relies on the launcher having lowered its count before it raises the event. The hits are
    // cleared here so that the list belongs to the ball now in play.
    void OnLaunched(float angle) {
        StealControllerView* controller = followed_.Get();
        ++shots_;
        angle_ = angle;
        hits_.clear();
        // With balls_ at 3, a count of 2 is right, while 3 or 1 is a failure.
        if (controller->RemainBallCount() != balls_ - 1 && !failure_)
            failure_ = fmt::format("steal shot {}: the balls left went from {} to {}", shots_, balls_,
                                   controller->RemainBallCount());
        // Taken over even after a mismatch, so the next launch is measured from the real count and
        // one fault does not repeat itself.
        balls_ = controller->RemainBallCount();
    }

    // Compares the coins the panel holds with StealCoinOf() for the same offer and weights, so the
    // panel must have been updated before the event is raised. By the formula in the failure text,
    // an offer of 1000 with 3 of 7 stolen gives 428.
    void OnDespawned() {
        StealControllerView* controller = followed_.Get();
        StealPanelView* panel = Panel();
        const int stolen = controller->GetStealWeight(), total = controller->GetTotalStealWeight();
        const auto& info = controller->GetStealMapInfo();
        const std::int64_t expected = StealPanelView::StealCoinOf(info ? info->TargetStealCoin : 0, stolen, total);
        // Without a panel, -1 cannot equal an amount of zero or more, so a missing panel is
        // reported as a mismatch.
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
    std::optional<Timeline> timeline_;
    // The layer's state at the previous poll, for noticing the moment it appears.
    bool layerShown_ = false;
    std::vector<int> hits_;
    // Not reset by Follow(), so the ball numbers run on from one visit to the next.
    int shots_ = 0;
    // The count before the coming launch: refreshed by polls while the ball waits, and by each
    // launch.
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

    // The first poll taps, and later polls wait until the scripted input has been played out. A
    // single launch then passes with what it saw; with all, the step goes on until the steal has
    // ended.
    StepResult Poll(ScriptContext& context) override {
        // Subscribes the log before the tap, so that it hears the launch even when this step is
        // the one that starts it.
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
        // Tested before the time limit, so a steal that has ended passes even when it is noticed
        // late.
        if (controller->Ended()) return StepResult::Passed(fmt::format("{} presses, the steal has ended", presses_));
        if (now - start_ > kPlayTimeoutSeconds)
            return StepResult::Stop(fmt::format("timed out after {} s: the steal has not ended", kPlayTimeoutSeconds));
        // While a ball is in play nothing is pressed. The first tap above is made without this
        // test.
        if (controller->HasBall()) return Tap(context, input, *controller);
        return StepResult::Running();
    }

private:
    // Finds the button anew for each press. The ball count is noted before the tap is handed over,
    // as Detail() needs the count from before the launch.
    StepResult Tap(ScriptContext& context, engine::ScriptedInput& input, StealControllerView& controller) {
        const auto point = LaunchButtonPoint(context);
        if (!point) return StepResult::Stop("the steal panel's launch button is not shown");
        before_ = controller.RemainBallCount();
        input.Tap(*point);
        // Counts presses, whether or not a ball was launched by them.
        ++presses_;
        return StepResult::Running();
    }

    // With 3 balls before the tap, 2 now reads "balls left 2" and 3 reads "nothing launched". The
    // step passes either way, so a script that needs the launch must check the count itself.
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

// Calls read before it returns, so a probe may capture its argument by reference.
ProbeReading WithController(const std::function<std::string(StealControllerView&)>& read) {
    StealControllerView* controller = Controller();
    if (!controller) return ProbeReading::Unreadable("no steal launcher is loaded");
    return ProbeReading::Of(read(*controller));
}

}  // namespace

void AddStealSteps(StepRegistry& registry) {
    registry.BeginGroup("steal",
                        "The steal log follows each visit; steal-log, open-steal and steal-launch start it. Its "
                        "timeline, in seconds of real time rounded to a tenth: \"steal transition: the cover "
                        "begins\", \"... the connectivity check asked T s after the cover began\", \"... the steal "
                        "scene loaded T s after the cover began\", \"... the bubble shows NAME, ICON, COIN\", \"... "
                        "the steal mode set up T s into the black-out\", \"... the steal layer off T s into the "
                        "black-out\", \"... the board uncovered T s into the black-out\". Then one line per ball when "
                        "it leaves the board, \"steal ball N: angle A, hits [node ids], stolen S of T, coins C, balls "
                        "left B\", and once the steal has ended \"steal ended: player P (NAME), stolen S of T, coins "
                        "C, paid R, node-weight code N\". It fails the run when a launch does not lower the count by "
                        "one, when the coins shown differ from trunc(offer x stolen / total), or when the node-weight "
                        "code is below 900000000.");
    registry.AddStep("steal-log", "steal-log", "start the steal log", [](StepArgs& args) {
        args.End();
        return Do([](ScriptContext& context) {
            context.Watch<StealLog>();
            return StepResult::Passed();
        });
    });
    registry.AddStep("steal-confirm", "steal-confirm",
                     "the steal panel's confirm, as a tap that reaches its button", [](StepArgs& args) {
        args.End();
        return Do([](ScriptContext&) {
            StealPanelView* panel = Panel();
            if (!panel) return StepResult::Stop("no steal panel is loaded");
            // Calls the panel's handler directly, without scripted input, so the button's place on
            // the screen plays no part.
            panel->OnConfirmButtonClick();
            return StepResult::Passed();
        });
    });
    registry.AddStep("open-steal", "open-steal BALLS",
                     "open the steal mode with BALLS balls on the next steal target, as a \"Steal\" pocket does",
                     [](StepArgs& args) {
        const auto balls = static_cast<int>(args.Integer("BALLS"));
        args.End();
        return Do([balls](ScriptContext& context) {
            ViewManager* views = RunningViews();
            if (!views) return StepResult::Stop("the view manager has not started");
            // Started before the map is opened, so that the log sees the cover begin.
            context.Watch<StealLog>();
            // The step passes once the opening has been asked for; a script has to wait for the
            // launcher before it plays.
            views->OpenStealMap(views->CurrentMapId, balls);
            return StepResult::Passed();
        });
    });
    registry.AddStep("steal-launch", "steal-launch [all]",
                     "press and release the steal panel's launch button; with all again whenever the steal ball "
                     "waits, until the steal has ended (time-out 120 s)", [](StepArgs& args) -> std::unique_ptr<Step> {
        const bool all = args.Keyword("all");
        args.End();
        return std::make_unique<LaunchStep>(all);
    });
    registry.AddProbe("steal-balls", "steal-balls", "the balls left", false, [](ScriptContext&, const std::string&) {
        return WithController([](StealControllerView& c) { return std::to_string(c.RemainBallCount()); });
    });
    registry.AddProbe("steal-ball", "steal-ball",
                      "waiting while the steal ball waits at the launcher, ended once the steal has ended, else away",
                      false, [](ScriptContext&, const std::string&) {
        return WithController([](StealControllerView& c) -> std::string {
            // The end is tested first, so "ended" wins over a ball still waiting.
            return c.Ended() ? "ended" : c.HasBall() ? "waiting" : "away";
        });
    });
    registry.AddProbe("steal-coin", "steal-coin",
                      "the coins of the stolen weight", false, [](ScriptContext&, const std::string&) {
        StealPanelView* panel = Panel();
        if (!panel) return ProbeReading::Unreadable("no steal panel is loaded");
        // The panel's own figure, not one worked out again from the weights.
        return ProbeReading::Of(std::to_string(panel->_currentStealCoin));
    });
    registry.AddProbe("steal-count", "steal-count",
                      "the steals the player has made", false, [](ScriptContext& context, const std::string&) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        return ProbeReading::Of(std::to_string(rules->UserStats()->StealCount()));
    });
    registry.AddProbe("node-stolen", "node-stolen NODE",
                      "true once the steal board's building NODE was stolen from, none when it has no such building",
                      true, [](ScriptContext&, const std::string& node) {
        // The launcher is not used, but requiring it keeps the probe unreadable while no steal is
        // loaded, instead of answering from another board.
        return WithController([&node](StealControllerView&) -> std::string {
            ViewManager* views = RunningViews();
            MapView* board = views ? views->MapView.Get() : nullptr;
            // Ids are compared as text, so 7 finds building 7 and 07 finds none. Entries without a
            // view or a user node are passed over.
            if (board)
                for (const auto& view : board->NodeViewList)
                    if (view && view->UserNode && std::to_string(view->UserNode->NodeId()) == node)
                        return view->Stolen ? "true" : "false";
            // An ordinary value rather than an unreadable probe, so a script can expect it.
            return "none";
        });
    });
    registry.AddProbe("steal-weight", "steal-weight",
                      "the stolen and the total steal weight, as stolen/total",
                      false, [](ScriptContext&, const std::string&) {
        return WithController([](StealControllerView& c) {
            return fmt::format("{}/{}", c.GetStealWeight(), c.GetTotalStealWeight());
        });
    });
}

}  // namespace kvx::script
