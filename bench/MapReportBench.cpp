// The map report against automatic shooting, per map, headless, on a fresh data folder, each frame one
// iteration, with the shots (balls that reached a pocket) and the game seconds per wall second:
//
// BM_MapReport/MAP: the report scene on map MAP running a launch-angle report as the report command runs it
// (game-paced frames at time scale 100): 20 fixed-angle launches per angle, angles 0 to 180 in steps of 5,
// started again when the file closes.
// BM_AutoShoot/MAP: the game on map MAP as a headless script with "slot-rewards off" and "auto on" plays
// it: launch energy 1, automatic shooting, the pockets refilled without paying, time scale 1.
#include "BenchGame.h"
#include "MapGame.h"
#include "app/GameTypes.h"
#include "app/MapReportRoot.h"
#include "devtools/report/MapReportControllerView.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "support/GameState.h"
#include "ui/ViewManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The benchmark game with what the report runs read of it: its views, its data folder, frames until a condition.
class Game : public bench::BenchGame {
public:
    using BenchGame::BenchGame;

    engine::Platform& Platform() { return *platform_; }
    const std::filesystem::path& Data() const { return data_; }
    kvx::ViewManager* Views() {
        std::shared_ptr<kvx::ViewManager> views;
        return tavro::SC::TryResolve(views) ? views.get() : nullptr;
    }
    // Frames until `ready` holds (at most `frames`).
    template <class Ready>
    bool RunUntil(Ready ready, int frames = 20000) {
        for (int frame = 0; frame < frames; ++frame) {
            if (ready()) return true;
            platform_->RunFrame();
        }
        return ready();
    }
};

// The counters of a run: its shots and its game seconds, per wall second.
void SetRates(benchmark::State& state, long long shots, double gameSeconds) {
    state.counters["shots_per_s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

void BM_MapReport(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    Game game("report-" + std::to_string(map));
    engine::Platform& platform = game.Platform();
    platform.GetClock().SetGamePaced(true);
    auto board = kvx::MapReportRoot::ChooseBoard(platform.GetScenes(), kvx::MapReportType::Map, map);
    platform.GetScenes().LoadScene(kvx::MapReportRoot::kSceneName);
    kvx::MapReportControllerView* launcher = nullptr;
    if (!game.RunUntil([&] {
            kvx::ViewManager* views = game.Views();
            launcher = views ? views->MapReportControllerView.Get() : nullptr;
            kvx::MapView* board = views ? views->MapView.Get() : nullptr;
            return launcher && launcher->HasMapBall() && board && !board->NodeViewList.empty() &&
                   board->NodeViewList.front() && board->NodeViewList.front()->NodeId / 100 == map;
        })) {
        state.SkipWithError("the report board of the map did not come up");
        return;
    }
    launcher->ReportFolder = game.Data();
    launcher->ReportLaunchCount = 20;
    launcher->ReportAddAngle = 5;
    long long shots = 0;
    auto landed = launcher->RunShotLanded.Subscribe([&] { ++shots; });
    const double start = platform.GetClock().Time();
    for (auto _ : state) {
        if (!launcher->RunUnderWay() && launcher->HasMapBall()) {
            launcher->FixedLaunchAngle = 0;
            launcher->GenerateReport();
        }
        platform.RunFrame();
    }
    SetRates(state, shots, platform.GetClock().Time() - start);
}

void BM_AutoShoot(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    Game game("auto-" + std::to_string(map));
    engine::Platform& platform = game.Platform();
    game.StartAsReturningPlayer();
    // The map screen of map 1 first, then the map asked for, as the board benchmarks open it.
    if (!game.WaitForLauncher()) {
        state.SkipWithError("the map did not open");
        return;
    }
    std::shared_ptr<kvx::UserService> rules;
    tavro::SC::TryResolve(rules);
    rules->SkipAllTutorial();
    kvx::ViewManager& views = *game.Views();
    if (map != 1 && !bench::OpenMap(platform, *rules, map)) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    game.RunUntil([] { return false; }, 120);  // the screen settles
    rules->UserData()->SetLaunchEnergy(1);
    rules->UserData()->SetUserEnergy(1'000'000'000);
    if (!rules->DisableSlotReward) rules->ToggleDisableSlotReward();
    views.MapPanelView->UpdateAutoLaunch(true);
    views.MapControllerView->CheckLaunchMapBall();
    long long shots = 0;
    auto turns = views.MapView->TurnEnded.Subscribe([&] { ++shots; });
    const double start = platform.GetClock().Time();
    for (auto _ : state) {
        if (views.MapControllerView && views.MapControllerView->HasMapBall()) views.MapControllerView->CheckLaunchMapBall();
        platform.RunFrame();
    }
    SetRates(state, shots, platform.GetClock().Time() - start);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (int map = 1; map <= 5; ++map) {
        benchmark::RegisterBenchmark("BM_MapReport", BM_MapReport)->Arg(map)->UseRealTime()->MinTime(3);
        benchmark::RegisterBenchmark("BM_AutoShoot", BM_AutoShoot)->Arg(map)->UseRealTime()->MinTime(3);
    }
    return true;
}();

}  // namespace
