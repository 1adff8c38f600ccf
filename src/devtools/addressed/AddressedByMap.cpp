// The content that src/map addresses.
#include "devtools/AddressedContent.h"

#include <fmt/format.h>

namespace kvx {

void AddAddressedByMap(AddressedContent& content) {
    Append(content.audio, {
                              {"SFX_node_hit", "BaseNodeView.OnObjectEnter2D"},
                              {"SFX_upgrade_node", "BaseNodeView.NodeActionAnimation"},
                          });
    Append(content.resources, {
                                  {"Prefabs/World/Map/MapBall", ResourceKind::Prefab, "MapControllerView.Init"},
                                  {"Prefabs/World/Map/MapBall", ResourceKind::Prefab, "StealControllerView.Init"},
                              });
    // The steal mode: its launcher and panel with every field the code uses, and the table and launch
    // plate of each map.
    content.fields.push_back({"Steal", "StealControllerView", {"ShootArrow", "MapParent"}, {}, "ViewManager.OnSceneLoaded"});
    content.fields.push_back({"Steal",
                              "StealPanelView",
                              {"Background",
                               "LaunchButtonBase",
                               "LaunchUp",
                               "LaunchDown",
                               "Depth7",
                               "StealTargetContainer",
                               "StealTargetIcon",
                               "StealTargetContainerText",
                               "TotalStealCoinText",
                               "CurrentStealCoinRect",
                               "CurrentStealCoinText",
                               "RemainBallCountText",
                               "StealContainer",
                               "ResultContainer",
                               "ResultIcon",
                               "ResultText",
                               "ResultCover",
                               "ResultCoverText",
                               "ConfirmButtonBackground",
                               "EnergyMultiplierContainer",
                               "EnergyMultiplierBackground",
                               "EnergyMultiplierText",
                               "PetBonusContainer",
                               "PerfectStealContainer",
                               "PerfectStealBannerRect",
                               "PerfectStealBannerText"},
                              {{"PerfectStealGlow", {}}},
                              "ViewManager.OnSceneLoaded"});
    for (int map = 1; map <= 5; ++map) {
        content.sprites.push_back({"ViewManager.MapUIAtlas", fmt::format("map_{}_table", map), "StealPanelView.Init"});
        content.sprites.push_back(
            {"ViewManager.MapUIAtlas", fmt::format("map_{}_shoot_button_bg", map), "StealPanelView.Init"});
    }
    // The rolling ball's frames of the default skin.
    for (int frame = 1; frame <= 36; ++frame)
        content.sprites.push_back({"ViewManager.MapAtlas", fmt::format("pinball_{:02}", frame), "MapBall.LateUpdate"});
}

void AddConfiguredByMap(AddressedContent& content, const ConfiguredIds& ids) {
    // The launch-energy banner of the steal result, for every launch energy above 1.
    for (int energy : ids.launchEnergies)
        if (energy > 1)
            content.sprites.push_back(
                {"ViewManager.UIAtlas", fmt::format("multiplier_{}_win", energy), "StealPanelView.ShowResultAnimation"});
}

}  // namespace kvx
