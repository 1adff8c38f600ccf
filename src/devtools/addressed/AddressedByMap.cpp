// The content that src/screens/map addresses.
#include "devtools/addressed/AddressedContent.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackMapView.h"
#include "screens/map/SlotLookView.h"
#include "screens/map/selectmap/SelectMapElementView.h"
#include "screens/map/panels/UpgradeNodeElementView.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/DungeonNodeView.h"
#include "screens/map/effects/SlotEarnEffect.h"
#include "screens/map/effects/SlotEarnShieldView.h"
#include "screens/map/scenery/Map2.h"
#include "screens/map/scenery/Map2CannonBall.h"
#include "screens/map/scenery/Map2Pirate.h"
#include "screens/map/scenery/Map3Duel.h"
#include "screens/map/scenery/Map5.h"
#include "screens/map/scenery/Map5Valkyrie.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "ui/Animators.h"

#include <fmt/format.h>

#include <string>

namespace kvx {

void AddAddressedByMap(AddressedContent& content) {
    // The upgrade panel's looks: tiles and buttons of the general atlas, the icon frames of each map.
    for (const char* sprite : {"build_frame_box", "build_frame_box_disable"})
        content.sprites.push_back({"ViewManager.UIAtlas", sprite, "UpgradeNodeElementView.OnNeedRepairChanged"});
    for (const char* sprite : {"button_build_green", "button_build_grey"})
        content.sprites.push_back({"ViewManager.UIAtlas", sprite, "UpgradeNodeElementView.OnNodeLevelChanged"});
    for (const char* sprite : {"build_dungeon_bg_1", "build_dungeon_bg_2"})
        content.sprites.push_back({"ViewManager.UIAtlas", sprite, "UpgradeNodePanelView.OnDungeonLevelChanged"});
    for (int map = 1; map <= 5; ++map)
        for (const char* look : {"_build_frame", "_build_frame_disable"})
            content.sprites.push_back({"ViewManager.MapUIAtlas", fmt::format("map_{}{}", map, look),
                                       "UpgradeNodeElementView.OnNeedRepairChanged"});
    Append(content.audio, {
                              {"SFX_node_hit", "BaseNodeView.OnObjectEnter2D"},
                              {"SFX_upgrade_node", "BaseNodeView.NodeActionAnimation"},
                              {"SFX_upgrade_kaching", "UpgradeNodeElementView.OnUpgradeButtonClick"},
                              {"SFX_star_count", "MapPanelView.OnDisplayStarChanged"},
                              {"SFX_slot_energy", "MapPanelView.SlotEarnReward"},
                              {"SFX_slot_shield", "MapPanelView.SlotEarnReward"},
                              {"SFX_slot_frenzy", "MapPanelView.SlotEarnReward"},
                              {"SFX_slot_attack", "MapPanelView.SlotEarnReward"},
                              {"SFX_slot_steal", "MapPanelView.SlotEarnReward"},
                              {"BG_frenzy", "MapPanelView.SlotEarnReward"},
                              {"BG_map", "MapPanelView.UpdateFrenzyContainer"},
                              {std::string(SlotEarnEffect::kStartSound), "SlotEarnEffect.PlayStartSound"},
                              {std::string(SlotEarnShieldView::kRefillSound), "SlotEarnShieldView.PlayAnimation"},
                              {"SFX_attack_success", "AttackControllerView.AttackAnimation"},
                              {"SFX_attack_blocked", "AttackControllerView.AttackAnimation"},
                              {"SFX_attacked_popup", "AttackNotificationPanelView.Init"},
                          });
    for (int rarity = 1; rarity <= 4; ++rarity)
        content.audio.push_back({fmt::format("SFX_slot_coin_{}", rarity), "MapPanelView.SlotEarnReward"});
    // The dungeon entrance: charged, and swallowing the ball (its own sound outside maps 3 to 5).
    content.audio.push_back({std::string(DungeonNodeView::kReadySound), "DungeonNodeView.HandleNormalCollision"});
    for (int mapId : {1, 2})
        content.audio.push_back({fmt::format("SFX_map_{}_dungeon_ready", mapId), "DungeonNodeView.HandleNormalCollision"});
    // The walker's coins, in the world pool of every map.
    content.mapPoolTemplates.push_back({std::string(DropCoinView::kTemplateName), "DropRewardNodeView.HandleNormalCollision",
                                        {"TransitionIn", "Idle"}});
    // The scenery of maps 2 and 3: the ships' cannon balls and their explosions, the duellists' bullet and sounds.
    content.mapPoolTemplates.push_back(
        {std::string(Map2Pirate::kCannonBallTemplate), "Map2Pirate.FireCannonBall", {}, {}, {2, 3}});
    content.mapPoolTemplates.push_back({std::string(Map2::kExplosionTemplate), "Map2CannonBall.FlyToTarget", {}, {}, {2, 3}});
    content.mapPoolTemplates.push_back({std::string(Map3Duel::kBulletTemplate), "Map3Duel.OnNodeAnimatorEvent", {}, {}, {2, 3}});
    content.audio.push_back({std::string(Map2Pirate::kFireSound), "Map2Pirate.FireCannonBall"});
    content.audio.push_back({std::string(Map2CannonBall::kHitSound), "Map2CannonBall.FlyToTarget"});
    Append(content.resources,
           {
               {"Prefabs/World/Map/MapBall", ResourceKind::Prefab, "MapControllerView.Init"},
               {"Prefabs/World/Map/MapBall", ResourceKind::Prefab, "StealControllerView.Init"},
               // The buildings of map 1 load their looks from it (NodeAnimator.Init falls back to it).
               {"Animations/SkeletonData/Map1/Generic_SkeletonData", ResourceKind::Skeleton,
                "BaseNodeView and MapView (NodeAnimator)", {"State1", "Damaged", "Move", "MoveBack"}},
               {"Animations/SkeletonData/UI/Attack_SkeletonData", ResourceKind::Skeleton,
                "AttackPanelView.TransitionInAnimation", {"TransitionIn", "Attack"}},
               {"Animations/SkeletonData/UI/ShieldBlocked_SkeletonData", ResourceKind::Skeleton,
                "AttackPanelView.ShieldBlockedAnimation", {"TransitionIn", "TransitionOut"}},
           });
    // The steal mode: its launcher and panel with every field the code uses (the map's table and launch
    // plate are the map screen's, the launch-energy banners of the result the attack's, below).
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
    // Map travel and completion: the sounds, and the animations the cards, the completion view and the
    // overlay's notices play.
    Append(content.audio, {
                              {"SFX_map_finish", "SelectMapElementView.CompleteAnimation"},
                              {"SFX_map_new", "SelectMapElementView.UnlockMapAnimation"},
                              {"SFX_map_finish_banner", "GameOverlayView.ShowCompleteMapOverlay"},
                          });
    Append(content.resources,
           {
               {"Animations/SkeletonData/UI/SelectMapFirework_SkeletonData", ResourceKind::Skeleton,
                "SelectMapElementView.CompleteAnimation", {"animation"}},
               {"Animations/SkeletonData/UI/SelectMapUnlock_SkeletonData", ResourceKind::Skeleton,
                "SelectMapElementView.UnlockMapAnimation", {"TransitionIn"}},
               {"Animations/SkeletonData/UI/SelectMapGlow_SkeletonData", ResourceKind::Skeleton,
                "SelectMapPanelView.CompleteMapAnimation", {"TransitionIn", "Loop"}},
               {"Animations/SkeletonData/UI/SelectMapStar_SkeletonData", ResourceKind::Skeleton,
                "SelectMapPanelView.CompleteMapAnimation", {"TransitionIn", "Loop"}},
               {"Animations/SkeletonData/UI/CompleteMapBanner_SkeletonData", ResourceKind::Skeleton,
                "GameOverlayView.ShowCompleteMapOverlay", {"TransitionIn", "Loop"}},
               {"Animations/SkeletonData/UI/Hint_SkeletonData", ResourceKind::Skeleton,
                "MapPanelView.CheckShowUIHint", {"Loop"}},
           });
    // The hints the map screen pulses, and the card template the select-map panel copies.
    content.fields.push_back({"Map", "MapPanelView", {"AutoShootHint"}, {{"LaunchHint", {"Loop"}}, {"UpgradeHint", {"Loop"}}},
                              "MapPanelView.CheckShowUIHint"});
    content.fields.push_back({"Map", "SelectMapPanelView", {}, {}, "SelectMapPanelView.CreateElementView",
                              {{"ElementTemplate", "SelectMapListBox"}, {"ElementTemplate", "SelectMapElementView"}}});

    // The rolling ball's frames of the default skin.
    for (int frame = 1; frame <= 36; ++frame)
        content.sprites.push_back({"ViewManager.MapAtlas", fmt::format("pinball_{:02}", frame), "MapBall.LateUpdate"});

    // The map screen's skin of each map, its launch-energy icons and shoot labels, the pockets' looks.
    for (int map = 1; map <= 5; ++map)
        for (const char* part : {"_table", "_shoot_button_bg", "_multiplier_button_bg"})
            content.sprites.push_back({"ViewManager.MapUIAtlas", fmt::format("map_{}{}", map, part), "MapPanelView.Init"});
    for (int launchEnergy : UserService::kLaunchEnergies)
        content.sprites.push_back(
            {"ViewManager.UIAtlas", fmt::format("multiplier_{}_button", launchEnergy), "MapPanelView.OnLaunchEnergyChanged"});
    content.sprites.push_back({"ViewManager.UIAtlas", std::string(MapPanelView::kLaunchLabelReleased), "MapPanelView.UpdateAutoLaunch"});
    content.sprites.push_back({"ViewManager.UIAtlas", std::string(MapPanelView::kLaunchLabelPressed), "MapPanelView.UpdateAutoLaunch"});
    for (const char* animation : {"Idle1", "Idle2", "Idle3", "Idle4", "MPIdle2", "MPIdle3", "MPIdle4"})
        content.sprites.push_back({"ViewManager.MapUIAtlas", SlotLookView::SpriteOf(animation), "SlotLookView.LateUpdate"});

    // The skeletons the map screen plays on: the pockets (every look), the frenzy banner, the
    // launch-energy effect.
    std::vector<std::string> slotAnimations;
    for (std::string_view name :
         {SlotAnimationType::None, SlotAnimationType::Idle, SlotAnimationType::TransitionIn,
          SlotAnimationType::TransitionOut, SlotAnimationType::Idle1, SlotAnimationType::TransitionIn2,
          SlotAnimationType::Idle2, SlotAnimationType::TransitionOut2, SlotAnimationType::TransitionIn3,
          SlotAnimationType::Idle3, SlotAnimationType::TransitionOut3, SlotAnimationType::TransitionIn4,
          SlotAnimationType::Idle4, SlotAnimationType::TransitionOut4, SlotAnimationType::MPTransitionIn2,
          SlotAnimationType::MPIdle2, SlotAnimationType::MPTransitionOut2, SlotAnimationType::MPTransitionIn3,
          SlotAnimationType::MPIdle3, SlotAnimationType::MPTransitionOut3, SlotAnimationType::MPTransitionIn4,
          SlotAnimationType::MPIdle4, SlotAnimationType::MPTransitionOut4})
        slotAnimations.emplace_back(name);
    content.resources.push_back({"Animations/SkeletonData/UI/Slot_SkeletonData", ResourceKind::Skeleton,
                                 "MapPanelView.BallReachSlotIndexZone", slotAnimations});
    // The slot effects of the map scene's UI pool.
    for (const char* effect : {"SlotEarnCoin1", "SlotEarnCoin2", "SlotEarnCoin3", "SlotEarnEnergy", "SlotEarnShield",
                               "SlotEarnAttack", "SlotEarnSteal", "SlotEarnGem", "SlotEarnMapPiece"})
        content.uiPoolTemplates.push_back({effect, "MapPanelView.SlotEarnReward", {}, "Map"});
    content.uiPoolTemplates.push_back({"SlotEarnFrenzy", "MapPanelView.SlotEarnReward", {"TransitionIn"}, "Map"});
    content.uiPoolTemplates.push_back({"FrenzyComplete", "MapPanelView.UpdateFrenzyContainer", {}, "Map"});
    content.uiPoolTemplates.push_back({"UIEarnEnergyView", "SlotEarnEnergyView.PlayAnimation", {}, "Map"});
    content.uiPoolTemplates.push_back({"UIEarnShieldView", "SlotEarnShieldView.PlayAnimation", {}, "Map"});
    content.resources.push_back({"Animations/SkeletonData/UI/LaunchEnergyEffect_SkeletonData", ResourceKind::Skeleton,
                                 "MapPanelView.ChangeLaunchEnergyAnimation", {"TransitionIn"}});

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
                                       "AttackPanelView.ShowResultAnimation, StealPanelView.ShowResultAnimation"});

    // Map 5's scenery: the lava balls in its world pool, the valkyrie's switch, the dungeon building's
    // sound, and the looks its volcanoes, spikes and flame play.
    AddressedPoolTemplate lava{std::string(Map5VolcanoBall::kTemplateName), "Map5.VolcanoAnimation", {"Loop", "TransitionOut"}};
    lava.maps = {5};
    content.mapPoolTemplates.push_back(std::move(lava));
    for (std::string_view sprite : {Map5ValkyrieTrigger::kOnSprite, Map5ValkyrieTrigger::kOffSprite})
        content.sprites.push_back({"ViewManager.MapAtlas", std::string(sprite), "Map5ValkyrieTrigger"});
    content.audio.push_back({"SFX_map_5_dungeon_ready", "Map5DungeonNode.HandleNormalCollision"});
    Append(content.resources,
           {
               {"Animations/SkeletonData/Map5/Volcano_SkeletonData", ResourceKind::Skeleton, "Map5.VolcanoAnimation",
                {"Idle", "Attack"}},
               {"Animations/SkeletonData/Map5/Spike_SkeletonData", ResourceKind::Skeleton, "Map5Spike",
                {"None", "TransitionIn", "Loop", "TransitionOut"}},
               {"Animations/SkeletonData/Map5/Flame_SkeletonData", ResourceKind::Skeleton, "Map5FlameStatue.EnableFlame",
                {"TransitionIn", "Loop", "TransitionOut"}},
           });
}

void AddConfiguredByMap(AddressedContent& content, const ConfiguredIds& ids) {
    // The labels the map screen fills, with every value the configuration gives them: the steal target's
    // name and coins, the toast of an attack, the locked select-map card and the upgrade tiles.
    std::vector<std::string> toasts, locks, descriptions;
    for (const std::string& name : ids.fakePlayerNames) toasts.push_back(MapPanelView::AttackedToastText(name));
    for (const std::string& name : ids.mapNames) locks.push_back(SelectMapElementView::LockText(name));
    for (const auto& d : ids.nodeDescriptions)
        descriptions.push_back(UpgradeNodeElementView::FillDescription(d.text, d.amount, d.triggerHitCount));
    const std::vector<std::string> coins{FormatGrouped(ids.mostStealCoin)};
    content.fields.push_back({"Map", "MapPanelView", {}, {}, "MapPanelView.UpdateStealTarget", {}, {},
                              {{"StealTargetNameText", ids.fakePlayerNames}, {"StealTargetCoinText", coins}}});
    content.fields.push_back({"MainScene", "GameOverlayView", {}, {}, "MapPanelView.CheckShowNormalPopup", {}, {},
                              {{"UserHistoryText", toasts}}});
    content.fields.push_back({"Map", "SelectMapElementView", {}, {}, "SelectMapElementView.Init", {}, {},
                              {{"LockedText", locks}, {"MapNameText", ids.mapNames}}});
    content.fields.push_back({"Map", "UpgradeNodeElementView", {}, {}, "UpgradeNodeElementView.OnNodeLevelChanged", {}, {},
                              {{"NodeDescriptionText", descriptions}}});
    // The select-map card and the completion view of every map of no event.
    for (int map : ids.normalMapIds)
        content.sprites.push_back({"ViewManager.MapUIAtlas", std::string(SelectMapElementView::kMapIconPrefix) + std::to_string(map),
                                   "SelectMapElementView.Init, SelectMapPanelView.CompleteMapAnimation"});
    for (int icon : ids.packIconIds)
        content.sprites.push_back({"ViewManager.IconAtlas", "pack_" + std::to_string(icon), "MapPanelView.OnPack1StoreProductIdChanged"});
    // The icon of every simulated player: the map screen's steal target, the steal transition's bubble and
    // the steal panel, the attack banner, the revenge and history rows.
    for (const std::string& icon : ids.fakePlayerIcons)
        content.sprites.push_back({"ViewManager.IconAtlas", icon, "MapPanelView.UpdateStealTarget, AttackPanelView.Init"});
    // The upgrade panel's icon of every building level (the dungeon tiles show the dungeon building's).
    for (const auto& n : ids.nodeLevels)
        content.sprites.push_back({"ViewManager.MapUIAtlas", fmt::format("icon_node_{}_{}", n.nodeId, n.level),
                                   "UpgradeNodeElementView.OnNodeLevelChanged"});
    // Every level's look of every building on a map, as NodeAnimator.Init loads it (the map's generic look
    // may stand in), with the two looks of the attack map.
    for (const auto& n : ids.nodeLevels) {
        if (n.mapId == 0) continue;
        AddressedResource look{fmt::format("Animations/SkeletonData/Map{}/{}_{}_SkeletonData", n.mapId, n.nodeId, n.level),
                               ResourceKind::Skeleton,
                               "AttackMapNodeView.Init",
                               {"State1", "Damaged"}};
        look.genericStandIn = true;
        content.resources.push_back(std::move(look));
    }
}

}  // namespace kvx
