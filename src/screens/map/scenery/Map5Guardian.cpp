/*
 * Links guardians that are switched on by hits to a dungeon building that charges faster the more
 * of them are on. A guardian's hit sets ToggleOn and pays, and the end of its switch-on animation
 * makes the dungeon recount. The dungeon works from the cached _guardianOnCount, for its look as
 * well as for its hits, and only UpdateGuardianOnCount refreshes it. ResetToggleState does not
 * recount, so the dungeon keeps the old number until something calls UpdateGuardianOnCount.
 */
#include "screens/map/scenery/Map5Guardian.h"

#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(Map5Guardian) {
    QV_BASE(BaseNodeView);
    QV_FIELD(DungeonNode);
}

QV_DEFINE_COMPONENT(Map5DungeonNode) {
    QV_BASE(DungeonNodeView);
    QV_FIELD(GuardianList);
    QV_FIELD(GuardOnHitCountList);
}

namespace {

using A = NodeAnimationType;

std::string Current(const BaseAnimator& animator) { return animator.CurrentAnimation.value_or(""); }

}  // namespace

// ---- guardians ------------------------------------------------------------------------------------------

void Map5Guardian::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward null");
}

void Map5Guardian::HandleNormalCollision(engine::GameObject& other) {
    // The match is case-sensitive and comes before the base handling, so objects without "Ball" in
    // their name get no reaction here at all.
    if (other.Name().find("Ball") == std::string::npos) return;
    BaseNodeView::HandleNormalCollision(other);
    // ToggleOn doubles as the paid mark: until ResetToggleState clears it, further hits only get
    // the base handling.
    if (ToggleOn) return;
    ToggleOn = true;
    if (auto rules = UserService()) rules->EarnNodeReward(_nodeReward, MoveSource::Guardians);
    ShowNodeCoinText(*this, _nodeReward, EarnEffectPosition());
    UpdateNodeAppearance(false);
}

void Map5Guardian::UpdateNodeAppearance(bool) {
    if (!NodeAnimator) return;
    // Damage outranks the toggle, so a guardian that is on but needs repair shows its damaged
    // look.
    if (UserNode && UserNode->NeedRepair()) {
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
    } else if (ToggleOn && Current(*NodeAnimator) == A::State1) {
        // The guardian may be destroyed before the animation ends, so the callback holds a
        // reference and tests it instead of using this.
        engine::Ref<Map5Guardian> self = this;
        NodeAnimator->PlayAnimation(A::State1To2, false, [self] {
            if (!self) return;
            if (self->NodeAnimator) self->NodeAnimator->PlayAnimation(A::State2, true);
            // Recounting here delays the dungeon's reaction until the guardian is visibly on.
            // ToggleOn was set at the hit, so this guardian is already included unless it is
            // damaged.
            if (self->DungeonNode) self->DungeonNode->UpdateGuardianOnCount();
        });
    } else if (ToggleOn) {
        NodeAnimator->PlayAnimation(A::State2, true);
    } else {
        NodeAnimator->PlayAnimation(A::State1, true);
    }
}

void Map5Guardian::ResetToggleState() {
    // Cleared before the look is chosen, because the fallback below would otherwise pick State2
    // again.
    ToggleOn = false;
    if (NodeAnimator && Current(*NodeAnimator) == A::State2)
        PlayThen(*NodeAnimator, A::State2Collect, A::State1);
    else
        UpdateNodeAppearance(false);
}

// ---- the dungeon building ---------------------------------------------------------------------------------

void Map5DungeonNode::UpdateGuardianOnCount() {
    _guardianOnCount = static_cast<int>(std::count_if(GuardianList.begin(), GuardianList.end(), [](const auto& g) {
        // Empty list entries are skipped, and a guardian without a UserNode counts as undamaged.
        // With four on and one of them needing repair, the result is 3.
        return g && g->ToggleOn && !(g->UserNode && g->UserNode->NeedRepair());
    }));
    // Passing true allows the transitions between Inactive and State1 instead of a direct switch.
    UpdateNodeAppearance(true);
}

int Map5DungeonNode::GuardOnHits(int guardiansOn) const {
    if (GuardOnHitCountList.empty()) {
        engine::Log::Warning("map 5 dungeon building {}: GuardOnHitCountList is empty; a hit adds 1", NodeId);
        return 1;
    }
    const int last = static_cast<int>(GuardOnHitCountList.size()) - 1;
    if (guardiansOn - 1 > last)
        engine::Log::Warning("map 5 dungeon building {}: GuardOnHitCountList has {} entries for {} guardians on; "
                             "its last entry is used",
                             NodeId, GuardOnHitCountList.size(), guardiansOn);
    // With four entries, 3 guardians use index 2, 5 are held at index 3, and 0 would give -1,
    // which is raised to 0.
    return GuardOnHitCountList[std::clamp(guardiansOn - 1, 0, last)];
}

void Map5DungeonNode::UpdateNodeAppearance(bool animate) {
    if (!NodeAnimator) return;
    // Tested before the own-map check, which would otherwise return and leave the look unchanged.
    if (InMode(MapMode::Steal)) {
        NodeAnimator->PlayAnimation(A::Inactive, true);
        return;
    }
    if (!OnOwnMap()) return;
    if (UserNode->NeedRepair() && !animate) {
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
        return;
    }
    const std::string current = Current(*NodeAnimator);
    const int trigger = UserNode->Node() ? UserNode->Node()->TriggerHitCount : 0;
    std::string_view target;
    // A full charge is tested before the guardian count, so the dungeon stays in State2 even when
    // no guardian is counted.
    if (UserNode->CurrentHitCount() == trigger) {
        NodeAnimator->PlayAnimation(A::State2, true);
        return;
    }
    if (_guardianOnCount <= 0) {
        // The transition starts from State1's pose, so it plays only from that look; from others
        // the target loop is set directly.
        if (animate && current == A::State1) {
            PlayThen(*NodeAnimator, A::State1ToInactive, A::Inactive);
            return;
        }
        target = A::Inactive;
    } else {
        if (animate && current == A::Inactive) {
            PlayThen(*NodeAnimator, A::InactiveToState1, A::State1);
            return;
        }
        target = A::State1;
    }
    // Skipping an equal look keeps a running loop from starting over.
    if (current != target) NodeAnimator->PlayAnimation(target, true);
}

void Map5DungeonNode::HandleNormalCollision(engine::GameObject& other) {
    if (_guardianOnCount <= 0) return;
    // Level 1 leaves before any hit is recorded, so guardians add no charge there.
    if (UserNode->Level() == 1) {
        DungeonNodeView::HandleNormalCollision(other);
        return;
    }
    auto rules = UserService();
    // Recorded before the count is read below, so the progress shown and the test for full follow
    // this hit.
    rules->HitUserNode(UserNode, GuardOnHits(_guardianOnCount));
    const int count = UserNode->CurrentHitCount();
    const int trigger = UserNode->Node() ? UserNode->Node()->TriggerHitCount : 0;
    auto* views = ViewManager();
    if (InMode(MapMode::Normal)) {
        if (count <= trigger && views && views->MapPanelView)
            views->MapPanelView->UpdateDungeonHitCount(ChargePercentage(), true);
    } else if (InMode(MapMode::Report)) {
        if (MapView) MapView->DungeonHitInReport.Invoke();
    }
    // Full and showing it before this hit: this ball opens the dungeon.
    if (NodeAnimator && Current(*NodeAnimator) == A::State2) {
        // State2 is reached only once State1To2 has ended, so the ball that fills the charge does
        // not also open the dungeon. The reset comes before the mode check and therefore applies
        // outside normal mode too.
        rules->ResetUserNodeHitCount(UserNode);
        if (!InMode(MapMode::Normal)) return;
        // A static body no longer moves under forces or gravity, which holds the ball in place
        // while the animation plays.
        if (auto* body = other.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
        const int mapId = UserNode->Node() ? UserNode->Node()->MapId : 0;
        if (auto* sound = SoundManager()) sound->Play(fmt::format("SFX_map_{}_dungeon_ready", mapId));
        engine::Ref<Map5DungeonNode> self = this;
        NodeAnimator->PlayAnimation(A::State2Collect, false, [self] {
            // The dungeon opens only if this building still exists when the animation ends.
            if (!self) return;
            if (auto* manager = self->ViewManager()) manager->OpenDungeon(0, -1);
        });
        return;
    }
    if (count >= trigger) {
        // The sequence ends in State2, the look the test above waits for on a later ball.
        if (NodeAnimator) PlayThen(*NodeAnimator, A::State1To2, A::State2);
        if (auto* sound = SoundManager()) sound->Play(kReadySound);
    }
    DungeonNodeView::HandleNormalCollision(other);
}

}  // namespace kvx
