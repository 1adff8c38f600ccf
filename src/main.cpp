// The game executable.
#include "app/App.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Parses the command line into AppOptions and returns what kvx::RunApp makes of it. CLI11 checks
// single values while it parses; rules that tie several options together are checked afterwards,
// and a breach prints one line to stderr and returns 2 before the game starts. Only --version is
// answered here without RunApp.
int main(int argc, char** argv) {
    CLI::App cli{"Quorvell"};
    bool version = false;
    kvx::AppOptions options;
    // -1 stands for "not given" in these numbers. Their options accept only non-negative values,
    // so a given 0 stays distinct: --frames 0 passes the >= 0 test below and is stored, while an
    // absent --frames leaves the default of AppOptions.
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
    // Kept so that --resume-at can name it in needs(): a resume time without a pause time already
    // fails in the parse.
    auto* pause = cli.add_option("--pause-at", pauseAt, "Raise the pause notice at this running time (seconds)")
                      ->check(CLI::NonNegativeNumber);
    cli.add_option("--resume-at", resumeAt, "Raise the resume notice at this running time (seconds)")
        ->check(CLI::NonNegativeNumber)
        ->needs(pause);
    cli.add_option("--scene", scene, "Load this scene file in place of the opening scene (developer option)");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame before quitting");
    // A CLI11 validator reports success with an empty string and failure with the message to show,
    // hence the empty std::string for a size that parses.
    cli.add_option("--screen", screen,
                   "The screen size WxH in pixels: the virtual screen of a headless run, the window's drawable size "
                   "otherwise (default 640x1136)")
        ->check(CLI::Validator(
            [](std::string& text) { return kvx::ParseScreenSize(text) ? std::string() : "expected WxH, such as 1080x2340"; },
            "WxH"));
    cli.add_option("--script", script, "Run this developer script against the game, then quit (exit code 1 on a failure)");
    cli.add_flag("--script-help", options.scriptHelp,
                 "Print every step and probe of developer scripts with its usage and what it does, and exit");
    // Every 64-bit value, 0 included, is a possible seed, so no number is left to mean "not
    // given". The option object is kept and asked instead.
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
    // The report command: texts, checked below so that a bad value exits with 2 naming the option.
    kvx::ReportArguments report;
    // The pointer is kept because two later checks ask whether --report was given: one for the
    // value options that depend on it, one for the options it cannot go with.
    auto* reportOption =
        cli.add_option("--report", report.kind,
                       "Load the map-report scene on a copy of the progress: launch-angle and node-coin run that report "
                       "and write its file (headless: then quit), scene only shows the report's HUD (developer option)")
            ->type_name("KIND");
    // One row for each option that only has meaning with --report. The text pointer leads into the
    // report object above, so the parse writes there directly and that object has to outlive it.
    struct ReportValue {
        const char* name;
        const char* type;
        std::string* text;
        const char* help;
    };
    const ReportValue reportValues[] = {
        {"--board", "B", &report.board, "With --report: the board, map (default) or daily-spin (with the pool of --map)"},
        {"--map", "N", &report.map, "With --report: the map of the board (default 1)"},
        {"--launch-count", "N", &report.launchCount, "With --report: launches per angle, or of a node-coin run (1 or more)"},
        {"--first-angle", "A", &report.firstAngle, "With --report: the first launch angle in degrees (0 to 360)"},
        {"--add-angle", "D", &report.addAngle, "With --report: degrees between two angles (1 or more)"},
        {"--arrow-period", "S", &report.arrowPeriod, "With --report: seconds of one sweep of the arrow (above 0)"},
        {"--launch-force", "F", &report.launchForce, "With --report: the force of a launch (above 0)"},
        {"--out", "DIR", &report.out, "With --report: the existing, writable folder of the report files (default the current one)"},
    };
    std::vector<CLI::Option*> reportValueOptions;
    // Filled in the order of reportValues, because the check after the parse uses one index for
    // both: entry 1 is --map in either. Keep the two in step when adding a row.
    for (const ReportValue& value : reportValues)
        reportValueOptions.push_back(cli.add_option(value.name, *value.text, value.help)->type_name(value.type));
    std::vector<std::string> merge;
    // At least two values are required and -1 lifts the upper limit, so OUT with a single IN is
    // the shortest accepted form and OUT alone fails in the parse.
    auto* mergeOption = cli.add_option("--merge-reports", merge,
                                       "Merge report files of one kind: OUT IN... (sums per angle or building, the "
                                       "largest single-shot coins), then exit (developer option)")
                            ->expected(2, -1)
                            ->type_name("OUT IN");
    // The macro returns from main itself on a parse error or a help request. The bound variables
    // are filled here, so nothing above this line may read them and everything below can rely on
    // the checks of each option.
    CLI11_PARSE(cli, argc, argv);
    if (version) {
        std::printf("quorvell %s\n", QUORVELL_VERSION);
        return 0;
    }
    if (frames >= 0) options.frames = frames;
    if (seconds >= 0) options.seconds = seconds;
    if (pauseAt >= 0) options.pauseAt = pauseAt;
    if (resumeAt >= 0) {
        // pauseAt is a real time here, not -1, since --resume-at needs --pause-at. Equal times are
        // refused too: 5 and 5 return 2, while 5 and 6 pass.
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
    // The validator of --screen has already parsed this same text, so the result holds a value and
    // can be dereferenced. Without the option the text is empty and the default size stays.
    if (!screen.empty()) options.screen = *kvx::ParseScreenSize(screen);
    options.script = script;
    options.sdkScript = sdkScript;
    // Stored only when given, so that a run without --seed is not taken for one seeded with 0.
    if (*seedOption) options.seed = seed;
    if (*mergeOption) options.mergeReports.assign(merge.begin(), merge.end());
    // Tests whether the option was given, not its value, so naming a default is refused as well:
    // --map 1 without --report prints "--map needs --report". The first such option in table order
    // is the one named.
    for (std::size_t i = 0; i < reportValueOptions.size(); ++i)
        if (*reportValueOptions[i] && !*reportOption) {
            std::fprintf(stderr, "%s needs --report\n", reportValues[i].name);
            return 2;
        }
    if (*reportOption) {
        // Options that choose another way to run. Text options count as given when their text is
        // not empty, flags when they are true. The first match is reported, so --scene together
        // with --script names --scene.
        const std::pair<bool, const char*> excluded[] = {{!scene.empty(), "--scene"},
                                                         {!script.empty(), "--script"},
                                                         {!options.webProbe.empty(), "--web-probe"},
                                                         {options.checkConfig, "--check-config"},
                                                         {options.checkContent, "--check-content"},
                                                         {static_cast<bool>(*mergeOption), "--merge-reports"}};
        for (const auto& [given, name] : excluded)
            if (given) {
                std::fprintf(stderr, "--report cannot go with %s\n", name);
                return 2;
            }
        // The report's values are checked against the package's assets, so the folder has to be
        // settled before RunApp. The default is used only for this check; options.packageDir keeps
        // the empty path.
        const std::filesystem::path package = packageDir.empty() ? kvx::DefaultPackageDir() : std::filesystem::path(packageDir);
        std::string error;
        options.report = kvx::ParseReportOptions(report, package / "assets", error);
        // An empty result means the values were refused, and error then holds the text to print.
        if (!options.report) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    return kvx::RunApp(options);
}
