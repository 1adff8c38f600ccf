/*
 * Shoots one reused map ball again and again and turns the outcome into two kinds of report file.
 * A pocket event parks the ball and passes the pocket index to the report panel, which counts and
 * rewards the drop and then calls CheckRespawnBall; that places the ball again and either launches
 * it or, once RemainLaunchCount is 0, writes the report. A run therefore has no loop of its own:
 * it opens the file, sets a flag and the count, launches once, and the landings carry it on.
 * EndRun then clears the run's state and raises RunEnded.
 */
#include "devtools/report/MapReportControllerView.h"

#include "devtools/StuckTurn.h"
#include "devtools/report/MapReportPanelView.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "rules/UserService.h"
#include "screens/map/board/Launcher.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

namespace kvx {

QV_DEFINE_COMPONENT(MapReportControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(ShootArrow);
    QV_FIELD(TimeScale);
    QV_FIELD(ArrowRotatePeriod);
    QV_FIELD(LaunchForce);
    QV_FIELD(ReportLaunchCount);
    QV_FIELD(ReportAddAngle);
    QV_FIELD(FixedLaunchAngle);
    QV_FIELD(LaunchWithFixedAngle);
    QV_METHOD(GenerateReport);
    QV_METHOD(GenerateNodeCoinReport);
}

namespace {

MapReportPanelView* Panel(ViewManager* views) { return views ? views->MapReportPanelView.Get() : nullptr; }

}  // namespace

float MapReportControllerView::ArrowY() const { return ShootArrow ? ShootArrow->Position().y : 0.0f; }

// Keeps the field equal to the clock's scale. The clock belongs to the platform, so EndRun has to
// set it back to 1.
void MapReportControllerView::SetTimeScale(float scale) {
    TimeScale = scale;
    GetPlatform().GetClock().SetTimeScale(scale);
}

// ---- set-up and the ball ------------------------------------------------------------------------------

void MapReportControllerView::Init(MapReportType mapReportType, int /*mapId*/) {
    _pocketed = SubscribeToPockets(ViewManager(), [this](int index, BallType ballType, engine::GameObject& ball) {
        if (ballType != BallType::Map) return;
        // Taken before DespawnBall, which runs the board's end-of-turn step: should this view be
        // destroyed there, the test below keeps the callback from using it.
        engine::Ref<MapReportControllerView> self(this);
        DespawnBall(ball);
        if (self) {
            if (MapReportPanelView* panel = Panel(ViewManager())) panel->BallReachSlotIndexZone(index);
        }
    });
    if (engine::GameObject* original = GetPlatform().GetResources().Load(MapControllerView::kMapBallPath)) {
        engine::GameObject& ball = engine::GameObject::Instantiate(*original, &GetTransform());
        _mapBallObject = &ball;
        ball.SetActive(false);
    } else {
        engine::Log::Error("MapReportControllerView: no resource \"{}\"; no map ball", MapControllerView::kMapBallPath);
    }
    // Has to precede CheckSpawnMapBall, which reads the arrow's height to place the ball.
    if (mapReportType == MapReportType::DailySpin && ShootArrow) ShootArrow->SetLocalPosition({0, kDailySpinArrowY, 0});
    CheckSpawnMapBall();
    auto* views = ViewManager();
    if (!views) return;
    if (views->MapAutoLaunch() && !UserService()->CanLaunchBall())
        if (MapReportPanelView* panel = Panel(views)) panel->UpdateAutoLaunch(false);
    if (views->MapAutoLaunch()) CheckLaunchBall();
}

void MapReportControllerView::InitShootArrowSequence() {
    if (!ShootArrow) {
        engine::Log::Error("MapReportControllerView: no shoot arrow");
        return;
    }
    if (!_shootArrowSequence) _shootArrowSequence = MakeArrowSweep(*ShootArrow, ArrowRotatePeriod);
    _shootArrowSequence->Play();
}

// Does nothing while a ball waits. A ball in flight is not noticed, as _spawnedMapBall is null
// then too, so this is for set-up and for after a pocket took the ball; at another time it would
// pull the flying ball back.
void MapReportControllerView::CheckSpawnMapBall() {
    if (_spawnedMapBall || !_mapBallObject) return;
    InitShootArrowSequence();
    _spawnedMapBall = _mapBallObject;
    PlaceBallAtLauncher(*_mapBallObject, ArrowY(), true);
    if (auto* mapBall = _mapBallObject->GetComponent<MapBall>()) mapBall->TriggerFlag = false;
    _mapBallLaunched = false;
}

void MapReportControllerView::CheckLaunchBall() {
    if (_mapBallLaunched || !_spawnedMapBall) return;
    _mapBallLaunched = true;
    UserService()->ResetShootEarnCoin();
    // The sweep must stop before the angle is set, or it would go on turning the arrow. Launch
    // angle 45 becomes the rotation 225, down and to the left, and PushAlongArrow then gets the
    // arrow already turned.
    if (LaunchWithFixedAngle && _shootArrowSequence) _shootArrowSequence->Pause();
    if (LaunchWithFixedAngle && ShootArrow)
        ShootArrow->SetLocalEulerAngles({0, 0, static_cast<float>(FixedLaunchAngle) + 180.0f});
    engine::GameObject& ball = *_spawnedMapBall;
    PushAlongArrow(ball, ShootArrow.Get(), static_cast<float>(LaunchForce), kLaunchTorque);
    // Null marks the ball as flying: HasMapBall turns false, and during a run the stuck-ball guard
    // in Update starts to watch.
    _spawnedMapBall = nullptr;
    if (!RunUnderWay()) return;
    ++_runShots;
    _launchAngle = ShootArrow ? ShootArrow->LocalEulerAngles().z - 180.0f : 0.0f;
    _launchTime = GetPlatform().GetClock().Time();
    RunShotLaunched.Invoke();
}

void MapReportControllerView::DespawnBall(engine::GameObject& ball) {
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    if (_mapBallObject) _mapBallObject->SetActive(false);
    auto* views = ViewManager();
    if (views && views->MapView) views->MapView->OnBallDespawned();
}

// The count falls before the launch test. With ReportLaunchCount 3 the start fires shot 1, the
// landings that leave 2 and 1 fire shots 2 and 3, and the landing that leaves 0 writes the report.
void MapReportControllerView::CheckRespawnBall() {
    if (RunUnderWay()) RunShotLanded.Invoke();
    if (RemainLaunchCount > 0) --RemainLaunchCount;
    CheckSpawnMapBall();
    if (!_spawnedMapBall) return;
    auto* views = ViewManager();
    // A function and not a stored value, because UpdateAutoLaunch(false) below can change the
    // answer between the two tests.
    const auto autoLaunch = [views] { return views && views->MapAutoLaunch(); };
    if (autoLaunch() && !UserService()->CanLaunchBall())
        if (MapReportPanelView* panel = Panel(views)) panel->UpdateAutoLaunch(false);
    if (autoLaunch() || RemainLaunchCount > 0) CheckLaunchBall();
    if (_generateLaunchAngleReport && RemainLaunchCount == 0) {
        // Lowered before the writing step, which raises it again by starting the next angle and
        // then reads it to learn whether that start took place.
        _generateLaunchAngleReport = false;
        WriteLaunchAngleReport();
    } else if (_generateNodeCoinReport && RemainLaunchCount == 0) {
        _generateNodeCoinReport = false;
        WriteNodeCoinReport();
    }
}

void MapReportControllerView::UpdateAutoLaunch() {
    auto* views = ViewManager();
    if (views && views->MapAutoLaunch() && _shootArrowSequence && !_shootArrowSequence->IsPlaying())
        _shootArrowSequence->Play();
}

void MapReportControllerView::ClearScore() {
    if (MapReportPanelView* panel = Panel(ViewManager())) panel->ClearCounts();
}

// ---- the report files ---------------------------------------------------------------------------------

std::optional<std::string> MapReportControllerView::RefusalOfStart() const {
    // Both are tested: between two angles the flag is down for a moment while the file is still
    // open.
    if (_sr || RunUnderWay()) return std::string("a report is being written");
    if (!_spawnedMapBall) return std::string("no ball waits at the launcher");
    if (ReportLaunchCount < 1) return fmt::format("ReportLaunchCount is {}, not 1 or more", ReportLaunchCount);
    return std::nullopt;
}

bool MapReportControllerView::CreateReportFile(std::string_view file) {
    const std::filesystem::path folder = ReportFolder.empty() ? std::filesystem::path(".") : ReportFolder;
    _reportPath = folder / file;
    std::error_code ec;
    std::filesystem::remove(_reportPath, ec);
    auto out = std::make_unique<std::ofstream>(_reportPath, std::ios::out | std::ios::trunc);
    if (ec || !*out) {
        const std::string message = "cannot write " + _reportPath.string() + (ec ? ": " + ec.message() : "");
        engine::Log::Error("report: {}", message);
        // Raised directly and not through EndRun, since no flag or time scale has been set yet.
        RunEnded.Invoke(RunEnd::Failed, message);
        return false;
    }
    _sr = std::move(out);
    return true;
}

// A failed write has already ended the run when false comes back, so callers just return; another
// EndRun would raise RunEnded twice.
bool MapReportControllerView::WriteLine(const std::string& line) {
    if (!_sr) return false;
    *_sr << line << '\n';
    _sr->flush();
    if (*_sr) return true;
    EndRun(RunEnd::Failed, "writing " + _reportPath.string() + " failed");
    return false;
}

void MapReportControllerView::EndRun(RunEnd end, const std::string& message) {
    _generateLaunchAngleReport = false;
    _generateNodeCoinReport = false;
    SetTimeScale(1);
    std::string failure = end == RunEnd::Failed ? message : std::string();
    if (_sr) {
        _sr->close();
        // Closing can fail too and turns a Written end into Failed. The text decides the result,
        // so a Failed end needs a message that is not empty.
        if (!*_sr && failure.empty()) failure = "writing " + _reportPath.string() + " failed";
        _sr.reset();
    }
    if (!failure.empty()) engine::Log::Error("report: {}; the report ends here", failure);
    RunEnded.Invoke(failure.empty() ? RunEnd::Written : RunEnd::Failed, failure);
}

void MapReportControllerView::GenerateReport() {
    std::optional<std::string> refusal = RefusalOfStart();
    if (!refusal && ReportAddAngle < 1)
        refusal = fmt::format("ReportAddAngle is {}, not 1 or more: the angles would never pass 180", ReportAddAngle);
    if (refusal) {
        engine::Log::Warning("report: the launch-angle report does not start: {}", *refusal);
        return;
    }
    // With automatic launching on, the respawn step would launch the next ball before the next angle starts.
    auto* views = ViewManager();
    if (views && views->MapAutoLaunch())
        if (MapReportPanelView* panel = Panel(views)) panel->UpdateAutoLaunch(false);
    if (!CreateReportFile(kLaunchAngleReportFile)) return;
    if (!WriteLine(std::string(kLaunchAngleHeader))) return;
    _runShots = 0;
    StartGenerateLaunchAngleReport(FixedLaunchAngle);
}

void MapReportControllerView::StartGenerateLaunchAngleReport(int angle) {
    if (!_spawnedMapBall) return;
    SetTimeScale(kReportTimeScale);
    LaunchWithFixedAngle = true;
    FixedLaunchAngle = angle;
    // Flag and count are set before CheckLaunchBall, which numbers and times a shot only while a
    // run is under way.
    _generateLaunchAngleReport = true;
    RemainLaunchCount = ReportLaunchCount;
    if (_shootArrowSequence) _shootArrowSequence->Kill();
    _shootArrowSequence = nullptr;
    CheckLaunchBall();
}

void MapReportControllerView::WriteLaunchAngleReport() {
    SetTimeScale(1);
    auto rules = UserService();
    MapReportPanelView* panel = Panel(ViewManager());
    // For angle 45, drops of 20, 30, 10, 25 and 15, 7 dungeon hits and a best shot of 1200 coins
    // the line is "45 20 30 10 25 15 7 1200"; the drops add up to ReportLaunchCount, here 100.
    std::string line = std::to_string(FixedLaunchAngle);
    for (int drops : panel ? panel->SlotDropCountArray : std::array<int, MapReportPanelView::kPockets>{})
        line += " " + std::to_string(drops);
    line += " " + std::to_string(panel ? panel->DungeonHitCount() : 0);
    line += " " + std::to_string(rules->SingleShootMaxCoin);
    engine::Log::Info(line);
    if (!WriteLine(line)) return;
    // Cleared after the line is written and before the next angle starts, so that a line covers
    // its own angle's launches.
    rules->ResetSingleShootMaxCoin();
    ClearScore();
    // Added in 64 bits so that a huge step cannot overflow. From 175 a step of 5 gives 180, which
    // still runs; from 180 it gives 185, which ends the report.
    const long long next = static_cast<long long>(FixedLaunchAngle) + ReportAddAngle;
    if (next <= 180) {
        StartGenerateLaunchAngleReport(static_cast<int>(next));
        if (_generateLaunchAngleReport) return;
        EndRun(RunEnd::Failed, fmt::format("the angle {} did not start: no ball waits at the launcher", next));
        return;
    }
    EndRun(RunEnd::Written, "");
}

void MapReportControllerView::GenerateNodeCoinReport() {
    if (std::optional<std::string> refusal = RefusalOfStart()) {
        engine::Log::Warning("report: the node-coin report does not start: {}", *refusal);
        return;
    }
    UserService()->ResetCoinRecord();
    if (!CreateReportFile(kNodeCoinReportFile)) return;
    _runShots = 0;
    StartGenerateNodeCoinReport();
}

void MapReportControllerView::StartGenerateNodeCoinReport() {
    if (!_spawnedMapBall) return;
    SetTimeScale(kReportTimeScale);
    LaunchWithFixedAngle = false;
    _generateNodeCoinReport = true;
    RemainLaunchCount = ReportLaunchCount;
    // Automatic launching also resumes a paused sweep. If CheckRespawnBall switches it off midway
    // because CanLaunchBall refuses, RemainLaunchCount alone keeps the launches coming.
    if (MapReportPanelView* panel = Panel(ViewManager())) panel->UpdateAutoLaunch(true);
    CheckLaunchBall();
}

void MapReportControllerView::WriteNodeCoinReport() {
    SetTimeScale(1);
    auto rules = UserService();
    // The records by ascending building id.
    std::vector<std::pair<int, std::int64_t>> records;
    for (std::size_t i = 0; i < rules->NodeCoinRecordDict.Count(); ++i) {
        const auto& [id, record] = rules->NodeCoinRecordDict.EntryAt(i);
        records.emplace_back(id, record.RewardAmount);
    }
    std::sort(records.begin(), records.end());
    for (const auto& [id, amount] : records) {
        const std::string line = fmt::format("{}, {}", id, amount);
        engine::Log::Info(line);
        if (!WriteLine(line)) return;
    }
    engine::Log::Info("attack earn coin {}", rules->AttackCoinRecord);
    // The last two lines hold a bare number, so their order alone tells attacks from steals; a
    // building's line looks like "12, 3400".
    if (!WriteLine(std::to_string(rules->AttackCoinRecord))) return;
    engine::Log::Info("steal earn coin {}", rules->StealCoinRecord);
    if (!WriteLine(std::to_string(rules->StealCoinRecord))) return;
    EndRun(RunEnd::Written, "");
}

// ---- per frame and the end ------------------------------------------------------------------------------

void MapReportControllerView::Update() {
    if (!RunUnderWay() || !_mapBallLaunched || _spawnedMapBall) return;
    // Measured in game time, so at time scale 100 the limit passes a hundred times faster than on
    // a wall clock.
    if (GetPlatform().GetClock().Time() - _launchTime <= kStuckTurnSeconds) return;
    engine::Vec3 at = _mapBallObject ? _mapBallObject->GetTransform().Position() : engine::Vec3{};
    const std::string message =
        fmt::format("shot {} at angle {:.1f} has reached no pocket {} s of game time after its launch; the ball is at "
                    "({:.2f}, {:.2f})",
                    _runShots, _launchAngle, kStuckTurnSeconds, at.x, at.y);
    EndRun(RunEnd::Failed, message);
}

void MapReportControllerView::OnDestroy() {
    // An open file here means a run was cut short; the lines flushed so far stay in it.
    if (_sr) {
        _sr->close();
        _sr.reset();
    }
    BaseView::OnDestroy();
}

}  // namespace kvx
