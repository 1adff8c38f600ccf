/*
 * Drives the balls from placement through launch to pocket and back. _spawnedMapBall and
 * _spawnedFrenzyBall mark a waiting ball: spawning fills an empty mark, launching clears it, and a
 * call that finds the wrong state returns without effect. Pockets report to OnBallPocketed, which
 * retires the ball and hands the pocket to the map panel; CheckRespawnBall later closes the loop.
 * Init must come first, since it creates the map ball and fetches the runtime state.
 */
#include "screens/map/board/MapControllerView.h"

#include "data/entities/UserRuntime.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/net/Network.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "framework/PropertyWeakSubscription.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/Launcher.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/board/MapView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/pool/SpawnPoolManager.h"


namespace kvx {

QV_DEFINE_COMPONENT(MapControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(ShootArrow);
    QV_FIELD(DisplayArrow);
    QV_FIELD(MapParent);
    QV_FIELD(FrenzySpawnAfterLaunch);
    QV_FIELD(ArrowRotatePeriod);
    QV_FIELD(LaunchForce);
}

namespace {

float ArrowY(const engine::Ref<engine::Transform>& arrow) { return arrow ? arrow->Position().y : 0.0f; }

}  // namespace

void MapControllerView::Init() {
    _pocketed = SubscribeToPockets(ViewManager(), [this](int index, BallType ballType, engine::GameObject& ball) {
        OnBallPocketed(index, ballType, ball);
    });
    // The runtime state must exist before the subscription below can watch its FrenzyFinished
    // property.
    if (!UserService()->UserRuntime) UserService()->InitUserRuntime();
    _userRuntime = UserService()->UserRuntime;
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userRuntime, UserRuntime::FrenzyFinishedProperty,
                                                             [this] { OnFrenzyFinishedChanged(); }));

    if (engine::GameObject* original = GetPlatform().GetResources().Load(kMapBallPath)) {
        engine::GameObject& ball = engine::GameObject::Instantiate(*original, MapParent.Get());
        _mapBallObject = &ball;
        ball.SetActive(false);
    } else {
        engine::Log::Error("MapControllerView: no resource \"{}\"; no map ball", kMapBallPath);
    }

    // The order matters: placing the ball needs the arrow's height and a launch needs its angle,
    // and the automatic shot at the end finds nothing to launch unless the ball has been placed.
    InitShootArrowSequence();
    CheckSpawnMapBall();
    ContinueAutoLaunch();
    // Scaled to zero rather than deactivated, the arrow keeps its angle, which still aims the
    // shots. The switch is read here once, so setting it after Init does not hide the arrow.
    if (_testHideArrow && ShootArrow) ShootArrow->SetLocalScale({0, 0, 0});
    if (DisplayArrow) DisplayArrow->SetColor({1, 1, 1, 0});
}

void MapControllerView::InitShootArrowSequence() {
    if (!ShootArrow) {
        engine::Log::Error("MapControllerView: no shoot arrow");
        return;
    }
    if (!_shootArrowSequence) _shootArrowSequence = MakeArrowSweep(*ShootArrow, ArrowRotatePeriod);
    _shootArrowSequence->Play();
}

void MapControllerView::PlaceAtLauncher(engine::GameObject& ball, bool resetRotation) {
    PlaceBallAtLauncher(ball, ArrowY(ShootArrow), resetRotation);
    if (auto* mapBall = ball.GetComponent<MapBall>()) mapBall->TriggerFlag = false;
}

void MapControllerView::Push(engine::GameObject& ball) {
    PushAlongArrow(ball, ShootArrow.Get(), static_cast<float>(LaunchForce), kLaunchTorque);
}

void MapControllerView::CheckSpawnMapBall() {
    if (_spawnedMapBall || !_mapBallObject) return;
    // Both references name the same object; this one only marks it as waiting. The ball itself is
    // kept in _mapBallObject while it flies.
    _spawnedMapBall = _mapBallObject;
    ++_mapBallPlacements;
    PlaceAtLauncher(*_mapBallObject, true);
    // A timed launch energy that ran out while the ball flew ends now, before the next shot.
    auto* views = ViewManager();
    if (views && views->MapPanelView) views->MapPanelView->OnMapBallPlaced();
}

bool MapControllerView::IsGameTimeStopped() const { return GetPlatform().GetClock().TimeScale() <= 0; }

void MapControllerView::CheckLaunchMapBall() {
    if (IsGameTimeStopped()) return;
    if (GetPlatform().GetNetwork().Reachability() == engine::NetworkReachability::None) {
        auto* views = ViewManager();
        if (views && views->NoInternetPanelView) views->NoInternetPanelView->Init(nullptr);
        return;
    }
    if (!_spawnedMapBall || !UserService()->CanLaunchBall()) return;
    // The shot is paid for only after every test has passed and just before the push, so a refused
    // launch costs nothing.
    UserService()->LaunchBall();
    engine::GameObject& ball = *_spawnedMapBall;
    Push(ball);
    if (_testHideArrow && DisplayArrow && ShootArrow) {
        // The display arrow takes a copy of the angle at launch, because the shoot arrow swings on
        // while the ball flies.
        DisplayArrow->GetTransform().SetLocalEulerAngles(ShootArrow->LocalEulerAngles());
        engine::TweenAlpha(*DisplayArrow, 1, kHideAfterPocketSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    }
    // Cleared before the notice, so that observers already see the launcher as empty and a second
    // call cannot push the same ball again.
    _spawnedMapBall = nullptr;
    BallLaunched.Invoke(BallType::Map, ball, ShootArrow ? ShootArrow->LocalEulerAngles().z : 0.0f);
}

void MapControllerView::CheckSpawnFrenzyBall() {
    if (_spawnedFrenzyBall || (_userRuntime && _userRuntime->FrenzyFinished())) return;
    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    engine::GameObject* ball = pool ? pool->Spawn(kFrenzyBallTemplate, MapParent.Get()) : nullptr;
    if (!ball) return;
    _spawnedFrenzyBall = ball;
    PlaceAtLauncher(*ball, false);
}

void MapControllerView::CheckLaunchFrenzyBall() {
    if (!_spawnedFrenzyBall) return;
    // Frenzy mode starts with the first launch, not when the ball is placed, so a ball may wait at
    // the launcher before the mode runs.
    if (_userRuntime && !_userRuntime->FrenzyStarted()) UserService()->StartFrenzyMode();
    engine::GameObject& ball = *_spawnedFrenzyBall;
    Push(ball);
    _spawnedFrenzyBall = nullptr;
    ++_frenzyBallCount;
    _frenzySpawnRemainTime = FrenzySpawnAfterLaunch;
    BallLaunched.Invoke(BallType::Frenzy, ball, ShootArrow ? ShootArrow->LocalEulerAngles().z : 0.0f);
}

void MapControllerView::Update() {
    if (_autoLaunchWhenTimeRuns && !IsGameTimeStopped()) {
        // Cleared before the call, because ContinueAutoLaunch sets the flag anew from the state of
        // game time.
        _autoLaunchWhenTimeRuns = false;
        ContinueAutoLaunch();
    }
    // A value of 0 or less means no countdown is running, so the spawn is tried once per launch.
    // From 0.2 s with frames of 0.06 s it goes 0.14, 0.08, 0.02, -0.04 and spawns in the fourth
    // frame.
    if (_frenzySpawnRemainTime <= 0) return;
    _frenzySpawnRemainTime -= GetPlatform().GetClock().DeltaTime();
    if (_frenzySpawnRemainTime <= 0) CheckSpawnFrenzyBall();
}

void MapControllerView::OnFrenzyFinishedChanged() {
    // A frenzy ball still waiting when the property changes is launched at once. That counts it as
    // in flight, so the closing step in CheckRespawnBall waits for it to land too.
    if (_spawnedFrenzyBall) CheckLaunchFrenzyBall();
}

void MapControllerView::ContinueAutoLaunch() {
    auto* views = ViewManager();
    if (!views) return;
    if (views->MapAutoLaunch() && !UserService()->CanLaunchBall() && views->MapPanelView)
        views->MapPanelView->UpdateAutoLaunch(false);
    // Read a second time because UpdateAutoLaunch above may just have switched it off.
    if (!views->MapAutoLaunch()) return;
    // While game time stands still the launch below returns at once; the flag lets Update try
    // again later.
    _autoLaunchWhenTimeRuns = IsGameTimeStopped();
    CheckLaunchMapBall();
}

void MapControllerView::CheckRespawnBall(BallType ballType) {
    if (ballType == BallType::Map) {
        CheckSpawnMapBall();
        ContinueAutoLaunch();
        return;
    }
    const int inFlight = _frenzyBallCount;
    _frenzyBallCount -= 1;
    // Tests the count from before the decrement: 1 means the last ball in flight has landed. With
    // 3 in flight, the first two landings only lower the count, and the third restores the map
    // ball if the frenzy is finished.
    if (inFlight != 1 || !_userRuntime || !_userRuntime->FrenzyFinished()) return;
    auto* views = ViewManager();
    if (views && views->MapPanelView) views->MapPanelView->UpdateFrenzyContainer(false, true);
    CheckSpawnMapBall();
    ContinueAutoLaunch();
}

// The placement number is taken when the ball is pocketed. If placement 5 is pocketed and the ball
// is placed again before the wait ends, the counter reads 6 and the hiding is dropped.
engine::Task MapControllerView::HideMapBall(std::uint64_t placement) {
    co_await engine::WaitRealtime(kHideAfterPocketSeconds);
    // Placed at the launcher again meanwhile: it waits there and stays shown.
    if (placement == _mapBallPlacements && _mapBallObject) _mapBallObject->SetActive(false);
}

void MapControllerView::OnBallPocketed(int index, BallType ballType, engine::GameObject& ball) {
    auto* views = ViewManager();
    // Held across the calls: a despawn may end the turn, and the turn's end may reload the screen.
    engine::Ref<MapControllerView> self(this);
    DespawnBall(ball);
    // The reference turns null if the despawn destroyed this component, and then its event must
    // not be touched. The call after it uses only the local pointer and the arguments.
    if (self) BallPocketed.Invoke(index, ballType, ball);
    if (views && views->MapPanelView) views->MapPanelView->BallReachSlotIndexZone(index, ballType);
}

void MapControllerView::DespawnBall(engine::GameObject& ball) {
    // Made static at once, so the ball stays where it is during the delay before it disappears.
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    auto* views = ViewManager();
    // The object's name alone decides the path here: a map ball whose name lacked this text would
    // be handed to the pool instead of being hidden for re-use.
    if (ball.Name().find("MapBall") != std::string::npos) {
        // A task is started only while this object is active in the scene; otherwise the ball is
        // left as it is.
        if (GetGameObject().ActiveInHierarchy()) StartTask(HideMapBall(_mapBallPlacements));
        if (_testHideArrow && DisplayArrow)
            engine::TweenAlpha(*DisplayArrow, 0, kHideAfterPocketSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    } else if (views && views->ActiveWorldPoolManager) {
        views->ActiveWorldPoolManager->Despawn(ball, kHideAfterPocketSeconds);
    }
    if (views && views->MapView) views->MapView->OnBallDespawned();
}

void MapControllerView::CheckDespawnMapBall() {
    // Only a waiting ball is taken away; one in flight is left alone. _mapBallObject is kept, so
    // CheckSpawnMapBall can bring the ball back.
    if (!_spawnedMapBall) return;
    _spawnedMapBall->SetActive(false);
    _spawnedMapBall = nullptr;
}

}  // namespace kvx
