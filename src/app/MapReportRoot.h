#pragma once
// The start-up root of the developer report scene "MapReport": it repeats the game's start-up without
// the application details and skins, the debug console, the loading screen, the social, advert and
// first attribution services and the local notifications, and ends by asking the scene's view manager
// to set up the report board (ViewManager::InitMapReport with MapReportType and MapId) instead of
// opening the game. Without a skin the database step stores and compares the build's own version.
//
// Its steps: frame rate 60; sound; the database, then the attribution service and the rules service,
// whose preload, player rows, tween capacity and clock follow as in the game; once the clock has started
// the view manager is registered and the report set up. The quit saves through the clock and closes the
// database (StartUpRoot).

#include "app/StartUpRoot.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "ui/UiTypes.h"

#include <optional>
#include <string_view>

namespace engine {
class SceneManager;
}

namespace kvx {

class ViewManager;

class MapReportRoot : public StartUpRoot {
    QV_COMPONENT(MapReportRoot)

public:
    static constexpr std::string_view kSceneName = "MapReport";

    // Set on the scene object.
    ::kvx::MapReportType MapReportType = ::kvx::MapReportType::Map;
    int MapId = 1;
    engine::Ref<::kvx::ViewManager> ViewManager;

    // While the subscription lives, the root of every "MapReport" scene `scenes` loads takes the board
    // `type` and, when given, the map `mapId` in place of the scene's values (before its start-up reaches
    // the report set-up).
    static engine::Subscription ChooseBoard(engine::SceneManager& scenes, ::kvx::MapReportType type,
                                            std::optional<int> mapId);

protected:
    void Boot() override;
    void OnClockStarted() override;
};

}  // namespace kvx
