#pragma once
// The start-up root: the component on the root object of the main scene "MainScene". When the scene
// creates it, it brings the process up in a fixed order (frame rate, skin, debug console, sound, the
// scene wirings of the screens and the developer tools, loading screen, the databases, the online
// services, the rules service with its preload and player-row initialisation, tweens, notifications,
// the clock and finally the view manager; the steps it shares with the report's root are
// StartUpRoot's), registering each service in the service container. It runs the last save when the
// application quits and a full game reset that the scene can trigger.
//
// Scene components are registered through tavro::ShareComponent: the container holds them without
// owning them and reads a destroyed one as absent. The view manager and the notification service are
// registered under the clock's interfaces too, and the analytics service under sdk::IAttributionService,
// so that the rules reach them without including a view or an online service.

#include "app/StartUpRoot.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "framework/ApplicationDetails.h"
#include "framework/ProjectApplicationDetails.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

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

class ProjectRoot : public StartUpRoot {
    QV_COMPONENT(ProjectRoot)

public:
    static constexpr std::string_view kLogConsoleName = "LogConsole";
    static constexpr std::string_view kMainScene = "MainScene";

    // Set on the scene object.
    tavro::ApplicationSkin ApplicationSkin = tavro::ApplicationSkin::E0_KVX;
    // One per skin, indexed by the skin's value.
    std::vector<engine::Ref<SkinDetails>> ApplicationDetailsSettings;
    engine::Ref<::kvx::ViewManager> ViewManager;

    // ApplicationDetailsSettings[ApplicationSkin]; a configuration error when absent.
    std::shared_ptr<ProjectApplicationDetails> CurrentApplicationDetails();

    // Saves, takes a fresh progress database, destroys the scene and reloads the main scene.
    void ResetGame();

protected:
    void Boot() override;
    // The notification service.
    void AfterPlayerRows() override;
    // The view manager, last.
    void OnClockStarted() override;

private:
    void RegisterFacebookService();
    void RegisterAdsService();
    void RegisterAppsFlyerService();
    void RegisterNotificationService();
    void RegisterViewManager();
};

}  // namespace kvx
