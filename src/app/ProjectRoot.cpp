#include "app/ProjectRoot.h"

#include "data/AppInfo.h"
#include "devtools/RegisterDevtools.h"
#include "data/IDataAccessObjectExtensionMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/loop/Task.h"
#include "engine/anim/TweenManager.h"
#include "framework/CommonString.h"
#include "framework/Exceptions.h"
#include "framework/Numeric.h"
#include "framework/SC.h"
#include "framework/TextFormat.h"
#include "online/AppsFlyerService.h"
#include "online/FacebookService.h"
#include "online/IronSourceService.h"
#include "online/KVXFacebookService.h"
#include "online/NotificationService.h"
#include "online/TenjinService.h"
#include "rules/TimeManager.h"
#include "sdk/DeviceInfo.h"
#include "screens/RegisterScreens.h"
#include "sdk/RewardedVideoSdk.h"
#include "engine/Platform.h"
#include "ui/sound/SoundManager.h"
#include "ui/ViewManager.h"

#include <filesystem>

namespace kvx {

using tavro::SC;

QV_DEFINE_RECORD(ZoneSetting) {
    QV_FIELD(Name);
    QV_FIELD(ZoneID);
}

QV_DEFINE_COMPONENT(SkinDetails) {
    QV_FIELD(EnableCheat);
    QV_FIELD(EnableDebugConsole);
    QV_FIELD(SkinName);
    QV_FIELD(ApplicationVersion);
    QV_FIELD(BundleVersionCode);
    QV_FIELD(CompanyName);
    QV_FIELD(ProductName);
    QV_FIELD(ApplicationName);
    QV_FIELD(BundleIdentifier);
    QV_FIELD(IronSourceAppId);
    QV_FIELD(IronSourceZones);
}

QV_DEFINE_COMPONENT(ProjectRoot) {
    QV_FIELD(ApplicationSkin);
    QV_FIELD(ApplicationDetailsSettings);
    QV_FIELD(ViewManager);
}

std::shared_ptr<ProjectApplicationDetails> SkinDetails::Details() {
    if (details_) return details_;
    auto details = std::make_shared<ProjectApplicationDetails>();
    details->EnableCheat = EnableCheat;
    details->EnableDebugConsole = EnableDebugConsole;
    details->SkinName = SkinName;
    details->ApplicationVersion = ApplicationVersion;
    details->BundleVersionCode = BundleVersionCode;
    details->CompanyName = CompanyName;
    details->AndroidInfo.ProductName = ProductName;
    details->AndroidInfo.ApplicationName = ApplicationName;
    details->AndroidInfo.BundleIdentifier = BundleIdentifier;
    details->AndroidPluginInfo.IronSourceInfo.AppId = IronSourceAppId;
    for (const ZoneSetting& zone : IronSourceZones)
        details->AndroidPluginInfo.IronSourceInfo.ZoneInfo.push_back(IronSourceZoneInfo{zone.Name, zone.ZoneID});
    details_ = details;
    return details_;
}

namespace {

// A scene object the start-up chain needs; a scene without it is a configuration error that stops the
// chain at that step.
engine::GameObject& RequireObject(std::string_view name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) throw tavro::InvalidOperationException("the scene has no object \"" + std::string(name) + "\"");
    return *object;
}

template <class T>
T& RequireComponent(std::string_view objectName) {
    T* component = RequireObject(objectName).GetComponent<T>();
    if (!component)
        throw tavro::InvalidOperationException("the scene object \"" + std::string(objectName) + "\" has no " +
                                               std::string(T::kTypeName));
    return *component;
}

// The first active component of type T in the loaded scenes.
template <class T>
T& RequireFirst(engine::Platform& platform) {
    for (const engine::Scene& scene : platform.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene.RootObjects())
            if (T* found = root->GetComponentInChildren<T>()) return *found;
    throw tavro::InvalidOperationException("the scene has no " + std::string(T::kTypeName));
}

// The package folder: the parent of the content root (its assets/ folder).
std::filesystem::path PackageFolder(const engine::Platform& platform) {
    std::filesystem::path content = platform.Options().contentRoot;
    if (!content.has_filename()) content = content.parent_path();
    return content.parent_path();
}

}  // namespace

std::vector<int> LeadingVersionNumbers(std::string_view version) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        std::string_view part = version.substr(start, dot == std::string_view::npos ? dot : dot - start);
        std::int64_t value = 0;
        for (std::size_t i = 0; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
            value = std::min<std::int64_t>(value * 10 + (part[i] - '0'), std::numeric_limits<int>::max());
        numbers.push_back(static_cast<int>(value));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return numbers;
}

std::shared_ptr<ProjectApplicationDetails> ProjectRoot::CurrentApplicationDetails() {
    const auto index = static_cast<std::size_t>(ApplicationSkin);
    if (index >= ApplicationDetailsSettings.size() || !ApplicationDetailsSettings[index])
        throw tavro::InvalidOperationException("no application details for skin " + std::to_string(index));
    return ApplicationDetailsSettings[index]->Details();
}

void ProjectRoot::Awake() {
    SubscribeWhileAlive(GetPlatform().GetApplication().Quitting, [this] { Shutdown(); });
    try {
        Boot();
    } catch (const std::exception& e) {
        FailStartUp(e.what());
    }
}

void ProjectRoot::FailStartUp(std::string_view what) {
    const std::string reason = std::string("start-up failed: ").append(what);
    engine::Log::Error(reason);
    GetPlatform().GetApplication().Fail(reason);
}

void ProjectRoot::Boot() {
    engine::Platform& platform = GetPlatform();
    platform.GetClock().SetTargetFrameRate(60);
    for (tavro::ApplicationSkin skin : {tavro::ApplicationSkin::E0_KVX}) {
        if (tavro::ApplicationDetails::Has(skin)) continue;
        const auto index = static_cast<std::size_t>(skin);
        if (index >= ApplicationDetailsSettings.size() || !ApplicationDetailsSettings[index])
            throw tavro::InvalidOperationException("no application details for skin " + std::to_string(index));
        tavro::ApplicationDetails::Add(skin, ApplicationDetailsSettings[index]->Details());
    }
    tavro::ApplicationDetails::CurrentSkin = ApplicationSkin;
    if (!ProjectApplicationDetails::CurrentDetails()->EnableDebugConsole)
        if (engine::GameObject* console = engine::GameObject::Find(kLogConsoleName)) console->SetActive(false);
    RegisterSoundManager();
    if (!ViewManager) throw tavro::InvalidOperationException("ProjectRoot has no ViewManager");
    RegisterScreens(*ViewManager);
    RegisterDevtools(*ViewManager);
    ViewManager->InitLoadingScreen();
    RegisterDatabase([this] {
        RegisterFacebookService();
        RegisterAdsService();
        RegisterAppsFlyerService();
        RegisterTenjinService();
        RegisterUserService();
    });
}

void ProjectRoot::RegisterSoundManager() {
    auto& sound = RequireComponent<SoundManager>("SoundManager");
    _soundManager = &sound;
    SC::RegisterSingleton(tavro::ShareComponent(sound));
    sound.Init();
}

void ProjectRoot::RegisterDatabase(std::function<void()> callback) {
    engine::Platform& platform = GetPlatform();
    if (platform.Options().dataDir.empty()) throw tavro::InvalidOperationException("the platform has no data folder");
    _unitOfWork = std::make_shared<tavro::UnitOfWork>();
    SC::RegisterSingleton<tavro::IUnitOfWork>(_unitOfWork);
    auto database = std::make_shared<ProjectSQLiteDatabaseService>(platform.Options().dataDir.string(),
                                                                   PackageFolder(platform).string());
    _connectedCallback = std::move(callback);
    Database = database;

    engine::SettingsStore& settings = platform.GetSettings();
    const std::string current = ProjectApplicationDetails::CurrentDetails()->ApplicationVersion;
    const std::string previous = settings.GetString(CommonString::AppVersion, current);
    engine::Log::Info("previous version: " + previous + ", current version: " + current);
    try {
        _previousVersion = tavro::ApplicationDetails::GetApplicationVersion(previous);
    } catch (const tavro::FormatException&) {
        // The stored text is the build's own version: a build version such as "1.0.0-rc1" must not stop
        // every later start.
        engine::Log::Warning("previous version " + previous + " is not a version number; the current version is used");
        _previousVersion = LeadingVersionNumbers(current);
    }

    if (settings.GetInt(CommonString::InitTutorialFinish, 0) != 1) {
        const std::string userPath = (platform.Options().dataDir / tavro::AppInfo::User).string();
        if (ProjectSQLiteDatabaseService::ShowsInitialTutorialFinished(userPath)) {
            // Only finishing the initial tutorial writes the setting, so it was lost (an unreadable or missing
            // settings file): the player's progress is kept and the setting written again.
            const std::string_view why = settings.WasUnreadable()                            ? "unreadable"
                                         : settings.HasKey(CommonString::InitTutorialFinish) ? "not 1"
                                                                                             : "missing";
            engine::Log::Warning(
                "the stored setting {} is {}, but {} shows the initial tutorial finished: the progress is kept and "
                "the setting restored to 1",
                CommonString::InitTutorialFinish, why, tavro::AppInfo::User);
            settings.SetInt(CommonString::InitTutorialFinish, 1);
            settings.Save();
        } else {
            database->GetFilePath(std::string(tavro::AppInfo::User), true);
        }
    }

    std::weak_ptr<tavro::UnitOfWork> unitOfWork = _unitOfWork;
    std::weak_ptr<ProjectSQLiteDatabaseService> weakDatabase = database;
    SubscribeWhileAlive(database->Connected,
                        [this, unitOfWork, weakDatabase](const std::shared_ptr<tavro::SQLiteConnection>& connection) {
                            if (auto db = weakDatabase.lock()) db->Upgrade(_previousVersion);
                            tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork.lock(), connection);
                            if (_connectedCallback) {
                                auto run = std::move(_connectedCallback);
                                _connectedCallback = nullptr;
                                run();
                            }
                        });
    SubscribeWhileAlive(database->Disconnected,
                        [unitOfWork] { tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork.lock(), nullptr); });
    database->Init(std::string(tavro::AppInfo::User), std::string(tavro::AppInfo::App));
    SC::RegisterSingleton<ProjectSQLiteDatabaseService>(database);
}

void ProjectRoot::RegisterFacebookService() {
    auto& component = RequireComponent<tavro::FacebookService>("FacebookService");
    auto facebook = std::make_shared<KVXFacebookService>();
    SC::RegisterSingleton(facebook);
    std::weak_ptr<KVXFacebookService> weak = facebook;
    facebook->Init(tavro::ShareComponent<tavro::IFacebookService>(component), [weak](bool result) {
        engine::Log::Info(result ? "facebook service init success!" : "failed to init facebook service");
        auto service = weak.lock();
        if (!service) return;
        engine::Log::Info(std::string("IsFBHadLogined: ").append(FormatBool(service->IsFBHadLogined())));
        engine::Log::Info(std::string("IsLoggedIn: ").append(FormatBool(service->IsLoggedIn())));
    });
}

void ProjectRoot::RegisterAdsService() {
    engine::Platform& platform = GetPlatform();
    auto& ads = RequireFirst<tavro::IronSourceService>(platform);
    tavro::ClientIronSourceConfig config;
    config.UserId = sdk::DeviceUniqueIdentifier(platform.GetSettings());
    config.AppVersion = CurrentApplicationDetails()->ApplicationVersion;
    const std::shared_ptr<ProjectApplicationDetails> details = ProjectApplicationDetails::CurrentDetails();
    const kvx::IronSourceInfo& info = details->IronSourceInfo();
    config.IronSourceAppKey = info.AppId;
    for (const IronSourceZoneInfo& zone : info.ZoneInfo) config.ZoneIdDictionary().Set(zone.Name, zone.ZoneID);
    ads.Init(config);
    ads.WarnWhenNoZoneIsNamed(details->DefaultAdZoneKey());
    SC::RegisterSingleton(tavro::ShareComponent<tavro::IAdsService>(ads));
    engine::Log::Info("init adsservice");
    sdk::RewardedVideoSdk::Instance().ValidateIntegration();
    ads.RequestAds();
}

void ProjectRoot::RegisterAppsFlyerService() {
    auto& appsFlyer = RequireComponent<AppsFlyerService>("AppsFlyerService");
    SC::RegisterSingleton(tavro::ShareComponent(appsFlyer));
    appsFlyer.Init();
}

void ProjectRoot::RegisterTenjinService() {
    auto tenjin = std::make_shared<TenjinService>();
    tenjin->Init();
    SC::RegisterSingleton(tenjin);
    SC::RegisterSingleton<sdk::IAttributionService>(tenjin);
}

void ProjectRoot::RegisterUserService() {
    UserService = std::make_shared<::kvx::UserService>();
    SC::RegisterSingleton(UserService);
    StartTask(PreloadUserService());
}

engine::Task ProjectRoot::PreloadUserService() {
    engine::Log::Info("start loading!");
    // The preload reports 1 once it has loaded every table; a failure stops it before.
    auto preloaded = std::make_shared<bool>(false);
    engine::TaskHandle preload = StartTask(UserService->PreloadAsync([preloaded](float done) {
        if (done >= 1) *preloaded = true;
    }));
    co_await preload;
    FinishStartUp(*preloaded);
}

void ProjectRoot::FinishStartUp(bool preloaded) {
    try {
        if (!preloaded) {
            const std::string& failure = UserService->PreloadFailure();
            throw tavro::InvalidOperationException("the preload of the rules service did not finish" +
                                                   (failure.empty() ? std::string() : ": " + failure));
        }
        std::shared_ptr<tavro::SQLiteConnection> connection = Database->Connection();
        if (!connection) throw tavro::InvalidOperationException("the database was closed during the preload");
        if (auto failure = UserService->InitialisePlayerRows(*connection))
            throw tavro::InvalidOperationException(*failure);
        engine::Log::Info("complete loading!");
        GetPlatform().GetTweens().SetCapacity(200, 50);
        RegisterNotificationService();
        std::weak_ptr<engine::ObjectToken> alive = Token();
        RegisterTimeManager([this, alive] {
            auto token = alive.lock();
            if (!token || !token->object) return;
            try {
                RegisterViewManager();
            } catch (const std::exception& e) {
                FailStartUp(e.what());
            }
        });
    } catch (const std::exception& e) {
        FailStartUp(e.what());
    }
}

void ProjectRoot::RegisterNotificationService() {
    auto notifications = std::make_shared<NotificationService>();
    SC::RegisterSingleton(notifications);
    SC::RegisterSingleton<IClockNotifications>(notifications);
    notifications->Init(UserService);
}

void ProjectRoot::RegisterTimeManager(std::function<void()> callback) {
    auto& clock = RequireComponent<TimeManager>("TimeManager");
    _timeManager = &clock;
    SC::RegisterSingleton(tavro::ShareComponent(clock));
    clock.Init(std::move(callback));
}

void ProjectRoot::RegisterViewManager() {
    if (!ViewManager) throw tavro::InvalidOperationException("ProjectRoot has no ViewManager");
    SC::RegisterSingleton(tavro::ShareComponent(*ViewManager));
    SC::RegisterSingleton(tavro::ShareComponent<IClockViewManager>(*ViewManager));
    ViewManager->Init();
}

void ProjectRoot::Shutdown() {
    // Before the clock is registered (a quit during the preload) there is only the database to close.
    std::shared_ptr<TimeManager> clock;
    if (SC::TryResolve(clock) && clock) clock->QuitGame();
    if (Database) Database->Disconnect();
}

void ProjectRoot::ResetGame() {
    engine::Platform& platform = GetPlatform();
    platform.GetClock().SetTimeScale(0);
    Shutdown();
    if (Database) Database->GetFilePath(std::string(tavro::AppInfo::User), true);
    std::vector<engine::GameObject*> objects;
    for (const engine::Scene& scene : platform.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene.RootObjects())
            root->Visit(false, [&](const engine::GameObject& o) {
                objects.push_back(const_cast<engine::GameObject*>(&o));
                return true;
            });
    for (engine::GameObject* object : objects) {
        if (auto* behaviour = object->GetComponent<engine::Behaviour>()) behaviour->StopAllTasks();
        engine::GameObject::Destroy(object);
    }
    platform.GetTweens().KillAll();
    platform.GetClock().SetTimeScale(1);
    platform.GetScenes().LoadScene(kMainScene);
}

}  // namespace kvx
