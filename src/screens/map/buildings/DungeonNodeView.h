#pragma once
// The map's dungeon entrance: the building whose node's current level is shown as "Dungeon". Its level
// follows the map's experience; at level 1 it is closed and only bounces. Once open, each map-ball hit
// charges it by the launch energy, capped so that the count lands exactly on the node's
// TriggerHitCount (a hit that would pass it adds 1); the map screen shows the charge as a percentage. The
// hit that charges it plays "State1To2" and "SFX_dungeon_ready" and bounces; the next hit resets the
// count and, on the player's own map, stops the ball inside the entrance, plays "State2Collect" (and
// "SFX_map_<id>_dungeon_ready" outside maps 3 to 5) and then opens the map's dungeon. In the developer
// report the count charges and resets the same way, counted by the report panel, but no ball stops and
// no dungeon opens.
//
// The charge is the node row's CurrentHitCount; it survives level changes and restarts. A rising level
// keeps the skeleton: the upgrade sequence loads the new look while the building is scaled down.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <string_view>

namespace kvx {

class DungeonNodeView : public BaseNodeView {
    QV_COMPONENT(DungeonNodeView)

public:
    static constexpr std::string_view kReadySound = "SFX_dungeon_ready";

    // Replace the base's: the skeleton only when the level is below the last one (always at the first
    // call), the hit count kept for a dungeon level, the progress text set without showing it.
    void OnNodeLevelChanged() override;
    // The look, animated for a change notice.
    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    // "State2" when charged, else "State1" (the damaged look when bound damaged); "State1" in steal runs.
    void UpdateNodeAppearance(bool animate) override;

    // The charge in percent of the trigger count.
    float ChargePercentage() const;

protected:
    int _previousNodeLevel = 9999;
};

}  // namespace kvx
