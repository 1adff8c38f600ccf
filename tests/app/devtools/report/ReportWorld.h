#pragma once
// The developer report's scene on the built package (its content and databases) with a fresh data folder,
// loaded as the report command loads it, up to its ball waiting at the launcher; the report files go to
// a folder of their own. The scene's root may be given another board and map, as the command gives them.

#include "app/GameTypes.h"
#include "app/MapReportRoot.h"
#include "data/entities/Entities.h"
#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "screens/map/board/MapView.h"
#include "support/GameState.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace reporttest {

struct ReportWorld {
    // `mapId`, `type`: the scene root's values (the scene's own: 1, Map). `gamePaced`: the headless
    // report command's frames.
    explicit ReportWorld(int mapId = 1, kvx::MapReportType type = kvx::MapReportType::Map, bool gamePaced = true)
        : harness(engine::HarnessOptions{.content = std::filesystem::path(QUORVELL_PACKAGE_DIR) / "assets",
                                         .dataDir = data.Path()}) {
        kvx::RegisterGameTypes(harness.GetPlatform().GetTypes());
        harness.GetClock().SetGamePaced(gamePaced);
        auto& scenes = harness.GetPlatform().GetScenes();
        if (mapId != 1 || type != kvx::MapReportType::Map) board = kvx::MapReportRoot::ChooseBoard(scenes, type, mapId);
        scenes.LoadScene("MapReport");
    }

    // Runs until the ball waits at the launcher; the report files go to `out` from then on.
    ::testing::AssertionResult Start() {
        auto started = harness.RunUntil("the report board", [this] {
            auto* views = harness.Get<kvx::ViewManager>("ViewManager");
            return views && views->MapReportControllerView && views->MapReportControllerView->HasMapBall();
        });
        if (started) Launcher().ReportFolder = out.Path();
        return started;
    }
    // Runs until no run is under way.
    ::testing::AssertionResult RunUntilWritten() {
        return harness.RunUntil("the report run", [this] { return !Launcher().RunUnderWay(); });
    }

    kvx::ViewManager& Views() { return *harness.Get<kvx::ViewManager>("ViewManager"); }
    kvx::MapReportControllerView& Launcher() { return *Views().MapReportControllerView; }
    kvx::MapReportPanelView& Panel() { return *Views().MapReportPanelView; }
    kvx::MapView& Board() { return *Views().MapView; }
    kvx::UserService& Rules() { return *Views().UserService(); }
    kvx::MapReportRoot& Root() { return *harness.Get<kvx::MapReportRoot>("MapReportRoot"); }

    // The report files.
    std::filesystem::path File(std::string_view name) const { return out.Path() / name; }
    std::vector<std::string> Lines(std::string_view name) const {
        std::ifstream in(File(name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The waiting ball launched by hand and flown to its pocket.
    ::testing::AssertionResult ShootOnce() {
        Launcher().CheckLaunchBall();
        return harness.RunUntil("the shot", [this] { return Launcher().HasMapBall(); });
    }

    testing_support::GameState state;
    engine::TempDir data;
    engine::TempDir out;
    engine::Harness harness;
    engine::Subscription board;
};

}  // namespace reporttest
