/*
 * Runs a timed boost that passes back and forth between switch and valkyrie. The trigger calls
 * UpdateBouncingForce(true), FixedUpdate counts _activeRemainTime down and pays, and
 * UpdateBouncingForce(false) restores the force and resets the switch. A positive
 * _activeRemainTime is what marks a running boost.
 */
#include "screens/map/scenery/Map5Valkyrie.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/render/Atlas.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/buildings/MapBallImpact.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map5Valkyrie) {
    QV_BASE(BaseNodeView);
    QV_FIELD(Valkyrie);
    QV_FIELD(Button);
    QV_FIELD(OriginalBouncingForce);
    QV_FIELD(ActiveBouncingForce);
    QV_FIELD(ActiveDuration);
}

QV_DEFINE_COMPONENT(Map5ValkyrieTrigger) {
    QV_FIELD(Button);
    QV_FIELD(Map5Valkyrie);
}

namespace {
using A = NodeAnimationType;
}  // namespace

// ---- the valkyrie ---------------------------------------------------------------------------------------

void Map5Valkyrie::UpdateBouncingForce(bool active) {
    // This guard blocks ending a boost as well as starting one, so the damaged force is set in
    // OnNeedRepairChanged instead.
    if (!UserNode || UserNode->NeedRepair()) return;
    const std::string current = NodeAnimator ? NodeAnimator->CurrentAnimation.value_or("") : "";
    if (active) {
        if (Valkyrie) Valkyrie->SetForceMagnitude(static_cast<float>(ActiveBouncingForce));
        // The time is set, not added: a pass with 1 second left gives 3 seconds at the default
        // duration, not 4.
        _activeRemainTime = ActiveDuration;
        // Only the resting look starts the transition, so a renewed boost does not replay it.
        if (current == A::State1) PlayThen(*NodeAnimator, A::State1To2, A::State2);
        return;
    }
    if (Valkyrie) Valkyrie->SetForceMagnitude(static_cast<float>(OriginalBouncingForce));
    _activeRemainTime = 0;
    if (current == A::State2) PlayThen(*NodeAnimator, A::State2Collect, A::State1);
    if (Button) Button->ResetButton();
}

void Map5Valkyrie::FixedUpdate() {
    if (_activeRemainTime <= 0) return;
    const float step = static_cast<float>(GetPlatform().GetClock().FixedDeltaTime());
    _activeRemainTime -= step;
    _stackTime += step;
    if (_stackTime >= 1) {
        // Subtracting 1 instead of clearing keeps the excess: 1.01 leaves 0.01 towards the next
        // payment. A step pays at most once.
        _stackTime -= 1;
        if (auto rules = UserService()) rules->EarnNodeReward(_nodeReward, MoveSource::Valkyrie);
        ShowNodeCoinText(*this, _nodeReward, EarnEffectPosition());
    }
    // Ending through the same method brings force, look and switch back together.
    if (_activeRemainTime <= 0) UpdateBouncingForce(false);
}

void Map5Valkyrie::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward cannot be null");
    UpdateNodeAppearance();
}

void Map5Valkyrie::UpdateNodeAppearance() {
    if (!NodeAnimator) return;
    const bool damaged = OnOwnMap() && UserNode->NeedRepair();
    NodeAnimator->PlayAnimation(damaged ? std::string_view(DamagedAnimation) : A::State1, true);
}

void Map5Valkyrie::OnNeedRepairChanged(bool changeState) {
    if (NodeAnimator) {
        const bool damaged = OnOwnMap() && UserNode->NeedRepair() && !changeState;
        NodeAnimator->PlayAnimation(damaged ? std::string_view(DamagedAnimation) : A::State1, true);
    }
    if (UserNode->NeedRepair()) {
        if (PointEffector)
            PointEffector->SetForceMagnitude(static_cast<float>(OriginalBouncingForce + NeedRepairModifyForce));
    } else {
        // The node no longer needs repair here, so the call passes its own guard.
        UpdateBouncingForce(false);
    }
}

// ---- the switch -------------------------------------------------------------------------------------------

void Map5ValkyrieTrigger::Show(std::string_view sprite) {
    // Stored before the checks, so ShownSprite answers even when nothing can be drawn. The view
    // stays valid because the callers pass static constants.
    _shown = sprite;
    ::kvx::ViewManager* views = ResolveViewManager(_ViewManager);
    if (!Button || !views || !views->MapAtlas) return;
    Button->SetSprite(views->MapAtlas->GetSprite(sprite));
}

void Map5ValkyrieTrigger::ResetButton() { Show(kOffSprite); }

void Map5ValkyrieTrigger::OnTriggerEnter2D(engine::GameObject&) {
    Show(kOnSprite);
    if (Map5Valkyrie) Map5Valkyrie->UpdateBouncingForce(true);
}

}  // namespace kvx
