/*
 * Runs a visit of the attack mode as a loop between taps and a coroutine. Init builds the board
 * and listens for its aims; Update turns a press into a node id and starts AttackAnimation, which
 * spends an attack, plays the outcome stored in the shared AttackMapInfo, and then either has the
 * board show its aims again or calls FinishAttacks. _attackCount tells whether a tap still counts,
 * and _isAttacking keeps two sequences from overlapping.
 */
#include "screens/map/attack/AttackControllerView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/ui/EventSystem.h"
#include "screens/map/attack/AttackAim.h"
#include "screens/map/attack/AttackMapView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(AttackControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(MapContainer);
}

namespace {

// Whether an interface element takes a press at `screen`.
bool OverInterface(engine::Platform& platform, engine::Vec2 screen) {
    // With a current event system its raycast decides, otherwise the interface is tested directly;
    // a single hit is enough to swallow the tap.
    if (const auto* events = engine::EventSystem::Current(platform)) return !events->RaycastAll(screen).empty();
    return !engine::RaycastUi(platform, screen).empty();
}

}  // namespace

void AttackControllerView::Init(std::shared_ptr<AttackMapInfo> attackMapInfo, int attackCount) {
    _attackMapInfo = std::move(attackMapInfo);
    _attackCount = attackCount;
    _initTime = GetPlatform().GetClock().UnscaledTime();
    const std::string path = std::string(kAttackMapPrefab) + std::to_string(_attackMapInfo->MapId);
    engine::GameObject* original = GetPlatform().GetResources().Load(path);
    if (!original) {
        engine::Log::Error("AttackControllerView: no attack map \"{}\"", path);
        return;
    }
    engine::GameObject& board = engine::GameObject::Instantiate(*original, MapContainer.Get());
    board.GetTransform().SetLocalScale({1, 1, 1});
    board.GetTransform().SetLocalPosition({0, 0, 0});
    _attackMapView = board.GetComponent<AttackMapView>();
    if (!_attackMapView) {
        engine::Log::Error("AttackControllerView: the attack map \"{}\" has no AttackMapView", path);
        return;
    }
    // Subscribed before the board's Init starts the entrance, so the first AimsShown cannot be
    // missed.
    _aimsShown = _attackMapView->AimsShown.Subscribe([this](std::size_t aims) { OnAimsShown(aims); });
    _attackMapView->Init(_attackMapInfo->UserNodeList);
    _isAttacking = false;
}

void AttackControllerView::Update() {
    engine::Platform& platform = GetPlatform();
    const engine::Input& input = engine::Input::Of(platform);
    if (!input.PointerDownThisFrame() || !_attackMapView) return;
    const engine::Vec2 screen = input.PointerDownPosition();
    if (OverInterface(platform, screen)) return;
    engine::Camera* camera = engine::Camera::Main(platform);
    if (!camera) return;
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const std::vector<engine::Collider2D*> hits = engine::PhysicsWorld::Of(platform).OverlapPointAll({world.x, world.y});
    // Just the first collider counts: if it carries no AttackAim the tap is ignored, even when an
    // aim lies among the later hits.
    AttackAim* aim = hits.empty() ? nullptr : hits.front()->GetComponent<AttackAim>();
    if (!aim || _attackCount <= 0) return;

    auto rules = UserService();
    if (rules && rules->IsTutorialStarted(AttackMapView::kAttackArrowTutorial))
        rules->CheckFinishTutorial(AttackMapView::kAttackArrowTutorial);
    // Copied first, because ClearAttackAim destroys the object that `aim` points to.
    const int nodeId = aim->NodeId;
    _attackMapView->ClearAttackAim();
    StartTask(AttackAnimation(nodeId));
}

engine::Task AttackControllerView::AttackAnimation(int nodeId) {
    if (_isAttacking) co_return;
    _isAttacking = true;
    // Spent at the start, so during the last attack the count is already 0 and the end of the
    // sequence can test for it.
    --_attackCount;
    _strikeTime = GetPlatform().GetClock().UnscaledTime();

    auto* views = ViewManager();
    engine::Ref<AttackPanelView> panel = views ? views->AttackPanelView : nullptr;
    if (views) views->UpdateHasConnection();
    if (panel) panel->ActivateAttack();
    const bool success = _attackMapInfo->AttackSuccess;
    if (auto* sound = SoundManager()) sound->Play(success ? kSuccessSound : kBlockedSound);
    co_await engine::WaitSeconds(kStrikeSeconds);

    if (success) {
        if (AttackMapView* board = _attackMapView.Get()) {
            engine::Transform& t = board->GetTransform();
            // The shake starts from the rest position that Init gave the board.
            t.SetLocalPosition({0, 0, 0});
            engine::TweenShakePosition(t, kShakeSeconds, {kShakeStrength, kShakeStrength, 0}, kShakeVibrato,
                                       kShakeRandomness, false, true)
                ->SetUpdate(engine::UpdateType::Unscaled);
        }
        // Held as Refs rather than raw pointers, since the loop below suspends between views and
        // one may be destroyed meanwhile; each is tested before and after the wait.
        std::vector<engine::Ref<AttackMapNodeView>> hit;
        if (_attackMapView)
            for (AttackMapNodeView* view : _attackMapView->GetAttackMapNodeViewList(nodeId)) hit.emplace_back(view);
        for (const auto& view : hit) {
            if (!view) continue;
            views = ViewManager();
            if (views && views->ActiveWorldPoolManager)
                if (engine::GameObject* explosion = views->ActiveWorldPoolManager->Spawn(
                        kExplosionTemplate, GetTransform().Parent(), view->GetTransform().Position()))
                    _attackExplosionList.emplace_back(explosion);
            co_await engine::WaitSeconds(kExplosionSeconds);
            if (view) view->PlayDamagedAnimation();
        }
        // The explosions run one after another, so a building drawn by two views takes 1.5 + 2 ×
        // 0.1 + 1.9 = 3.6 s of game time in all.
        co_await engine::WaitSeconds(kSuccessEndSeconds);
    } else {
        // Started on the panel and not awaited: the effect runs on real time beside the game-time
        // wait below.
        if (panel) panel->StartTask(panel->ShieldBlockedAnimation());
        co_await engine::WaitSeconds(kBlockedEndSeconds);
    }

    views = ViewManager();
    for (const auto& explosion : _attackExplosionList)
        if (explosion && views && views->ActiveWorldPoolManager) views->ActiveWorldPoolManager->Despawn(*explosion);
    _attackExplosionList.clear();

    // With attacks left, _isAttacking must be false before the aims return, or AttackAnimation
    // would refuse the next tap and OnAimsShown would ignore an empty board. After the last attack
    // it stays true.
    if (_attackCount == 0) {
        FinishAttacks();
    } else if (_attackMapView) {
        // Attacks left: the aims again, as at the entrance.
        _isAttacking = false;
        _attackMapView->StartTask(_attackMapView->ShowAttackAims());
    }
}

void AttackControllerView::OnAimsShown(std::size_t aims) {
    // Later showings also arrive here, and with at least one aim there is nothing to do. Otherwise
    // the state is set as after a last attack, so no sequence can follow.
    if (aims > 0 || _isAttacking) return;
    engine::Log::Warning("attack map {}: no building can be attacked; the attack ends at once", _attackMapInfo->MapId);
    _isAttacking = true;
    _attackCount = 0;
    FinishAttacks();
}

void AttackControllerView::FinishAttacks() {
    if (auto rules = UserService()) {
        rules->UpdateAttackCount();
        // Read after UpdateAttackCount, so 1 means that the attack just finished is the first.
        if (rules->UserStats()->AttackCount() == 1) rules->TrackStats("attack_first", 0);
        rules->CheckUpdateFakePlayerAttackQueue();
    }
    auto* views = ViewManager();
    if (views && views->AttackPanelView) views->AttackPanelView->ShowResultContainer();
}

}  // namespace kvx
