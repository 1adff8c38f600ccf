#pragma once
// The options of the report command (`quorvell --report KIND ...`): what the run measures and the values
// that override the report scene's (its root's board and map, its launcher's counts, angles, arrow
// period and force, and where the files go). They are read from the command line's texts and checked
// before anything is touched; a bad one is refused with a message that names it.

#include "ui/UiTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

enum class ReportKind { LaunchAngle, NodeCoin, Scene };

struct ReportOptions {
    ReportKind kind = ReportKind::LaunchAngle;
    MapReportType board = MapReportType::Map;
    // None: the scene's value.
    std::optional<int> mapId;
    std::optional<int> launchCount;   // 1 or more
    std::optional<int> firstAngle;    // 0 to 360
    std::optional<int> addAngle;      // 1 or more
    std::optional<float> arrowPeriod; // seconds, above 0
    std::optional<int> launchForce;   // above 0
    // An existing, writable folder (absolute); the current folder unless given.
    std::filesystem::path out;
};

// The command line's texts of the report options; an empty text is an option not given.
struct ReportArguments {
    std::string kind, board, map, launchCount, firstAngle, addAngle, arrowPeriod, launchForce, out;
};

// "launch-angle", "node-coin", "scene".
std::string_view ReportKindName(ReportKind kind);
// The map the run measures when no --map is given: the report scene's own.
inline constexpr int kReportSceneMap = 1;
// "map 3", or "daily-spin (pool of map 1)".
std::string ReportBoardText(const ReportOptions& options);

// The options, or none with `error` naming the option at fault ("--launch-count 0: expected 1 or
// more"). `content` is the package's content folder: the board of the map (and the world pool of its
// map) must be there.
std::optional<ReportOptions> ParseReportOptions(const ReportArguments& arguments, const std::filesystem::path& content,
                                                std::string& error);

}  // namespace kvx
