#pragma once
// The start-up root: the component on the root object of the main scene "MainScene". When the scene
// creates it, it brings the process up in a fixed order (frame rate, skin, debug console, sound, the
// scene wirings of the screens and the developer tools, loading screen, the databases, the online
// services, the rules service with its preload and player-row initialisation, tweens, notifications,
// the clock and finally the view manager), registering each service in the service container. It runs the last save when the application quits and a full game
// reset that the scene can trigger.
//
// Scene components are registered through tavro::ShareComponent: the container holds them without
// owning them and reads a destroyed one as absent. The view manager and the notification service are
// registered under the clock's interfaces too, and the analytics service under sdk::IAttributionService,
// so that the rules reach them without including a view or an online service.

#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "framework/ApplicationDetails.h"
#include "framework/ProjectApplicationDetails.h"
#include "rules/UserService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class SoundManager;
class TimeManager;
class ViewManager;

// One advert zone of a skin, as the scene sets it.
struct ZoneSetting {
    QV_RECORD(ZoneSetting)
    std::string Name;
    std::string ZoneID;
};

// The application details of one skin, set on a scene object.
class SkinDetails : public engine::Component {
    QV_COMPONENT(SkinDetails)

public:
    bool EnableCheat = false;
    bool EnableDebugConsole = false;
    std::string SkinName;
    // Dot-separated numbers; the build's own version unless the scene says otherwise.
    std::string ApplicationVersion = QUORVELL_VERSION;
    int BundleVersionCode = 1;
    std::string CompanyName;
    std::string ProductName;
    std::string ApplicationName;
    std::string BundleIdentifier;
    // The advert network's application key and zones (empty: no adverts are configured).
    std::string IronSourceAppId;
    std::vector<ZoneSetting> IronSourceZones;

    // The details made from the fields at the first call, the same object afterwards.
    std::shared_ptr<ProjectApplicationDetails> Details();

private:
    std::shared_ptr<ProjectApplicationDetails> details_;
};

class ProjectRoot : public engine::Behaviour {
    QV_COMPONENT(ProjectRoot)

public:
    static constexpr std::string_view kLogConsoleName = "LogConsole";
    static constexpr std::string_view kMainScene = "MainScene";

    // Made at run time.
    std::shared_ptr<ProjectSQLiteDatabaseService> Database;
    std::shared_ptr<::kvx::UserService> UserService;
    // Set on the scene object.
    tavro::ApplicationSkin ApplicationSkin = tavro::ApplicationSkin::E0_KVX;
    // One per skin, indexed by the skin's value.
    std::vector<engine::Ref<SkinDetails>> ApplicationDetailsSettings;
    engine::Ref<::kvx::ViewManager> ViewManager;

    // ApplicationDetailsSettings[ApplicationSkin]; a configuration error when absent.
    std::shared_ptr<ProjectApplicationDetails> CurrentApplicationDetails();

    // Boot, and the quit notice.
    void Awake() override;
    void Boot();
    // The application quits: the clock's last save (when a clock is registered), then the database is
    // closed (which commits what is still open).
    void Shutdown();
    // Saves, takes a fresh progress database, destroys the scene and reloads the main scene.
    void ResetGame();

    // The version of the previous run, as read at start-up.
    const std::vector<int>& PreviousVersion() const { return _previousVersion; }

private:
    void RegisterSoundManager();
    void RegisterDatabase(std::function<void()> callback);
    void RegisterFacebookService();
    void RegisterAdsService();
    void RegisterAppsFlyerService();
    void RegisterTenjinService();
    void RegisterUserService();
    engine::Task PreloadUserService();
    // The synchronous end of the preload: the player rows, tweens, notifications and the clock.
    void FinishStartUp(bool preloaded);
    // A step of the start-up chain failed: one error line "start-up failed: {what}", and the application
    // is told, so the run ends as failed (the rest of the chain does not run).
    void FailStartUp(std::string_view what);
    void RegisterNotificationService();
    void RegisterTimeManager(std::function<void()> callback);
    void RegisterViewManager();

    engine::Ref<TimeManager> _timeManager;
    engine::Ref<SoundManager> _soundManager;
    std::vector<int> _previousVersion;
    std::function<void()> _connectedCallback;
    // The unit of work of this root; it goes with the root.
    std::shared_ptr<tavro::UnitOfWork> _unitOfWork;
};

// The numbers each dot-separated part of `version` starts with (0 for a part without leading digits):
// "1.0.0-rc1" -> 1, 0, 0. For version texts that ApplicationDetails::GetApplicationVersion refuses.
std::vector<int> LeadingVersionNumbers(std::string_view version);

}  // namespace kvx
