// What scripts do on the map board:
//   launch              the map screen's shoot button: MapControllerView.CheckLaunchMapBall() (with the
//                       angle of a preceding `aim`)
//   aim DEGREES         the arrow's angle (180 to 360) for the next launch
//   auto on|off         automatic shooting (ViewManager.MapAutoLaunch) through the map screen's switch; on,
//                       a waiting ball is launched as the held shoot button does
//   probes              map-ball ("waiting" while a map ball waits at the launcher, else "away"), shots
//                       (map balls launched while the script ran), turn-ends (turns the board ended),
//                       pockets-reached (how many pockets the shots have dropped through)
//
// The first of these steps starts the shot log: one line per map ball when it drops through a pocket,
// "shot N: launch energy E, angle A, hits [node ids], pocket P, ShootEarnCoin C" (N counts the shots of
// the run; the hits are the buildings it touched, in order; C the coins the rules counted for the shot),
// and at the end of the run "pockets: 1=a 2=b 3=c 4=d 5=e".
// It also guards the turns: a ball still in flight 60 s of game time after its launch fails the run,
// naming where the ball is.
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/SC.h"
#include "map/MapPanelView.h"
#include "map/board/MapControllerView.h"
#include "map/board/MapView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvx::script {

namespace {

// Seconds of game time a ball may fly before the run fails.
constexpr double kStuckTurnSeconds = 60;

ViewManager* Views() {
    std::shared_ptr<ViewManager> views;
    return tavro::SC::TryResolve(views) ? views.get() : nullptr;
}

MapControllerView* Launcher() {
    ViewManager* views = Views();
    return views ? views->MapControllerView.Get() : nullptr;
}

class ShotLog final : public ScriptWatch {
public:
    std::optional<float> aim;
    int Shots() const { return shots_; }
    int TurnEnds() const { return turnEnds_; }
    int PocketsReached() const {
        int reached = 0;
        for (const auto& [index, count] : pockets_) reached += count > 0 ? 1 : 0;
        return reached;
    }

    std::optional<std::string> Poll(ScriptContext& context) override {
        Follow(context);
        const double now = context.Platform().GetClock().Time();
        for (const Flight& flight : flights_) {
            if (!flight.ball || now - flight.launchTime <= kStuckTurnSeconds) continue;
            const engine::Vec3 at = flight.ball->GetTransform().Position();
            return fmt::format("the turn of {} has not ended {} s of game time after its launch; the ball is at ({:.2f}, {:.2f})",
                               flight.label, kStuckTurnSeconds, at.x, at.y);
        }
        return std::nullopt;
    }

    std::optional<std::string> Finish(ScriptContext&) override {
        std::string line = "pockets:";
        for (const auto& [index, count] : pockets_) line += fmt::format(" {}={}", index, count);
        engine::Log::Info(line);
        return std::nullopt;
    }

    // Subscribes to the launcher and the board of the map scene loaded now.
    void Follow(ScriptContext& context) {
        MapControllerView* launcher = Launcher();
        ViewManager* views = Views();
        MapView* board = views ? views->MapView.Get() : nullptr;
        if (launcher != followedLauncher_.Get()) {
            followedLauncher_ = launcher;
            launched_.Dispose();
            pocketed_.Dispose();
            flights_.clear();
            if (launcher) {
                engine::Platform* platform = &context.Platform();
                launched_ = launcher->BallLaunched.Subscribe(
                    [this, platform](BallType type, engine::GameObject& ball, float angle) {
                        OnLaunched(*platform, type, ball, angle);
                    });
                pocketed_ = launcher->BallPocketed.Subscribe(
                    [this](int index, BallType type, engine::GameObject& ball) { OnPocketed(index, type, ball); });
            }
        }
        if (board != followedBoard_.Get()) {
            followedBoard_ = board;
            hit_.Dispose();
            turnEnded_.Dispose();
            if (board) {
                hit_ = board->NodeHit.Subscribe([this](int nodeId, engine::GameObject& ball) {
                    for (Flight& flight : flights_)
                        if (flight.ball == &ball) flight.hits.push_back(nodeId);
                });
                turnEnded_ = board->TurnEnded.Subscribe([this] { ++turnEnds_; });
            }
        }
    }

private:
    struct Flight {
        engine::Ref<engine::GameObject> ball;
        BallType type = BallType::Map;
        std::string label;
        int launchEnergy = 0;
        float angle = 0;
        double launchTime = 0;
        std::vector<int> hits;
    };

    void OnLaunched(engine::Platform& platform, BallType type, engine::GameObject& ball, float angle) {
        Flight flight{&ball, type, {}, 0, angle, platform.GetClock().Time(), {}};
        if (type == BallType::Map) {
            flight.label = fmt::format("shot {}", ++shots_);
            std::shared_ptr<UserService> rules;
            if (tavro::SC::TryResolve(rules) && rules) flight.launchEnergy = rules->UserData()->LaunchEnergy();
        } else {
            flight.label = fmt::format("frenzy ball {}", ++frenzyBalls_);
        }
        flights_.push_back(std::move(flight));
    }

    void OnPocketed(int index, BallType type, engine::GameObject& ball) {
        for (auto it = flights_.begin(); it != flights_.end(); ++it) {
            if (it->ball != &ball) continue;
            if (type == BallType::Map) {
                // The shot's coins as the rules counted them (LaunchBall starts them again at 0).
                std::shared_ptr<UserService> rules;
                const std::int64_t coins = tavro::SC::TryResolve(rules) && rules ? rules->ShootEarnCoin : 0;
                engine::Log::Info("{}: launch energy {}, angle {:.1f}, hits [{}], pocket {}, ShootEarnCoin {}", it->label,
                                  it->launchEnergy, it->angle, fmt::join(it->hits, ", "), index, coins);
                ++pockets_[index];
            }
            flights_.erase(it);
            return;
        }
    }

    engine::Ref<MapControllerView> followedLauncher_;
    engine::Ref<MapView> followedBoard_;
    engine::Subscription launched_, pocketed_, hit_, turnEnded_;
    std::vector<Flight> flights_;
    std::map<int, int> pockets_{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    int shots_ = 0;
    int frenzyBalls_ = 0;
    int turnEnds_ = 0;
};

// A step on the map launcher, with the shot log following it; it fails while no map is loaded.
std::unique_ptr<Step> OnLauncher(std::function<StepResult(ScriptContext&, MapControllerView&, ShotLog&)> action) {
    return Do([action = std::move(action)](ScriptContext& context) {
        ShotLog& log = context.Watch<ShotLog>();
        log.Follow(context);
        MapControllerView* launcher = Launcher();
        if (!launcher) return StepResult::Failed("no map launcher is loaded");
        return action(context, *launcher, log);
    });
}

// The launch of the waiting map ball, at the aimed angle when one was given.
StepResult Launch(MapControllerView& launcher, ShotLog& log) {
    if (log.aim && launcher.ShootArrow) launcher.ShootArrow->SetLocalEulerAngles({0, 0, *log.aim});
    log.aim.reset();
    const int before = log.Shots();
    launcher.CheckLaunchMapBall();
    return StepResult::Passed(log.Shots() > before ? fmt::format("shot {}", log.Shots()) : "nothing launched");
}

}  // namespace

void AddBoardSteps(StepRegistry& registry) {
    registry.AddStep("launch", "launch", [](StepArgs&) {
        return OnLauncher([](ScriptContext&, MapControllerView& launcher, ShotLog& log) { return Launch(launcher, log); });
    });
    registry.AddStep("aim", "aim DEGREES", [](StepArgs& args) {
        const double degrees = args.Number("DEGREES");
        if (degrees < 180 || degrees > 360) args.Fail("DEGREES must be within the arrow's swing, 180 to 360");
        return OnLauncher([degrees](ScriptContext&, MapControllerView&, ShotLog& log) {
            log.aim = static_cast<float>(degrees);
            return StepResult::Passed();
        });
    });
    registry.AddStep("auto", "auto on|off", [](StepArgs& args) {
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        return OnLauncher([on](ScriptContext&, MapControllerView& launcher, ShotLog& log) {
            ViewManager* views = Views();
            if (views->MapPanelView)
                views->MapPanelView->UpdateAutoLaunch(on);
            else
                views->SetMapAutoLaunch(on);
            if (on && launcher.HasMapBall()) return Launch(launcher, log);
            return StepResult::Passed();
        });
    });
    registry.AddProbe("map-ball", "map-ball", false, [](ScriptContext&, const std::string&) {
        MapControllerView* launcher = Launcher();
        if (!launcher) return ProbeReading::Unreadable("no map launcher is loaded");
        return ProbeReading::Of(launcher->HasMapBall() ? "waiting" : "away");
    });
    registry.AddProbe("shots", "shots", false, [](ScriptContext& context, const std::string&) {
        return ProbeReading::Of(std::to_string(context.Watch<ShotLog>().Shots()));
    });
    registry.AddProbe("turn-ends", "turn-ends", false, [](ScriptContext& context, const std::string&) {
        return ProbeReading::Of(std::to_string(context.Watch<ShotLog>().TurnEnds()));
    });
    registry.AddProbe("pockets-reached", "pockets-reached", false, [](ScriptContext& context, const std::string&) {
        return ProbeReading::Of(std::to_string(context.Watch<ShotLog>().PocketsReached()));
    });
}

}  // namespace kvx::script
