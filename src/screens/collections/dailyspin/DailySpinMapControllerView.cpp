/*
 * Moves one ball object between launcher and board. _mapBallObject refers to it from Init on,
 * while _spawnedMapBall refers to the same object just while it waits, and so serves as the ready
 * flag. CheckSpawnBall sets that flag, CheckLaunchBall clears it, and a pocket leads through
 * OnBallPocketed to the panel, whose EndBall comes back to CheckSpawnBall.
 */
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/map/board/Launcher.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/board/MapView.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinMapControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(ShootArrow);
    QV_FIELD(MapParent);
    QV_FIELD(ArrowRotatePeriod);
    QV_FIELD(LaunchForce);
}

void DailySpinMapControllerView::Init() {
    _pocketed = SubscribeToPockets(ViewManager(), [this](int index, BallType ballType, engine::GameObject& ball) {
        if (ballType == BallType::Map) OnBallPocketed(index, ball);
    });
    if (!_mapBallObject) {
        if (engine::GameObject* original = GetPlatform().GetResources().Load(kMapBallPath)) {
            engine::GameObject& ball = engine::GameObject::Instantiate(*original, &GetTransform());
            ball.SetActive(false);
            _mapBallObject = &ball;
        } else {
            engine::Log::Error("DailySpinMapControllerView: no resource \"{}\"; no ball", kMapBallPath);
        }
    }
    CheckSpawnBall();
}

void DailySpinMapControllerView::CheckSpawnBall() {
    if (_spawnedMapBall) return;
    // The sweep is made once and before the ball is tested, so the arrow swings even if the ball's
    // resource failed to load.
    if (!_shootArrowSequence && ShootArrow) {
        _shootArrowSequence = MakeArrowSweep(*ShootArrow, ArrowRotatePeriod);
        _shootArrowSequence->Play();
    }
    if (!_mapBallObject) return;
    _spawnedMapBall = _mapBallObject;
    PlaceBallAtLauncher(*_mapBallObject, ShootArrow ? ShootArrow->Position().y : 0.0f, true);
    if (auto* mapBall = _mapBallObject->GetComponent<MapBall>()) mapBall->Init();
}

void DailySpinMapControllerView::CheckLaunchBall() {
    if (!_spawnedMapBall) return;
    engine::GameObject& ball = *_spawnedMapBall;
    // Cleared before the push and the notice, so an observer of BallLaunched already sees
    // HasMapBall false and a second launch finds nothing.
    _spawnedMapBall = nullptr;
    PushAlongArrow(ball, ShootArrow.Get(), static_cast<float>(LaunchForce), kLaunchTorque);
    BallLaunched.Invoke(ball, ShootArrow ? ShootArrow->LocalEulerAngles().z : 0.0f);
}

void DailySpinMapControllerView::DespawnBall(engine::GameObject& ball) {
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    ball.SetActive(false);
}

// Works on the object, not on the ready flag: a hidden ball can still count as waiting.
void DailySpinMapControllerView::ToggleMapBall(bool show) {
    if (ShootArrow) ShootArrow->GetGameObject().SetActive(show);
    if (_mapBallObject) _mapBallObject->SetActive(show);
}

void DailySpinMapControllerView::OnBallPocketed(int index, engine::GameObject& ball) {
    // Held across the calls: the panel's reveal may end with the scene.
    engine::Ref<DailySpinMapControllerView> self(this);
    DespawnBall(ball);
    BallPocketed.Invoke(index, ball);
    if (!self) return;
    auto* views = ViewManager();
    if (views && views->DailySpinPanelView) {
        views->DailySpinPanelView->BallReachSlotIndexZone(index);
        // The panel readies the next ball itself in EndBall, late in the reveal; doing it here
        // would put the ball back while the coins are still being shown.
        return;
    }
    MapView* board = views ? views->MapView.Get() : nullptr;
    if (board && board->MapMode == MapMode::Report) CheckSpawnBall();
}

}  // namespace kvx
