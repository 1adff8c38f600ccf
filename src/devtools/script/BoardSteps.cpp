// The map board's steps and probes and the shot log (group "board" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/DailySpinLog.h"
#include "devtools/script/ScriptViews.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "framework/SC.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackMapView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvx::script {

namespace {

// Seconds of game time a ball may fly before the run fails.
constexpr double kStuckTurnSeconds = 60;

// Null while no view manager runs or no map launcher is registered with it. Nothing here keeps the
// pointer beyond a call, except ShotLog through a Ref.
MapControllerView* Launcher() {
    ViewManager* views = RunningViews();
    return views ? views->MapControllerView.Get() : nullptr;
}

// Whether the ball waits at the launcher of the daily spin while it is loaded, else at the map's; none
// without either.
std::optional<bool> MapBallWaits() {
    // The daily spin comes first, because the map's launcher may be loaded along with it and would
    // answer for the wrong ball.
    if (DailySpinMapControllerView* spin = DailySpinLauncher()) return spin->HasMapBall();
    if (MapControllerView* launcher = Launcher()) return launcher->HasMapBall();
    return std::nullopt;
}

// Builds the log lines from events. OnLaunched opens a Flight for a ball, NodeHit and OnCounted
// add to it, and OnPocketed logs and removes it. The steps and probes share one log through
// context.Watch, so the numbers they report agree. Follow has to run before anything that may
// launch a ball, as events raised before the subscription are lost.
class ShotLog final : public ScriptWatch {
public:
    // Stops the arrow's sweep at `degrees` until the next map ball is launched.
    void Aim(MapControllerView& launcher, float degrees) {
        // The sweep is paused before the angle is set, since a running sweep would turn the arrow
        // away again on its next update.
        if (const auto& sweep = launcher.ShootArrowSequence()) sweep->Pause();
        if (launcher.ShootArrow) launcher.ShootArrow->SetLocalEulerAngles({0, 0, degrees});
        // Remembered so that OnLaunched knows it has a sweep to set going again.
        aimed_ = true;
    }
    int Shots() const { return shots_; }
    int TurnEnds() const { return turnEnds_; }
    int PocketsReached() const {
        // Counts pockets, not balls: with 3, 0, 1, 0 and 0 balls in the five pockets the result is
        // 2.
        int reached = 0;
        for (const auto& [index, count] : pockets_) reached += count > 0 ? 1 : 0;
        return reached;
    }

    std::optional<std::string> Poll(ScriptContext& context) override {
        // Runs before the time check, so that flights of a launcher that was left are dropped and
        // cannot be reported as stuck.
        Follow(context);
        const double now = context.Platform().GetClock().Time();
        for (const Flight& flight : flights_) {
            // A flight whose ball no longer exists has no position to report and is skipped. The
            // others are measured in game time: a ball launched at 10 s is reported once the clock
            // is past 70 s.
            if (!flight.ball || now - flight.launchTime <= kStuckTurnSeconds) continue;
            const engine::Vec3 at = flight.ball->GetTransform().Position();
            return fmt::format("the turn of {} has not ended {} s of game time after its launch; the ball is at ({:.2f}, {:.2f})",
                               flight.label, kStuckTurnSeconds, at.x, at.y);
        }
        return std::nullopt;
    }

    std::optional<std::string> Finish(ScriptContext&) override {
        // The map is ordered by pocket index, so the line always runs upwards, as in "pockets: 1=3
        // 2=0 3=1 4=0 5=0".
        std::string line = "pockets:";
        for (const auto& [index, count] : pockets_) line += fmt::format(" {}={}", index, count);
        engine::Log::Info(line);
        return std::nullopt;
    }

    // Subscribes to the launcher and the board of the map scene loaded now.
    void Follow(ScriptContext& context) {
        // Called on every poll and again by the steps, so it must be cheap and repeatable:
        // launcher, screen and board are each compared with the one followed so far, and
        // subscriptions change just where that differs.
        MapControllerView* launcher = Launcher();
        ViewManager* views = RunningViews();
        MapView* board = views ? views->MapView.Get() : nullptr;
        if (launcher != followedLauncher_.Get()) {
            followedLauncher_ = launcher;
            // The old handlers go before the new ones are made, so one launch cannot be counted
            // twice.
            launched_.Dispose();
            pocketed_.Dispose();
            // The open flights belong to the launcher being left; no pocket event for them will
            // arrive through the new subscriptions.
            flights_.clear();
            if (launcher) {
                // The handler outlives this call, so it captures the platform and not the context,
                // which is a parameter here.
                engine::Platform* platform = &context.Platform();
                launched_ = launcher->BallLaunched.Subscribe(
                    [this, platform](BallType type, engine::GameObject& ball, float angle) {
                        OnLaunched(*platform, type, ball, angle);
                    });
                pocketed_ = launcher->BallPocketed.Subscribe(
                    [this](int index, BallType type, engine::GameObject& ball) { OnPocketed(index, type, ball); });
            }
        }
        // The map screen is followed apart from the launcher, because its payouts come from a view
        // that may appear or change at another time.
        MapPanelView* screen = views ? views->MapPanelView.Get() : nullptr;
        if (screen != followedScreen_.Get()) {
            followedScreen_ = screen;
            paid_.Dispose();
            frenzyPaid_.Dispose();
            if (screen) {
                // The payout handlers touch no member of the log, so they capture nothing; they
                // read the player's statistics when a payment comes in.
                paid_ = screen->SlotRewardPaid.Subscribe([](const MapPanelView::SlotPayout& p) { LogPayout(p); });
                frenzyPaid_ = screen->FrenzyCoinPaid.Subscribe([](std::int64_t coins) { LogFrenzyCoins(coins); });
            }
        }
        if (board != followedBoard_.Get()) {
            followedBoard_ = board;
            hit_.Dispose();
            counted_.Dispose();
            turnEnded_.Dispose();
            if (board) {
                // The ball is matched by identity. Frenzy balls collect their hits here as well,
                // and a hit by a ball with no open flight is ignored.
                hit_ = board->NodeHit.Subscribe([this](int nodeId, engine::GameObject& ball) {
                    for (Flight& flight : flights_)
                        if (flight.ball == &ball) flight.hits.push_back(nodeId);
                });
                counted_ = board->HitCounted.Subscribe([this](const CountedHit& hit) { OnCounted(hit); });
                PaidByBuildings();  // what was paid before is no hit's
                turnEnded_ = board->TurnEnded.Subscribe([this] { ++turnEnds_; });
            }
        }
    }

private:
    // One ball between its launch and its pocket. The Ref allows for a ball that is destroyed on
    // the way. launchEnergy stays 0 and counted stays empty for a frenzy ball, and its log line
    // shows neither.
    struct Flight {
        engine::Ref<engine::GameObject> ball;
        BallType type = BallType::Map;
        std::string label;
        int launchEnergy = 0;
        float angle = 0;
        double launchTime = 0;
        std::vector<int> hits;
        std::vector<std::string> counted;
    };

    // Only the map ball's hits are counted, and one map ball flies at a time.
    void OnCounted(const CountedHit& hit) {
        // Node 101 at its first of two hits gives "101 1/2"; a paying hit gets the reward and the
        // count left appended below.
        std::string entry = fmt::format("{} {}/{}", hit.NodeId, hit.Count, hit.TriggerHitCount);
        // Asked on unpaid hits too, so that the stored total moves along and a later payment is
        // not credited with older money.
        const std::int64_t paid = PaidByBuildings();
        if (hit.Paid) {
            // Two amounts are shown because they can differ: `paid` is what the rules recorded,
            // RewardAmount what the reward row states. A row of 10 that paid 30 reads "30 of 10".
            entry += fmt::format(" paid {} {} of {}", hit.Paid->NodeRewardType, paid, hit.Paid->RewardAmount);
            if (!hit.CoinTextShown.empty()) entry += fmt::format(" shows \"{}\"", hit.CoinTextShown);
            entry += fmt::format(" now {}", hit.CountAfter);
        }
        // The first map ball in flight gets the entry. Without one, the entry is dropped and no
        // payment line is logged.
        for (Flight& flight : flights_)
            if (flight.type == BallType::Map) {
                if (hit.Paid)
                    engine::Log::Info("building {} pays {} {} in {}", hit.NodeId, hit.Paid->NodeRewardType, paid,
                                      flight.label);
                flight.counted.push_back(std::move(entry));
                // The return has to follow the move: a further pass of the loop would append an
                // emptied string to another flight.
                return;
            }
    }

    // What the rules recorded under "buildings" since the last call, over every balance.
    std::int64_t PaidByBuildings() {
        // Without the rules the answer is 0 and paidSoFar_ is left alone, so the next call that
        // succeeds still covers the whole gap.
        std::shared_ptr<UserService> rules;
        if (!tavro::SC::TryResolve(rules) || !rules) return 0;
        std::int64_t total = 0;
        // Summed over all balances, as a building's reward need not be coins; the difference
        // therefore tells how much was paid, not in which currency.
        for (Balance balance : kBalances) total += rules->CurrencyMoveRecord.Of(balance, MoveSource::Buildings);
        // A total of 130 after an earlier 100 gives 30, and 130 becomes the next starting point.
        // Each call thus uses up what it reports, so calling twice for one hit would give 0 the
        // second time.
        const std::int64_t paid = total - paidSoFar_;
        paidSoFar_ = total;
        return paid;
    }

    void OnLaunched(engine::Platform& platform, BallType type, engine::GameObject& ball, float angle) {
        // The initialisers follow the order of Flight's fields. The label and, for a map ball, the
        // launch energy are filled in below.
        Flight flight{&ball, type, {}, 0, angle, platform.GetClock().Time(), {}, {}};
        // The type is tested first, so a frenzy ball launched in between leaves the aim in force.
        // The exchange clears the flag in the same step, and the sweep is resumed once for each
        // aim.
        if (type == BallType::Map && std::exchange(aimed_, false))
            if (MapControllerView* launcher = followedLauncher_.Get(); launcher && launcher->ShootArrowSequence())
                launcher->ShootArrowSequence()->Play();
        if (type == BallType::Map) {
            // Map balls and frenzy balls are numbered separately, so "shot N" agrees with the
            // shots probe however many frenzy balls fly.
            flight.label = fmt::format("shot {}", ++shots_);
            std::shared_ptr<UserService> rules;
            // Read at the launch, because the setting may have changed by the time the ball
            // reaches a pocket and the line is written.
            if (tavro::SC::TryResolve(rules) && rules) flight.launchEnergy = rules->UserData()->LaunchEnergy();
        } else {
            flight.label = fmt::format("frenzy ball {}", ++frenzyBalls_);
        }
        flights_.push_back(std::move(flight));
    }

    void OnPocketed(int index, BallType type, engine::GameObject& ball) {
        for (auto it = flights_.begin(); it != flights_.end(); ++it) {
            // Several balls can be in flight during a frenzy, and they may drop in another order
            // than they were launched.
            if (it->ball != &ball) continue;
            if (type == BallType::Map) {
                // The shot's coins as the rules counted them (LaunchBall starts them again at 0).
                std::shared_ptr<UserService> rules;
                // Read when the ball drops, before a next launch resets the sum; 0 stands in when
                // the rules cannot be resolved.
                const std::int64_t coins = tavro::SC::TryResolve(rules) && rules ? rules->ShootEarnCoin : 0;
                engine::Log::Info("{}: launch energy {}, angle {:.1f}, hits [{}], pocket {}, counted [{}], ShootEarnCoin {}",
                                  it->label, it->launchEnergy, it->angle, fmt::join(it->hits, ", "), index,
                                  fmt::join(it->counted, ", "), coins);
                // Frenzy balls are left out, so the closing pockets line and pockets-reached speak
                // of map balls alone.
                ++pockets_[index];
            } else {
                engine::Log::Info("{}: hits [{}], pocket {}", it->label, fmt::join(it->hits, ", "), index);
            }
            // Erased after the line is logged, since the text is built from the flight. The erase
            // invalidates the iterator, so the loop must be left right away.
            flights_.erase(it);
            return;
        }
    }

    // The player's lifetime count from the rules, not shots_, which starts at 0 with the log; the
    // ledger lines and the "shot N" lines can therefore carry different numbers for one ball.
    static int ShotCount() {
        std::shared_ptr<UserService> rules;
        return tavro::SC::TryResolve(rules) && rules ? rules->UserStats()->ShootCount() : 0;
    }
    static void LogPayout(const MapPanelView::SlotPayout& p) {
        engine::Log::Info("ledger: slot reward of shot {}: pocket {}, slot {}, rarity {}, {} {}, final {}, launch energy {}",
                          ShotCount(), p.Pocket, p.Slot, p.Rarity, p.Type, p.Amount, p.FinalAmount, p.LaunchEnergy);
    }
    static void LogFrenzyCoins(std::int64_t coins) {
        std::shared_ptr<UserService> rules;
        // Like the shot number, this is the player's own count and falls back to 0 without the
        // rules.
        const int frenzies = tavro::SC::TryResolve(rules) && rules ? rules->UserStats()->FrenzyCount() : 0;
        engine::Log::Info("ledger: frenzy {} paid {} coins", frenzies, coins);
    }

    engine::Ref<MapControllerView> followedLauncher_;
    engine::Ref<MapView> followedBoard_;
    engine::Ref<MapPanelView> followedScreen_;
    engine::Subscription launched_, pocketed_, hit_, counted_, turnEnded_, paid_, frenzyPaid_;
    // The total under buildings at the last call of PaidByBuildings, not the amount paid during
    // this run.
    std::int64_t paidSoFar_ = 0;
    std::vector<Flight> flights_;
    // All five pockets are entered with 0, so the closing line names those that no ball reached.
    std::map<int, int> pockets_{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    int shots_ = 0;
    int frenzyBalls_ = 0;
    int turnEnds_ = 0;
    bool aimed_ = false;
};

// A step on the map launcher, with the shot log following it; it fails while no map is loaded.
std::unique_ptr<Step> OnLauncher(std::function<StepResult(ScriptContext&, MapControllerView&, ShotLog&)> action) {
    return Do([action = std::move(action)](ScriptContext& context) {
        ShotLog& log = context.Watch<ShotLog>();
        // Done before the action runs, so a launch raised inside it is already counted and Launch
        // can compare the numbers.
        log.Follow(context);
        MapControllerView* launcher = Launcher();
        if (!launcher) return StepResult::Failed("no map launcher is loaded");
        return action(context, *launcher, log);
    });
}

// The launch of the waiting map ball by the launcher itself (automatic shooting switched on).
StepResult Launch(MapControllerView& launcher, ShotLog& log) {
    // The count is taken before and after the call, which works because BallLaunched reaches the
    // log while CheckLaunchMapBall is still running. A launcher that declines to launch leaves it
    // unchanged; the step passes then too and says so.
    const int before = log.Shots();
    launcher.CheckLaunchMapBall();
    return StepResult::Passed(log.Shots() > before ? fmt::format("shot {}", log.Shots()) : "nothing launched");
}

// A press of a button of the map screen (`button` picks it), released at once or after `holdSeconds`:
// queued on the scripted input at the first poll, passed once the input has played it.
class ButtonStep final : public Step {
public:
    using Pick = engine::GameObject* (*)(MapPanelView&);

    ButtonStep(Pick pick, std::string what, std::optional<double> holdSeconds)
        : pick_(pick), what_(std::move(what)), holdSeconds_(holdSeconds) {}

    // The first poll finds the button and queues the press; later polls wait for the input and
    // then compare the shot count. The stops lie before queued_ is set, so nothing has been
    // pressed when the step ends with one of them.
    StepResult Poll(ScriptContext& context) override {
        engine::ScriptedInput& input = engine::Input::Of(context.Platform()).Script();
        if (!queued_) {
            ShotLog& log = context.Watch<ShotLog>();
            // Subscribed before the press is played, otherwise the launch it causes could be
            // missed.
            log.Follow(context);
            ViewManager* views = RunningViews();
            if (!Launcher()) return StepResult::Stop("no map launcher is loaded");
            MapPanelView* panel = views ? views->MapPanelView.Get() : nullptr;
            // The panel is checked for null before pick_ is called, as the pick takes a reference.
            // A panel that is loaded but not showing counts as having no button.
            engine::GameObject* button = panel && panel->IsShowing() ? pick_(*panel) : nullptr;
            if (!button) return StepResult::Stop(fmt::format("no map screen shows its {}", what_));
            // The press goes to a screen position and not to the button object, so it passes
            // through the same input handling as a player's finger.
            std::optional<engine::Vec2> at =
                engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), button->Path());
            if (!at) return StepResult::Stop(fmt::format("the {} is not on the screen", what_));
            if (holdSeconds_)
                input.Hold(*at, *holdSeconds_);
            else
                input.Tap(*at);
            // Taken while the press is still waiting in the queue. If 4 shots were logged before
            // and 5 afterwards, the step reports "shot 5".
            before_ = log.Shots();
            queued_ = true;
        }
        // Idle covers everything on the shared scripted input, so other presses queued there are
        // waited for as well.
        if (!input.Idle()) return StepResult::Running();
        const int shots = context.Watch<ShotLog>().Shots();
        // Frenzy balls do not add to the count, so a frenzy-launch that worked also reads "no map
        // ball launched". The step passes in both cases.
        return StepResult::Passed(shots > before_ ? fmt::format("shot {}", shots) : "no map ball launched");
    }

private:
    Pick pick_;
    std::string what_;
    std::optional<double> holdSeconds_;
    bool queued_ = false;
    int before_ = 0;
};

// Null when the panel has no such button assigned; ButtonStep stops with its message then.
engine::GameObject* ShootButton(MapPanelView& panel) {
    return panel.LaunchButtonBase ? &panel.LaunchButtonBase->GetGameObject() : nullptr;
}

engine::GameObject* FrenzyShootButton(MapPanelView& panel) {
    return panel.FrenzyLaunchButtonBase ? &panel.FrenzyLaunchButtonBase->GetGameObject() : nullptr;
}

// Plays on through what automatic shooting leaves to the player: an attack's first aim is tapped once
// its aims show; an attack or steal panel is confirmed (a tap of its confirm button) once it has shown
// for a while, as the scene transition uncovers it first, and again every while as long as it still
// shows; during a frenzy the frenzy shoot button is tapped whenever a frenzy ball waits, and in a steal
// the steal launch button whenever the steal ball waits.
class Autoplay final : public ScriptWatch {
public:
    // Both intervals are measured in unscaled time, so a faster or slower game time does not
    // change how often the taps come.
    static constexpr double kConfirmEverySeconds = 2;
    static constexpr double kFrenzyTapEverySeconds = 0.3;
    // Set by the autoplay step. The watch stays in place when switched off, and its Poll then
    // returns at once.
    bool on = false;

    std::optional<std::string> Poll(ScriptContext& context) override {
        ViewManager* views = RunningViews();
        engine::ScriptedInput& input = engine::Input::Of(context.Platform()).Script();
        const double now = context.Platform().GetClock().UnscaledTime();
        // Nothing new is queued while an earlier press is still being played, be it the script's
        // own or one of this watch.
        if (!on || !views || !input.Idle()) return std::nullopt;
        ConfirmVisit(*views, input, now);
        TapFrenzy(context, *views, input, now);
        LaunchStealBall(context, *views, input);
        return std::nullopt;
    }

private:
    void ConfirmVisit(ViewManager& views, engine::ScriptedInput& input, double now) {
        BasePanelView* panel = nullptr;
        // The steal panel is looked at second and so wins if both should show at once.
        if (views.AttackPanelView && views.AttackPanelView->IsShowing()) panel = views.AttackPanelView.Get();
        if (views.StealPanelView && views.StealPanelView->IsShowing()) panel = views.StealPanelView.Get();
        // A change of panel restarts the timer, including the change to none. A panel first seen
        // at 10.0 s is acted on from 12.0 s and, while it still shows, again from 14.0 s.
        if (panel != shown_.Get()) {
            shown_ = panel;
            lastConfirm_ = now;
        }
        if (!panel || now - lastConfirm_ < kConfirmEverySeconds) return;
        // The aim goes before the confirm button, since the attack has to be made first. Its tap
        // restarts the timer, which leaves 2 s before the panel is looked at again.
        if (StrikeAim(views, input)) {
            lastConfirm_ = now;
            return;
        }
        // The button is found by "Confirm" in its object name, so renaming it in the scene would
        // end the automatic confirming. If none is found the timer is left as it is and the search
        // is repeated at the next poll.
        for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>()) {
            if (button->GetGameObject().Name().find("Confirm") == std::string::npos) continue;
            input.TapObject(button->GetGameObject().Path());
            lastConfirm_ = now;
            engine::Log::Info("script: confirming the {} panel", panel->GetGameObject().Name());
            return;
        }
    }

    // An attack waits for its tap: the first aim shown is tapped.
    static bool StrikeAim(ViewManager& views, engine::ScriptedInput& input) {
        AttackControllerView* controller = views.AttackControllerView.Get();
        AttackMapView* board = controller ? controller->MapView() : nullptr;
        engine::Camera* camera = controller ? engine::Camera::Main(controller->GetPlatform()) : nullptr;
        // False here sends ConfirmVisit on to the confirm button. That is the case for a steal,
        // which has no attack controller, and for an attack already under way or without aims.
        if (!board || !camera || controller->IsAttacking() || board->AttackAims().empty()) return false;
        const auto& aim = board->AttackAims().front();
        if (!aim) return false;
        // The aim lives in the world and not on a canvas, so its position goes through the main
        // camera to become a screen point.
        const engine::Vec3 screen = camera->WorldToScreenPoint(aim->GetTransform().Position());
        input.Tap({screen.x, screen.y});
        engine::Log::Info("script: attacking building {}", aim->NodeId);
        return true;
    }

    void TapFrenzy(ScriptContext& context, ViewManager& views, engine::ScriptedInput& input, double now) {
        MapPanelView* panel = views.MapPanelView.Get();
        MapControllerView* launcher = views.MapControllerView.Get();
        // Requires a waiting frenzy ball, so the button is left alone between balls; the interval
        // limits the taps to about three a second.
        if (!panel || !launcher || !launcher->SpawnedFrenzyBall() || now - lastFrenzyTap_ < kFrenzyTapEverySeconds) return;
        engine::GameObject* button = FrenzyShootButton(*panel);
        if (!button || !button->ActiveInHierarchy()) return;
        // The time is noted only when a tap was queued; a button that is off the screen for the
        // moment is tried again at the next poll.
        if (auto at = engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), button->Path())) {
            input.Tap(*at);
            lastFrenzyTap_ = now;
        }
    }

    void LaunchStealBall(ScriptContext& context, ViewManager& views, engine::ScriptedInput& input) {
        StealControllerView* launcher = views.StealControllerView.Get();
        StealPanelView* panel = views.StealPanelView.Get();
        // Idle is asked again because the two calls before this one may have queued a tap in the
        // same poll. No interval is needed: the tap itself keeps the input busy, and HasBall turns
        // false once the ball is gone.
        if (!launcher || !launcher->HasBall() || !panel || !panel->LaunchUp || !input.Idle()) return;
        if (auto at = engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), panel->LaunchUp->Path())) input.Tap(*at);
    }

    engine::Ref<BasePanelView> shown_;
    double lastConfirm_ = 0;
    double lastFrenzyTap_ = 0;
};

}  // namespace

void AddBoardSteps(StepRegistry& registry) {
    registry.BeginGroup("board",
                        "The map screen's steps. launch, frenzy-launch, aim, auto and the probes shots, turn-ends and "
                        "pockets-reached start the shot log: one line per map ball when it drops through a pocket, "
                        "\"shot N: launch energy E, angle A, hits [node ids], pocket P, counted [...], ShootEarnCoin "
                        "C\" (N counts the shots of the run; the hits are the buildings it touched, in order; C the "
                        "coins the rules counted for the shot), and at the end of the run \"pockets: 1=a 2=b 3=c 4=d "
                        "5=e\". Each hit a building counted towards its reward is one entry of counted, in order: "
                        "\"101 1/2\" (the count it reached of the trigger count), and for a hit that paid \"101 2/2 "
                        "paid Coin 30 of 10 shows \\\"30\\\" now 0\": the reward's type, what the rules recorded as "
                        "paid under buildings, the reward row's amount, the coin text shown (none for other rewards) "
                        "and the count left. A payment is also logged when it happens, \"building 101 pays Coin 30 in "
                        "shot N\", so a script can wait for it. A frenzy ball's line is \"frenzy ball N: hits [node "
                        "ids], pocket P\". The ledger's lines of the map screen's payouts go with it: \"ledger: slot "
                        "reward of shot S: pocket P, slot N, rarity R, TYPE AMOUNT, final F, launch energy E\" (S the "
                        "player's shot count) as each pocket pays, and \"ledger: frenzy N paid C coins\" as a frenzy "
                        "pays its coins at its end. A ball still in flight 60 s of game time after its launch fails "
                        "the run, naming where the ball is.");
    registry.AddStep("launch", "launch [hold SECONDS]",
                     "press and release the map screen's shoot button: a tap, or a press held that long (1 s switches "
                     "automatic shooting on), at the angle of a preceding aim",
                     [](StepArgs& args) -> std::unique_ptr<Step> {
        // The hold is optional: without the word the value is empty and ButtonStep taps. args.End
        // comes after it, when no argument should be left.
        std::optional<double> hold = args.SecondsAfter("hold");
        args.End();
        return std::make_unique<ButtonStep>(&ShootButton, "shoot button", hold);
    });
    registry.AddStep("frenzy-launch", "frenzy-launch",
                     "a tap of the map screen's frenzy shoot button", [](StepArgs& args) -> std::unique_ptr<Step> {
        args.End();
        return std::make_unique<ButtonStep>(&FrenzyShootButton, "frenzy shoot button", std::nullopt);
    });
    registry.AddStep("aim", "aim DEGREES",
                     "the arrow's angle (180 to 360) for the next launch: the arrow stops there until that launch, "
                     "then sweeps on; the daily spin's arrow while the daily spin is loaded, else the map's",
                     [](StepArgs& args) -> std::unique_ptr<Step> {
        const double degrees = args.Number("DEGREES");
        // Checked while the arguments are read, so a wrong angle is reported against the script's
        // text and not in the middle of a shot.
        if (degrees < 180 || degrees > 360) args.Fail("DEGREES must be within the arrow's swing, 180 to 360");
        auto onMap = OnLauncher([degrees](ScriptContext&, MapControllerView& launcher, ShotLog& log) {
            log.Aim(launcher, static_cast<float>(degrees));
            return StepResult::Passed();
        });
        // Whether the daily spin is loaded is decided when the step runs, not when it is built, so
        // both ways are prepared here. The map's step is held by a shared_ptr because a unique_ptr
        // capture would make the lambda impossible to copy.
        return Do([degrees, onMap = std::shared_ptr<Step>(std::move(onMap))](ScriptContext& context) {
            DailySpinMapControllerView* spin = DailySpinLauncher();
            if (!spin) return onMap->Poll(context);
            DailySpinLog& log = context.Watch<DailySpinLog>();
            // As with the map's log, following comes before aiming, so the log is attached before
            // the launch that is to end the aim.
            log.Follow(context);
            log.Aim(*spin, static_cast<float>(degrees));
            return StepResult::Passed("the daily spin's arrow");
        });
    });
    registry.AddStep("wait-map-ball", "wait-map-ball [timeout SECONDS]",
                     "wait (default 30 s) until the map ball waits at the launcher (its turn is complete; in the daily "
                     "spin, its reveal has readied the next ball)",
                     [](StepArgs& args) {
        const double timeout = args.SecondsAfter("timeout").value_or(30);
        args.End();
        return Until(timeout, [](ScriptContext&) {
            std::optional<bool> waits = MapBallWaits();
            // An empty result, with no launcher loaded, goes on waiting like a ball that is away;
            // the step can therefore be used while the scene is still loading.
            if (waits && *waits) return StepResult::Passed("the map ball waits");
            return StepResult::Running(waits ? "the map ball is away" : "no map launcher is loaded");
        });
    });
    registry.AddStep("autoplay", "autoplay on|off",
                     "while on, the run plays on through what automatic shooting leaves to the player: every attack "
                     "or steal panel that shows is confirmed (a tap of its confirm button 2 s after it showed, again "
                     "every 2 s while it shows; an attack's first aim before that), during a frenzy the frenzy shoot "
                     "button is tapped whenever a frenzy ball waits, and in a steal the steal launch button whenever "
                     "the steal ball waits", [](StepArgs& args) {
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        return Do([on](ScriptContext& context) {
            // Asking for the watch also starts it if it was not running, so "autoplay off" is
            // valid without an earlier "on".
            context.Watch<Autoplay>().on = on;
            return StepResult::Passed();
        });
    });
    registry.AddProbe("auto", "auto", "automatic shooting: on or off", false, [](ScriptContext&, const std::string&) {
        ViewManager* views = RunningViews();
        if (!views) return ProbeReading::Unreadable("no view manager");
        return ProbeReading::Of(views->MapAutoLaunch() ? "on" : "off");
    });
    registry.AddStep("auto", "auto on|off",
                     "automatic shooting through the map screen's switch; on, a waiting ball is launched as the held "
                     "shoot button does", [](StepArgs& args) {
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        return OnLauncher([on](ScriptContext&, MapControllerView& launcher, ShotLog& log) {
            // Not checked for null: OnLauncher has just found its launcher through the same view
            // manager.
            ViewManager* views = RunningViews();
            // The panel's own switch is preferred, as it belongs to the screen the player sees;
            // without the panel the setting is written to the view manager, where the auto probe
            // reads it.
            if (views->MapPanelView)
                views->MapPanelView->UpdateAutoLaunch(on);
            else
                views->SetMapAutoLaunch(on);
            // Switching on does not by itself send off a ball that already waits, so it is
            // launched here. With the ball away the step just passes.
            if (on && launcher.HasMapBall()) return Launch(launcher, log);
            return StepResult::Passed();
        });
    });
    registry.AddStep("upgrade", "upgrade NODE",
                     "the board's upgrade of building NODE as the upgrade panel's confirm starts it: the rules take "
                     "the price, unchecked, and the building plays its upgrade and sends its star to the star icon",
                     [](StepArgs& args) {
        const std::int64_t nodeId = args.Integer("NODE");
        return Do([nodeId](ScriptContext& context) {
            ViewManager* views = RunningViews();
            MapView* board = views ? views->MapView.Get() : nullptr;
            std::shared_ptr<UserService> rules = context.Rules();
            if (!board || !rules) return StepResult::Failed("no map board is loaded");
            // The id is checked against the range of int before the cast. One outside it, such as
            // 0 or 5000000000, is treated like an id the player does not have and gives the same
            // message.
            const std::shared_ptr<UserNode> row =
                nodeId > 0 && nodeId <= std::numeric_limits<int>::max() ? rules->GetUserNode(static_cast<int>(nodeId)) : nullptr;
            if (!row) return StepResult::Failed(fmt::format("the player has no building {}", nodeId));
            // Checked up front, because the upgrade needs a next level to go to and the board's
            // action is started without a further test here.
            if (!row->NextNodeLevel()) return StepResult::Failed(fmt::format("building {} is at its top level", nodeId));
            board->InitHandleNodeAction(row->NodeId(), NodeActionType::Upgrade);
            return StepResult::Passed(fmt::format("to level {}", row->Level() + 1));
        });
    });
    registry.AddProbe("map-ball", "map-ball",
                      "waiting while a map ball waits at the launcher (the daily spin's while it is loaded), else away",
                      false, [](ScriptContext&, const std::string&) {
        std::optional<bool> waits = MapBallWaits();
        // Unreadable is kept apart from away, so a script that waits for "away" is not satisfied
        // by a scene without a launcher.
        if (!waits) return ProbeReading::Unreadable("no map launcher is loaded");
        return ProbeReading::Of(*waits ? "waiting" : "away");
    });
    registry.AddProbe("shots", "shots",
                      "the map balls launched while the script ran",
                      false, [](ScriptContext& context, const std::string&) {
        // Reading the probe starts the log if nothing else has. Balls launched before that moment
        // are not in the number.
        return ProbeReading::Of(std::to_string(context.Watch<ShotLog>().Shots()));
    });
    registry.AddProbe("turn-ends", "turn-ends",
                      "the turns the board has ended while the script ran",
                      false, [](ScriptContext& context, const std::string&) {
        // Counted from the board's TurnEnded event, so it can lag behind shots while a ball is in
        // flight.
        return ProbeReading::Of(std::to_string(context.Watch<ShotLog>().TurnEnds()));
    });
    registry.AddProbe("pockets-reached", "pockets-reached",
                      "how many of the five pockets the shots have dropped through",
                      false, [](ScriptContext& context, const std::string&) {
        // Between 0 and 5 with pockets numbered 1 to 5; a second ball through the same pocket does
        // not raise it.
        return ProbeReading::Of(std::to_string(context.Watch<ShotLog>().PocketsReached()));
    });
}

}  // namespace kvx::script
