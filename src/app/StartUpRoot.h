#pragma once
// What the start-up roots of the game (ProjectRoot, on "MainScene") and of the developer report
// (MapReportRoot, on "MapReport") share: the steps that bring the services up and the quit that takes
// them down. A root runs its own Boot when its scene creates it; a step that fails ends the chain with
// one error line "start-up failed: {what}", and the application is told, so the run ends as failed.
//
// The shared chain, each step registering its service in the service container:
//   sound (the scene object "SoundManager") -> the database (its unit of work, the kept-progress mends,
//   the connection handed to the data access helpers, then the root's continuation) -> the attribution
//   service and the rules service, whose preload runs frame by frame -> the player rows of the sixteen
//   start-up steps in one transaction, "complete loading!", the tween capacity, the root's
//   AfterPlayerRows -> the clock (the scene object "TimeManager") -> the root's OnClockStarted.
// Shutdown: the clock's last save (when a clock is registered), then the database is closed.

#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Task.h"
#include "framework/Exceptions.h"
#include "rules/UserService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Platform;
}

namespace kvx {

class SoundManager;
class TimeManager;
class ViewManager;

class StartUpRoot : public engine::Behaviour {
    QV_COMPONENT(StartUpRoot)

public:
    // Made at run time.
    std::shared_ptr<ProjectSQLiteDatabaseService> Database;
    std::shared_ptr<::kvx::UserService> UserService;

    // Boot, and the quit notice.
    void Awake() override;
    // The application quits: the clock's last save (when a clock is registered), then the database is
    // closed (which commits what is still open).
    void Shutdown();

    // The version of the previous run, as read at start-up.
    const std::vector<int>& PreviousVersion() const { return _previousVersion; }

protected:
    StartUpRoot() = default;

    // The root's own chain; an exception ends it through FailStartUp.
    virtual void Boot() = 0;
    // After the player rows, before the clock starts.
    virtual void AfterPlayerRows() {}
    // The clock has started: the last step.
    virtual void OnClockStarted() = 0;

    void RegisterSoundManager();
    // `currentVersion`: the version this run stores and compares the previous one with.
    void RegisterDatabase(const std::string& currentVersion, std::function<void()> callback);
    void RegisterTenjinService();
    // Registers the rules service and starts its preload, which ends the chain.
    void RegisterUserService();
    void FailStartUp(std::string_view what);
    // `views` registered (also as the clock's view manager); a configuration error of the root named
    // `root` when there is none.
    ::kvx::ViewManager& RegisterViews(::kvx::ViewManager* views, std::string_view root);

    // A scene object the start-up chain needs; a scene without it is a configuration error that stops the
    // chain at that step.
    static engine::GameObject& RequireObject(std::string_view name);
    template <class T>
    static T& RequireComponent(std::string_view objectName) {
        T* component = RequireObject(objectName).GetComponent<T>();
        if (!component)
            throw tavro::InvalidOperationException("the scene object \"" + std::string(objectName) + "\" has no " +
                                                   std::string(T::kTypeName));
        return *component;
    }

    engine::Ref<TimeManager> _timeManager;
    engine::Ref<::kvx::SoundManager> _soundManager;
    std::function<void()> _connectedCallback;

private:
    engine::Task PreloadUserService();
    // The synchronous end of the preload: the player rows, tweens, the root's step and the clock.
    void FinishStartUp(bool preloaded);
    void RegisterTimeManager(std::function<void()> callback);

    std::vector<int> _previousVersion;
    // The unit of work of this root; it goes with the root.
    std::shared_ptr<tavro::UnitOfWork> _unitOfWork;
};

// The numbers each dot-separated part of `version` starts with (0 for a part without leading digits):
// "1.0.0-rc1" -> 1, 0, 0. For version texts that ApplicationDetails::GetApplicationVersion refuses.
std::vector<int> LeadingVersionNumbers(std::string_view version);

}  // namespace kvx
