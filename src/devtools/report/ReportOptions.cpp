/*
 * Turns the report command's texts into typed options and checks that what they name exists.
 * ParseReportOptions goes through kind, board, numbers, package files and output folder in that
 * order and stops at the first bad one, so `error` describes a single option. Numbers not given
 * stay empty in the result, while the board, the map for the file checks and the output folder
 * fall back to defaults here.
 */
#include "devtools/report/ReportOptions.h"

#include "devtools/report/MapReportWiring.h"
#include "screens/map/MapWiring.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>
#include <unistd.h>

namespace kvx {

namespace {

// `text` as a whole int from `low` to `high`; none for anything else.
std::optional<int> WholeNumber(const std::string& text, long long low, long long high) {
    // Parsed wider than int, so 3000000000 is read in full and then refused by the range. `low`
    // and `high` must themselves fit an int, or the cast below could change the value.
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> PositiveSeconds(const std::string& text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan": !(value > 0) refuses nan, which value <= 0 would let
    // through, and isfinite refuses inf.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !(value > 0) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A missing or unreachable path counts as no file; the error_code form keeps it from throwing.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string_view ReportKindName(ReportKind kind) {
    switch (kind) {
        case ReportKind::LaunchAngle: return "launch-angle";
        case ReportKind::NodeCoin: return "node-coin";
        case ReportKind::Scene: return "scene";
    }
    return "";
}

std::string ReportBoardText(const ReportOptions& options) {
    // The map number matters for the daily spin too: its board is fixed, but its world pool is
    // still chosen by map.
    const int map = options.mapId.value_or(kReportSceneMap);
    if (options.board == MapReportType::DailySpin) return fmt::format("daily-spin (pool of map {})", map);
    return fmt::format("map {}", map);
}

std::optional<ReportOptions> ParseReportOptions(const ReportArguments& arguments, const std::filesystem::path& content,
                                                std::string& error) {
    ReportOptions options;
    // Returns nullopt, so `return refuse(...)` sets the message and ends the parse in one
    // statement.
    const auto refuse = [&error](std::string_view option, const std::string& text, std::string_view expected) {
        error = fmt::format("{} {}: {}", option, text, expected);
        return std::nullopt;
    };
    // The kind has no default: an empty text is refused here, whereas an empty board text below
    // keeps MapReportType::Map.
    if (arguments.kind == "launch-angle")
        options.kind = ReportKind::LaunchAngle;
    else if (arguments.kind == "node-coin")
        options.kind = ReportKind::NodeCoin;
    else if (arguments.kind == "scene")
        options.kind = ReportKind::Scene;
    else
        return refuse("--report", arguments.kind, "expected launch-angle, node-coin or scene");

    if (arguments.board == "daily-spin")
        options.board = MapReportType::DailySpin;
    else if (!arguments.board.empty() && arguments.board != "map")
        return refuse("--board", arguments.board, "expected map or daily-spin");

    // Fits in an int, as WholeNumber's cast needs.
    constexpr long long kLargest = 1'000'000'000;
    // The result is stored first and then tested for holding a value, not for being nonzero. That
    // is why "0" passes for the first angle below: the optional holds 0 and counts as set.
    if (!arguments.map.empty() && !(options.mapId = WholeNumber(arguments.map, 1, kLargest)))
        return refuse("--map", arguments.map, "expected a map number");
    if (!arguments.launchCount.empty() && !(options.launchCount = WholeNumber(arguments.launchCount, 1, kLargest)))
        return refuse("--launch-count", arguments.launchCount, "expected a whole number of 1 or more");
    if (!arguments.firstAngle.empty() && !(options.firstAngle = WholeNumber(arguments.firstAngle, 0, 360)))
        return refuse("--first-angle", arguments.firstAngle, "expected a whole number of degrees from 0 to 360");
    if (!arguments.addAngle.empty() && !(options.addAngle = WholeNumber(arguments.addAngle, 1, kLargest)))
        return refuse("--add-angle", arguments.addAngle, "expected a whole number of degrees of 1 or more");
    if (!arguments.arrowPeriod.empty() && !(options.arrowPeriod = PositiveSeconds(arguments.arrowPeriod)))
        return refuse("--arrow-period", arguments.arrowPeriod, "expected seconds above 0");
    if (!arguments.launchForce.empty() && !(options.launchForce = WholeNumber(arguments.launchForce, 1, kLargest)))
        return refuse("--launch-force", arguments.launchForce, "expected a whole force above 0");

    // The board and the world pool the report set-up instantiates.
    const int map = options.mapId.value_or(kReportSceneMap);
    const std::string board =
        options.board == MapReportType::DailySpin ? std::string(kDailySpinBoardPath) : BoardPath(map);
    // These checks run even without --map, on the default map, and the message then names that
    // number.
    if (!IsFile(content / (board + ".json")))
        return refuse("--map", std::to_string(map), fmt::format("the package has no board {}", board));
    // With daily-spin and map 3 the board is the daily spin's, yet Map3PoolManager must exist.
    const std::string pool = fmt::format("Prefabs/World/Pool/Map{}PoolManager", map);
    if (!IsFile(content / (pool + ".json")))
        return refuse("--map", std::to_string(map), fmt::format("the package has no world pool {}", pool));

    std::error_code ec;
    // `ec` carries through: if the current folder cannot be determined, absolute is skipped and
    // the next check refuses.
    std::filesystem::path out = arguments.out.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(arguments.out);
    if (!ec) out = std::filesystem::absolute(out, ec);
    if (ec || !std::filesystem::is_directory(out, ec))
        return refuse("--out", arguments.out.empty() ? "." : arguments.out, "expected an existing folder");
    // Creating a file in a folder takes both write and search permission, hence the two flags.
    if (::access(out.c_str(), W_OK | X_OK) != 0)
        return refuse("--out", arguments.out.empty() ? "." : arguments.out, "the folder is not writable");
    // Tidies the path as text only: "/a/b/../c" becomes "/a/c".
    options.out = out.lexically_normal();
    return options;
}

}  // namespace kvx
