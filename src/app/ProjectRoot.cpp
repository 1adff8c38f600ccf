/*
 * Starts the full game from the main scene and can tear it down again for a fresh start. Boot
 * publishes the skin's details, which the later steps read back through
 * ProjectApplicationDetails::CurrentDetails, then sets up the views and opens the database. The
 * online services follow in the database's continuation, ending with the rules service, whose
 * preload leads on to AfterPlayerRows and OnClockStarted. ResetGame runs the shutdown, removes the
 * scene objects and loads the main scene.
 */
#include "app/ProjectRoot.h"

#include "data/AppInfo.h"
#include "devtools/RegisterDevtools.h"
#include "engine/Platform.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "framework/Exceptions.h"
#include "framework/SC.h"
#include "framework/TextFormat.h"
#include "online/AppsFlyerService.h"
#include "online/FacebookService.h"
#include "online/IronSourceService.h"
#include "online/KVXFacebookService.h"
#include "online/NotificationService.h"
#include "screens/RegisterScreens.h"
#include "sdk/DeviceInfo.h"
#include "sdk/RewardedVideoSdk.h"
#include "ui/ViewManager.h"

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
    QV_BASE(StartUpRoot);
    QV_FIELD(ApplicationSkin);
    QV_FIELD(ApplicationDetailsSettings);
    QV_FIELD(ViewManager);
}

std::shared_ptr<ProjectApplicationDetails> SkinDetails::Details() {
    // The first call freezes the fields into details_. A field changed later is not seen by
    // holders of the details, and the shared pointer lets the details outlive this component.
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

// The first active component of type T in the loaded scenes.
template <class T>
T& RequireFirst(engine::Platform& platform) {
    // Goes through the scenes and their root objects in order and stops at the first match, so
    // with two components of the type the earlier one wins.
    for (const engine::Scene& scene : platform.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene.RootObjects())
            if (T* found = root->GetComponentInChildren<T>()) return *found;
    throw tavro::InvalidOperationException("the scene has no " + std::string(T::kTypeName));
}

}  // namespace

std::shared_ptr<ProjectApplicationDetails> ProjectRoot::CurrentApplicationDetails() {
    const auto index = static_cast<std::size_t>(ApplicationSkin);
    // Guards both a settings list shorter than the skin's value and an unset reference in it: with
    // one entry, index 0 passes and index 1 throws.
    if (index >= ApplicationDetailsSettings.size() || !ApplicationDetailsSettings[index])
        throw tavro::InvalidOperationException("no application details for skin " + std::to_string(index));
    return ApplicationDetailsSettings[index]->Details();
}

void ProjectRoot::Boot() {
    engine::Platform& platform = GetPlatform();
    platform.GetClock().SetTargetFrameRate(60);
    for (tavro::ApplicationSkin skin : {tavro::ApplicationSkin::E0_KVX}) {
        // The details sit in a static table that outlives the scene. When the main scene is loaded
        // again after ResetGame, the skin is already there and the details of the first start are
        // kept.
        if (tavro::ApplicationDetails::Has(skin)) continue;
        const auto index = static_cast<std::size_t>(skin);
        if (index >= ApplicationDetailsSettings.size() || !ApplicationDetailsSettings[index])
            throw tavro::InvalidOperationException("no application details for skin " + std::to_string(index));
        tavro::ApplicationDetails::Add(skin, ApplicationDetailsSettings[index]->Details());
    }
    tavro::ApplicationDetails::CurrentSkin = ApplicationSkin;
    // CurrentDetails is read from here on, so the skin has to be added and made current first. A
    // scene without the console object is accepted.
    if (!ProjectApplicationDetails::CurrentDetails()->EnableDebugConsole)
        if (engine::GameObject* console = engine::GameObject::Find(kLogConsoleName)) console->SetActive(false);
    RegisterSoundManager();
    if (!ViewManager) throw tavro::InvalidOperationException("ProjectRoot has no ViewManager");
    RegisterScreens(*ViewManager);
    RegisterDevtools(*ViewManager);
    // Comes before the database step, whose continuation starts the frame-by-frame preload, so the
    // loading screen is set up by the time that work begins.
    ViewManager->InitLoadingScreen();
    // The continuation waits for the database connection. The rules service goes last in it
    // because registering it starts the preload, and the end of the preload runs the remaining
    // steps.
    RegisterDatabase(ProjectApplicationDetails::CurrentDetails()->ApplicationVersion, [this] {
        RegisterFacebookService();
        RegisterAdsService();
        RegisterAppsFlyerService();
        RegisterTenjinService();
        RegisterUserService();
    });
}

void ProjectRoot::RegisterFacebookService() {
    auto& component = RequireComponent<tavro::FacebookService>("FacebookService");
    auto facebook = std::make_shared<KVXFacebookService>();
    SC::RegisterSingleton(facebook);
    // The callback holds the service weakly, so a pending login result does not keep it alive. If
    // the service is gone by then, the result is logged and the two state lines are skipped.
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
    // Found by type across the loaded scenes, not by object name as the Facebook and AppsFlyer
    // components are, so the advert component may sit on an object of any name.
    auto& ads = RequireFirst<tavro::IronSourceService>(platform);
    tavro::ClientIronSourceConfig config;
    config.UserId = sdk::DeviceUniqueIdentifier(platform.GetSettings());
    config.AppVersion = CurrentApplicationDetails()->ApplicationVersion;
    const std::shared_ptr<ProjectApplicationDetails> details = ProjectApplicationDetails::CurrentDetails();
    const kvx::IronSourceInfo& info = details->IronSourceInfo();
    config.IronSourceAppKey = info.AppId;
    // The zones set on the scene's skin arrive here by way of Details: a ZoneSetting becomes an
    // IronSourceZoneInfo and then one name-to-identifier entry. With no zones set the loop adds
    // nothing.
    for (const IronSourceZoneInfo& zone : info.ZoneInfo) config.ZoneIdDictionary().Set(zone.Name, zone.ZoneID);
    ads.Init(config);
    ads.WarnWhenNoZoneIsNamed(details->DefaultAdZoneKey());
    SC::RegisterSingleton(tavro::ShareComponent<tavro::IAdsService>(ads));
    engine::Log::Info("init adsservice");
    sdk::RewardedVideoSdk::Instance().ValidateIntegration();
    // Requested last, after the configuration has been handed over by Init and the service has
    // been registered.
    ads.RequestAds();
}

void ProjectRoot::RegisterAppsFlyerService() {
    auto& appsFlyer = RequireComponent<AppsFlyerService>("AppsFlyerService");
    SC::RegisterSingleton(tavro::ShareComponent(appsFlyer));
    appsFlyer.Init();
}

void ProjectRoot::AfterPlayerRows() { RegisterNotificationService(); }

void ProjectRoot::OnClockStarted() { RegisterViewManager(); }

void ProjectRoot::RegisterNotificationService() {
    auto notifications = std::make_shared<NotificationService>();
    SC::RegisterSingleton(notifications);
    // The same object is registered a second time under the clock's interface, so both lookups
    // reach one service and share its state. UserService is already set here, because this step
    // runs after the player rows.
    SC::RegisterSingleton<IClockNotifications>(notifications);
    notifications->Init(UserService);
}

// An unset view manager makes RegisterViews throw; the clock callback in FinishStartUp catches
// that and reports it as a failed start.
void ProjectRoot::RegisterViewManager() { RegisterViews(ViewManager.Get(), kTypeName).Init(); }

void ProjectRoot::ResetGame() {
    engine::Platform& platform = GetPlatform();
    platform.GetClock().SetTimeScale(0);
    // Shutdown has to come before the file is replaced: it saves through the clock and closes the
    // connection, so nothing still writes to the old progress file when the fresh one is taken.
    Shutdown();
    if (Database) Database->GetFilePath(std::string(tavro::AppInfo::User), true);
    // The objects are collected first and destroyed in a second loop, so the scene tree is not
    // changed while it is being walked.
    std::vector<engine::GameObject*> objects;
    for (const engine::Scene& scene : platform.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene.RootObjects())
            root->Visit(false, [&](const engine::GameObject& o) {
                objects.push_back(const_cast<engine::GameObject*>(&o));
                return true;
            });
    for (engine::GameObject* object : objects) {
        // Tasks are stopped before the object goes, so that they do not resume on a destroyed
        // behaviour. This root's own object can be in the list too; code after the loop must not
        // touch members and goes on through the local `platform`.
        if (auto* behaviour = object->GetComponent<engine::Behaviour>()) behaviour->StopAllTasks();
        engine::GameObject::Destroy(object);
    }
    // Running tweens can still point at the objects just destroyed, so they are dropped before the
    // next scene starts its own.
    platform.GetTweens().KillAll();
    // Undoes the 0 set at the top; without it the reloaded scene would start with its time
    // stopped.
    platform.GetClock().SetTimeScale(1);
    platform.GetScenes().LoadScene(kMainScene);
}

}  // namespace kvx
