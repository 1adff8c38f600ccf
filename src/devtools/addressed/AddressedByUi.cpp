// The content that src/ui addresses.
#include "devtools/AddressedContent.h"

#include <string>

namespace kvx {

void AddAddressedByUi(AddressedContent& content) {
    Append(content.scenes, {
                               {"MainScene", "Opening"},
                               {"Map", "ViewManager.OpenMap"},
                               {"Steal", "ViewManager.OpenStealMap"},
                               {"Attack", "ViewManager.OpenAttackMap"},
                               {"DailySpin", "ViewManager.OpenDailySpin"},
                               {"Tutorial", "ViewManager.InitLoadMap"},
                               {"Intro", "ViewManager.Init"},
                           });
    Append(content.audio, {
                              {"SFX_button_general", "SoundManager.PlayButtonGeneral"},
                              {"SFX_panel_open", "SoundManager.PlayPanelOpen"},
                              {"SFX_panel_close", "SoundManager.PlayButtonClose"},
                              {"SFX_welcome_dialog", "LoadingScreenView.Init"},
                              {"BG_map", "LoadingScreenView.PlayCloseAnimation"},
                              {"BG_map", "ViewManager.OpenMap"},
                              {"BG_dungeon", "ViewManager.OpenDungeon"},
                              {"BG_steal", "ViewManager.OpenStealMap"},
                              {"BG_attack", "ViewManager.OpenAttackMap"},
                          });
    Append(content.resources, {
                                  {"Textures/splash", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Textures/dungeon_transition", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Textures/attack_transition", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Prefabs/World/Map/DailySpinMap", ResourceKind::Prefab, "ViewManager.InitMapReport"},
                              });
    // The mode scenes are wired by their two roots; the dungeon, the world pool and the board of each map.
    for (const char* scene : {"Map", "Steal", "Attack", "DailySpin", "Tutorial", "Intro"}) {
        content.sceneRoots.push_back({scene, "UIRoot", "ViewManager.OnSceneLoaded"});
        content.sceneRoots.push_back({scene, "WorldRoot", "ViewManager.OnSceneLoaded"});
    }
    for (int map = 1; map <= 5; ++map) {
        const std::string n = std::to_string(map);
        content.scenes.push_back({"Dungeon_" + n, "ViewManager.OpenDungeon"});
        content.sceneRoots.push_back({"Dungeon_" + n, "UIRoot", "ViewManager.OnSceneLoaded"});
        content.sceneRoots.push_back({"Dungeon_" + n, "WorldRoot", "ViewManager.OnSceneLoaded"});
        content.resources.push_back(
            {"Prefabs/World/Pool/Map" + n + "PoolManager", ResourceKind::Prefab, "ViewManager.OnSceneLoaded"});
        content.resources.push_back({"Prefabs/World/Map/Map" + n, ResourceKind::Prefab, "ViewManager.OnSceneLoaded"});
    }
}

}  // namespace kvx
