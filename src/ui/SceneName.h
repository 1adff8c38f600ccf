#pragma once
// The names of the main scene, of the mode scenes loaded additively beside it, and of their two roots.

#include <string>
#include <string_view>

namespace kvx {

struct SceneName {
    // The main scene: loaded alone at start-up, it holds the view manager and stays for the whole run.
    static constexpr std::string_view Main = "MainScene";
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
