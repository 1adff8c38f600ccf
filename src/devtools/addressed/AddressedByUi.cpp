// The content that src/ui addresses.
#include "devtools/addressed/AddressedContent.h"
#include "framework/Constants.h"
#include "screens/collections/CollectionPanels.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnCoinViews.h"
#include "ui/effects/EarnStarView.h"
#include "ui/effects/UIEarnQuestExpView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/tutorial/TutorialListView.h"
#include "ui/tutorial/TutorialView.h"

#include <string>
#include <string_view>

namespace kvx {

// Fills the shared AddressedContent with the names that UI code uses to ask for content: scenes,
// sounds, panel fields, pooled templates, sprites and resources. Each entry pairs a name with the
// place in the code that uses it, so an entry can be traced back to its caller. AddAddressedByUi
// adds the names that are fixed in code, while AddConfiguredByUi builds further names from the ids
// in ConfiguredIds. Both functions only add to the lists and read nothing back, so neither depends
// on the other having run first.
void AddAddressedByUi(AddressedContent& content) {
    // The five dungeon scenes are missing here because the map loop further down builds their
    // names. A mode scene added here also needs its name in the sceneRoots loop below, or its two
    // roots stay unlisted; MainScene has no entry there.
    Append(content.scenes, {
                               {"MainScene", "Opening"},
                               {"Map", "ViewManager.OpenMap"},
                               {"Steal", "ViewManager.OpenStealMap"},
                               {"Attack", "ViewManager.OpenAttackMap"},
                               {"DailySpin", "ViewManager.OpenDailySpin"},
                               {"Tutorial", "ViewManager.InitLoadMap"},
                               {"Intro", "ViewManager.Init"},
                           });
    // One name may appear with several users: BG_map is listed for both LoadingScreenView and
    // ViewManager.OpenMap. Keep both rows, since each records a separate caller. Names that exist
    // as constants are taken from them, so that renaming a sound there also changes the entry
    // here.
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
                              {"SFX_reward_appear", "EarnRewardElementView.Init"},
                              {"SFX_earn_pet", "EarnPetPanelView.Init"},
                              {"SFX_star_rise_2", "EarnStarView.PlayEarnAnimation"},
                              {"SFX_star_rise", "EarnStarView.PlayEarnAnimation2"},
                              {"SFX_steal_transition", "GameOverlayView.ShowStealTransitionIn"},
                              {"SFX_steal_target_refresh", "GameOverlayView.ShowRefreshStealTargetOverlay"},
                              {std::string(TutorialView::kDialogSound), "TutorialView.StartTutorial"},
                              {"SFX_star_rise_3a", "EarnStarView.PlayEarnAnimation3"},
                              {"SFX_star_rise_3b", "EarnStarView.PlayEarnAnimation3"},
                              {std::string(kCoinSound), "EarnCoinTextView.Init"},
                          });
    // The steal transition and the steal-target refresh of the overlay.
    content.fields.push_back({"MainScene",
                              "GameOverlayView",
                              {"StealTransitionOverlay", "StealTargetBubble", "StealTargetIcon", "StealTargetNameText",
                               "StealTargetCoinText", "RefreshStealTargetOverlay", "OldTargetRect", "OldTargetIcon",
                               "OldTargetNameText", "OldTargetCoinText", "NewTargetRect", "NewTargetContainer",
                               "NewTargetIcon", "NewTargetNameText", "NewTargetCoinText"},
                              {{"StealTransitionAnimator", {"TransitionIn", "Loop", "TransitionOut"}},
                               {"RefreshStealTargetAnimator", {"TransitionIn"}}},
                              "GameOverlayView.ShowStealTransitionIn"});
    // The overlay's notices: the map-complete banner and the pet's run.
    content.fields.push_back({"MainScene",
                              "GameOverlayView",
                              {"UserHistoryOverlay", "UserHistoryText", "CompleteMapOverlay", "NextMapButton",
                               "PetActiveSkillOverlay"},
                              {{"CompleteMapAnimator", {"TransitionIn", "Loop"}}, {"PetBackgroundAnimator", {"TransitionIn"}}},
                              "GameOverlayView.ShowCompleteMapOverlay"});
    // The view manager's fields for the main scene's panels of the screens, which the screens' "MainScene"
    // wirings find by type (the chest panels' are required with their fields by the collections' table).
    for (const char* panel : {"HistoryPanelView", "StoreProductPanelView", "EventPackPanelView", "FollowUpPackPanelView",
                              "ChestDetailPanelView", "PetDetailPanelView", "MultiplierDetailPanelView",
                              "PurchaseCurrencyPanelView"})
        content.fields.push_back({"MainScene", panel, {}, {}, "the screens' MainScene wirings"});
    // A template for every tutorial step.
    for (int id : TutorialId::All)
        content.resources.push_back({std::string(TutorialListView::kTemplatePath) + std::to_string(id),
                                     ResourceKind::Prefab, "TutorialListView.UpdateTutorial"});
    // The pooled earn effects, spawned from the UI pool of the loaded mode.
    for (std::string_view effect : {EarnCoinView::kTemplateName, EarnCoin2View::kTemplateName,
                                    EarnCoinTextView::kTemplateName, EarnCoinText2View::kTemplateName,
                                    EarnStarView::kTemplateName})
        content.uiPoolTemplates.push_back({std::string(effect), std::string(effect) + ".Init", {"TransitionIn"}});
    // Kept out of the loop above because that loop gives every effect the TransitionIn animation,
    // while this template is listed with no animation at all.
    content.uiPoolTemplates.push_back({std::string(UIEarnQuestExpView::kTemplateName), "UIEarnQuestExpView.Init", {}});
    // Every reward kind's picture and the card frames of the reward cells.
    for (std::string_view kind :
         {RewardType::Coin, RewardType::Gem, RewardType::Energy, RewardType::Food, RewardType::Chest, RewardType::Pet,
          RewardType::Card, RewardType::TimesFive, RewardType::TimesFiveAndTen, RewardType::DailySpinEnergy,
          RewardType::DailySpinIAPEnergy})
        content.sprites.push_back({"ViewManager.UIAtlas", RewardSpriteName(kind), "EarnRewardElementView.Init"});
    // Only the frames have fixed names. The pictures inside them depend on the configured card ids
    // and come from another atlas, ViewManager.CardAtlas, in AddConfiguredByUi.
    for (const char* frame : {"card_frame_big", "card_frame_big_2"})
        content.sprites.push_back({"ViewManager.UIAtlas", frame, "EarnRewardElementView.Init"});
    // DailySpinMap is listed by hand because its name carries no map number, so the loop over maps
    // 1 to 5 below can't produce it.
    Append(content.resources, {
                                  {"Textures/splash", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Textures/dungeon_transition", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Textures/attack_transition", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Prefabs/World/Map/DailySpinMap", ResourceKind::Prefab, "ViewManager.InitMapReport"},
                              });
    // The mode scenes are wired by their two roots; the dungeon, the world pool and the board of each map.
    for (const char* scene : {"Map", "Steal", "Attack", "DailySpin", "Tutorial", "Intro"}) {
        // Both roots are listed for each scene, so the six names give twelve entries.
        content.sceneRoots.push_back({scene, "UIRoot", "ViewManager.OnSceneLoaded"});
        content.sceneRoots.push_back({scene, "WorldRoot", "ViewManager.OnSceneLoaded"});
    }
    // The bound is the number of maps written out by hand, so a further map needs it raised. Map
    // 3, for example, yields the scene Dungeon_3 with its two roots, then
    // Prefabs/World/Pool/Map3PoolManager and Prefabs/World/Map/Map3.
    for (int map = 1; map <= 5; ++map) {
        // The number must be a string before it is joined: adding an int to a literal such as
        // "Dungeon_" would compile as pointer arithmetic and give a wrong name.
        const std::string n = std::to_string(map);
        content.scenes.push_back({"Dungeon_" + n, "ViewManager.OpenDungeon"});
        content.sceneRoots.push_back({"Dungeon_" + n, "UIRoot", "ViewManager.OnSceneLoaded"});
        content.sceneRoots.push_back({"Dungeon_" + n, "WorldRoot", "ViewManager.OnSceneLoaded"});
        content.resources.push_back(
            {"Prefabs/World/Pool/Map" + n + "PoolManager", ResourceKind::Prefab, "ViewManager.OnSceneLoaded"});
        content.resources.push_back({"Prefabs/World/Map/Map" + n, ResourceKind::Prefab, "ViewManager.OnSceneLoaded"});
    }
}

// Each id becomes its own entry, without a range check or a search for duplicates: an id given
// twice is listed twice, and an empty id list adds nothing.
void AddConfiguredByUi(AddressedContent& content, const ConfiguredIds& ids) {
    // The sprite name comes from a helper instead of being spelled out, so the naming rule stays
    // in one place. The same holds for the cards below.
    for (int icon : ids.chestIconIds)
        content.sprites.push_back({"ViewManager.IconAtlas", ChestSpriteName(icon), "EarnRewardElementView.Init"});
    for (int card : ids.cardIds)
        content.sprites.push_back({"ViewManager.CardAtlas", CardSpriteName(card), "EarnRewardElementView.Init"});
    // The id goes in without padding, so pet 7 gives
    // Animations/SkeletonData/Pet/pet_7_SkeletonData. The four animation names are listed for
    // every pet alike.
    for (int pet : ids.petIds)
        content.resources.push_back({"Animations/SkeletonData/Pet/pet_" + std::to_string(pet) + "_SkeletonData",
                                     ResourceKind::Skeleton,
                                     "PetAnimator.Init",
                                     {"Idle", "Feed", "Jump", "Active"}});
    // A template per pack product, its panel with every field set.
    for (int pack : ids.starterPackIds) {
        // The same path names the prefab and the owner of the fields below, so build it once to
        // keep the two entries in step.
        const std::string path = std::string(CollectionPanels::kStarterPackPrefab) + std::to_string(pack);
        content.resources.push_back({path, ResourceKind::Prefab, "ViewManager.ShowBundlePack"});
        // The first member holds a prefab path here, where other field entries hold a scene name.
        // The groups are positional, so the empty braces must stay to keep the later ones in
        // place. All six lists share kPositions, as they describe the same reward positions.
        content.fields.push_back({path,
                                  "StarterPackPanelView",
                                  {"BundlePackRemainTimeText", "PetButton", "OriginalCostText", "CostDiscountText",
                                   "PurchaseButtonText"},
                                  {},
                                  "StarterPackPanelView.Init",
                                  {{"PetAnimator", "PetAnimator"}},
                                  {{"RewardButtonList", StarterPackPanelView::kPositions},
                                   {"RewardBackgroundList", StarterPackPanelView::kPositions},
                                   {"RewardIconList", StarterPackPanelView::kPositions},
                                   {"RewardInfoIconList", StarterPackPanelView::kPositions},
                                   {"RewardAmountTextList", StarterPackPanelView::kPositions},
                                   {"RewardTimerTextList", StarterPackPanelView::kPositions}}});
    }
    // Map packs use their own path prefix and a different panel, so their ids can't be merged into
    // the loop above.
    for (int pack : ids.mapPackIds) {
        const std::string path = std::string(CollectionPanels::kMapPackPrefab) + std::to_string(pack);
        content.resources.push_back({path, ResourceKind::Prefab, "ViewManager.ShowBundlePack"});
        // This panel names its chest, reward, times and pet fields one by one, so the closing
        // group of lists that the starter pack has is left out.
        content.fields.push_back({path,
                                  "MapPackPanelView",
                                  {"MapPackRemainTimeText", "ChestButtonRect", "ChestIconOutline", "ChestIcon",
                                   "RewardRect", "RewardIconOutline", "RewardIcon", "RewardText", "TimesRect",
                                   "TimesIconOutline", "TimesIcon", "TimesText", "PetButtonRect", "PetIconOutline",
                                   "PetIcon", "OriginalCostText", "CostDiscountText", "PurchaseButtonText"},
                                  {},
                                  "MapPackPanelView.Init",
                                  {{"PetAnimator", "PetAnimator"}}});
    }
    // The icon name is asked from UIEarnQuestExpView itself, whose pooled template
    // AddAddressedByUi lists. The template is one fixed entry, whereas the icon needs one per
    // quest event.
    for (int event : ids.questEventIds)
        content.sprites.push_back({"ViewManager.IconAtlas", UIEarnQuestExpView::IconName(event), "UIEarnQuestExpView.Init"});
}

}  // namespace kvx
