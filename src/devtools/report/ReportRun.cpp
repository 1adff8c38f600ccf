/*
 * Starts a report on the board's launcher and turns its outcome into an exit code. The constructor
 * subscribes to scene loads, and a load that brings a new launcher copies the options onto it and
 * hooks its launch, landing and end events. Advance, polled once per frame, waits until that
 * launcher holds a ball, starts the run a single time and from then on returns ended_flag_.
 * Meanwhile the events keep the shot tally and first-launch times that OnEnded prints and clears.
 * Finish belongs after the loop, since it takes a headless run with no recorded end as failed.
 */
#include "devtools/report/ReportRun.h"

#include "devtools/report/MapReportControllerView.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <cstdio>

namespace kvx {

namespace {

// How long start-up may take before the run gives up (wall time).
constexpr std::chrono::seconds kStartUpTime{120};
constexpr std::string_view kLauncherPath = "WorldRoot/MapReportController";

void Print(const std::string& line) {
    // Flushed line by line, because stdout into a pipe or file is block-buffered and a reader
    // would otherwise see nothing until much later.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::string ReportRun::FirstLine(const ReportOptions& options, const std::string& progress) {
    return fmt::format("report: {}, {}, progress {}", ReportBoardText(options), ReportKindName(options.kind), progress);
}

ReportRun::ReportRun(engine::Platform& platform, ReportOptions options, bool headless)
    : platform_(platform),
      options_(std::move(options)),
      headless_(headless),
      startUpDeadline_(WallClock::now() + kStartUpTime) {
    // A headless run steps the board as a player sees it, however fast its game time runs.
    if (headless_) platform_.GetClock().SetGamePaced(true);
    sceneLoaded_ = platform_.GetScenes().SceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void ReportRun::OnSceneLoaded() {
    engine::GameObject* object = engine::GameObject::Find(kLauncherPath);
    auto* launcher = object ? object->GetComponent<MapReportControllerView>() : nullptr;
    // A further scene load may find the launcher already hooked; returning here keeps its values
    // and subscriptions as they are.
    if (!launcher || launcher == launcher_.Get()) return;
    launcher_ = launcher;
    if (options_.launchCount) launcher->ReportLaunchCount = *options_.launchCount;
    if (options_.firstAngle) launcher->FixedLaunchAngle = *options_.firstAngle;
    if (options_.addAngle) launcher->ReportAddAngle = *options_.addAngle;
    if (options_.arrowPeriod) launcher->ArrowRotatePeriod = *options_.arrowPeriod;
    if (options_.launchForce) launcher->LaunchForce = *options_.launchForce;
    launcher->ReportFolder = options_.out;
    launched_ = launcher->RunShotLaunched.Subscribe([this] { OnLaunched(); });
    landed_ = launcher->RunShotLanded.Subscribe([this] { ++shots_; });
    ended_ = launcher->RunEnded.Subscribe([this](MapReportControllerView::RunEnd end, const std::string&) {
        OnEnded(end == MapReportControllerView::RunEnd::Written);
    });
}

void ReportRun::OnLaunched() {
    if (firstLaunch_) return;
    firstLaunch_ = WallClock::now();
    firstLaunchGameTime_ = platform_.GetClock().Time();
}

void ReportRun::OnEnded(bool written) {
    if (written) {
        const double wall =
            firstLaunch_ ? std::chrono::duration<double>(WallClock::now() - *firstLaunch_).count() : 0.0;
        const double game = firstLaunch_ ? platform_.GetClock().Time() - firstLaunchGameTime_ : 0.0;
        // With no launch recorded, wall is 0 and the rates print as 0 instead of dividing by zero.
        // 500 shots in 4 s give 0.25 * 500 = 125 shots/s.
        const double perSecond = wall > 0 ? 1.0 / wall : 0.0;
        Print(fmt::format("report: {} shots in {:.2f} s: {:.0f} shots/s, {:.0f} game-s/s", shots_, wall,
                          static_cast<double>(shots_) * perSecond, game * perSecond));
    }
    // Cleared after failures too, so that a further run in a window starts its own tally and
    // clock.
    shots_ = 0;
    firstLaunch_.reset();
    if (headless_) End(written ? 0 : 1);
}

void ReportRun::End(int exitCode) {
    // The first end wins: a later call cannot replace the exit code already set.
    if (ended_flag_) return;
    ended_flag_ = true;
    exitCode_ = exitCode;
}

bool ReportRun::Advance() {
    if (ended_flag_) return true;
    if (started_ || options_.kind == ReportKind::Scene) return false;
    MapReportControllerView* launcher = launcher_.Get();
    if (!launcher || !launcher->HasMapBall()) {
        if (WallClock::now() > startUpDeadline_) {
            engine::Log::Error("report: the report board did not come up within {} s", kStartUpTime.count());
            End(1);
        }
        return ended_flag_;
    }
    started_ = true;
    if (options_.kind == ReportKind::LaunchAngle)
        launcher->GenerateReport();
    else
        launcher->GenerateNodeCoinReport();
    // A headless run that ended inside the Generate call has set ended_flag_ through OnEnded, and
    // its exit code is kept.
    if (!ended_flag_ && !launcher->RunUnderWay()) {
        engine::Log::Error("report: the {} run did not start", ReportKindName(options_.kind));
        End(1);
    }
    return ended_flag_;
}

int ReportRun::Finish() {
    // The scene kind starts no run here, so stopping it is no failure and the exit code stays 0.
    if (headless_ && !ended_flag_ && options_.kind != ReportKind::Scene) {
        engine::Log::Error("report: stopped before the {} report was written to its end; the lines so far stay",
                           ReportKindName(options_.kind));
        End(1);
    }
    return exitCode_;
}

}  // namespace kvx
