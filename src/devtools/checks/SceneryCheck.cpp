/*
 * Walks the map board files under the content root and gathers the sprite and skeleton names their
 * scenery views ask for at the levels of their nodes, along with problems in how those views are
 * set up. The configuration is read first, into a table of nodes; the boards are then visited
 * object by object, and their scenery views are checked and matched to that table. Names and
 * problems collect in one result, which Run moves out at the end, so a checker serves for a single
 * run.
 */
#include "devtools/checks/SceneryCheck.h"

#include "data/orm/SQLiteConnection.h"
#include "data/orm/SQLiteException.h"
#include "screens/map/scenery/Map4RollerCoaster.h"
#include "screens/map/scenery/Map4WaterSlide.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kBoardFolder = "Prefabs/World/Map";
constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY

// The scenery kinds whose views the check reads (their own looks are the board check's, BuildingLooks.h).
bool IsSceneryKind(std::string_view type) {
    // Map4VikingShip passes here although CheckView adds neither a name nor a problem for it.
    return type == "Map4FlyingSwing" || type == "Map4RollerCoaster" || type == "Map4VikingShip" ||
           type == "Map4WaterSlide";
}

// A node's map and its levels, ascending because the query sorts them.
struct NodeLevels {
    int mapId = 0;
    std::vector<int> levels;
};

class SceneryChecker {
public:
    SceneryChecker(const fs::path& root, const fs::path& configFile) : root_(root) { ReadConfig(configFile); }

    SceneryCheckResult Run() {
        std::vector<fs::path> files;
        std::error_code ec;
        // A folder that cannot be opened sets ec and yields no files, so the result is empty and
        // nothing is thrown.
        for (fs::directory_iterator it(root_ / kBoardFolder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
        // Directory order is unspecified; sorting keeps names and problems in the same order from
        // run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // With exceptions turned off, malformed text parses to a discarded value, which is not
            // an object and so is skipped below.
            const Json document = Json::parse(text.str(), nullptr, false);
            if (!document.is_object() || !document.contains("objects")) continue;  // the file check reports it
            // Must be set before the visit, because Problem puts it in front of its messages.
            where_ = fs::relative(file, root_).generic_string();
            for (const Json& object : document["objects"]) Visit(object, object.value("name", ""), {});
        }
        return std::move(result_);
    }

private:
    template <class... A>
    void Problem(fmt::format_string<A...> pattern, A&&... args) {
        result_.problems.push_back(where_ + ": " + fmt::format(pattern, std::forward<A>(args)...));
    }

    void ReadConfig(const fs::path& configFile) {
        std::error_code ec;
        // Without a configuration nodes_ stays empty: slides, exits and swings are still checked,
        // but no names are listed.
        if (configFile.empty() || !fs::is_regular_file(configFile, ec)) return;  // the board check reports it
        try {
            tavro::SQLiteConnection config(configFile.string(), kReadOnly);
            config.Query(
                "SELECT n.node_id, n.map_id, l.\"level\" FROM node n JOIN node_level l ON l.node_id = n.node_id "
                "ORDER BY n.node_id, l.\"level\"",
                [&](const auto& row) {
                    // The first row of a node creates its entry and later rows find it again, so
                    // levels 1, 2 and 3 end up in one entry. A node without a node_level row is
                    // dropped by the join and counts as unknown.
                    NodeLevels& node = nodes_[static_cast<int>(row.ColumnInt64(0))];
                    node.mapId = static_cast<int>(row.ColumnInt64(1));
                    node.levels.push_back(static_cast<int>(row.ColumnInt64(2)));
                });
        } catch (const tavro::SQLiteException&) {
            // the board check reports a configuration it cannot read
        }
    }

    static const Json* Component(const Json& object, std::string_view type) {
        if (!object.contains("components") || !object["components"].is_array()) return nullptr;
        for (const Json& c : object["components"])
            if (c.is_object() && c.value("type", "") == type) return &c;
        return nullptr;
    }

    // Searches depth first and starts with the object itself, so an entrance on the slide's own
    // object counts.
    static bool HasInTree(const Json& object, std::string_view type) {
        if (Component(object, type)) return true;
        if (object.contains("children") && object["children"].is_array())
            for (const Json& child : object["children"])
                if (HasInTree(child, type)) return true;
        return false;
    }

    // None means the field is absent or not an array, which lets the caller put in a default.
    // Entries that are not numbers are left out, so the result can be shorter than the array in
    // the file.
    static std::optional<std::vector<double>> Vector(const Json& view, const char* field) {
        if (!view.contains(field) || !view[field].is_array()) return std::nullopt;
        std::vector<double> v;
        for (const Json& x : view[field])
            if (x.is_number()) v.push_back(x.get<double>());
        return v;
    }

    // The ancestors are passed by value, so what one child adds never reaches its siblings. An
    // object's own types are added after its views are checked: an exit on a child of the slide
    // finds Map4WaterSlide, one on the slide's own object does not.
    void Visit(const Json& object, const std::string& path, std::vector<std::string> ancestors) {
        if (!object.is_object()) return;
        if (object.contains("components") && object["components"].is_array())
            for (const Json& c : object["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string()) CheckView(object, path, c, ancestors);
        if (object.contains("components") && object["components"].is_array())
            for (const Json& c : object["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    ancestors.push_back(c["type"].get<std::string>());
        if (object.contains("children") && object["children"].is_array())
            for (const Json& child : object["children"])
                Visit(child, path + "/" + child.value("name", ""), ancestors);
    }

    void CheckView(const Json& object, const std::string& path, const Json& view, const std::vector<std::string>& ancestors) {
        const std::string type = view["type"];
        if (type == "Map4WaterSlideExit") {
            if (std::find(ancestors.begin(), ancestors.end(), "Map4WaterSlide") == ancestors.end())
                Problem("{}: the water-slide exit has no Map4WaterSlide among its parents", path);
            return;
        }
        if (!IsSceneryKind(type)) return;
        const int nodeId = view.value("NodeId", 0);
        const std::string by = fmt::format("{} (node {})", type, nodeId);
        // These run before the node lookup, so the view's settings are checked even when its node
        // is unknown.
        if (type == "Map4WaterSlide") CheckSlide(object, path, view);
        if (type == "Map4FlyingSwing") CheckSwing(path, view);

        auto node = nodes_.find(nodeId);
        if (node == nodes_.end()) return;  // the board check reports a node the configuration lacks
        // A slide whose node has levels 1 and 2 adds two tube sprites; a roller coaster adds one
        // skeleton per level, with both animations to be found in it.
        for (int level : node->second.levels) {
            const int mapId = node->second.mapId;
            if (type == "Map4WaterSlide")
                result_.names.sprites.push_back(
                    {"ViewManager.MapAtlas", Map4WaterSlide::TubeSprite(level), by + " WaterSlideTube"});
            if (type == "Map4RollerCoaster")
                result_.names.resources.push_back({Map4RollerCoaster::TrackSkeletonPath(mapId, nodeId, level),
                                                   ResourceKind::Skeleton, by + " RollerCoasterTop",
                                                   {"State1To2", "State1"}});
        }
    }

    void CheckSlide(const Json& object, const std::string& path, const Json& view) {
        if (!HasInTree(object, "Map4WaterSlideEntrance"))
            Problem("{}: the water slide has no entrance (Map4WaterSlideEntrance)", path);
        if (!HasInTree(object, "Map4WaterSlideExit"))
            Problem("{}: the water slide has no exit (Map4WaterSlideExit)", path);
        // An absent limit takes its default, 315 or 405. Each limit is tested by itself and the
        // bounds are allowed, so 260 and 460 give two problems, while 400 and 330 give just the
        // one about their order.
        const double low = view.value("MinLaunchAngle", 315.0), high = view.value("MaxLaunchAngle", 405.0);
        for (double angle : {low, high})
            if (angle < Map4WaterSlide::kLowestLaunchAngle || angle > Map4WaterSlide::kHighestLaunchAngle)
                Problem("{}: launch angle {} is outside [{}, {}]", path, angle, Map4WaterSlide::kLowestLaunchAngle,
                        Map4WaterSlide::kHighestLaunchAngle);
        if (low > high) Problem("{}: MinLaunchAngle {} is above MaxLaunchAngle {}", path, low, high);
    }

    void CheckSwing(const std::string& path, const Json& view) {
        // An absent scale counts as 1 on each axis, so a swing that sets neither is reported: 1 is
        // not above 1.
        const auto rest = Vector(view, "OriginalScale").value_or(std::vector<double>{1, 1, 1});
        const auto active = Vector(view, "ActiveScale").value_or(std::vector<double>{1, 1, 1});
        // Both x and y must grow, and z is not compared: from 1, 1 to 1.2, 1.2 passes, to 1.2, 1
        // does not. A scale with fewer than two numbers is reported as well.
        bool above = rest.size() >= 2 && active.size() >= 2;
        for (std::size_t i = 0; above && i < 2; ++i) above = active[i] > rest[i];
        if (!above) Problem("{}: the flying swing's ActiveScale is not above its OriginalScale", path);
        // Equal forces are reported too, and so is a view that sets neither, as both then count as
        // 0.
        if (view.value("ActiveBouncingForce", 0) <= view.value("OriginalBouncingForce", 0))
            Problem("{}: the flying swing's ActiveBouncingForce {} is not above its OriginalBouncingForce {}", path,
                    view.value("ActiveBouncingForce", 0), view.value("OriginalBouncingForce", 0));
    }

    fs::path root_;
    std::string where_;
    std::map<int, NodeLevels> nodes_;
    SceneryCheckResult result_;
};

}  // namespace

SceneryCheckResult CheckScenery(const fs::path& contentRoot, const fs::path& configFile) {
    return SceneryChecker(contentRoot, configFile).Run();
}

}  // namespace kvx
