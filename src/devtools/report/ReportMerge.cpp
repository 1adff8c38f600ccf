/*
 * Reads report files one by one, adds each to a running total in memory and writes the result in
 * the same format. MergeReports picks the parser by a file's first line: AddLaunchAngle for the
 * launch-angle header, AddNodeCoin for anything else. The helpers throw Failure at the first
 * problem, and MergeReports alone catches it and turns it into a log line and exit code 1. Text
 * and WriteWhole run only after the last input has been added.
 */
#include "devtools/report/ReportMerge.h"

#include "devtools/report/MapReportControllerView.h"
#include "engine/core/Log.h"
#include "framework/Numeric.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace kvx {

namespace {

// A whole number of 0 or more, the whole of `text`.
std::optional<std::int64_t> Count(std::string_view text) {
    // from_chars takes no leading space or plus sign and stops at the first character that is not
    // a digit, so the end check is what refuses "12x". A number too large for 64 bits is refused
    // through ec.
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The fields of `line` separated by single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
    // Two spaces in a row, or one at the end, give an empty field, which Count then refuses; an
    // empty line gives one empty field. The views point into the caller's text, which must outlive
    // them.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        fields.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos) return fields;
        start = space + 1;
    }
}

// One data line of a launch-angle report, its members in the order of the fields.
struct AngleLine {
    std::int64_t angle = 0;
    std::array<std::int64_t, 6> counts{};  // the five pockets and the dungeon hits
    std::int64_t maxNodeCoin = 0;
};

// launchAngle selects the half in use: angles for one kind, nodeCoins with the two totals for the
// other. The map's key order is what puts the building ids in ascending order in the output.
struct Merged {
    bool launchAngle = false;
    std::vector<AngleLine> angles;
    std::map<std::int64_t, std::int64_t> nodeCoins;
    std::int64_t attack = 0, steal = 0;
};

class Failure {
public:
    explicit Failure(std::string message) : message(std::move(message)) {}
    std::string message;
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure(fmt::format("{}: cannot be read", file.string()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // getline stops the same way at the end of the file and on a read error; without this check a
    // partly read file would be merged as if it were whole.
    if (in.bad()) throw Failure(fmt::format("{}: cannot be read", file.string()));
    return lines;
}

void AddLaunchAngle(Merged& merged, bool first, const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::vector<AngleLine> angles;
    // Entry 0 is the header. Messages count lines from 1, hence i + 1.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Fields(lines[i]);
        AngleLine line;
        bool ok = fields.size() == 8;
        // "30 1 2 3 4 5 6 700" gives angle 30, counts 1 to 6 in slots 0 to 5, and maxNodeCoin 700.
        for (std::size_t f = 0; ok && f < fields.size(); ++f) {
            const std::optional<std::int64_t> value = Count(fields[f]);
            ok = value.has_value();
            if (!ok) break;
            if (f == 0) line.angle = *value;
            else if (f <= 6) line.counts[f - 1] = *value;
            else line.maxNodeCoin = *value;
        }
        if (!ok)
            throw Failure(fmt::format("{}:{}: expected eight whole numbers (angle, five drops, dungeon hits, "
                                      "max_node_coin), read \"{}\"",
                                      file.string(), i + 1, engine::Log::Outside(lines[i])));
        angles.push_back(line);
    }
    // The first file sets the angle list the others are held to, even when it has only a header
    // and the list is empty.
    if (first) {
        merged.angles = std::move(angles);
        return;
    }
    for (std::size_t i = 0; i < std::max(angles.size(), merged.angles.size()); ++i) {
        if (i < angles.size() && i < merged.angles.size() && angles[i].angle == merged.angles[i].angle) continue;
        throw Failure(fmt::format("{}:{}: the angles differ from those of the first file (another angle list)",
                                  file.string(), i + 2));
    }
    // Both lists are now known to have equal length and equal angles, so index i means the same
    // angle in each.
    for (std::size_t i = 0; i < angles.size(); ++i) {
        AngleLine& into = merged.angles[i];
        for (std::size_t c = 0; c < into.counts.size(); ++c)
            into.counts[c] = SaturatingAdd(into.counts[c], angles[i].counts[c]);
        into.maxNodeCoin = std::max(into.maxNodeCoin, angles[i].maxNodeCoin);
    }
}

void AddNodeCoin(Merged& merged, const std::filesystem::path& file, const std::vector<std::string>& lines) {
    // Besides refusing a short or empty file, this keeps the unsigned lines.size() - 2 below from
    // wrapping.
    if (lines.size() < 2)
        throw Failure(fmt::format("{}:{}: expected the attack and the steal totals as its last two lines",
                                  file.string(), lines.size() + 1));
    // Stops before the last two lines, which hold the totals: of five lines, 0 to 2 are buildings.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t comma = line.find(", ");
        const std::optional<std::int64_t> id = comma == std::string_view::npos ? std::nullopt : Count(line.substr(0, comma));
        const std::optional<std::int64_t> amount =
            comma == std::string_view::npos ? std::nullopt : Count(line.substr(comma + 2));
        if (!id || !amount)
            throw Failure(fmt::format("{}:{}: expected \"{{building id}}, {{coins}}\", read \"{}\"", file.string(), i + 1,
                                      engine::Log::Outside(line)));
        // A new id starts at 0, and an id repeated within one file is summed like one from another
        // file.
        std::int64_t& into = merged.nodeCoins[*id];
        into = SaturatingAdd(into, *amount);
    }
    // With five lines, i = 3 is the attack total (3 + 2 == 5) and i = 4 the steal total.
    for (std::size_t i = lines.size() - 2; i < lines.size(); ++i) {
        const std::optional<std::int64_t> total = Count(lines[i]);
        if (!total)
            throw Failure(fmt::format("{}:{}: expected the {} total alone, read \"{}\"", file.string(), i + 1,
                                      i + 2 == lines.size() ? "attack" : "steal", engine::Log::Outside(lines[i])));
        std::int64_t& into = i + 2 == lines.size() ? merged.attack : merged.steal;
        into = SaturatingAdd(into, *total);
    }
}

// The output follows the layout the parsers accept, so a merged file can itself be an input of a
// later merge.
std::string Text(const Merged& merged) {
    std::string text;
    if (merged.launchAngle) {
        text += std::string(MapReportControllerView::kLaunchAngleHeader) + "\n";
        for (const AngleLine& line : merged.angles) {
            text += std::to_string(line.angle);
            for (std::int64_t count : line.counts) text += " " + std::to_string(count);
            text += " " + std::to_string(line.maxNodeCoin) + "\n";
        }
        return text;
    }
    for (const auto& [id, amount] : merged.nodeCoins) text += fmt::format("{}, {}\n", id, amount);
    text += std::to_string(merged.attack) + "\n" + std::to_string(merged.steal) + "\n";
    return text;
}

// `text` as the whole of `out`, through a file beside it.
void WriteWhole(const std::filesystem::path& out, const std::string& text) {
    // Being in the same folder keeps the rename within one file system, and the process id keeps
    // parallel merges from sharing a temporary file.
    const std::filesystem::path temp = out.string() + ".part" + std::to_string(::getpid());
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        // A failed open or write leaves the stream in a failed state, so this one check covers
        // opening, writing and flushing.
        if (!file.flush()) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            throw Failure(fmt::format("{}: cannot be written", out.string()));
        }
    }
    std::error_code ec;
    // The block above has closed the file, so its full text is in place before it takes the final
    // name.
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw Failure(fmt::format("{}: cannot be written", out.string()));
    }
}

}  // namespace

int MergeReports(const std::filesystem::path& out, const std::vector<std::filesystem::path>& inputs) {
    try {
        if (inputs.empty()) throw Failure("--merge-reports: no report file to merge");
        Merged merged;
        for (std::size_t n = 0; n < inputs.size(); ++n) {
            const std::vector<std::string> lines = ReadLines(inputs[n]);
            const bool launchAngle = !lines.empty() && lines.front() == MapReportControllerView::kLaunchAngleHeader;
            // The first file decides the kind; the comparison after it can therefore fail only
            // from the second file on.
            if (n == 0) merged.launchAngle = launchAngle;
            if (launchAngle != merged.launchAngle)
                throw Failure(fmt::format("{}:1: a {} report among {} reports (mixed kinds)", inputs[n].string(),
                                          launchAngle ? "launch-angle" : "node-coin",
                                          merged.launchAngle ? "launch-angle" : "node-coin"));
            if (launchAngle)
                AddLaunchAngle(merged, n == 0, inputs[n], lines);
            else
                AddNodeCoin(merged, inputs[n], lines);
        }
        // Every input has been read into memory by now, so `out` may also be one of the inputs.
        WriteWhole(out, Text(merged));
        return 0;
    } catch (const Failure& failure) {
        engine::Log::Error("merge: {}", failure.message);
        return 1;
    }
}

}  // namespace kvx
