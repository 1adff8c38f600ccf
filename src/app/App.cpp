/*
 * Turns parsed options into one run of the program and its exit code. Script help, report merging
 * and the two package checks return early, before any data folder is prepared or platform built. A
 * game run settles its folders and seeds, builds the platform, attaches a window or offscreen
 * backend, picks the first scene and then loops until a stop condition holds. The order of the
 * locals matters: the progress copy and the seeded random source are declared before the platform
 * and so outlive it, while the script runner, probe and report are declared after it and go first.
 */
#include "app/App.h"

#include "app/GameTypes.h"
#include "app/MapReportRoot.h"
#include "devtools/checks/ConfigCheck.h"
#include "devtools/checks/ContentCheck.h"
#include "devtools/probe/WebProbe.h"
#include "devtools/report/ProgressCopy.h"
#include "devtools/report/ReportMerge.h"
#include "devtools/report/ReportRun.h"
#include "devtools/script/ScriptReference.h"
#include "devtools/script/ScriptRunner.h"
#include "engine/audio/AudioSdlBackend.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/anim/TweenManager.h"
#include "framework/SecureRandom.h"
#include "sdk/SocialNetworkSdk.h"
#include "sdk/StandInScript.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace kvx {

namespace {

// The first scene: the opening splash, which loads the main scene.
constexpr std::string_view kStartUpScene = "Opening";

// Set by the signal handler and read at the top of each turn of the main loop, which then leaves
// by its normal path through the exit code and the shutdown.
std::atomic<bool> stopSignal{false};

// Only stores the flag, because very little else may be done inside a signal handler.
extern "C" void OnStopSignal(int) { stopSignal = true; }

// Installs the stop handlers for the run and puts the previous ones back afterwards.
class SignalGuard {
public:
    SignalGuard() {
        // Cleared before the handlers go in, so a stop that ended an earlier run in this process
        // does not end this one at once.
        stopSignal = false;
        previousInt_ = std::signal(SIGINT, OnStopSignal);
        previousTerm_ = std::signal(SIGTERM, OnStopSignal);
    }
    ~SignalGuard() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

// The console's level for a run, the usual one (Info) afterwards.
class ConsoleLevel {
public:
    explicit ConsoleLevel(engine::LogLevel level) { engine::Log::SetConsoleLevel(level); }
    ~ConsoleLevel() { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }
    // Not copyable: the destructor of a copy would put the level back to Info while the run still
    // needs the other one.
    ConsoleLevel(const ConsoleLevel&) = delete;
    ConsoleLevel& operator=(const ConsoleLevel&) = delete;
};

}  // namespace

// Splits at the first 'x', and each side must be a whole number from 1 to 16384. "1280x720" gives
// 1280 and 720; "1280x", "0x720" and "12x34x5" give nullopt, the last because its second side is
// "34x5".
std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    constexpr int kLargest = 16384;
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is not part of the number and still reports
        // success, so the end position is checked too. A number too large for int comes back as an
        // error, and a negative one falls below 1.
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || value < 1 || value > kLargest)
            return std::nullopt;
        return value;
    };
    auto width = side(text.substr(0, x)), height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return ScreenSize{*width, *height};
}

// An empty variable counts as unset. With neither XDG_DATA_HOME nor HOME, the folder is relative
// to the working directory: ./.local/share/quorvell.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quorvell";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "quorvell";
}

// Looks beside the executable, whatever the working directory is. If the link cannot be read,
// "package" is taken relative to the working directory.
std::filesystem::path DefaultPackageDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "package";
    return exe.parent_path() / "package";
}

int RunApp(const AppOptions& options) {
    if (options.scriptHelp) {
        std::fputs(script::ScriptReference(script::ScriptSteps()).c_str(), stdout);
        return 0;
    }
    if (!options.mergeReports.empty()) {
        // The first path is handed over apart from the rest. The list is not empty here, so
        // begin() + 1 is valid; with a single path `inputs` is empty.
        const std::vector<std::filesystem::path> inputs(options.mergeReports.begin() + 1, options.mergeReports.end());
        return MergeReports(options.mergeReports.front(), inputs);
    }
    std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::filesystem::path packageDir = options.packageDir.empty() ? DefaultPackageDir() : options.packageDir;
    if (options.checkConfig) {
        // The report lists what the rules log on the way; only their errors reach the console meanwhile.
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        ConfigCheckResult result = CheckConfiguration(packageDir / "app.gamedata");
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        return ReportConfigCheck(result);
    }
    if (options.checkContent) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        ContentCheckResult result =
            CheckContent(packageDir / "assets", RegisterGameTypes, GameAddressedContent(packageDir / "app.gamedata"),
                         packageDir / "app.gamedata");
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        return ReportContentCheck(result);
    }
    if (!options.webProbe.empty())
        if (std::optional<std::string> refusal = WebProbe::Refusal(options.webProbe)) {
            engine::Log::Error(*refusal);
            return 2;
        }
    // Loaded before any folder or platform is made, so a script that fails to load ends the run
    // early. It is applied only after the SDK relaunch below.
    std::optional<sdk::StandInScript> standIns;
    if (!options.sdkScript.empty() && !(standIns = sdk::StandInScript::Load(options.sdkScript))) return 2;
    std::error_code ec;
    // A report runs on a copy of the player's progress, in a folder that goes when the run ends (declared
    // before the platform, so it outlives it).
    std::unique_ptr<ProgressCopy> progressCopy;
    std::optional<ConsoleLevel> quietConsole;
    if (options.report) {
        quietConsole.emplace(engine::LogLevel::Warning);
        std::string error;
        if (!(progressCopy = ProgressCopy::Make(dataDir, error))) {
            engine::Log::Error("report: {}", error);
            return 1;
        }
        const bool measured = progressCopy->MeasuresProgress();
        // Printed directly, since the console level was just raised to Warning, and flushed so
        // that it shows at once even when the output goes to a pipe.
        std::printf("%s\n", ReportRun::FirstLine(*options.report, measured ? "copied from " + dataDir.string() : "fresh").c_str());
        std::fflush(stdout);
        // From here on the run uses the copy's folder, and the player's own folder is no longer
        // named.
        dataDir = progressCopy->Folder();
    }
    std::filesystem::create_directories(dataDir, ec);
    // create_directories returns false for a folder that already exists, so the error code and a
    // directory test decide instead of its result.
    if (ec || !std::filesystem::is_directory(dataDir)) {
        engine::Log::Error("cannot use the data folder {}: {}", dataDir.string(), ec.message());
        return 1;
    }
    std::filesystem::path content = packageDir / "assets";
    if (!std::filesystem::is_directory(content, ec))
        engine::Log::Warning("the package has no content folder: {}", content.string());

    engine::PlatformOptions po;
    po.contentRoot = content;
    po.dataDir = dataDir;
    po.realTime = !options.headless;
    // A given seed wins. Without one, a headless run uses 1 and so repeats, while a windowed run
    // takes the clock and differs each time.
    po.randomSeed = options.seed ? *options.seed
                    : options.headless ? 1
                                       : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // --seed: the game's own random source repeats too (restored when the run ends).
    std::optional<tavro::ScopedRandomByteSource> seededBytes;
    if (options.seed) seededBytes.emplace(std::make_shared<tavro::SeededRandomByteSource>(*options.seed));
    po.lenientContent = options.headless;
    if (!options.headless)
        po.makeAudio = [content](engine::Platform&) -> std::unique_ptr<engine::AudioBackend> {
            return std::make_unique<engine::SdlMixerAudioBackend>(content / "audio");
        };
    engine::Platform platform(std::move(po));
    RegisterGameTypes(platform.GetTypes());
    // Each run is a launch of the app: no SDK session of an earlier run in this process is left.
    sdk::SocialNetworkSdk::Relaunch();
    if (standIns) standIns->Apply();
    // The tween seed has 32 bits, so only the low half of a larger seed counts here: 4294967297
    // gives the tweens the same seed as 1.
    if (options.seed) platform.GetTweens().SetRandomSeed(static_cast<std::uint32_t>(*options.seed));
    engine::Application& app = platform.GetApplication();
    engine::Clock& clock = platform.GetClock();
    app.Paused.Add([] { engine::Log::Info("application paused"); });
    app.Resumed.Add([] { engine::Log::Info("application resumed"); });
    app.Quitting.Add([] { engine::Log::Info("application quitting"); });
    engine::Screen& screen = engine::Screen::Of(platform);
    screen.SetSize(options.screen.width, options.screen.height);
    engine::Input& input = engine::Input::Of(platform);
    engine::RenderSystem& render = engine::RenderSystem::Of(platform);
    if (!options.headless) {
        render.SetBackend(engine::MakeSdlWindow(platform, screen.Width(), screen.Height()));
        // The window may not come up; the run then goes on without a backend, which is why later
        // uses test for null.
        if (render.Backend())
            input.SetSource(render.Backend()->Input());
        else
            engine::Log::Warning("running without a window");
    } else if (!options.screenshot.empty() || !options.script.empty()) {
        // A headless run gets a backend only when a screenshot or a script is asked for; otherwise
        // none is set.
        render.SetBackend(engine::MakeSdlOffscreen(platform, screen.Width(), screen.Height()));
    }
    std::unique_ptr<script::ScriptRunner> runner;
    if (!options.script.empty() && !(runner = script::ScriptRunner::Load(platform, options.script))) return 2;
    std::unique_ptr<WebProbe> probe;
    if (!options.webProbe.empty()) {
        std::string error;
        if (!(probe = WebProbe::Create(platform, options.webProbe, error))) return 2;
    }
    std::unique_ptr<ReportRun> report;
    engine::Subscription reportRoot;
    if (options.report) {
        report = std::make_unique<ReportRun>(platform, *options.report, options.headless);
        // Subscribed before the scene is loaded so that the choice is in place for it. The
        // subscription is held until the function returns.
        reportRoot = MapReportRoot::ChooseBoard(platform.GetScenes(), options.report->board, options.report->mapId);
        platform.GetScenes().LoadScene(MapReportRoot::kSceneName);
    } else if (!options.scene.empty()) {
        if (!std::filesystem::is_regular_file(options.scene, ec)) {
            engine::Log::Error("no scene file {}", options.scene.string());
            return 1;
        }
        // The scene is registered under its file name without the extension, so maps/Test.scene
        // loads as "Test".
        std::string name = options.scene.stem().string();
        platform.GetScenes().RegisterFile(name, options.scene);
        platform.GetScenes().LoadScene(name);
    } else if (platform.GetScenes().IsRegistered(kStartUpScene)) {
        platform.GetScenes().LoadScene(kStartUpScene);
    } else {
        engine::Log::Warning("the content has no start-up scene \"{}\"", kStartUpScene);
    }

    auto ticksOf = [](double seconds) { return engine::SecondsToTicks(seconds); };
    // Installed just before the loop, so an interrupt during the set-up above still has its
    // earlier effect.
    SignalGuard signals;
    std::int64_t iterations = 0;
    auto next = std::chrono::steady_clock::now();
    // Stop conditions are tested before the frame, so a limit of 0 frames runs none and a limit of
    // 10 runs exactly ten turns. Paused turns count as well.
    for (;;) {
        if (stopSignal || app.QuitRequested()) break;
        if (runner && runner->Advance()) break;
        if (probe && probe->Advance()) break;
        if (report && report->Advance()) break;
        if (options.frames && iterations >= *options.frames) break;
        engine::Ticks now = clock.RealtimeTicks();
        if (options.seconds && now >= ticksOf(*options.seconds)) break;
        // The resume time is tested here too, or the game would pause again on the turn after
        // resuming. With a pause at 5 s and a resume at 8 s, it pauses on the first turn from 5 s
        // on and stays running from 8 s on.
        if (options.pauseAt && !app.IsPaused() && now >= ticksOf(*options.pauseAt) &&
            !(options.resumeAt && now >= ticksOf(*options.resumeAt)))
            app.Pause();
        if (options.resumeAt && app.IsPaused() && now >= ticksOf(*options.resumeAt)) app.Resume();

        if (app.IsPaused())
            platform.Idle();
        else
            platform.RunFrame();
        ++iterations;

        if (!options.headless) {
            // A target rate of zero or less means 60, which makes a step of 16,666,666 ns.
            int fps = clock.TargetFrameRate() > 0 ? clock.TargetFrameRate() : 60;
            next += std::chrono::nanoseconds(1'000'000'000 / fps);
            auto t = std::chrono::steady_clock::now();
            if (next > t)
                std::this_thread::sleep_until(next);
            else
                next = t;
        }
    }
    // The first non-zero code wins in the order script, probe, report, and the report's Finish is
    // not called after an earlier failure. A failed screenshot or an application failure then sets
    // 1 over any of them.
    int code = runner ? runner->Finish() : 0;
    if (probe && code == 0) code = probe->ExitCode();
    if (report && code == 0) code = report->Finish();
    if (!options.screenshot.empty() && !render.SaveScreenshot(options.screenshot)) code = 1;
    if (const auto& failure = app.Failure()) {
        // Already logged where it happened; a window shows it rather than a black screen.
        if (!options.headless && render.Backend()) render.Backend()->ShowAlert("Quorvell", *failure);
        code = 1;
    }
    // Comes after the screenshot and the alert, which still need the render backend.
    platform.Shutdown();
    return code;
}

}  // namespace kvx
