#pragma once
// A headless game on the built package with a data folder of its own, for the benchmarks: the folder is
// made empty before the platform starts and removed after it has shut down, and the game's global state is
// reset on both sides. A returning player's start goes to the map screen of map 1 (bench::OpenMap in
// MapGame.h goes on to another map).
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "screens/map/board/MapControllerView.h"
#include "support/GameState.h"
#include "ui/ViewManager.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

class BenchGame {
public:
    // The data folder is "quorvell-bench-<name>" in the temporary folder.
    explicit BenchGame(const std::string& name)
        : data_(std::filesystem::temp_directory_path() / ("quorvell-bench-" + name)) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        testing_support::ResetGameState();
        engine::PlatformOptions options;
        options.contentRoot = std::filesystem::path(QUORVELL_PACKAGE_DIR) / "assets";
        options.dataDir = data_;
        options.lenientContent = true;
        platform_ = std::make_unique<engine::Platform>(std::move(options));
        kvx::RegisterGameTypes(platform_->GetTypes());
    }
    ~BenchGame() {
        platform_->Shutdown();
        platform_.reset();
        testing_support::ResetGameState();
        std::filesystem::remove_all(data_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Starts the game as a returning player does: the social login remembered, the opening scene loaded.
    void StartAsReturningPlayer() {
        platform_->GetSettings().SetInt("FBHadLogined", 1);
        platform_->GetScenes().LoadScene("Opening");
    }

    // The map screen's launcher once its map ball waits; none after 3000 frames.
    kvx::MapControllerView* WaitForLauncher() {
        kvx::MapControllerView* launcher = nullptr;
        for (int frame = 0; frame < 3000 && !(launcher && launcher->HasMapBall()); ++frame) {
            platform_->RunFrame();
            std::shared_ptr<kvx::ViewManager> views;
            if (tavro::SC::TryResolve(views) && views) launcher = views->MapControllerView.Get();
        }
        return launcher && launcher->HasMapBall() ? launcher : nullptr;
    }

protected:
    std::filesystem::path data_;
    std::unique_ptr<engine::Platform> platform_;
};

}  // namespace bench
