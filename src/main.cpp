// The game executable.
#include "app/App.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Quorvell"};
    bool version = false;
    kvx::AppOptions options;
    std::int64_t frames = -1;
    double seconds = -1, pauseAt = -1, resumeAt = -1;
    std::string dataDir, packageDir, scene, screenshot, screen, script, sdkScript;
    std::uint64_t seed = 0;
    cli.add_flag("--version", version, "Print the version and exit");
    cli.add_flag("--headless", options.headless, "No window; a virtual clock steps 1/60 s per frame");
    cli.add_option("--frames", frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Run this many seconds (virtual time when headless), then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "The persistent data folder (default $XDG_DATA_HOME/quorvell)");
    cli.add_option("--package-dir", packageDir, "The application package folder (default package/ next to the executable)");
    auto* pause = cli.add_option("--pause-at", pauseAt, "Raise the pause notice at this running time (seconds)")
                      ->check(CLI::NonNegativeNumber);
    cli.add_option("--resume-at", resumeAt, "Raise the resume notice at this running time (seconds)")
        ->check(CLI::NonNegativeNumber)
        ->needs(pause);
    cli.add_option("--scene", scene, "Load this scene file in place of the opening scene (developer option)");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame before quitting");
    cli.add_option("--screen", screen,
                   "The screen size WxH in pixels: the virtual screen of a headless run, the window's drawable size "
                   "otherwise (default 640x1136)")
        ->check(CLI::Validator(
            [](std::string& text) { return kvx::ParseScreenSize(text) ? std::string() : "expected WxH, such as 1080x2340"; },
            "WxH"));
    cli.add_option("--script", script, "Run this developer script against the game, then quit (exit code 1 on a failure)");
    cli.add_flag("--script-help", options.scriptHelp,
                 "Print every step and probe of developer scripts with its usage and what it does, and exit");
    auto* seedOption = cli.add_option("--seed", seed, "Seed every random source, so two runs repeat");
    cli.add_option("--sdk-script", sdkScript,
                   "Script the SDK stand-ins from this JSON file before start-up (exit code 2 when it does not parse)");
    cli.add_option("--web-probe", options.webProbe,
                   "Point the maker's hosts at this server of this machine, run the social web functions once "
                   "start-up has ended, print their round trips and quit (developer option)")
        ->excludes("--script");
    cli.add_flag("--check-config", options.checkConfig,
                 "Check the package's configuration database, print every problem and quit (developer option)");
    cli.add_flag("--check-content", options.checkContent,
                 "Check the package's scenes, prefabs and the names the code addresses, print every problem and quit "
                 "(developer option)");
    CLI11_PARSE(cli, argc, argv);
    if (version) {
        std::printf("quorvell %s\n", QUORVELL_VERSION);
        return 0;
    }
    if (frames >= 0) options.frames = frames;
    if (seconds >= 0) options.seconds = seconds;
    if (pauseAt >= 0) options.pauseAt = pauseAt;
    if (resumeAt >= 0) {
        if (resumeAt <= pauseAt) {
            std::fprintf(stderr, "--resume-at must be later than --pause-at\n");
            return 2;
        }
        options.resumeAt = resumeAt;
    }
    options.dataDir = dataDir;
    options.packageDir = packageDir;
    options.scene = scene;
    options.screenshot = screenshot;
    if (!screen.empty()) options.screen = *kvx::ParseScreenSize(screen);
    options.script = script;
    options.sdkScript = sdkScript;
    if (*seedOption) options.seed = seed;
    return kvx::RunApp(options);
}
