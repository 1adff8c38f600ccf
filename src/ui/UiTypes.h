#pragma once
// The small enumerations that the views of every screen share, and the registration of the UI
// library's component types with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace kvx {

// The picture of the scene transition that covers a mode switch.
enum class TransitionScreen { Default = 0, Dungeon = 1, Attack = 2 };
// What a board is shown for: the player's own map, a steal target's map, or the balancing report.
enum class MapMode { Normal = 0, Steal = 1, Report = 2 };
// The board the developer report tool loads.
enum class MapReportType { Map = 0, DailySpin = 1 };
// The kind of ball that reached a slot pocket.
enum class BallType { Map = 0, Frenzy = 1 };
// What a building bought in the upgrade panel goes through.
enum class NodeActionType { Upgrade = 0, Repair = 1 };

void RegisterUiTypes(engine::TypeRegistry& types);

}  // namespace kvx
