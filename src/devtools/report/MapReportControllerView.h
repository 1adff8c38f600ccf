#pragma once
// The launcher of the developer balancing report, under the "WorldRoot" of the "MapReport" scene. It
// shoots the one map ball into the report board again and again, at fixed angles swept across the
// launcher's half turn or from the swinging arrow, and writes what the report panel counted:
//
// - "launch_angle_report.txt" (GenerateReport): the header "angle slot1 slot2 slot3 slot4 slot5
//   dungeon_hit_count max_node_coin", then for every angle from FixedLaunchAngle in steps of
//   ReportAddAngle up to 180 one line of ReportLaunchCount launches: the angle, the drops per pocket,
//   the dungeon hits and the best coin total of a single shot.
// - "node_coin_report.txt" (GenerateNodeCoinReport): after ReportLaunchCount automatic launches, one
//   line "{building id}, {coins}" per building in ascending id, then the coins attacks and steals would
//   have paid, one line each. Automatic launching stays on afterwards.
//
// A run goes at time scale 100 and back to 1 when its file closes. The files are made anew in
// ReportFolder (each line flushed as it is written). A launch spends no energy and counts no shot.
// Angles: the arrow's local z rotation is the launch direction; launch angle a (0 to 180) is the
// rotation a + 180 (180 points along -x, 270 straight down, 360 along +x).
//
// A start is refused with a warning, and no file touched, while a run is under way, while no ball waits
// at the launcher, and with ReportLaunchCount below 1 (and, for the launch-angle report, ReportAddAngle
// below 1, which would never pass 180). A launch-angle run switches automatic launching off at its start
// (with it on, the next angle would never start). A ball that reaches no pocket within kStuckTurnSeconds
// of game time ends the run with an error naming the shot, its angle and where the ball is; the lines
// written so far stay and the file is closed.
//
// The ball cycles: waiting at the launcher (static, HasMapBall) -> flying -> taken by a pocket (inactive)
// -> waiting again after the report panel's simulated reward (CheckRespawnBall).

#include "engine/anim/Sequence.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

class MapReportControllerView : public BaseView {
    QV_COMPONENT(MapReportControllerView)

public:
    static constexpr std::string_view kLaunchAngleReportFile = "launch_angle_report.txt";
    static constexpr std::string_view kNodeCoinReportFile = "node_coin_report.txt";
    static constexpr std::string_view kLaunchAngleHeader =
        "angle slot1 slot2 slot3 slot4 slot5 dungeon_hit_count max_node_coin";
    // The time scale of a run.
    static constexpr float kReportTimeScale = 100;
    // The spin every launch gives the ball.
    static constexpr float kLaunchTorque = -5;
    // The arrow's local position on the daily-spin board.
    static constexpr float kDailySpinArrowY = 3.65f;

    // Set in the scene.
    engine::Ref<engine::Transform> ShootArrow;
    float TimeScale = 1;
    float ArrowRotatePeriod = 0.5f;
    int LaunchForce = 400;
    int ReportLaunchCount = 100;
    int ReportAddAngle = 5;
    int FixedLaunchAngle = 0;
    bool LaunchWithFixedAngle = false;
    // Launches left in the current run.
    int RemainLaunchCount = 0;
    // Where the report files go (not a scene value; the report command sets it). Empty: the current
    // folder of the process.
    std::filesystem::path ReportFolder;

    // How a run ended: its file written and closed, or stopped by a fault (the message says which).
    enum class RunEnd { Written, Failed };
    // Notices for the report command: a run ended; a ball of a run was launched; a ball of a run landed.
    engine::Event<RunEnd, const std::string&> RunEnded;
    engine::Event<> RunShotLaunched;
    engine::Event<> RunShotLanded;

    // From ViewManager::InitMapReport, after the report panel and the board: the ball, the arrow, the
    // first placing; from now on it takes the map balls the board's pockets announce. `mapId` is not used.
    void Init(MapReportType mapReportType, int mapId);
    void InitShootArrowSequence();
    void CheckSpawnMapBall();
    // Launches the waiting ball (nothing while one flies or none waits).
    void CheckLaunchBall();
    // A pocket took `ball`: static, hidden, the board's end of turn.
    void DespawnBall(engine::GameObject& ball);
    // The end of every slot reward: counts the launch down, places the ball, relaunches when due and
    // writes a report whose launches are done.
    void CheckRespawnBall();
    bool HasMapBall() const { return static_cast<bool>(_spawnedMapBall); }
    // Automatic launching was switched: the arrow sweeps again when it is on.
    void UpdateAutoLaunch();
    void ClearScore();

    // The developer's commands (the report scene's buttons, the report command).
    void GenerateReport();
    void GenerateNodeCoinReport();
    // Steps of the runs.
    void StartGenerateLaunchAngleReport(int angle);
    void WriteLaunchAngleReport();
    void StartGenerateNodeCoinReport();
    void WriteNodeCoinReport();

    // A run is under way (its file is open).
    bool RunUnderWay() const { return _generateLaunchAngleReport || _generateNodeCoinReport; }
    engine::GameObject* MapBallObject() const { return _mapBallObject.Get(); }
    const std::shared_ptr<engine::Sequence>& ShootArrowSequence() const { return _shootArrowSequence; }

    // The stuck-ball guard.
    void Update() override;
    // Closes an open report file.
    void OnDestroy() override;

private:
    // Why a run cannot start now (none when it can), for the warning of a refused start.
    std::optional<std::string> RefusalOfStart() const;
    // `file` in ReportFolder, deleted when it exists and made anew; false (logged) when it cannot be made.
    bool CreateReportFile(std::string_view file);
    // Writes `line` and flushes it; a write that fails ends the run (false).
    bool WriteLine(const std::string& line);
    // Ends the current run: flags off, time scale 1, the file closed, RunEnded raised.
    void EndRun(RunEnd end, const std::string& message);
    void SetTimeScale(float scale);
    float ArrowY() const;

    engine::Ref<engine::GameObject> _mapBallObject;
    engine::Ref<engine::GameObject> _spawnedMapBall;
    bool _mapBallLaunched = false;
    std::shared_ptr<engine::Sequence> _shootArrowSequence;
    std::unique_ptr<std::ofstream> _sr;
    std::filesystem::path _reportPath;
    bool _generateLaunchAngleReport = false;
    bool _generateNodeCoinReport = false;
    // The flight under way in a run: its shot number, angle and launch (game time).
    int _runShots = 0;
    float _launchAngle = 0;
    double _launchTime = 0;
    engine::Subscription _pocketed;
};

}  // namespace kvx
