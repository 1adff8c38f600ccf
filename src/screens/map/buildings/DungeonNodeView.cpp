/*
 * Charges the entrance with ball hits and opens the dungeon once a hit goes past the full charge.
 * The charge lives on the user node, not in the view: a hit raises it through the rules service,
 * then the handler reads it back and compares it with the trigger count. The percentage and the
 * look are derived from that same count, so they follow it after a level change or a rebind. The
 * view itself keeps just the last level, to tell a falling level from a rising one.
 */
#include "screens/map/buildings/DungeonNodeView.h"

#include "data/entities/Entities.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

namespace kvx {

QV_DEFINE_COMPONENT(DungeonNodeView) { QV_BASE(BaseNodeView); }

namespace {

// A node without its config row counts as trigger 0, which ChargePercentage must catch before it
// divides.
int TriggerOf(const UserNode& node) { return node.Node() ? node.Node()->TriggerHitCount : 0; }

}  // namespace

float DungeonNodeView::ChargePercentage() const {
    // The count becomes a float before the division, so fractions survive: 10 hits of 40 give 25,
    // 1 of 8 gives 12.5. A trigger of 0 or less reads as full.
    const int trigger = TriggerOf(*UserNode);
    if (trigger <= 0) return 100;
    return static_cast<float>(UserNode->CurrentHitCount()) * 100.0f / static_cast<float>(trigger);
}

void DungeonNodeView::OnNodeLevelChanged() {
    const int level = UserNode->Level();
    // The start value 9999 makes the first call load the skeleton. After that a step from 3 to 4
    // keeps it, and a drop from 4 to 1 loads it again.
    if (level < _previousNodeLevel && NodeAnimator && UserNode->Node())
        NodeAnimator->Init(UserNode->Node()->MapId, UserNode->NodeId(), level);
    _previousNodeLevel = level;
    // Runs before ChargePercentage is read below, so the panel gets the count as this check leaves
    // it.
    if (OnOwnMap()) UserService()->CheckResetUserNodeHitCount(UserNode);
    auto* views = ViewManager();
    if (InMode(MapMode::Normal) && views && views->MapPanelView)
        views->MapPanelView->UpdateDungeonHitCount(ChargePercentage(), false);
}

void DungeonNodeView::OnNeedRepairChanged(bool changeState) { UpdateNodeAppearance(changeState); }

void DungeonNodeView::UpdateNodeAppearance(bool animate) {
    if (!NodeAnimator) return;
    if (OnOwnMap()) {
        // The damaged look needs both a node in need of repair and animate false; with animate
        // true the charge decides the look.
        if (!UserNode->NeedRepair() || animate) {
            // Equality is enough here because hits are sized to land exactly on the trigger count.
            const bool charged = UserNode->CurrentHitCount() == TriggerOf(*UserNode);
            NodeAnimator->PlayAnimation(charged ? NodeAnimationType::State2 : NodeAnimationType::State1, true);
        } else {
            NodeAnimator->PlayAnimation(DamagedAnimation, true);
        }
    } else if (InMode(MapMode::Steal)) {
        NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
    }
}

void DungeonNodeView::HandleNormalCollision(engine::GameObject& other) {
    if (UserNode->Level() == 1) {
        BaseNodeView::HandleNormalCollision(other);
        return;
    }
    auto rules = UserService();
    const int trigger = TriggerOf(*UserNode);
    const int launchEnergy = rules->UserData()->LaunchEnergy();
    // With trigger 10 and launch energy 4 the count goes 4, 8, then 9 and 10 in steps of 1, since
    // 8 + 4 would pass 10. At 10 the next hit again adds 1, and 11 is what opens the dungeon.
    rules->HitUserNode(UserNode, UserNode->CurrentHitCount() + launchEnergy > trigger ? 1 : launchEnergy);
    const int count = UserNode->CurrentHitCount();

    auto* views = ViewManager();
    if (InMode(MapMode::Normal)) {
        // The hit that goes past the trigger sends no update, so the panel is not told 110 percent
        // for 11 of 10.
        if (trigger >= count && views && views->MapPanelView)
            views->MapPanelView->UpdateDungeonHitCount(ChargePercentage(), true);
    } else if (InMode(MapMode::Report)) {
        if (MapView) MapView->DungeonHitInReport.Invoke();
    }

    if (count == trigger) {
        if (NodeAnimator) {
            PlayThen(*NodeAnimator, NodeAnimationType::State1To2, NodeAnimationType::State2);
        }
        if (auto* sound = SoundManager()) sound->Play(kReadySound);
    } else if (count > trigger) {
        // The reset comes before the mode check so that the report's count starts over too. Both
        // ways out of this branch skip the base handler at the end.
        rules->ResetUserNodeHitCount(UserNode);
        if (!InMode(MapMode::Normal)) return;
        // The ball stops inside the entrance, which swallows it and opens the dungeon.
        if (auto* body = other.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
        const int mapId = UserNode->Node() ? UserNode->Node()->MapId : 0;
        if ((mapId < 3 || mapId > 5))
            if (auto* sound = SoundManager()) sound->Play(fmt::format("SFX_map_{}_dungeon_ready", mapId));
        // The animation may outlive the building, so the callback holds a reference it can test
        // instead of a bare this.
        engine::Ref<DungeonNodeView> self = this;
        auto open = [self] {
            if (!self) return;
            if (auto* manager = self->ViewManager()) manager->OpenDungeon(0, -1);
        };
        // Without an animator nothing would call back, so the dungeon is opened directly.
        if (NodeAnimator)
            NodeAnimator->PlayAnimation(NodeAnimationType::State2Collect, false, open);
        else
            open();
        return;
    }
    BaseNodeView::HandleNormalCollision(other);
}

}  // namespace kvx
