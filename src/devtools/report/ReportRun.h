#pragma once
// The report command's run (`quorvell --report KIND`), driven from the executable's frame loop on the
// "MapReport" scene: as soon as the scene has loaded it gives the launcher the command's values (counts,
// angles, arrow period, force, the folder of the files); once a ball waits at the launcher it starts the
// launch-angle run (GenerateReport) or the node-coin run (GenerateNodeCoinReport), or nothing for
// "scene" (the HUD's buttons start them). Headless it uses game-paced frames and ends when the run's
// file closes: exit code 0, or 1 for a run that failed (a stuck ball, a file that cannot be written), did
// not start, or was stopped before its file closed (an interrupt, --seconds, --frames). In a window the
// scene stays.
//
// Standard output gets, when a run's file closes:
//   report: N shots in T s: X shots/s, Y game-s/s
// N: the balls of the run that reached a pocket; T: wall seconds from the run's first launch; Y: game
// seconds of that span over T.

#include "devtools/report/ReportOptions.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <optional>
#include <string>

namespace engine {
class Platform;
}

namespace kvx {

class MapReportControllerView;

class ReportRun {
public:
    ReportRun(engine::Platform& platform, ReportOptions options, bool headless);

    // Called before each frame; true once the run has ended (headless only).
    bool Advance();
    // The exit code once the frame loop has stopped (logs a headless run stopped before its file closed).
    int Finish();

    // The first line of standard output: "report: map 3, launch-angle, progress copied from D" (or
    // "progress fresh").
    static std::string FirstLine(const ReportOptions& options, const std::string& progress);

private:
    using WallClock = std::chrono::steady_clock;

    void OnSceneLoaded();
    void OnLaunched();
    // The launcher logged why a run failed.
    void OnEnded(bool written);
    void End(int exitCode);

    engine::Platform& platform_;
    ReportOptions options_;
    bool headless_;
    engine::Ref<MapReportControllerView> launcher_;
    engine::Subscription sceneLoaded_, launched_, landed_, ended_;
    bool started_ = false;
    bool ended_flag_ = false;
    int exitCode_ = 0;
    // The run under way: its landed balls, and its first launch in wall and game time.
    long long shots_ = 0;
    std::optional<WallClock::time_point> firstLaunch_;
    double firstLaunchGameTime_ = 0;
    WallClock::time_point startUpDeadline_;
};

}  // namespace kvx
