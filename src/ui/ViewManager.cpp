/*
 * Moves the game between its modes by loading and unloading mode scenes beside the main scene.
 * Init subscribes to the scene events and opens the first screen; after that most switches go
 * through SwitchMode, which starts the music, covers the screen and then runs the steps that leave
 * one scene and request another. Some switches first pass through ConnectionCallback, which holds
 * the steps back until a connectivity check succeeds. CurrentMapId is shared by the map and
 * dungeon operations. The class also tracks playing effects, so they can be ended before a scene
 * goes, and the panels on show.
 */
#include "ui/ViewManager.h"

#include "engine/Platform.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SceneManager.h"
#include "framework/CommonString.h"
#include "framework/ProjectApplicationDetails.h"
#include "framework/SC.h"
#include "online/IronSourceService.h"
#include "online/KVXFacebookService.h"
#include "rules/UserService.h"
#include "ui/SceneName.h"
#include "ui/base/BasePanelView.h"
#include "ui/effects/PooledEffectView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/panels/NoInternetPanelView.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/EarnQuestRewardPanelView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <utility>

namespace kvx {

// The atlases, depths and main-scene panels are bound by name here. Views of the mode scenes, such
// as MapControllerView, are absent because they come and go with their scenes.
QV_DEFINE_COMPONENT(ViewManager) {
    QV_FIELD(UIAtlas);
    QV_FIELD(IconAtlas);
    QV_FIELD(CardAtlas);
    QV_FIELD(MapUIAtlas);
    QV_FIELD(MapAtlas);
    QV_FIELD(Depth3);
    QV_FIELD(Depth6);
    QV_FIELD(AlertPanelView);
    QV_FIELD(AlertYesNoPanelView);
    QV_FIELD(NoInternetPanelView);
    QV_FIELD(EarnQuestRewardPanelView);
    QV_FIELD(EarnRewardPanelView);
    QV_FIELD(RewardBackgroundView);
    QV_FIELD(EarnPetPanelView);
    QV_FIELD(GameOverlayView);
    QV_FIELD(LoadingScreenView);
    QV_FIELD(ConnectionCheckHost);
}

namespace {

// Only entering a mode names its track. The close operations pass no music, so the current track
// plays on until OpenMap starts the map's.
constexpr std::string_view kMapMusic = "BG_map";
constexpr std::string_view kDungeonMusic = "BG_dungeon";
constexpr std::string_view kStealMusic = "BG_steal";
constexpr std::string_view kAttackMusic = "BG_attack";

}  // namespace

// ---- services -------------------------------------------------------------------------------------------

std::shared_ptr<::kvx::UserService> ViewManager::UserService() {
    // Resolve is used because the rules are required: callers use the result without a null test.
    // The services below use TryResolve and may be null, and an empty field is looked up again on
    // the next call.
    if (!_UserService) _UserService = tavro::SC::Resolve<::kvx::UserService>();
    return _UserService;
}

std::shared_ptr<KVXFacebookService> ViewManager::FacebookService() {
    if (!_FacebookService) tavro::SC::TryResolve(_FacebookService);
    return _FacebookService;
}

std::shared_ptr<tavro::IAdsService> ViewManager::AdsService() {
    if (!_AdsService) tavro::SC::TryResolve(_AdsService);
    return _AdsService;
}

::kvx::SoundManager* ViewManager::SoundManager() {
    if (!_SoundManager) {
        std::shared_ptr<::kvx::SoundManager> found;
        // Only a Ref is kept, not the shared pointer, so a destroyed sound manager reads as null
        // and is resolved afresh.
        if (tavro::SC::TryResolve(found) && found) _SoundManager = found.get();
    }
    return _SoundManager.Get();
}

// ---- start-up -------------------------------------------------------------------------------------------

void ViewManager::InitLoadingScreen() {
    if (LoadingScreenView) LoadingScreenView->Init();
}

void ViewManager::Start() {
    _mainCamera = engine::Camera::WithTag("MainCamera");
    _uiCamera = engine::Camera::WithTag("UICamera");
}

// The order matters: the subscriptions come before any mode scene is requested, so its load event
// is not missed, and the wirings run before the overlay's Init because they may set fields.
// Without a Facebook service, or when not logged in, the intro opens instead of the map.
void ViewManager::Init() {
    const auto details = ProjectApplicationDetails::CurrentDetails();
    GetPlatform().GetSettings().SetString(CommonString::AppVersion, details ? details->ApplicationVersion : "");
    // Owned by this view manager, and ignored once its object is on its way out: after a game reset only
    // the new view manager handles scene events, also in the frame before the old one is gone.
    engine::SceneManager& scenes = GetPlatform().GetScenes();
    sceneLoaded_ = scenes.SceneLoaded.Subscribe([this](engine::Scene scene, engine::LoadSceneMode mode) {
        if (!GetGameObject().DestroyPending()) OnSceneLoaded(scene, mode);
    });
    sceneUnloaded_ = scenes.SceneUnloaded.Subscribe([this](engine::Scene scene) {
        if (!GetGameObject().DestroyPending()) OnSceneUnloaded(scene);
    });
    // The main scene's panels of the screens.
    RunSceneWirings(GetGameObject().GetScene());
    if (GameOverlayView) GameOverlayView->Init();
    inited_ = true;
    engine::Log::Info("ViewManager.Init: start-up is complete; the first screen opens");
    auto facebook = FacebookService();
    if (facebook && facebook->IsLoggedIn())
        InitLoadMap();
    else
        LoadModeScene(SceneName::Intro);
    ConnectPurchases();
}

// ---- modes ----------------------------------------------------------------------------------------------

bool ViewManager::LoadModeScene(std::string_view name) {
    engine::SceneManager& scenes = GetPlatform().GetScenes();
    // A scene still loading counts too, so two quick requests for one mode do not produce two
    // copies of it.
    if (scenes.IsLoadedOrLoading(name)) {
        engine::Log::Warning("ViewManager: scene \"{}\" is already loaded or loading; it is not loaded again", name);
        return false;
    }
    return scenes.LoadSceneAdditive(name);
}

void ViewManager::KillTweens() { GetPlatform().GetTweens().KillAll(); }

void ViewManager::EffectStarted(PooledEffectView& effect) {
    // Finished and destroyed effects are dropped on each start, which keeps the list from growing
    // over a long run.
    std::erase_if(effectsInFlight_, [](const engine::Ref<PooledEffectView>& e) { return !e || !e->IsPlaying(); });
    effectsInFlight_.emplace_back(&effect);
}

void ViewManager::EndEffectsInFlight() {
    // The list is moved out first, so an effect that starts or ends others from EndNow changes the
    // emptied field and not the list being walked.
    auto playing = std::move(effectsInFlight_);
    effectsInFlight_.clear();
    for (auto& effect : playing)
        if (effect && effect->IsPlaying()) effect->EndNow();
}

// KillTweens stops every tween of the platform, not just those of the leaving scene. Effects are
// ended while their scene is still loaded, since the unload is only requested here and finishes
// later.
void ViewManager::LeaveModeScene(std::string_view name) {
    KillTweens();
    EndEffectsInFlight();
    GetPlatform().GetScenes().UnloadSceneAsync(name);
}

void ViewManager::InitLoadMap() {
    auto rules = UserService();
    // An empty steal queue is refilled before the map opens. The tutorial scene, when still due,
    // is loaded beside the map and does not replace it.
    if (rules->UserFakePlayer()->StealQueue() == 0) rules->UpdateFakePlayerStealQueue();
    OpenMap(rules->UserData()->CurrentMapId());
    if (!rules->IsAllTutorialFinished()) LoadModeScene(SceneName::Tutorial);
}

void ViewManager::OpenMap(int mapId) {
    GetPlatform().GetClock().SetTimeScale(1);
    if (auto* sound = SoundManager()) sound->PlayMusic(kMapMusic);
    // Set before the load is requested, so whatever handles the loaded scene already sees the new
    // map.
    CurrentMapId = mapId;
    LoadModeScene(SceneName::Map);
}

void ViewManager::CloseMap() {
    // The map's panels go with its scene without being closed: a stop-time panel still shown (the left menu,
    // say) would otherwise leave the game time stopped, and the next mode, which runs on it, would never end.
    GetPlatform().GetClock().SetTimeScale(1);
    LeaveModeScene(SceneName::Map);
}

ViewManager::Action ViewManager::WhileAlive(Action callback) {
    // The wrapper outlives the call that made it, so it holds a Ref and does nothing once this
    // view manager is gone. An empty callback is accepted.
    engine::Ref<ViewManager> self(this);
    return [self, callback = std::move(callback)] {
        if (self && callback) callback();
    };
}

void ViewManager::SwitchMode(std::string_view music, std::optional<TransitionScreen> screen, bool check, Action steps) {
    // The music changes at once, before the screen is covered. An empty name leaves the current
    // track alone.
    if (!music.empty())
        if (auto* sound = SoundManager()) sound->PlayMusic(music);
    // With `check`, the steps run only after ConnectionCallback lets them through, which can be
    // much later if the player has to retry. Without an overlay they start immediately; without a
    // `screen` the steal transition covers the switch.
    Action covered = check ? Action([this, steps = std::move(steps)] { ConnectionCallback(steps); }) : std::move(steps);
    covered = WhileAlive(std::move(covered));
    if (!GameOverlayView)
        covered();
    else if (screen)
        GameOverlayView->ShowTransitionIn(*screen, std::move(covered));
    else
        GameOverlayView->ShowStealTransitionIn(std::move(covered));
}

void ViewManager::ReloadMap(int mapId) {
    SwitchMode({}, TransitionScreen::Default, false, [this, mapId] {
        CloseMap();
        // Zero or a negative id reloads the current map: ReloadMap(0) on map 3 opens map 3 again.
        if (mapId > 0) CurrentMapId = mapId;
        // The reopening is parked in a callback because CloseMap only requests the unload, and
        // LoadModeScene refuses a name that is still loaded.
        _reloadCallback = [this] { OpenMap(CurrentMapId); };
    });
}

void ViewManager::OpenDungeon(int forceMapId, int resultCrown) {
    ForcedResultCrown = resultCrown;
    SwitchMode(kDungeonMusic, TransitionScreen::Dungeon, false, [this, forceMapId] {
        CloseMap();
        // CurrentMapId must not change while the dungeon is open: CloseDungeon rebuilds the scene
        // name from it, so a dungeon opened as "Dungeon_3" is unloaded only if the id is still 3.
        if (forceMapId > 0) CurrentMapId = forceMapId;
        LoadModeScene(SceneName::DungeonOf(CurrentMapId));
    });
}

void ViewManager::CloseDungeon() {
    SwitchMode({}, TransitionScreen::Default, false, [this] {
        // The reward background is a main-scene panel and would not disappear with the dungeon's
        // scene.
        if (RewardBackgroundView) RewardBackgroundView->Close();
        LeaveModeScene(SceneName::DungeonOf(CurrentMapId));
    });
}

void ViewManager::OpenStealMap(int, int stealCount) {
    SwitchMode(kStealMusic, std::nullopt, true, [this, stealCount] {
        // The count is stored before the scene is requested. The first parameter of this operation
        // is ignored.
        _stealCount = stealCount;
        CloseMap();
        LoadModeScene(SceneName::Steal);
    });
}

void ViewManager::CloseStealMap() {
    SwitchMode({}, TransitionScreen::Default, true, [this] {
        LeaveModeScene(SceneName::Steal);
    });
}

void ViewManager::OpenAttackMap(int attackCount) {
    SwitchMode(kAttackMusic, TransitionScreen::Attack, true, [this, attackCount] {
        _attackCount = attackCount;
        _reloadAttackMap = false;
        // A revenge opens the attack from the attack scene: no map scene is up then.
        if (MapControllerView) CloseMap();
        LoadModeScene(SceneName::Attack);
    });
}

void ViewManager::CloseAttackMap(bool reloadAttackMap) {
    SwitchMode({}, TransitionScreen::Default, true, [this, reloadAttackMap] {
        // Stored before the unload is requested, so the choice is in place when the scene's unload
        // event arrives.
        _reloadAttackMap = reloadAttackMap;
        LeaveModeScene(SceneName::Attack);
    });
}

void ViewManager::OpenDailySpin() {
    // The map music goes on.
    SwitchMode({}, TransitionScreen::Default, true, [this] {
        CloseMap();
        LoadModeScene(SceneName::DailySpin);
    });
}

void ViewManager::CloseDailySpin() {
    SwitchMode({}, TransitionScreen::Default, true, [this] {
        LeaveModeScene(SceneName::DailySpin);
    });
}

// ---- connectivity ---------------------------------------------------------------------------------------

std::string ViewManager::CheckUri() const {
    // Trailing slashes are stripped before the path is added, so "host//" becomes "host" plus
    // kCheckPath. A host made only of slashes ends up empty and counts as not configured.
    std::string host = ConnectionCheckHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host.empty() ? std::string() : host + std::string(kCheckPath);
}

void ViewManager::SendCheck(std::function<void(bool)> done) {
    const std::string uri = CheckUri();
    if (uri.empty()) {
        if (!noHostLogged_) {
            noHostLogged_ = true;
            engine::Log::Info("ViewManager - no connectivity check host is configured; every check succeeds");
        }
        // Without a host, `done` runs before SendCheck returns; otherwise it runs when the
        // response arrives. Callers must cope with both.
        done(true);
        return;
    }
    // The callers' callbacks capture a bare `this`, so the answer is dropped if the view manager
    // has gone meanwhile.
    engine::Ref<ViewManager> self(this);
    GetPlatform().GetNetwork().Http().Get(uri, kCheckTimeoutSeconds,
                                          [self, done = std::move(done)](const engine::HttpResponse& response) {
                                              if (self) done(response.Succeeded());
                                          });
}

void ViewManager::UpdateHasConnection() {
    // Cleared first, so an earlier success is not used while the new check is under way.
    HasConnection = false;
    SendCheck([this](bool reachable) {
        if (reachable) HasConnection = true;
    });
}

void ViewManager::ConnectionCallback(Action successCallback) {
    // A success fetched ahead by UpdateHasConnection saves the wait but is spent by one use; the
    // next call sends its own check.
    if (HasConnection) {
        if (successCallback) successCallback();
        HasConnection = false;
        return;
    }
    SendCheck([this, successCallback = std::move(successCallback)](bool reachable) {
        if (reachable) {
            if (successCallback) successCallback();
            return;
        }
        // The retry keeps a copy of the callback and goes through the whole check again, so it can
        // fail and be offered any number of times. WhileAlive guards it because the panel may run
        // it long after this call.
        auto retry = WhileAlive([this, successCallback] { ConnectionCallback(successCallback); });
        if (NoInternetPanelView)
            NoInternetPanelView->Init(std::move(retry));
        else
            engine::Log::Error("ViewManager: the connectivity check failed and there is no no-connection panel");
    });
}

// ---- report tool ----------------------------------------------------------------------------------------

void ViewManager::InitMapReport(MapReportType mapReportType, int mapId) {
    auto rules = UserService();
    rules->SkipInitTutorial();
    if (rules->UserFakePlayer()->StealQueue() == 0) rules->UpdateFakePlayerStealQueue();
    if (!mapReportWiring_) {
        engine::Log::Warning("ViewManager: no wiring for the map report");
        return;
    }
    // Calling a copy keeps the running function alive even if the field is replaced during the
    // call.
    MapReportWiring wire = mapReportWiring_;
    wire(LoadedScene::Of(GetPlatform().GetScenes().GetActiveScene()), mapReportType, mapId);
}

// ---- shown panels ---------------------------------------------------------------------------------------

void ViewManager::PruneDisplayPanels() {
    std::erase_if(displayPanels_, [](const engine::Ref<BasePanelView>& panel) { return !panel; });
}

const std::vector<engine::Ref<BasePanelView>>& ViewManager::DisplayPanelList() {
    // Destroyed panels are pruned first, so each entry returned refers to a live panel. The result
    // is the list itself, not a copy: adding or removing panels while iterating over it
    // invalidates the iteration.
    PruneDisplayPanels();
    return displayPanels_;
}

// Duplicates are not filtered: a panel added twice needs two removals, as each removal erases one
// entry.
void ViewManager::AddToDisplayPanelList(BasePanelView& panel) { displayPanels_.emplace_back(&panel); }

void ViewManager::RemoveFromDisplayPanelList(BasePanelView& panel) {
    PruneDisplayPanels();
    auto it = std::find(displayPanels_.begin(), displayPanels_.end(), &panel);
    if (it != displayPanels_.end()) displayPanels_.erase(it);
}

bool ViewManager::HasDisplayPanel() { return !DisplayPanelList().empty(); }

// Null while no map screen is loaded, so callers have to test the result.
IAutoLaunchPanel* ViewManager::AutoLaunchPanel() const { return MapScreen(); }

}  // namespace kvx
