#pragma once
// The mode and panel manager of the main scene. The main scene stays loaded for the whole run; every
// mode (the map, a dungeon, a steal, an attack, the daily spin, the tutorial overlay, the intro) is a
// scene of its own, loaded additively beside it. The view manager
//
// - starts the first mode once start-up is ready (the intro, or the map when the social login is
//   active, with the tutorial overlay beside it while tutorials remain);
// - runs every mode switch behind the overlay's transition, with the mode's music, and for steal,
//   attack and the daily spin behind a connectivity check whose failure opens the no-connection panel
//   until a check succeeds;
// - wires a mode scene when it has loaded, through the table of scene wirings that each screen adds to
//   at start-up (AddSceneWiring; the intro's and the tutorial overlay's are its own): the wiring finds
//   its views under "UIRoot" and "WorldRoot", makes the map board and the object pools that belong to
//   the mode, initialises the views in a fixed order and lets the overlay uncover the screen;
// - opens the next mode when a mode scene has unloaded (as a rule the map again);
// - holds the main scene's always-present panels, the loaded mode's views and its pools, so that every
//   view reaches them through it, and the list of shown panels.
//
// Everything it keeps of another object it holds through a weak handle: a view of a scene that has
// unloaded reads as absent ("exists" is the destroyed-object test). In particular the display-panel
// list: a panel destroyed without being closed (the loading screen goes that way) no longer counts.
//
// A mode scene that is already loaded (and not on its way out) or waiting to load is not loaded again:
// the request is refused with a warning, so a repeated tap cannot put a second map beside the first.
//
// The connectivity check asks ConnectionCheckHost + "/kvx/check.txt" (set in the main scene). Without a
// host nothing is contacted and every check succeeds at once; the first such check says so in the log.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "rules/ClockServices.h"
#include "ui/ICollectionPanels.h"
#include "ui/IMapScreen.h"
#include "ui/SceneWiring.h"
#include "ui/UiTypes.h"
#include "ui/ViewRef.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {
class IAdsService;
}

namespace kvx {

class KVXFacebookService;
class SoundManager;
class UserService;

class AlertPanelView;
class AlertYesNoPanelView;
class BasePanelView;
class GameOverlayView;
class LoadingScreenView;
class NoInternetPanelView;
class SpawnPoolManager;
class UISpawnPoolManager;
class PooledEffectView;

class HistoryPanelView;
class StoreProductPanelView;
class EventPackPanelView;
class FollowUpPackPanelView;
class ChestDetailPanelView;
class PetDetailPanelView;
class MultiplierDetailPanelView;
class PurchaseCurrencyPanelView;
class EarnQuestRewardPanelView;
class EarnRewardPanelView;
class RewardBackgroundView;
class EarnPetPanelView;
class EarnChestPanelView;
class EarnBonusChestPanelView;
class StarterPackPanelView;
class MapPackPanelView;
class UserPet;

class MapControllerView;
class MapPanelView;
class CheatPanelView;
class QuestPanelView;
class LeftMenuPanelView;
class UpgradeNodePanelView;
class PurchaseMapPiecePanelView;
class ToggleEnergyPanelView;
class SelectMapPanelView;
class PurchaseEnergyPanelView;
class AttackNotificationPanelView;
class FBConnectPanelView;
class EarnFBEnergyPanelView;
class CardSetIndexPanelView;
class CardSetPanelView;
class CardDetailPanelView;
class PetPanelView;
class MapView;
class DungeonControllerView;
class DungeonView;
class DungeonPanelView;
class StealControllerView;
class StealPanelView;
class AttackControllerView;
class AttackPanelView;
class DailySpinMapControllerView;
class DailySpinMap;
class DailySpinPanelView;
class TutorialListView;
class IntroPanelView;
class ConfirmGuestPanelView;
class CreatePlayerPanelView;
class MapReportControllerView;
class MapReportPanelView;

class ViewManager : public engine::Behaviour, public IClockViewManager {
    QV_COMPONENT(ViewManager)

public:
    using Action = std::function<void()>;

    // With the view manager's own scene wirings (the tutorial overlay, the intro) in its table.
    ViewManager();

    static constexpr std::string_view kCheckPath = "/kvx/check.txt";
    static constexpr double kCheckTimeoutSeconds = 5;

    // ---- set in the main scene ----------------------------------------------------------------------
    engine::Ref<engine::Atlas> UIAtlas;
    engine::Ref<engine::Atlas> IconAtlas;
    engine::Ref<engine::Atlas> CardAtlas;
    engine::Ref<engine::Atlas> MapUIAtlas;
    engine::Ref<engine::Atlas> MapAtlas;
    // Layer parents of the main canvas: spawned reward effects and made-at-run-time panels go under Depth3.
    engine::Ref<engine::Transform> Depth3;
    engine::Ref<engine::Transform> Depth6;
    engine::Ref<::kvx::AlertPanelView> AlertPanelView;
    engine::Ref<::kvx::AlertYesNoPanelView> AlertYesNoPanelView;
    engine::Ref<::kvx::NoInternetPanelView> NoInternetPanelView;
    engine::Ref<::kvx::EarnQuestRewardPanelView> EarnQuestRewardPanelView;
    engine::Ref<::kvx::EarnRewardPanelView> EarnRewardPanelView;
    engine::Ref<::kvx::RewardBackgroundView> RewardBackgroundView;
    engine::Ref<::kvx::EarnPetPanelView> EarnPetPanelView;
    engine::Ref<::kvx::GameOverlayView> GameOverlayView;
    engine::Ref<::kvx::LoadingScreenView> LoadingScreenView;
    // The host the connectivity check asks ("http://host:port"); empty: no check is made.
    std::string ConnectionCheckHost;

    // ---- the main scene's panels of the screens (found by their "MainScene" wirings at Init) ----------
    engine::Ref<::kvx::HistoryPanelView> HistoryPanelView;
    engine::Ref<::kvx::StoreProductPanelView> StoreProductPanelView;
    engine::Ref<::kvx::EventPackPanelView> EventPackPanelView;
    engine::Ref<::kvx::FollowUpPackPanelView> FollowUpPackPanelView;
    engine::Ref<::kvx::ChestDetailPanelView> ChestDetailPanelView;
    engine::Ref<::kvx::PetDetailPanelView> PetDetailPanelView;
    engine::Ref<::kvx::MultiplierDetailPanelView> MultiplierDetailPanelView;
    engine::Ref<::kvx::PurchaseCurrencyPanelView> PurchaseCurrencyPanelView;
    engine::Ref<::kvx::EarnChestPanelView> EarnChestPanelView;
    engine::Ref<::kvx::EarnBonusChestPanelView> EarnBonusChestPanelView;

    // ---- the loaded mode scene's views and pools (they read as absent once that scene has gone) ----
    engine::Ref<SpawnPoolManager> ActiveWorldPoolManager;
    engine::Ref<UISpawnPoolManager> ActiveUIPoolManager;
    // A pooled effect that starts playing. Leaving a mode kills every tween, so the effects still in
    // flight then would never end: they go back to their pool (or are destroyed) as the mode is left.
    void EffectStarted(PooledEffectView& effect);
    engine::Ref<::kvx::MapControllerView> MapControllerView;
    // The map screen; ui/ asks it through MapScreen().
    ViewRef<::kvx::MapPanelView, IMapScreen> MapPanelView;
    engine::Ref<::kvx::CheatPanelView> CheatPanelView;
    engine::Ref<::kvx::QuestPanelView> QuestPanelView;
    engine::Ref<::kvx::LeftMenuPanelView> LeftMenuPanelView;
    engine::Ref<::kvx::UpgradeNodePanelView> UpgradeNodePanelView;
    engine::Ref<::kvx::PurchaseMapPiecePanelView> PurchaseMapPiecePanelView;
    engine::Ref<::kvx::ToggleEnergyPanelView> ToggleEnergyPanelView;
    engine::Ref<::kvx::SelectMapPanelView> SelectMapPanelView;
    engine::Ref<::kvx::PurchaseEnergyPanelView> PurchaseEnergyPanelView;
    engine::Ref<::kvx::AttackNotificationPanelView> AttackNotificationPanelView;
    engine::Ref<::kvx::FBConnectPanelView> FBConnectPanelView;
    engine::Ref<::kvx::EarnFBEnergyPanelView> EarnFBEnergyPanelView;
    engine::Ref<::kvx::CardSetIndexPanelView> CardSetIndexPanelView;
    engine::Ref<::kvx::CardSetPanelView> CardSetPanelView;
    engine::Ref<::kvx::CardDetailPanelView> CardDetailPanelView;
    engine::Ref<::kvx::PetPanelView> PetPanelView;
    engine::Ref<::kvx::MapView> MapView;
    engine::Ref<::kvx::DungeonControllerView> DungeonControllerView;
    engine::Ref<::kvx::DungeonView> DungeonView;
    engine::Ref<::kvx::DungeonPanelView> DungeonPanelView;
    engine::Ref<::kvx::StealControllerView> StealControllerView;
    engine::Ref<::kvx::StealPanelView> StealPanelView;
    engine::Ref<::kvx::AttackControllerView> AttackControllerView;
    engine::Ref<::kvx::AttackPanelView> AttackPanelView;
    engine::Ref<::kvx::DailySpinMapControllerView> DailySpinMapControllerView;
    engine::Ref<::kvx::DailySpinMap> DailySpinMap;
    engine::Ref<::kvx::DailySpinPanelView> DailySpinPanelView;
    engine::Ref<::kvx::TutorialListView> TutorialListView;
    engine::Ref<::kvx::IntroPanelView> IntroPanelView;
    engine::Ref<::kvx::ConfirmGuestPanelView> ConfirmGuestPanelView;
    engine::Ref<::kvx::CreatePlayerPanelView> CreatePlayerPanelView;
    engine::Ref<::kvx::MapReportControllerView> MapReportControllerView;
    engine::Ref<::kvx::MapReportPanelView> MapReportPanelView;

    // ---- navigation state -----------------------------------------------------------------------------
    // The map the player is on.
    int CurrentMapId = 0;
    // Crown result forced on the next dungeon (-1: none); read by the dungeon panel.
    int ForcedResultCrown = -1;
    // The result of the last connectivity pre-check; the next check consumes it.
    bool HasConnection = false;

    // ---- panel state ----------------------------------------------------------------------------------
    // The bundle-pack offers made so far, by store product id: each product's panel is made once (from
    // its template, under Depth3) and kept.
    std::map<int, engine::Ref<::kvx::StarterPackPanelView>> StarterPackPanelViewDict;
    std::map<int, engine::Ref<::kvx::MapPackPanelView>> MapPackPanelViewDict;
    // Whether the last offer was an automatic popup (true) or a tap of the player; the pack panels read it.
    bool IsBundlePackAuto = false;
    // The map screen's entry popups shown in this run (never stored: every start shows them again).
    bool Pack1Shown = false;
    bool Pack2Shown = false;
    bool HistoryShown = false;
    bool EventShown = false;

    // ---- the screens as ui/ sees them -----------------------------------------------------------------
    // The loaded map screen, or null.
    IMapScreen* MapScreen() const { return MapPanelView.Interface(); }
    // The collections' panels, or null until the collections have given them (RegisterScreens).
    ICollectionPanels* CollectionPanels() const { return collectionPanels_.get(); }
    void SetCollectionPanels(std::unique_ptr<ICollectionPanels> panels) { collectionPanels_ = std::move(panels); }

    // ---- services -------------------------------------------------------------------------------------
    // The rules service; throws while none is registered.
    std::shared_ptr<::kvx::UserService> UserService();
    // The social-network service, the advert service and the sound manager, or null while none is.
    std::shared_ptr<KVXFacebookService> FacebookService();
    std::shared_ptr<tavro::IAdsService> AdsService();
    ::kvx::SoundManager* SoundManager();

    // ---- start-up -------------------------------------------------------------------------------------
    // Shows the loading screen (its Init).
    void InitLoadingScreen();
    // The last step of start-up: stores the current application version in "kvx_app_version", hooks the
    // scene events, initialises the overlay and opens the first mode.
    void Init();
    bool IsInited() const { return inited_; }
    // The developer report tool's set-up, in place of Init: the report wiring (SetMapReportWiring) on the
    // active scene, for the report board of `mapId` (or the daily spin board), without transition or music.
    void InitMapReport(MapReportType mapReportType, int mapId);
    // The cameras by tag.
    void Start() override;

    // ---- modes ----------------------------------------------------------------------------------------
    // The first entry to the map (start-up, the intro's end); the tutorial overlay beside it while
    // tutorials remain.
    void InitLoadMap();
    void OpenMap(int mapId);
    // Kills every running tween and unloads "Map".
    void CloseMap();
    // Leaves the map and opens it again, on `mapId` when it is above 0.
    void ReloadMap(int mapId);
    void OpenDungeon(int forceMapId, int resultCrown);
    void CloseDungeon();
    // `stealMapId` is not used for loading: the steal scene shows the steal target's map.
    void OpenStealMap(int stealMapId, int stealCount);
    void CloseStealMap();
    void OpenAttackMap(int attackCount);
    // `reloadAttackMap`: open a new attack once the attack scene has gone (revenge).
    void CloseAttackMap(bool reloadAttackMap);
    void OpenDailySpin();
    void CloseDailySpin();

    // ---- connectivity ---------------------------------------------------------------------------------
    // Starts a pre-check whose success the next ConnectionCallback uses instead of asking.
    void UpdateHasConnection();
    // Runs `successCallback` once the network is known to be reachable; a failed check opens the
    // no-connection panel, whose close checks again.
    void ConnectionCallback(Action successCallback);

    void RefreshLanguage() {}

    // ---- shown panels ---------------------------------------------------------------------------------
    // The shown panels, in the order they were shown (a panel shown twice is listed twice); destroyed
    // ones are left out.
    const std::vector<engine::Ref<BasePanelView>>& DisplayPanelList();
    void AddToDisplayPanelList(BasePanelView& panel);
    // Takes out the first entry of `panel`.
    void RemoveFromDisplayPanelList(BasePanelView& panel);
    // Whether a live panel is listed.
    bool HasDisplayPanel();

    // ---- services for panels (ViewManagerServices.cpp) --------------------------------------------------
    // The gate in front of every purchase with in-game currency: runs `successCallback` (which spends) at
    // once when the player can pay; otherwise plays "SFX_panel_open" and offers the top-up (the
    // collections' purchase-currency panel), dropping the callback.
    void CheckCanSpendCurrency(const std::string& currencyType, int currencyAmount, Action successCallback);
    // Writes `rewardAmount` ("n0") in the colour of its kind: "Coin", "Gem", "Energy", "Food" and the two
    // launch-energy kinds ("TimesFive", "TimesFiveAndTen": the timer colour) from TextColor, any other kind
    // white; with `updateOutline` the label's outline takes the kind's outline colour (black for the
    // others), otherwise the outline is left as it is.
    void UpdateRewardText(engine::Text& rewardText, std::string_view rewardType, std::int64_t rewardAmount,
                          bool updateOutline);
    // The two skill texts of a pet (either label may be null): the description of its active skill with
    // "[AMOUNT]", "[PERCENTAGE]" (x 100), "[CHANCE]" (x 100) and "[DURATION]" (at most two units, seconds
    // shown) of its level (level 1 for a pet not hatched), and of its passive skill, when it has one, with
    // "[AMOUNT]" and "[PERCENTAGE]". Numbers in the general single-precision form (0.25 x 100 is "25").
    void UpdateSkillDescriptionText(const UserPet& userPet, engine::Text* activeSkillDescriptionText,
                                    engine::Text* passiveSkilDescriptionText);
    // Moves `uiObject` to where `worldObject` shows on screen: the main camera's viewport point of it, seen
    // through the UI camera at the same depth.
    void UpdateWorldPos(engine::GameObject& uiObject, const engine::GameObject& worldObject);
    // Opens the offer of a bundle-pack product through the collections' panels: a "Starter" or "Map"
    // pack's panel, made from its template (CollectionPanels.h) the first time (filling Depth3, kept in
    // StarterPackPanelViewDict or MapPackPanelViewDict) and re-initialised on every later offer. A missing
    // template logs "no prefab found for starter pack " (or "map pack ") + id; other pack kinds open
    // nothing.
    void ShowBundlePack(int storeProductId, bool isAuto);
    // The check that the map after `requireMapId` waits to be unlocked. None: false, nothing changes.
    // Otherwise automatic shooting goes off, the time scale back to 1, and the overlay's map-complete
    // banner shows; its NEXT MAP opens the map screen's map selector, which stages the completion of that
    // map. True.
    bool CheckProgressNextMap(int requireMapId);
    // The tutorial overlay's skip buttons: the rules finish the initial tutorial, or every tutorial; then
    // the map screen shows its hints (after kSkipTutorialHintDelay s) and its left menu button.
    static constexpr float kSkipTutorialHintDelay = 0.2f;
    void SkipInitTutorial();
    void SkipAllTutorial();

    // ---- real-money purchases (ViewManagerPurchase.cpp) -------------------------------------------------
    // True while a real-money purchase is under way: set by a buy button's press, cleared at the end of
    // the grant, or when the store answers that the purchase failed or was cancelled.
    bool IsPurchasing = false;
    // A buy button's press: ignored (false) while IsPurchasing; otherwise sets it and asks the store to
    // sell `sku`. Init connects the store's answers: completed reaches OnPurchaseSuccess, failed or
    // cancelled clears IsPurchasing with a log line. Init also opens the store on the data folder, which
    // delivers again the completed purchases this game has not finished.
    bool StartPurchase(const std::string& sku);
    // The same for a store product, by its SKU; an unknown product is warned of and starts nothing.
    bool StartPurchase(int storeProductId);
    // Grants the product whose purchase the store completed (`productId` is its SKU): counts it, grants
    // its reward group (the override of the unlocked maps where there is one), starts its slot reward
    // queue and steal change, ends the pack slot of a bought pack, reveals the granted group (a bundle
    // pack with the game paused, then its follow-up offer; a group of one chest opened and shown by the
    // chest panel), records the price of a real-money product, commits the progress database and clears
    // IsPurchasing. During the initial tutorial the product is granted the same way (its chests opened
    // at once) but nothing opens on screen. A SKU of no product grants, counts and commits nothing.
    // `transactionId` is the store's: the grant records it in the same commit and finishes it at the
    // store once that commit is in the file; a transaction the file holds already (delivered again
    // after a kill) is only finished.
    void OnPurchaseSuccess(const std::string& productId, const std::string& transactionId);

    // ---- the map screen's automatic launching ---------------------------------------------------------
    bool MapAutoLaunch() const override { return mapAutoLaunch_; }
    void SetMapAutoLaunch(bool autoLaunch) { mapAutoLaunch_ = autoLaunch; }
    // The map screen as the clock sees it, or null while none is loaded.
    IAutoLaunchPanel* AutoLaunchPanel() const override;

    // ---- scene wirings (ViewManagerScenes.cpp) --------------------------------------------------------
    // Adds `wire` for the scenes named `sceneName` (or, with SceneMatch::Prefix, starting with it). A
    // loaded scene runs every wiring that matches it, in the order they were added; a scene that none
    // matches logs one warning naming it. Init runs the wirings of the view manager's own scene (the
    // main scene's panels of the screens) before it opens the first mode.
    void AddSceneWiring(std::string_view sceneName, SceneWiring wire, SceneMatch match = SceneMatch::Exact);
    using MapReportWiring = std::function<void(const LoadedScene&, MapReportType, int mapId)>;
    // The wiring InitMapReport runs (the developer tools add it).
    void SetMapReportWiring(MapReportWiring wire) { mapReportWiring_ = std::move(wire); }

    // ---- the wiring kit: what the screens' wirings use -------------------------------------------------
    // The mode's UI pool found under `uiRoot` and initialised (ActiveUIPoolManager).
    void TakeUIPool(engine::GameObject* uiRoot);
    // The canvas of `uiRoot` draws with the UI camera.
    void SetCanvasCamera(engine::GameObject* uiRoot);
    // TakeUIPool and SetCanvasCamera.
    void SetUpUIRoot(engine::GameObject* uiRoot);
    // The world pool of map `mapId` made under "WorldRoot", or the first one there; initialised.
    void InstantiateWorldPool(engine::GameObject* worldRoot, int mapId);
    void TakeWorldPool(engine::GameObject* worldRoot);
    // The overlay's transition out, then `setUp` (at once without an overlay).
    void TransitionOut(Action setUp);
    // `callback`, run only while this view manager lives.
    Action WhileAlive(Action callback);
    // The steal count of the steal being opened and the attack count of the attack being opened.
    int StealCount() const { return _stealCount; }
    int AttackCount() const { return _attackCount; }

    // ---- scene events (hooked by Init) ----------------------------------------------------------------
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(const engine::Scene& scene);

private:
    // Starts `music` (when not empty) at once, covers the screen with the scene transition's `screen`
    // (none: the steal transition) and then runs `steps`, after a connectivity check when `check`.
    void SwitchMode(std::string_view music, std::optional<TransitionScreen> screen, bool check, Action steps);
    // Loads a mode scene additively unless it is loaded or loading already (refused with a warning).
    bool LoadModeScene(std::string_view name);
    void KillTweens();
    // Ends every pooled effect still playing (see EffectStarted).
    void EndEffectsInFlight();
    // Kills the running tweens and unloads the mode scene `name`.
    void LeaveModeScene(std::string_view name);
    std::string CheckUri() const;
    // One check: `done` gets whether the request ended without a network error or an HTTP error status.
    void SendCheck(std::function<void(bool)> done);

    // Runs the wirings that match `scene`; false when none does.
    bool RunSceneWirings(const engine::Scene& scene);
    // The view manager's own wirings: the tutorial overlay and the intro.
    void AddOwnSceneWirings();
    void WireTutorial(engine::GameObject* uiRoot);
    void WireIntro(engine::GameObject* uiRoot);
    void AfterTutorialSkip();

    // Drops the entries of destroyed panels.
    void PruneDisplayPanels();

    // Init's last step: the store's purchase answers reach the grant.
    void ConnectPurchases();
    // After the reveal of a bought bundle pack: its follow-up offer, or the map screen's popup chain.
    void CheckShowFollowUpPack(int storeProductId);

    struct SceneWiringEntry {
        std::string name;
        SceneMatch match;
        SceneWiring wire;
    };
    std::vector<SceneWiringEntry> sceneWirings_;
    MapReportWiring mapReportWiring_;

    bool inited_ = false;
    bool mapAutoLaunch_ = false;
    bool noHostLogged_ = false;
    std::vector<engine::Ref<BasePanelView>> displayPanels_;
    std::vector<engine::Ref<PooledEffectView>> effectsInFlight_;

    std::shared_ptr<::kvx::UserService> _UserService;
    std::shared_ptr<KVXFacebookService> _FacebookService;
    std::shared_ptr<tavro::IAdsService> _AdsService;
    engine::Ref<::kvx::SoundManager> _SoundManager;

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Camera> _uiCamera;
    Action _reloadCallback;
    int _stealCount = 0;
    int _attackCount = 0;
    bool _reloadAttackMap = false;

    std::unique_ptr<ICollectionPanels> collectionPanels_;

    engine::Subscription sceneLoaded_;
    engine::Subscription sceneUnloaded_;
    engine::Subscription purchaseCompleted_;
    engine::Subscription purchaseFailed_;
    engine::Subscription purchaseCancelled_;
};

}  // namespace kvx
