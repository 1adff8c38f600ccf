#pragma once
// The game executable's run: boots the engine platform on the package and data folders, runs the frame
// loop until its limit, a quit request or a stop signal, and quits through the quit notice.

#include "devtools/report/ReportOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kvx {

// The size of the screen in pixels: the virtual screen of a headless run, or the window's drawable size.
struct ScreenSize {
    int width = 640;
    int height = 1136;
    bool operator==(const ScreenSize&) const = default;
};

// "WxH" ("1080x2340"), each side 1 to 16384 pixels; none for anything else.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);

struct AppOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;   // run this many frames, then quit
    std::optional<double> seconds;        // run this much (virtual, when headless) time, then quit
    std::filesystem::path dataDir;        // empty: DefaultDataDir()
    std::filesystem::path packageDir;     // empty: DefaultPackageDir()
    std::optional<double> pauseAt;        // raise the pause notice at this running time
    std::optional<double> resumeAt;       // and the resume notice at this one
    std::filesystem::path scene;          // a scene file loaded in place of the opening scene
    std::filesystem::path screenshot;     // a PNG of the last frame, written before quitting
    ScreenSize screen;                    // the engine's Screen size
    bool checkConfig = false;             // check the package's configuration database and quit
    bool checkContent = false;            // check the package's scenes, prefabs and catalogues and quit
    bool scriptHelp = false;              // print the reference of the script steps and probes and quit
    std::filesystem::path script;         // a developer script run against the game; the run ends with it
    std::optional<std::uint64_t> seed;    // seeds every random source, so runs repeat
    std::filesystem::path sdkScript;      // a JSON script of the SDK stand-ins, applied before start-up
    std::string webProbe;                 // a server of this machine the maker's hosts point at (probe run)
    // The report command: the "MapReport" scene in place of the opening one, on a copy of the progress of
    // the data folder (the player's own files are only read).
    std::optional<ReportOptions> report;
    // Merge report files: the output file, then the files merged (at least one).
    std::vector<std::filesystem::path> mergeReports;
};

// $XDG_DATA_HOME/quorvell, else ~/.local/share/quorvell.
std::filesystem::path DefaultDataDir();
// package/ next to the running executable.
std::filesystem::path DefaultPackageDir();

// Runs the game (or, with checkConfig or checkContent, only that check; with scriptHelp, prints the
// script reference; with mergeReports, merges report files); answers the process exit code: 2 for options
// that cannot be used (a stand-in script that does not parse, a probe address that is not of this
// machine).
int RunApp(const AppOptions& options);

}  // namespace kvx
