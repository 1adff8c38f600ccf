/*
 * Carries a root from its creation to a started clock, and back down at quit. Awake subscribes to
 * the quit notice and calls Boot, whose steps throw when something they need is missing; the
 * surrounding catch turns that into FailStartUp. Control then moves by callbacks: the Connected
 * notice releases the stored continuation, RegisterUserService starts the preload task,
 * FinishStartUp follows it, and the clock's callback reaches OnClockStarted. Database, UserService
 * and _previousVersion carry results from one step to the next, so the steps cannot be reordered
 * freely.
 */
#include "app/StartUpRoot.h"

#include "data/AppInfo.h"
#include "data/IDataAccessObjectExtensionMethods.h"
#include "engine/Platform.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ApplicationDetails.h"
#include "framework/CommonString.h"
#include "framework/SC.h"
#include "online/TenjinService.h"
#include "rules/TimeManager.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace kvx {

using tavro::SC;

QV_DEFINE_COMPONENT(StartUpRoot) {}

namespace {

// The package folder: the parent of the content root (its assets/ folder).
std::filesystem::path PackageFolder(const engine::Platform& platform) {
    std::filesystem::path content = platform.Options().contentRoot;
    // A trailing slash gives the path an empty last part, and parent_path would then remove just
    // the slash. For "/game/assets/" this line yields "/game/assets" and the return gives "/game";
    // without it the answer would be "/game/assets".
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
        // Stops at the first character that is no digit, so "0-rc1" counts as 0. The value is
        // clamped after each digit: "99999999999" ends at the largest int, and the 64-bit
        // intermediate cannot overflow.
        for (std::size_t i = 0; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
            value = std::min<std::int64_t>(value * 10 + (part[i] - '0'), std::numeric_limits<int>::max());
        numbers.push_back(static_cast<int>(value));
        // The last part is pushed before the loop ends, so the result has at least one number:
        // empty text gives 0, and "1." gives 1, 0.
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return numbers;
}

engine::GameObject& StartUpRoot::RequireObject(std::string_view name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) throw tavro::InvalidOperationException("the scene has no object \"" + std::string(name) + "\"");
    return *object;
}

void StartUpRoot::Awake() {
    // Subscribed before Boot, so a quit during the start, or after a failed one, still closes a
    // database that was opened.
    SubscribeWhileAlive(GetPlatform().GetApplication().Quitting, [this] { Shutdown(); });
    try {
        // Catches what is thrown while Boot itself runs. The steps that follow the preload run
        // after Awake has returned and need the catches in FinishStartUp.
        Boot();
    } catch (const std::exception& e) {
        FailStartUp(e.what());
    }
}

void StartUpRoot::FailStartUp(std::string_view what) {
    const std::string reason = std::string("start-up failed: ").append(what);
    engine::Log::Error(reason);
    GetPlatform().GetApplication().Fail(reason);
}

void StartUpRoot::RegisterSoundManager() {
    auto& sound = RequireComponent<::kvx::SoundManager>("SoundManager");
    _soundManager = &sound;
    SC::RegisterSingleton(tavro::ShareComponent(sound));
    sound.Init();
}

void StartUpRoot::RegisterDatabase(const std::string& current, std::function<void()> callback) {
    engine::Platform& platform = GetPlatform();
    if (platform.Options().dataDir.empty()) throw tavro::InvalidOperationException("the platform has no data folder");
    _unitOfWork = std::make_shared<tavro::UnitOfWork>();
    SC::RegisterSingleton<tavro::IUnitOfWork>(_unitOfWork);
    auto database = std::make_shared<ProjectSQLiteDatabaseService>(platform.Options().dataDir.string(),
                                                                   PackageFolder(platform).string());
    // Stored ahead of Init because the Connected handler takes the continuation from this member.
    _connectedCallback = std::move(callback);
    Database = database;

    engine::SettingsStore& settings = platform.GetSettings();
    // On a first run nothing is stored and the default makes the previous version equal to the
    // current one.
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

    // Without the finished mark, progress is kept just when the user database itself shows the
    // tutorial as finished. Otherwise a fresh user database is taken, so a player who quits in the
    // middle of the tutorial begins again. This has to be settled before Init opens the file.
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
            // Saved at once, so the restored mark does not depend on the run ending normally.
            settings.Save();
        } else {
            database->GetFilePath(std::string(tavro::AppInfo::User), true);
        }
    }

    std::weak_ptr<tavro::UnitOfWork> unitOfWork = _unitOfWork;
    std::weak_ptr<ProjectSQLiteDatabaseService> weakDatabase = database;
    // The handler is subscribed before Init so that the notice is not missed. It holds the
    // database weakly, since a strong pointer inside the database's own event would keep it alive.
    // The upgrade comes before the wiring, so the data access helpers and the continuation meet
    // the upgraded tables.
    SubscribeWhileAlive(database->Connected,
                        [this, unitOfWork, weakDatabase](const std::shared_ptr<tavro::SQLiteConnection>& connection) {
                            if (auto db = weakDatabase.lock()) db->Upgrade(_previousVersion);
                            tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork.lock(), connection);
                            if (_connectedCallback) {
                                // The continuation is moved out and the member cleared before it
                                // runs, so a later Connected notice repeats the upgrade and wiring
                                // but not the service registration. The explicit nullptr matters:
                                // a moved-from std::function is not guaranteed to be empty.
                                auto run = std::move(_connectedCallback);
                                _connectedCallback = nullptr;
                                run();
                            }
                        });
    // Wires a null connection, so the data access helpers do not hold on to the closed one.
    SubscribeWhileAlive(database->Disconnected,
                        [unitOfWork] { tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork.lock(), nullptr); });
    database->Init(std::string(tavro::AppInfo::User), std::string(tavro::AppInfo::App));
    SC::RegisterSingleton<ProjectSQLiteDatabaseService>(database);
}

void StartUpRoot::RegisterTenjinService() {
    auto tenjin = std::make_shared<TenjinService>();
    tenjin->Init();
    SC::RegisterSingleton(tenjin);
    // One object under two keys: the rules can resolve the interface and still reach the same
    // service.
    SC::RegisterSingleton<sdk::IAttributionService>(tenjin);
}

void StartUpRoot::RegisterUserService() {
    UserService = std::make_shared<::kvx::UserService>();
    SC::RegisterSingleton(UserService);
    // UserService has to be set before this, because the task calls PreloadAsync on it.
    StartTask(PreloadUserService());
}

engine::Task StartUpRoot::PreloadUserService() {
    engine::Log::Info("start loading!");
    // The preload reports 1 once it has loaded every table; a failure stops it before.
    auto preloaded = std::make_shared<bool>(false);
    // The flag is shared with the progress callback, so it stays valid however long the callback
    // is kept. A report of 0.5 leaves it false; 1 sets it.
    engine::TaskHandle preload = StartTask(UserService->PreloadAsync([preloaded](float done) {
        if (done >= 1) *preloaded = true;
    }));
    co_await preload;
    // The wait also ends when the preload stopped early, so the flag, not the end of the wait,
    // tells success from failure.
    FinishStartUp(*preloaded);
}

void StartUpRoot::FinishStartUp(bool preloaded) {
    try {
        if (!preloaded) {
            const std::string& failure = UserService->PreloadFailure();
            throw tavro::InvalidOperationException("the preload of the rules service did not finish" +
                                                   (failure.empty() ? std::string() : ": " + failure));
        }
        // A quit during the preload disconnects the database through Shutdown, so the connection
        // is fetched again here and may be null.
        std::shared_ptr<tavro::SQLiteConnection> connection = Database->Connection();
        if (!connection) throw tavro::InvalidOperationException("the database was closed during the preload");
        // InitialisePlayerRows returns its failure as text; throwing it sends it through the same
        // catch as the other failures and stops the clock from starting.
        if (auto failure = UserService->InitialisePlayerRows(*connection))
            throw tavro::InvalidOperationException(*failure);
        engine::Log::Info("complete loading!");
        GetPlatform().GetTweens().SetCapacity(200, 50);
        AfterPlayerRows();
        // The clock may call back after this root is destroyed. The callback checks the weak token
        // first and touches `this` after that check has passed.
        std::weak_ptr<engine::ObjectToken> alive = Token();
        RegisterTimeManager([this, alive] {
            auto token = alive.lock();
            if (!token || !token->object) return;
            // Needs its own try: when the clock calls back later, the outer one has already been
            // left.
            try {
                OnClockStarted();
            } catch (const std::exception& e) {
                FailStartUp(e.what());
            }
        });
    } catch (const std::exception& e) {
        FailStartUp(e.what());
    }
}

void StartUpRoot::RegisterTimeManager(std::function<void()> callback) {
    auto& clock = RequireComponent<TimeManager>("TimeManager");
    _timeManager = &clock;
    // From this registration on, Shutdown finds the clock and asks it for the last save, even if
    // OnClockStarted has not run yet.
    SC::RegisterSingleton(tavro::ShareComponent(clock));
    clock.Init(std::move(callback));
}

::kvx::ViewManager& StartUpRoot::RegisterViews(::kvx::ViewManager* views, std::string_view root) {
    if (!views) throw tavro::InvalidOperationException(std::string(root) + " has no ViewManager");
    SC::RegisterSingleton(tavro::ShareComponent(*views));
    SC::RegisterSingleton(tavro::ShareComponent<IClockViewManager>(*views));
    return *views;
}

void StartUpRoot::Shutdown() {
    // Before the clock is registered (a quit during the preload) there is only the database to close.
    std::shared_ptr<TimeManager> clock;
    // The clock saves while the database is still open, so this must stay ahead of Disconnect. The
    // second test covers a clock whose scene object is already destroyed, which the container
    // reads as absent.
    if (SC::TryResolve(clock) && clock) clock->QuitGame();
    if (Database) Database->Disconnect();
}

}  // namespace kvx
