// The start of the game, headless, on a fresh data folder: from the engine platform's creation over the
// opening splash (2 s of virtual time), the copy of the databases, the preload and the start-up chain,
// up to the frame in which the "Intro" scene has loaded. Wall time, against an aim of 150 ms.
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "support/GameState.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

void BM_StartUpToIntro(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path package = QUORVELL_PACKAGE_DIR;
    int run = 0;
    // Each start begins with the process-wide tables empty, as in a new process.
    for (auto _ : state) {
        const auto data = std::filesystem::temp_directory_path() / ("quorvell-bench-" + std::to_string(run++));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        testing_support::ResetGameState();
        const auto start = std::chrono::steady_clock::now();
        {
            engine::PlatformOptions options;
            options.contentRoot = package / "assets";
            options.dataDir = data;
            options.lenientContent = true;
            engine::Platform platform(std::move(options));
            kvx::RegisterGameTypes(platform.GetTypes());
            bool introLoaded = false;
            auto watch = platform.GetScenes().SceneLoaded.Subscribe(
                [&](engine::Scene scene, engine::LoadSceneMode) { introLoaded |= scene.Name() == "Intro"; });
            platform.GetScenes().LoadScene("Opening");
            for (int frame = 0; !introLoaded && frame < 2000; ++frame) platform.RunFrame();
            if (!introLoaded) state.SkipWithError("the intro did not load");
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            platform.Shutdown();
        }
        testing_support::ResetGameState();
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_StartUpToIntro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
