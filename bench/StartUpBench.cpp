// The start of the game, headless, on a fresh data folder: from the engine platform's creation over the
// opening splash (2 s of virtual time), the copy of the databases, the preload and the start-up chain,
// up to the frame in which the "Intro" scene has loaded. Wall time, against an aim of 150 ms.
// BM_StartUpFloor, beside it, is the least any start does: the package's two databases copied into a
// fresh data folder and every row of every table read, with SQLite alone. Under callgrind
// (scripts/bench-instructions.sh) both count the instructions of a start, without making and removing
// the data folder.
#include "Instructions.h"
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "support/GameState.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void BM_StartUpToIntro(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path package = QUORVELL_PACKAGE_DIR;
    int run = 0;
    bench::CountedLoop counted(state, "BM_StartUpToIntro");
    // Each start begins with the process-wide tables empty, as in a new process.
    for (auto _ : state) {
        const auto data = std::filesystem::temp_directory_path() / ("quorvell-bench-" + std::to_string(run++));
        {
            bench::Untimed untimed(state);
            std::filesystem::remove_all(data);
            std::filesystem::create_directories(data);
            testing_support::ResetGameState();
        }
        const auto start = std::chrono::steady_clock::now();
        engine::PlatformOptions options;
        options.contentRoot = package / "assets";
        options.dataDir = data;
        options.lenientContent = true;
        auto platform = std::make_unique<engine::Platform>(std::move(options));
        kvx::RegisterGameTypes(platform->GetTypes());
        bool introLoaded = false;
        auto watch = platform->GetScenes().SceneLoaded.Subscribe(
            [&](engine::Scene scene, engine::LoadSceneMode) { introLoaded |= scene.Name() == "Intro"; });
        platform->GetScenes().LoadScene("Opening");
        for (int frame = 0; !introLoaded && frame < 2000; ++frame) platform->RunFrame();
        if (!introLoaded) state.SkipWithError("the intro did not load");
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        bench::Untimed untimed(state);
        watch = {};
        platform->Shutdown();
        platform.reset();
        testing_support::ResetGameState();
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_StartUpToIntro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Every row of every table of the database at `file`: the number of values read.
long long ReadEveryTable(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    long long values = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::vector<std::string> tables;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr);
        while (list && sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        for (const std::string& table : tables) {
            sqlite3_stmt* rows = nullptr;
            const std::string sql = "SELECT * FROM \"" + table + "\"";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr);
            while (rows && sqlite3_step(rows) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                    benchmark::DoNotOptimize(sqlite3_column_text(rows, i));
                    ++values;
                }
            sqlite3_finalize(rows);
        }
    }
    sqlite3_close(db);
    return values;
}

void BM_StartUpFloor(benchmark::State& state) {
    const std::filesystem::path package = QUORVELL_PACKAGE_DIR;
    int run = 0;
    bench::CountedLoop counted(state, "BM_StartUpFloor");
    for (auto _ : state) {
        const auto data = std::filesystem::temp_directory_path() / ("quorvell-bench-floor-" + std::to_string(run++));
        {
            bench::Untimed untimed(state);
            std::filesystem::remove_all(data);
            std::filesystem::create_directories(data);
        }
        const auto start = std::chrono::steady_clock::now();
        long long values = 0;
        for (const char* file : {"app.gamedata", "user.gamedata"}) {
            std::filesystem::copy_file(package / file, data / file);
            values += ReadEveryTable(data / file);
        }
        const auto end = std::chrono::steady_clock::now();
        if (values == 0) state.SkipWithError("the package's databases hold nothing");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        bench::Untimed untimed(state);
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_StartUpFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
