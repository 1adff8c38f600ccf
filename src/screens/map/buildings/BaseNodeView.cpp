/*
 * Ties a building view to its node row and turns row changes and ball contacts into looks, sounds,
 * pooled coins and calls to the rules. Init has to come first: it stores the row and the board
 * that the mode checks and handlers read, and an unbound view answers a ball with just the shared
 * effects and the hit sound. Both physics callbacks meet in OnObjectEnter2D, which raises the
 * board's NodeHit before it picks a handler. Upgrades and repairs run apart from this as a
 * coroutine that shrinks the view, swaps its look or sends a star, and scales it back.
 */
#include "screens/map/buildings/BaseNodeView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/PropertyWeakSubscription.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/DungeonNodeView.h"
#include "screens/map/buildings/MapBallImpact.h"
#include "screens/map/buildings/NodeActionView.h"
#include "screens/map/steal/StealPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnCoinViews.h"
#include "ui/effects/EarnStarView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(BaseNodeView) {
    QV_BASE(BaseView);
    QV_FIELD(NodeId);
    QV_FIELD(NodeAnimator);
    QV_FIELD(PointEffector);
    QV_FIELD(EarnEffectSpot);
    QV_FIELD(StealCoinPile);
    QV_FIELD(EarnStarSpot);
    QV_FIELD(NeedRepairModifyForce);
    QV_FIELD(HorizontalAddForce);
    QV_FIELD(BounceOnCollision);
    QV_FIELD(DamagedAnimation);
}

// The second half starts from the first one's completion, so the halves of one bounce run in turn.
// It ends at scale 1 and not at the scale found on entry, so a target is expected to rest at 1.
void PlayBounce(engine::Transform& target) {
    engine::Transform* t = &target;
    engine::TweenScale(target, BaseNodeView::kBounceScale, BaseNodeView::kBounceSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->OnComplete([t] { engine::TweenScale(*t, 1, BaseNodeView::kBounceSeconds)->SetEase(engine::Ease::InQuad); });
}

// ---- modes ----------------------------------------------------------------------------------------------

bool BaseNodeView::InMode(::kvx::MapMode mode) const { return MapView && MapView->MapMode == mode; }

// False before Init as well, because InMode answers false without a board. A false result
// therefore does not mean a steal board.
bool BaseNodeView::OnOwnMap() const { return InMode(::kvx::MapMode::Normal) || InMode(::kvx::MapMode::Report); }

// ---- binding --------------------------------------------------------------------------------------------

void BaseNodeView::Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) {
    UserNode = std::move(userNode);
    MapView = &mapView;
    // With the spots defaulted to the view's own transform, a building without special spots pops
    // its coins and star from its origin.
    if (!EarnEffectSpot) EarnEffectSpot = &GetTransform();
    if (!EarnStarSpot) EarnStarSpot = &GetTransform();
    if (!PointEffector) PointEffector = GetComponent<engine::PointEffector2D>();
    // Read before the OnNeedRepairChanged call further down, which overwrites the magnitude with a
    // value computed from this one.
    if (PointEffector) _originalNodeForce = PointEffector->ForceMagnitude();
    Stolen = false;

    // The subscription covers later changes, and the direct call after it loads the first look.
    // That call must precede OnNeedRepairChanged(false), which plays an animation on the skeleton
    // loaded here.
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(UserNode, ::kvx::UserNode::NextNodeLevelProperty,
                                                             [this] { OnNodeLevelChanged(); }));
    OnNodeLevelChanged();
    // Off the player's own boards the repair state is applied once, by the direct call below, and
    // later changes are not followed.
    if (OnOwnMap())
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(
            UserNode, ::kvx::UserNode::NeedRepairProperty, [this](const bool& changeState) { OnNeedRepairChanged(changeState); },
            true));
    OnNeedRepairChanged(false);
    // Has to follow OnNodeLevelChanged, which sets the colour back to white and would wipe the
    // tint.
    if (InMode(::kvx::MapMode::Steal) && UserNode->CurrentStealWeight == 0) UpdateStolenAppearance(kStolenColor);
    if (StealCoinPile) StealCoinPile->SetActive(InMode(::kvx::MapMode::Steal) && UserNode->CurrentStealWeight > 0);
}

// Without a configuration row the animator keeps whatever look it had, but its colour is still
// reset to white.
void BaseNodeView::OnNodeLevelChanged() {
    if (NodeAnimator) {
        if (const auto& node = UserNode->Node())
            NodeAnimator->Init(node->MapId, node->NodeId, UserNode->Level());
        else
            engine::Log::Warning("node {} has no configuration row; its look is not loaded", UserNode->NodeId());
        NodeAnimator->SetColor({1, 1, 1, 1});
    }
    if (OnOwnMap()) UserService()->CheckResetUserNodeHitCount(UserNode);
}

void BaseNodeView::OnNeedRepairChanged(bool changeState) {
    const bool needRepair = UserNode->NeedRepair();
    // Computed from the stored base each time, so repeated notices do not add up: a base of 20
    // with a modifier of 5 gives 25 while damaged and 20 again after the repair. A base of 0 or
    // less is left alone. This applies in every mode, unlike the damaged look below.
    if (PointEffector && _originalNodeForce > 0)
        PointEffector->SetForceMagnitude(needRepair ? _originalNodeForce + static_cast<float>(NeedRepairModifyForce)
                                                    : _originalNodeForce);
    if (!NodeAnimator) return;
    // A change notice passes true and so ends on State1 even when the node now needs repair;
    // PlayDamagedAnimation is the separate way to show the damage at that moment.
    if (OnOwnMap() && needRepair && !changeState)
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
    else
        NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
}

// ---- contacts -------------------------------------------------------------------------------------------

void BaseNodeView::OnCollisionEnter2D(engine::GameObject& other) { OnObjectEnter2D(other); }

// Solid and trigger colliders share one path, so a building reacts the same whichever kind it has.
void BaseNodeView::OnTriggerEnter2D(engine::GameObject& other) { OnObjectEnter2D(other); }

void BaseNodeView::OnObjectEnter2D(engine::GameObject& other) {
    const std::string& name = other.Name();
    // A case-sensitive substring test, so a name with text around "Ball" still passes.
    if (name.find("Ball") == std::string::npos) return;
    ApplyContactEffects(ViewManager(), HorizontalAddForce, GetTransform().Parent(), other);
    if (auto* sound = SoundManager()) sound->Play(kHitSound);
    if (!UserNode || !MapView) return;  // unbound: no rules to hand the contact to
    // Raised in every mode and for damaged buildings too. The repair state that selects a handler
    // is read after this call.
    MapView->NodeHit.Invoke(UserNode->NodeId(), other);

    if (InMode(::kvx::MapMode::Steal)) {
        HandleStealCollision(other);
    } else if (OnOwnMap() && !UserNode->NeedRepair()) {
        if (name.find("MapBall") != std::string::npos)
            HandleNormalCollision(other);
        else if (name.find("FrenzyBall") != std::string::npos)
            HandleFrenzyCollision(other);
    }
}

void BaseNodeView::HandleNormalCollision(engine::GameObject&) { CheckPlayBounceAnimation(); }

void BaseNodeView::HandleFrenzyCollision(engine::GameObject&) {
    // Frenzy balls earn the level's frenzy coins, never the building's reward.
    auto* views = ViewManager();
    ::kvx::MapPanelView* screen = views ? views->MapPanelView.Get() : nullptr;
    // The level row feeds just the coin text. When it is missing, the coin still pops and the
    // building still bounces.
    if (const auto& level = UserNode->CurrentNodeLevel()) {
        if (screen) screen->UpdateFrenzyCoinText(level->FrenzyCoin);
    } else {
        engine::Log::Warning("node {} level {} has no configuration row; no frenzy coins", UserNode->NodeId(),
                             UserNode->Level());
    }
    if (engine::GameObject* coin =
            SpawnEarnEffect(EarnCoinView::kTemplateName, screen ? screen->SlotEarnEffectParent.Get() : nullptr))
        if (auto* effect = coin->GetComponent<EarnCoinView>()) effect->Init(EarnEffectPosition());
    CheckPlayBounceAnimation();
}

// Counts once per building: Stolen is set before any effect, so a second contact returns at the
// first line, as does one on a building with no steal weight. By then OnObjectEnter2D has already
// played the shared effects and sound.
void BaseNodeView::HandleStealCollision(engine::GameObject&) {
    if (Stolen || UserNode->CurrentStealWeight <= 0) return;
    Stolen = true;
    if (StealCoinPile) StealCoinPile->SetActive(false);
    auto* views = ViewManager();
    if (views && views->StealPanelView) views->StealPanelView->UpdateCurrentStealCoin();
    CheckPlayBounceAnimation();
    engine::Transform* parent = views && views->StealPanelView ? views->StealPanelView->GetTransform().Parent() : nullptr;
    if (engine::GameObject* coin = SpawnEarnEffect(EarnCoin2View::kTemplateName, parent))
        if (auto* effect = coin->GetComponent<EarnCoin2View>()) effect->Init();
    UpdateStolenAppearance(kStolenColor);
}

// Keeps its own fallback because the spot is filled in by Init and may be unset before that.
engine::Vec3 BaseNodeView::EarnEffectPosition() const {
    return (EarnEffectSpot ? *EarnEffectSpot : GetTransform()).Position();
}

engine::GameObject* BaseNodeView::SpawnEarnEffect(std::string_view templateName, engine::Transform* parent) {
    auto* views = ViewManager();
    if (!views || !views->ActiveUIPoolManager) return nullptr;
    return views->ActiveUIPoolManager->SpawnWorldPos(templateName, parent, EarnEffectPosition());
}

// ---- looks ------------------------------------------------------------------------------------------------

void BaseNodeView::CheckPlayBounceAnimation() {
    // The tween goes on the animator's transform, whereas the upgrade sequence scales the view's
    // own.
    if (BounceOnCollision && NodeAnimator) PlayBounce(NodeAnimator->GetTransform());
}

void BaseNodeView::DisableNode() {
    if (NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
}

// An empty hook for kinds whose look depends on more than level and repair; the dungeon branch of
// the upgrade sequence and ChangeDropperLevel call it.
void BaseNodeView::UpdateNodeAppearance(bool) {}

void BaseNodeView::UpdateStolenAppearance(engine::Color color) {
    if (NodeAnimator) NodeAnimator->SetColor(color);
}

void BaseNodeView::PlayDamagedAnimation() {
    if (NodeAnimator) NodeAnimator->PlayAnimation(DamagedAnimation, true);
}

void BaseNodeView::FlipAnimation(bool flag) {
    if (NodeAnimator) NodeAnimator->FlipAnimation(flag);
}

void BaseNodeView::PlayMoveAnimation(bool back) {
    if (NodeAnimator) NodeAnimator->PlayAnimation(back ? NodeAnimationType::MoveBack : NodeAnimationType::Move, true);
}

// ---- upgrade and repair -------------------------------------------------------------------------------------

void BaseNodeView::PlayNodeActionAnimation(NodeActionType nodeActionType, bool showEarnStar) {
    // Taken before the shrink starts, because the sequence scales back to this value. Only x is
    // kept, so the building is treated as uniformly scaled.
    _originalScale = GetTransform().LocalScale().x;
    engine::TweenScale(GetTransform(), 0, kActionScaleSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    // Comes before the task, which spawns the effect at the view's position: a walker's override
    // has by then stopped it and put it on its first waypoint.
    DisableNode();
    StartTask(NodeActionAnimation(nodeActionType, showEarnStar));
}

// The building is gone from 0.2 s to 1.1 s, while the effect covers the change of look; it grows
// back by 1.3 s, and at 2.1 s the effect returns to its pool.
engine::Task BaseNodeView::NodeActionAnimation(NodeActionType nodeActionType, bool showEarnStar) {
    auto* views = ViewManager();
    engine::Ref<engine::GameObject> effect;
    if (views && views->ActiveWorldPoolManager)
        effect = views->ActiveWorldPoolManager->Spawn(kNodeActionTemplate, GetTransform().Parent(),
                                                      GetTransform().Position());
    if (effect)
        if (auto* action = effect->GetComponent<NodeActionView>()) action->PlayAnimation(nodeActionType);
    if (auto* sound = SoundManager()) sound->Play(kUpgradeSound);
    co_await engine::WaitRealtime(kActionEffectSeconds);

    // A dungeon takes this branch for every action type, so it does not reach the star code below.
    if (As<DungeonNodeView>()) {
        // The entrance takes the look of its new level while it is scaled down.
        if (NodeAnimator && UserNode->Node())
            NodeAnimator->Init(UserNode->Node()->MapId, UserNode->Node()->NodeId, UserNode->Level());
        UpdateNodeAppearance(false);
    } else if (nodeActionType == NodeActionType::Upgrade && showEarnStar) {
        // The star the upgrade earned flies to the star icon; on arrival it shows in the stars the player
        // sees (at once when there is no star to fly).
        std::shared_ptr<::kvx::UserService> rules = UserService();
        const engine::Vec3 spot = (EarnStarSpot ? *EarnStarSpot : GetTransform()).Position();
        // Looked up again after the wait, since the views found at the start may have changed in
        // the meantime.
        views = ViewManager();
        engine::Transform* parent = views && views->GameOverlayView ? views->GameOverlayView->EffectParent.Get() : nullptr;
        engine::GameObject* star =
            views && views->ActiveUIPoolManager
                ? views->ActiveUIPoolManager->SpawnWorldPos(EarnStarView::kTemplateName, parent, spot)
                : nullptr;
        // The callback holds the rules by shared pointer, which keeps the service alive until the
        // star lands.
        if (auto* view = star ? star->GetComponent<EarnStarView>() : nullptr)
            view->Init(spot + kEarnStarLift, kEarnStarScale, 0, 3, [rules] { rules->UpdateDisplayStar(); });
        else
            rules->UpdateDisplayStar();
    }
    engine::TweenScale(GetTransform(), _originalScale, kActionScaleSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kActionSettleSeconds);

    // DisableNode stopped the walker at the start of the sequence, so its path begins anew here,
    // once the building is back at full size.
    if (auto* drop = As<DropRewardNodeView>()) drop->InitMovePath();
    views = ViewManager();
    if (effect && views && views->ActiveWorldPoolManager) views->ActiveWorldPoolManager->Despawn(*effect);
}

}  // namespace kvx
