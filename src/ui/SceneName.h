#pragma once
// The names of the mode scenes, loaded additively beside the main scene, and of their two roots.

#include <string>
#include <string_view>

namespace kvx {

struct SceneName {
    static constexpr std::string_view Map = "Map";
    // Prefix: the dungeon of map n is "Dungeon_" followed by n in decimal.
    static constexpr std::string_view Dungeon = "Dungeon_";
    static constexpr std::string_view Steal = "Steal";
    static constexpr std::string_view Attack = "Attack";
    static constexpr std::string_view DailySpin = "DailySpin";
    static constexpr std::string_view Tutorial = "Tutorial";
    static constexpr std::string_view Intro = "Intro";

    static constexpr std::string_view UIRoot = "UIRoot";
    static constexpr std::string_view WorldRoot = "WorldRoot";

    static std::string DungeonOf(int mapId) { return std::string(Dungeon) + std::to_string(mapId); }
};

}  // namespace kvx
