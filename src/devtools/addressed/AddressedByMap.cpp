// The content that src/map addresses.
#include "devtools/AddressedContent.h"
#include "map/attack/AttackControllerView.h"
#include "map/attack/AttackMapView.h"
#include "rules/UserService.h"

#include <fmt/format.h>

#include <string>

namespace kvx {

void AddAddressedByMap(AddressedContent& content) {
    Append(content.audio, {
                              {"SFX_node_hit", "BaseNodeView.OnObjectEnter2D"},
                              {"SFX_upgrade_node", "BaseNodeView.NodeActionAnimation"},
                              {"SFX_attack_success", "AttackControllerView.AttackAnimation"},
                              {"SFX_attack_blocked", "AttackControllerView.AttackAnimation"},
                              {"SFX_attacked_popup", "AttackNotificationPanelView.Init"},
                          });
    Append(content.resources, {
                                  {"Prefabs/World/Map/MapBall", ResourceKind::Prefab, "MapControllerView.Init"},
                                  {"Animations/SkeletonData/UI/Attack_SkeletonData",
                                   ResourceKind::Skeleton,
                                   "AttackPanelView.TransitionInAnimation",
                                   {"TransitionIn", "Attack"}},
                                  {"Animations/SkeletonData/UI/ShieldBlocked_SkeletonData",
                                   ResourceKind::Skeleton,
                                   "AttackPanelView.ShieldBlockedAnimation",
                                   {"TransitionIn", "TransitionOut"}},
                              });
    // The rolling ball's frames of the default skin.
    for (int frame = 1; frame <= 36; ++frame)
        content.sprites.push_back({"ViewManager.MapAtlas", fmt::format("pinball_{:02}", frame), "MapBall.LateUpdate"});
    // The attack maps, the attack result's icons and banners, the history's icons.
    for (int map = 1; map <= 5; ++map)
        content.resources.push_back({std::string(AttackControllerView::kAttackMapPrefab) + std::to_string(map),
                                     ResourceKind::Prefab, "AttackControllerView.Init"});
    for (const char* icon : {"result_icon_attack", "result_icon_shield"})
        content.sprites.push_back({"ViewManager.UIAtlas", icon, "AttackPanelView.ShowResultContainer"});
    content.sprites.push_back({"ViewManager.UIAtlas", "result_icon_steal", "HistoryElementView.Init"});
    for (int launchEnergy : UserService::kLaunchEnergies)
        if (launchEnergy >= 2)
            content.sprites.push_back({"ViewManager.UIAtlas", fmt::format("multiplier_{}_win", launchEnergy),
                                       "AttackPanelView.ShowResultAnimation"});
}

void AddConfiguredByMap(AddressedContent& content, const ConfiguredIds& ids) {
    // The icon of every simulated player: the attack banner, the revenge rows, the history rows.
    for (const std::string& icon : ids.fakePlayerIcons)
        content.sprites.push_back({"ViewManager.IconAtlas", icon, "AttackPanelView.Init"});
    // Every level's look of every building, as NodeAnimator.Init loads it (the map's generic look may
    // stand in), with the two looks of the attack map.
    for (const auto& n : ids.nodeLevels) {
        AddressedResource look{fmt::format("Animations/SkeletonData/Map{}/{}_{}_SkeletonData", n.mapId, n.nodeId, n.level),
                               ResourceKind::Skeleton,
                               "AttackMapNodeView.Init",
                               {"State1", "Damaged"}};
        look.genericStandIn = true;
        content.resources.push_back(std::move(look));
    }
}

}  // namespace kvx
