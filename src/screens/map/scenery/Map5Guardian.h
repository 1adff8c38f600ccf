#pragma once
// Map 5's guardians and the dungeon building they power.
//
// A guardian switches on at its first map-ball hit, pays the first reward of its level once (with the
// coin text over it) and stays on until the turn end at which all four are on (Map5.OnBallDespawned).
// Its look: "State1" off, "State1To2" then "State2" when switched on, after which the dungeon building
// recounts; switched on from another look it shows "State2" at once, without a recount; switched off
// from "State2" it plays "State2Collect" and goes back to "State1".
//
// The dungeon building of map 5 is a dungeon entrance that takes hits only while its last count of
// guardians on (and not damaged) is above 0; with none counted a ball passes it without even a bounce.
// At level 1 it only bounces; above, each hit adds GuardOnHitCountList entry n - 1 for n guardians on
// (the last entry for a shorter list, with a warning), shows the progress, plays "State1To2" and
// "SFX_dungeon_ready" when it is full, and on a hit while it shows "State2" resets the count and, on the
// own board, stops the ball, plays "SFX_map_<id>_dungeon_ready" and "State2Collect" and opens the
// dungeon. Any other hit also runs the entrance's common charge (the launch energy) on top.
// Its look: "Inactive" with no guardian counted, "State1" with guardians, "State2" when full,
// "Inactive" on a steal board.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/DungeonNodeView.h"

#include <memory>
#include <vector>

namespace kvx {

struct NodeReward;
class Map5DungeonNode;

class Map5Guardian : public BaseNodeView {
    QV_COMPONENT(Map5Guardian)

public:
    // Set in the scene.
    engine::Ref<Map5DungeonNode> DungeonNode;
    bool ToggleOn = false;

    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void UpdateNodeAppearance(bool animate) override;
    // Switched off by the board's turn end.
    void ResetToggleState();

private:
    std::shared_ptr<NodeReward> _nodeReward;
};

class Map5DungeonNode : public DungeonNodeView {
    QV_COMPONENT(Map5DungeonNode)

public:
    // Set in the scene.
    std::vector<engine::Ref<Map5Guardian>> GuardianList;
    // Hits added per ball: entry n - 1 with n guardians on.
    std::vector<int> GuardOnHitCountList;

    void HandleNormalCollision(engine::GameObject& other) override;
    void UpdateNodeAppearance(bool animate) override;
    // Counts the guardians that are on and not damaged, then shows it.
    void UpdateGuardianOnCount();

    int GuardianOnCount() const { return _guardianOnCount; }
    // The hits one ball adds with `guardiansOn` guardians on (at least 1).
    int GuardOnHits(int guardiansOn) const;

private:
    int _guardianOnCount = 0;
};

}  // namespace kvx
