// Expands a board description into its prefab document (BoardGen.h).
#include "BoardGen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <utility>

namespace boardgen {

namespace {

using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

// Drawing orders of the board's parts, back to front (the balls draw at 10, above all of them).
namespace order {
// Pictures outside this table take their place relative to it: the drain of a dungeon table draws
// at kDecoration + 1, which is -9, just in front of the decorations and still behind the pocket
// looks at -5.
constexpr int kDecoration = -10;
constexpr int kPocket = -5;
// Shared by walls, pegs, dividers and the obstacles of the balancing layouts, because Part draws
// its picture with this order.
constexpr int kWall = 0;
// The values next to this one are in use as well: the picture of a bumper field draws at 1, behind
// its building, and the coin pile, the blade and a bonus bumper's text draw at 3, in front of it.
// Moving this constant moves them all along.
constexpr int kBuilding = 2;
constexpr int kObstacle = 3;
constexpr int kCover = 8;
// The table is not sorted by value: a flipper at 4 draws in front of obstacles at 3 and behind the
// cover at 8.
constexpr int kFlipper = 4;
constexpr int kAppear = 9;
}  // namespace order

// The field of a building view that names its bumper field.
constexpr const char* kEffectorField = "PointEffector";
// The waypoint path: a component over the child transforms of its object, in child order.
constexpr const char* kPathType = "WaypointPath";
// The skeleton a board's animated parts start with when the description gives no looks (the buildings
// load their level's own at binding).
std::string GenericSkeleton(int mapId) {
    // For map 3 this gives "Animations/SkeletonData/Map3/Generic_SkeletonData". Look falls back to
    // it when its caller names no skeleton.
    return fmt::format("Animations/SkeletonData/Map{}/Generic_SkeletonData", mapId);
}
// The look of an obstacle, named after it.
std::string ObstacleSkeleton(int mapId, const std::string& name) {
    // The obstacle's name becomes part of a file path here, so two obstacles of one name would
    // share one look file; Obstacles reports duplicate names.
    return fmt::format("Animations/SkeletonData/Map{}/{}_SkeletonData", mapId, name);
}
// The look of one level of a building, as NodeAnimator.Init(map, node, level) loads it.
std::string LevelSkeleton(int mapId, int nodeId, int level) {
    // Map 3, node 2, level 1 gives "Animations/SkeletonData/Map3/2_1_SkeletonData". Buildings
    // refers to the level 1 path and Skeletons writes the file for each level, both through this
    // function, so the reference and the file cannot drift apart.
    return fmt::format("Animations/SkeletonData/Map{}/{}_{}_SkeletonData", mapId, nodeId, level);
}
// The attack map's view of a building and the marker of where its aim shows.
constexpr const char* kAttackViewType = "AttackMapNodeView";
// One text in three roles: the member read from the building's description, the field of the
// attack view, and the name of the marker object that field points to.
constexpr const char* kAttackSpot = "AttackSpot";
// A building's coin pile on the steal board: its object and sprite (its place is kStealCoinsAt).
constexpr const char* kStealCoins = "StealCoins";
// Sprite looks this name up in the board's own atlas, not in the atlas of the level looks.
constexpr const char* kStealCoinsSprite = "steal_coin_pile";

// Folds case byte by byte, so that "extraLooks" can match a part's name in any case. The cast to
// unsigned char is needed because tolower is undefined for negative values other than EOF, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// 180 divided by pi; turns the result of atan2 into the degrees that "rotation" is written in.
constexpr double kDegreesPerRadian = 57.295779513082320876798;

// Coordinates are kept to a tenth of a millimetre, so the text does not depend on float noise.
double Round(double v) {
    // Keeps four decimals: 1.23456 becomes 1.2346. Angles, durations, forces and masses go through
    // here too, not just coordinates.
    double r = std::round(v * 1e4) / 1e4;
    // Turns negative zero into plain zero: -0.00003 rounds to -0.0, which would be written as
    // "-0.0" and make two equal boards differ as text.
    return r == 0 ? 0 : r;
}

// The two-number form, used for sizes, offsets, anchors and collider points.
Out Vec(double x, double y) { return Out::array({Round(x), Round(y)}); }
// The three-number form with z at 0, used for object positions and for the ball's spawn points.
Out Vec3(double x, double y) { return Out::array({Round(x), Round(y), 0}); }

// Also carries things that are not places. Sizes are read into it as width and height, and ranges
// as low in x and high in y, so "y->x" in Drain and Pockets means the lower end of the y range.
struct Point {
    double x = 0, y = 0;
};

// Where a building's coin pile stands: below its right side.
constexpr Point kStealCoinsAt{0.32, -0.3};

// Turns one description into one Board. Faults do not throw but collect in board_.problems, and
// reading goes on where it can, so that one run reports many of them. The parts share state
// (names, buildings, looks, paths) that earlier steps fill and later ones look up, so an instance
// serves a single Run followed by TidyContent.
class Expander {
public:
    // Keeps a reference, so the board must outlive the expander. The results are written straight
    // into it.
    explicit Expander(Board& board) : board_(board) {}

    // Picks the form of the description, reads the shared settings, then builds the child objects
    // in an order later steps rely on: buildings before whatever names a building, obstacles
    // before whatever names an obstacle. The board view comes last, since its fields hold the
    // paths of those objects. The documents are assembled when no step has reported a problem.
    void Run(const Json& d) {
        // The lookups with a default further down throw on anything but an object, so this is
        // settled first.
        if (!d.is_object()) {
            Problem("the description is not a JSON object");
            return;
        }
        // The key alone selects the dungeon form, whatever its value. A wrong value is then
        // reported as a bad table name and not as a board without a "map".
        if (d.contains("dungeon")) {
            RunDungeon(d);
            return;
        }
        // Set before the sections are checked, because the set of allowed sections, the root name
        // and the default view type depend on it.
        dailySpin_ = d.contains("dailySpin");
        if (dailySpin_ && !IsDailySpin(d)) return;
        // Every unknown section is reported and the run continues. The else belongs to the inner
        // if. "dungeon" itself cannot turn up here since it has already led to RunDungeon, so the
        // first test catches "flippers", "drain" and "ball".
        for (const auto& [key, _] : d.items())
            if (kDungeonOnlySections.contains(key))
                Problem("\"{}\" belongs to a dungeon table (\"dungeon\"), not to a map board", key);
            else if (!(dailySpin_ ? kDailySpinSections : kSections).contains(key))
                Problem("unknown section \"{}\"{}", key, dailySpin_ ? " of a daily-spin board" : "");
        if (dailySpin_) {
            board_.dailySpin = true;
            rootName_ = kDailySpinRoot;
        } else {
            // Int reports an absent or non-integer value by itself, so the extra message below is
            // for a whole number under 1. Without an id there is no root name, and every path
            // would be wrong, so the run stops here.
            auto map = Int(d, "map", "the description");
            if (!map || *map < 1) {
                if (map) Problem("\"map\" must be a positive map id");
                return;
            }
            board_.mapId = *map;
            // The root's name starts every object path in the document, for example
            // "Map3/Buildings/Node2". It has to be set before any part is built.
            rootName_ = fmt::format("Map{}", *map);
        }
        // Map 3 gives "Prefabs/World/Map/Map3"; the daily-spin board gives
        // "Prefabs/World/Map/DailySpinMap".
        board_.prefab = "Prefabs/World/Map/" + rootName_;
        atlas_ = d.value("atlas", std::string("map_atlas"));
        // Read after atlas_, which is its fallback: a description without "looksAtlas" takes the
        // level looks from the board's atlas.
        looksAtlas_ = d.value("looksAtlas", atlas_);
        // Must come before the walls, pegs, dividers and colliders, since Material looks names up
        // in what this stores.
        ReadMaterials(d);
        if (d.contains("defaults")) {
            const Json& defaults = d["defaults"];
            if (defaults.is_object()) {
                // Taken over without a check. WithDefaults ignores a value that is not an object,
                // and unknown members in it are reported with each building that inherits them.
                if (defaults.contains("building")) buildingDefaults_ = defaults["building"];
                if (defaults.contains("obstacle")) obstacleDefaults_ = defaults["obstacle"];
            } else {
                Problem("\"defaults\" must be an object");
            }
        }

        Out root = Object(rootName_);
        Out children = Out::array();
        // The decorations are collected a second time for the attack map, which shows the same
        // pictures as the board.
        Out attackChildren = Out::array();
        for (const Json& item : List(d, "decorations")) {
            children.push_back(Decoration(item, "decorations"));
            // Copies the finished object; calling Decoration again would report each of its
            // problems twice.
            attackChildren.push_back(children.back());
        }
        // Has to run before Buildings and Obstacles, which choose between written looks and the
        // generic skeleton by whether looks_ is set.
        ReadLooks(d);
        Out walls = Object("Walls");
        int index = 0;
        for (const Json& wall : List(d, "walls")) walls["children"].push_back(Wall(wall, index++));
        children.push_back(std::move(walls));
        // "Pegs" and "Dividers" are added even when the description has none, as objects with just
        // a name once Tidy has dropped their empty lists.
        children.push_back(Pegs(d));
        children.push_back(Dividers(d));
        Pockets(d, children);
        if (dailySpin_) {
            Bumpers(d, children);
            Balancing(d, children);
        } else {
            // Fills board_.buildings, which the moving groups, pirates, toggle groups,
            // "DungeonMesh" and the view's NodeViewList all read, and fills walkerPaths_,
            // spawnParts_ and cows_ for the steps below.
            Buildings(d, children);
        }
        Obstacles(d, children);
        // A building may name its cow before any obstacle has been read, so the check waits until
        // Obstacles has collected the names.
        for (const auto& [cow, where] : cows_)
            if (!obstacleNames_.contains(cow)) Problem("{}: no obstacle is named \"{}\"", where, cow);
        // Collects the paths of the moving groups, the moving obstacles, the pirates and then the
        // walkers under one object, which is left out when it stays empty. The names of these
        // paths are built from their owners' names.
        Out paths = Object("Paths");
        Out movingNodes = MovingGroups(d, paths);
        Out movingObstacles = MovingObstacles(d, paths);
        Out pirates = Pirates(d, paths);
        for (auto& path : walkerPaths_) paths["children"].push_back(std::move(path));
        if (!paths["children"].empty()) children.push_back(std::move(paths));
        // Filled while the buildings were read. A board without spawn buildings gets neither
        // object.
        for (const char* part : {"Collectibles", "SpawnSpots"})
            if (!spawnParts_[part]["children"].empty()) children.push_back(std::move(spawnParts_[part]));
        Out toggleGroups = ToggleGroups(d);
        // Scenery is copied as it stands, with "@" paths resolved, and follows the generated parts
        // in the child list.
        for (const Json& item : List(d, "scenery")) {
            if (!item.is_object()) {
                Problem("\"scenery\": an object is {{\"name\", \"components\", \"children\"}}");
                continue;
            }
            children.push_back(Resolve(item));
        }
        std::optional<std::string> cover;
        // A cover without a "color" starts as 0, 0, 0, 0, which is fully transparent. Its name is
        // passed in, so it overrides a "name" in the description, because the path stored for the
        // view must match.
        if (d.contains("BlackCover")) {
            Out item = Decoration(d["BlackCover"], "BlackCover", "BlackCover", order::kCover,
                                  std::array<double, 4>{0, 0, 0, 0});
            children.push_back(std::move(item));
            cover = rootName_ + "/BlackCover";
        }

        Out view = {{"type", d.value("view", std::string(dailySpin_ ? kDailySpinRoot : "MapView"))}};
        // The fallback of -12 is reached when the member has the wrong type. That has been
        // reported by then, so the value does not end up in a finished board.
        if (d.contains("Gravity")) view["Gravity"] = Number(d, "Gravity", "the description").value_or(-12);
        if (cover) view["BlackCover"] = *cover;
        if (!movingNodes.empty()) view["MovingNodeConfigList"] = std::move(movingNodes);
        if (!pirates.empty()) view["PirateConfigList"] = std::move(pirates);
        // An optional member: without it the field is left out of the view altogether.
        if (auto interval = Int(d, "CartRewardInterval", "the description", false)) view["CartRewardInterval"] = *interval;
        Out nodeViews = Out::array();
        // Lists the buildings in the order of the description, the order in which Buildings
        // appended them. The same order holds for the attack map's list.
        for (const auto& b : board_.buildings) nodeViews.push_back(rootName_ + "/Buildings/" + b.name);
        if (!dailySpin_) view["NodeViewList"] = std::move(nodeViews);
        // Holds the fields set by Bumpers and Balancing. On a map board neither runs, so this loop
        // adds nothing.
        for (auto& [field, value] : dailySpinFields_.items()) view[field] = std::move(value);
        if (!movingObstacles.empty()) view["MovingObstacleConfigList"] = std::move(movingObstacles);
        if (!toggleGroups.empty()) view["GroupToggleNodeConfigList"] = std::move(toggleGroups);
        view["MapBottomContainer"] = rootName_ + "/MapBottomContainer";
        // Written under the same flag by which Pockets attached the object, so the path does not
        // point to an object that was left out.
        if (hasOtherBottom_) view["OtherBottomContainer"] = rootName_ + "/OtherBottomContainer";
        // Applied after the generated fields, so a field given here replaces a generated one of
        // the same name.
        if (d.contains("viewFields")) {
            if (!d["viewFields"].is_object())
                Problem("\"viewFields\" must be an object of fields of the board view");
            else
                for (const auto& [key, value] : d["viewFields"].items()) view[key] = Resolve(value);
        }
        root["components"].push_back(std::move(view));
        root["children"] = std::move(children);
        // With a problem on record no document is built. The problems stay in the board for the
        // caller, and Expand clears what had been collected up to then.
        if (!board_.problems.empty()) return;
        board_.content = Out{{"objects", Out::array({std::move(root)})}};
        // Runs after the check for problems and uses up the attack buildings collected by
        // Buildings. The daily-spin board has no attack map.
        if (!dailySpin_) AttackMap(std::move(attackChildren));
    }

private:
    // ---- the dungeon form ----

    inline static const std::set<std::string> kDungeonSections{
        "dungeon", "view", "atlas", "materials", "walls", "pegs", "decorations", "scenery", "viewFields",
        "flippers", "drain", "ball"};
    // Used by Run to give a more helpful message than "unknown section" when one of these appears
    // on a map or daily-spin board.
    inline static const std::set<std::string> kDungeonOnlySections{"dungeon", "flippers", "drain", "ball"};

    // A dungeon table: the walls, pegs and pictures of a board, the flipper rig, the drain and the ball's
    // spawn points and appear effect, with the controller's references filled in.
    void RunDungeon(const Json& d) {
        // Each key ends in one of three cases: known here, known to a map board (named as such),
        // or unknown altogether. As in Run, the loop reports them all before anything is built.
        for (const auto& [key, _] : d.items())
            if (kDungeonSections.contains(key)) continue;
            else if (kSections.contains(key))
                Problem("\"{}\" belongs to a map board, not to a dungeon table", key);
            else
                Problem("unknown section \"{}\"", key);
        // An empty name is refused because the root object and the prefab file are named after it.
        if (!d["dungeon"].is_string() || d["dungeon"].get<std::string>().empty()) {
            Problem("\"dungeon\" must name the table");
            return;
        }
        // A table "Ice" gets the root object "IceTable" and the prefab
        // "Prefabs/World/Dungeon/IceTable".
        board_.dungeon = d["dungeon"].get<std::string>();
        rootName_ = board_.dungeon + "Table";
        board_.prefab = "Prefabs/World/Dungeon/" + rootName_;
        atlas_ = d.value("atlas", std::string("dungeon_atlas"));
        // Before the walls, pegs and flippers, which look their materials up by name.
        ReadMaterials(d);

        Out root = Object(rootName_);
        Out children = Out::array();
        for (const Json& item : List(d, "decorations")) children.push_back(Decoration(item, "decorations"));
        Out walls = Object("Walls");
        int index = 0;
        for (const Json& wall : List(d, "walls")) walls["children"].push_back(Wall(wall, index++));
        children.push_back(std::move(walls));
        children.push_back(Pegs(d));
        for (const Json& item : List(d, "scenery")) {
            if (!item.is_object()) {
                Problem("\"scenery\": an object is {{\"name\", \"components\", \"children\"}}");
                continue;
            }
            children.push_back(Resolve(item));
        }

        // Created ahead of the parts because Flippers and Ball write the paths of their objects
        // into it as they go.
        Out view = {{"type", d.value("view", std::string("DungeonControllerView"))}};
        Flippers(d, children, view);
        Drain(d, children);
        Ball(d, children, view);
        // Comes after Flippers and Ball, so a field given here wins over one they have filled in.
        if (d.contains("viewFields")) {
            if (!d["viewFields"].is_object())
                Problem("\"viewFields\" must be an object of fields of the table view");
            else
                for (const auto& [key, value] : d["viewFields"].items()) view[key] = Resolve(value);
        }
        root["components"].push_back(std::move(view));
        root["children"] = std::move(children);
        // As in Run, no document is built once a problem has been reported.
        if (!board_.problems.empty()) return;
        board_.content = Out{{"objects", Out::array({std::move(root)})}};
    }

    // "flippers": one left and one right bar, each a dynamic polygon hinged to a static pivot body at
    // its pivot, lying `rest` degrees below the horizontal, its motor on and its limits from that pose
    // to `swing` degrees up (mirrored on the right); the view's LeftFlipper/RightFlipper and their
    // sprites name them.
    void Flippers(const Json& d, Out& children, Out& view) {
        Out flippers = Object("Flippers");
        // Filled as soon as the side is known, before the numbers are read. A flipper with a bad
        // number is therefore reported for that number and not also as an absent side.
        std::set<std::string> sides;
        int i = 0;
        for (const Json& j : List(d, "flippers")) {
            std::string where = fmt::format("flippers[{}]", i++);
            CheckMembers(j, where,
                         {"side", "pivot", "length", "width", "swing", "rest", "maxMotorTorque", "mass", "sprite",
                          "color", "material", "layer"});
            // CheckMembers has reported the wrong type by now; this test keeps the reads below off
            // a value that is not an object.
            if (!j.is_object()) continue;
            const std::string side = j.value("side", std::string());
            if (side != "left" && side != "right") {
                Problem("{}: \"side\" is \"left\" or \"right\"", where);
                continue;
            }
            where = fmt::format("flippers[{}] ({})", i - 1, side);
            // A second flipper of the same side is reported but still read, so that its other
            // faults show up in the same run.
            if (!sides.insert(side).second) Problem("{}: another flipper has this side", where);
            // All values are read before any of them is tested, so one run names every absent
            // number of the flipper.
            auto pivot = PointAt(j, "pivot", where);
            auto length = Number(j, "length", where), width = Number(j, "width", where);
            auto swing = Number(j, "swing", where), torque = Number(j, "maxMotorTorque", where);
            const double rest = Number(j, "rest", where, false).value_or(30);
            const double mass = Number(j, "mass", where, false).value_or(1);
            const int layer = Int(j, "layer", where, false).value_or(0);
            // Unlike "rest", "mass" and "layer", which have defaults, these five are needed to
            // build the bar at all.
            if (!pivot || !length || !width || !swing || !torque) continue;
            if (*length <= 0 || *width <= 0 || *width >= *length) {
                Problem("{}: \"length\" and \"width\" must be above 0, the width below the length", where);
                continue;
            }
            // This and the next two checks report without skipping the bar. The geometry can still
            // be computed, and the problem already keeps the document from being written.
            if (*swing <= 0 || *swing >= 180) Problem("{}: \"swing\" must lie between 0 and 180 degrees", where);
            if (*torque <= 0 || mass <= 0) Problem("{}: \"maxMotorTorque\" and \"mass\" must be above 0", where);
            if (layer < 0 || layer > 31) Problem("{}: \"layer\" is a physics layer, 0 to 31", where);
            const bool left = side == "left";
            // Mirrors the bar: 1 makes it reach along +x from its pivot on the left, -1 along -x
            // on the right.
            const double sign = left ? 1 : -1;
            const std::string name = left ? "LeftFlipper" : "RightFlipper";
            const std::string path = rootName_ + "/Flippers/" + name;
            // The object name doubles as the name of the view's field, so renaming one side of
            // this line breaks the other.
            view[name] = path;

            Out pivotBody = Object(name + "Pivot");
            // Pivot and bar stand at the same point. That is what lets the hinge use the anchor
            // (0, 0) on the bar.
            pivotBody["position"] = Vec3(pivot->x, pivot->y);
            // By Unity's numbering, body type 2 is the static pivot and the 0 further down is the
            // dynamic bar.
            pivotBody["components"].push_back({{"type", "Rigidbody2D"}, {"bodyType", 2}});
            Out bar = Object(name);
            bar["position"] = Vec3(pivot->x, pivot->y);
            // With a rest of 30 the left bar is turned by -30 degrees and the right one by 30.
            // Since the right bar points along -x, both tips end up below their pivots.
            bar["rotation"] = Round(-sign * rest);
            // A tapered bar from the pivot along the side's x, its ends capped.
            const double w = *width, l = *length;
            // For a length of 1.2 and a width of 0.4 the corners are (-0.2, 0), (0, -0.2), (1.2,
            // -0.1), (1.3, 0), (1.2, 0.1) and (0, 0.2): full width at the pivot, half of it at the
            // tip, with a point beyond each end. The whole bar is thus 1.5 long.
            std::vector<Point> outline{{-w / 2, 0}, {0, -w / 2}, {l, -w / 4}, {l + w / 4, 0}, {l, w / 4}, {0, w / 2}};
            if (!left) std::reverse(outline.begin(), outline.end());  // mirrored, still counter-clockwise
            Out points = Out::array();
            for (const Point& p : outline) points.push_back(Vec(sign * p.x, p.y));
            Out polygon = {{"type", "PolygonCollider2D"}, {"points", std::move(points)}};
            if (auto m = Material(j, where)) polygon["material"] = *m;
            // Gravity scale and angular drag are 0, so neither weight nor damping turns the bar;
            // its motion comes from the hinge motor and from what hits it.
            bar["components"].push_back(
                {{"type", "Rigidbody2D"}, {"bodyType", 0}, {"mass", Round(mass)}, {"angularDrag", 0}, {"gravityScale", 0}});
            bar["components"].push_back(std::move(polygon));
            // The angles count from the resting pose. A swing of 60 allows 0 to 60 on the left and
            // -60 to 0 on the right, because turning the right bar's tip upwards is a negative
            // rotation.
            const Out limits = left ? Out{{"min", 0}, {"max", Round(*swing)}} : Out{{"min", Round(-*swing)}, {"max", 0}};
            // The motor is on with a target speed of 0, so it resists turning with up to the given
            // torque until a speed is set.
            bar["components"].push_back({{"type", "HingeJoint2D"},
                                         {"connectedBody", rootName_ + "/Flippers/" + name + "Pivot"},
                                         {"anchor", Vec(0, 0)},
                                         {"useMotor", true},
                                         {"motor", {{"motorSpeed", 0}, {"maxMotorTorque", Round(*torque)}}},
                                         {"useLimits", true},
                                         {"limits", limits}});
            if (!j.contains("sprite") || !j["sprite"].is_string()) {
                Problem("{}: \"sprite\" is missing", where);
            } else {
                Out picture = Object("Sprite");
                // The outline runs from -w/2 to l + w/4, so its middle lies at (l - w/4) / 2 and
                // it spans l + 3w/4. With 1.2 and 0.4 the picture is centred at 0.55 and 1.5 wide,
                // covering -0.2 to 1.3 exactly like the collider.
                picture["position"] = Vec3(sign * (l - w / 4) / 2, 0);
                picture["components"].push_back(
                    Sprite(j["sprite"].get<std::string>(), l + w * 3 / 4, w, order::kFlipper, ColorOf(j, where)));
                bar["children"].push_back(std::move(picture));
                // Gives "LeftFlipperSprite" or "RightFlipperSprite", set just when the picture
                // object exists.
                view[name + "Sprite"] = path + "/Sprite";
            }
            // Layer 0 is left unwritten. Another layer goes on both bodies, since the pivot and
            // the bar are siblings and neither would pass it to the other.
            if (layer != 0) {
                pivotBody["layer"] = layer;
                bar["layer"] = layer;
            }
            flippers["children"].push_back(std::move(pivotBody));
            flippers["children"].push_back(std::move(bar));
        }
        // Both sides are required. Together with the duplicate check above this means exactly one
        // flipper each in a table without problems.
        for (const char* side : {"left", "right"})
            if (!sides.contains(side)) Problem("\"flippers\" needs a {} flipper", side);
        children.push_back(std::move(flippers));
    }

    // "drain": {"x": [left, right], "y": [low, high]}: the trigger box of DungeonBottomZone, with its
    // picture when it names a sprite.
    void Drain(const Json& d, Out& children) {
        // The drain is required: a table without one is reported and gets no document.
        if (!d.contains("drain")) {
            Problem("the table has no \"drain\"");
            return;
        }
        const Json& j = d["drain"];
        CheckMembers(j, "drain", {"x", "y", "sprite", "color"});
        if (!j.is_object()) return;
        // Both members are ranges read as points, with low in x and high in y.
        auto x = PointAt(j, "x", "drain"), y = PointAt(j, "y", "drain");
        if (!x || !y) return;
        // Equal ends are refused too, since the box would have no width or no height.
        if (x->y <= x->x || y->y <= y->x) {
            Problem("drain: \"x\" and \"y\" are [low, high] ranges");
            return;
        }
        Out drain = Object("Drain");
        // The box collider is centred on its object, so a range becomes a middle and a size. With
        // "x" [-2, 2] and "y" [-6, -5] the object stands at (0, -5.5) and the box measures 4 by 1.
        drain["position"] = Vec3((x->x + x->y) / 2, (y->x + y->y) / 2);
        drain["components"].push_back(
            {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", Vec(x->y - x->x, y->y - y->x)}});
        // On the same object as the trigger box, so that the zone belongs to that collider.
        drain["components"].push_back({{"type", "DungeonBottomZone"}});
        if (j.contains("sprite")) {
            if (!j["sprite"].is_string())
                Problem("drain: \"sprite\" names a sprite");
            else
                drain["components"].push_back(Sprite(j["sprite"].get<std::string>(), x->y - x->x, y->y - y->x,
                                                     order::kDecoration + 1, ColorOf(j, "drain")));
        }
        children.push_back(std::move(drain));
    }

    // "ball": {"initial": [x, y], "respawn": [x, y], "appear": {"sprite", "size", "skeleton"}}: the spawn
    // points, the container "Balls" the ball is made under and the appear effect "BallAppear".
    void Ball(const Json& d, Out& children, Out& view) {
        if (!d.contains("ball")) {
            Problem("the table has no \"ball\"");
            return;
        }
        const Json& j = d["ball"];
        CheckMembers(j, "ball", {"initial", "respawn", "appear"});
        if (!j.is_object()) return;
        // Both points are read before either is used, so both can be reported in one run. Each one
        // is written to the view on its own below.
        auto initial = PointAt(j, "initial", "ball"), respawn = PointAt(j, "respawn", "ball");
        // An empty container. The view gets its path, and as an object with no lists left after
        // Tidy it is written as a bare name.
        children.push_back(Object("Balls"));
        view["DungeonContainer"] = rootName_ + "/Balls";
        if (initial) view["BallInitialPosition"] = Vec3(initial->x, initial->y);
        if (respawn) view["BallRespawnPosition"] = Vec3(respawn->x, respawn->y);
        if (!j.contains("appear")) {
            Problem("ball: \"appear\" is missing");
            return;
        }
        const Json& a = j["appear"];
        CheckMembers(a, "ball appear", {"sprite", "size", "skeleton"});
        if (!a.is_object()) return;
        Out appear = Object("BallAppear");
        // The effect stands at the ball's first spawn point, not at the respawn point.
        if (initial) appear["position"] = Vec3(initial->x, initial->y);
        appear["components"].push_back({{"type", "TransitionAnimator"}});
        if (!a.contains("skeleton") || !a["skeleton"].is_string())
            Problem("ball appear: \"skeleton\" names the effect's skeleton data");
        else
            appear["components"].push_back({{"type", "WorldSkeletonComponent"},
                                            {"skeletonDataPath", a["skeleton"]},
                                            {"sortingOrder", order::kAppear}});
        // Read ahead of the sprite test, so that a bad size is reported even when the sprite is
        // absent as well.
        auto size = PointAt(a, "size", "ball appear");
        if (!a.contains("sprite") || !a["sprite"].is_string())
            Problem("ball appear: \"sprite\" is missing");
        else if (size)
            appear["components"].push_back(Sprite(a["sprite"].get<std::string>(), size->x, size->y, order::kAppear));
        children.push_back(std::move(appear));
        // Reached even if the effect's own members had faults; those are on record, and the table
        // is then not written.
        view["DungeonBallAppear"] = rootName_ + "/BallAppear";
    }

    // The members of a daily-spin board: those of a map board without its buildings and what goes with
    // them, and its own bumpers and balancing layouts.
    inline static const std::set<std::string> kDailySpinSections{
        "dailySpin", "view", "atlas", "Gravity", "materials", "decorations", "walls", "pegs", "dividers", "pockets",
        "bumpers", "balancing", "viewFields", "scenery"};
    // Serves both as the name of the root object and as the default type of the board's view,
    // which is why Run uses it in two places.
    static constexpr const char* kDailySpinRoot = "DailySpinMap";
    // The name of the object that holds the bumpers, and part of the path of each entry in
    // DailySpinNodeList.
    static constexpr const char* kNodeContainer = "NodeContainer";
    static constexpr const char* kBumperType = "DailySpinNode";
    // The number of lists "balancing" must hold; another number is reported, though the lists that
    // are there are still checked.
    static constexpr std::size_t kBalancingGroups = 3;

    // The sections of a map board. A new section must be added here, or Run reports it as unknown;
    // the daily-spin and dungeon forms have sets of their own.
    inline static const std::set<std::string> kSections{
        "map",   "view", "atlas",    "Gravity", "materials", "defaults",     "decorations", "BlackCover",
        "walls", "pegs", "dividers", "pockets", "buildings", "movingGroups", "obstacles",   "movingObstacles",
        "toggleGroups", "looks", "looksAtlas", "pirates", "CartRewardInterval", "viewFields", "scenery"};

    // Collects one message and returns, so callers must themselves skip whatever they cannot
    // build. The pattern is an fmt format string, so a literal brace in a message has to be
    // doubled, as in "{{\"circle\": r}}".
    template <class... A>
    void Problem(fmt::format_string<A...> pattern, A&&... args) {
        board_.problems.push_back(fmt::format(pattern, std::forward<A>(args)...));
    }

    // ---- reading ----

    static const Json& Empty() {
        // One shared empty array, so that List can return a reference in the absent case too and
        // callers can loop without a test.
        static const Json empty = Json::array();
        return empty;
    }

    // For top-level sections, whose messages carry no location in front.
    const Json& List(const Json& d, const char* key) { return List(d, key, {}); }
    // An absent list counts as empty and is not a problem; a present one of another type is
    // reported and then treated as empty. The result refers into `d`, which must therefore live as
    // long as the loop over it.
    const Json& List(const Json& d, const char* key, const std::string& where) {
        if (!d.is_object() || !d.contains(key)) return Empty();
        if (!d[key].is_array()) {
            if (where.empty())
                Problem("\"{}\" must be a list", key);
            else
                Problem("{}: \"{}\" must be a list", where, key);
            return Empty();
        }
        return d[key];
    }

    // The member `key` of `j` as a T: a number, a whole number or a boolean.
    template <class T>
    std::optional<T> Value(const Json& j, const char* key, const std::string& where, bool required) {
        // Absence is reported just for required members. An empty result by itself thus does not
        // tell a caller whether a problem was recorded.
        if (!j.contains(key)) {
            if (required) Problem("{}: \"{}\" is missing", where, key);
            return std::nullopt;
        }
        const Json& v = j[key];
        // Whole numbers are strict: 3 passes as an int but 3.0 does not, as JSON stores it as a
        // floating-point number. For a double, both forms are accepted.
        bool ok = std::is_same_v<T, bool> ? v.is_boolean()
                  : std::is_integral_v<T> ? v.is_number_integer()
                                          : v.is_number();
        if (!ok) {
            Problem("{}: \"{}\" must be {}", where, key,
                    std::is_same_v<T, bool> ? "true or false"
                    : std::is_integral_v<T> ? "a whole number"
                                            : "a number");
            return std::nullopt;
        }
        return v.get<T>();
    }
    std::optional<double> Number(const Json& j, const char* key, const std::string& where, bool required = true) {
        return Value<double>(j, key, where, required);
    }
    std::optional<int> Int(const Json& j, const char* key, const std::string& where, bool required = true) {
        return Value<int>(j, key, where, required);
    }
    // Has no `required` parameter: an absent flag is accepted silently everywhere, and callers
    // decide what that means.
    std::optional<bool> Bool(const Json& j, const char* key, const std::string& where) {
        return Value<bool>(j, key, where, false);
    }

    // Takes exactly two numbers; an array of three is refused, not cut short.
    std::optional<Point> PointOf(const Json& j, const std::string& where) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            Problem("{}: a point is [x, y]", where);
            return std::nullopt;
        }
        return Point{j[0].get<double>(), j[1].get<double>()};
    }

    // Used for any pair of numbers: places, sizes and [low, high] ranges. Whether the two values
    // make sense is left to the caller.
    std::optional<Point> PointAt(const Json& j, const char* key, const std::string& where, bool required = true) {
        if (!j.contains(key)) {
            if (required) Problem("{}: \"{}\" is missing", where, key);
            return std::nullopt;
        }
        // The member's name is added to the location, so a fault reads like: drain: "x": a point
        // is [x, y].
        return PointOf(j[key], fmt::format("{}: \"{}\"", where, key));
    }

    // Returns the points that could be read. After a fault the list may be shorter than `least`,
    // even empty, so callers must cope with fewer points than they asked for.
    std::vector<Point> Points(const Json& j, const char* key, const std::string& where, std::size_t least) {
        std::vector<Point> points;
        // An absent member, one that is not a list and a list that is too short all get the same
        // message.
        if (!j.contains(key) || !j[key].is_array() || j[key].size() < least) {
            Problem("{}: \"{}\" needs a list of at least {} points", where, key, least);
            return points;
        }
        for (std::size_t i = 0; i < j[key].size(); ++i)
            if (auto p = PointOf(j[key][i], fmt::format("{}: \"{}\"[{}]", where, key, i))) points.push_back(*p);
        return points;
    }

    void ReadMaterials(const Json& d) {
        if (!d.contains("materials")) return;
        if (!d["materials"].is_object()) {
            Problem("\"materials\" must be an object of named materials");
            return;
        }
        for (const auto& [name, m] : d["materials"].items()) {
            std::string where = fmt::format("materials.{}", name);
            if (!m.is_object()) {
                Problem("{}: a material is {{\"friction\": f, \"bounciness\": b}}", where);
                continue;
            }
            Out material = Out::object();
            // Neither member is required. Just the ones given are stored, so a material can set
            // friction and leave bounciness out.
            for (const auto& [key, _] : m.items()) {
                if (key != "friction" && key != "bounciness") {
                    Problem("{}: unknown member \"{}\"", where, key);
                    continue;
                }
                if (auto v = Number(m, key.c_str(), where)) material[key] = Round(*v);
            }
            // Stored even if one of its members was faulty, so that the parts using it are not
            // reported for an unknown material on top.
            materials_[name] = std::move(material);
        }
    }

    // The material named by `j`'s "material", or none.
    std::optional<Out> Material(const Json& j, const std::string& where) {
        // Without the member there is no material and no problem, and the collider is written
        // without one. The result is a copy, so callers may move or change it.
        if (!j.contains("material")) return std::nullopt;
        if (!j["material"].is_string()) {
            Problem("{}: \"material\" names a material of \"materials\"", where);
            return std::nullopt;
        }
        auto it = materials_.find(j["material"].get<std::string>());
        if (it == materials_.end()) {
            Problem("{}: unknown material \"{}\"", where, j["material"].get<std::string>());
            return std::nullopt;
        }
        return it->second;
    }

    // The item with the defaults of its kind under it.
    static Json WithDefaults(const Json& item, const Json& defaults) {
        // Something that is not an object is handed back unchanged, so that the caller reports it
        // in its own words.
        if (!item.is_object() || !defaults.is_object()) return item;
        // Merges at the top level only: a member of the item replaces the default's as a whole.
        // With a default collider {"circle": 0.5, "material": "rubber"} and an item collider
        // {"circle": 0.3}, the result has no material.
        Json merged = defaults;
        for (const auto& [key, value] : item.items()) merged[key] = value;
        return merged;
    }

    // Reports but cannot stop its caller, so callers still test the type before they read members.
    // A spelling mistake is caught here, since a mistyped optional member would otherwise be
    // ignored silently.
    void CheckMembers(const Json& j, const std::string& where, const std::set<std::string>& known) {
        if (!j.is_object()) {
            Problem("{}: must be an object", where);
            return;
        }
        for (const auto& [key, _] : j.items())
            if (!known.contains(key)) Problem("{}: unknown member \"{}\"", where, key);
    }

    // ---- writing ----

    static Out Object(const std::string& name) {
        // Both lists are created empty so that code can append to them without a test. TidyContent
        // drops the ones that stay empty.
        return Out{{"name", name}, {"components", Out::array()}, {"children", Out::array()}};
    }

    // The object with its empty lists dropped and its members in the loader's usual order.
    static Out Tidy(Out o) {
        // Rebuilds the object from a fixed list of keys. A member that is not in this list is not
        // carried over, also for scenery copied from the description, so a new object member has
        // to be added here to reach the output.
        Out t = Out::object();
        for (const char* key : {"name", "active", "layer", "position", "rotation", "scale", "components", "children"}) {
            if (!o.contains(key)) continue;
            if ((o[key].is_array() && o[key].empty())) continue;
            // Goes down through the children alone. Empty lists inside a component, such as an
            // empty NodeViewList, are kept.
            if (o[key].is_array() && std::string(key) == "children")
                for (auto& child : o[key]) child = Tidy(std::move(child));
            t[key] = std::move(o[key]);
        }
        return t;
    }

    Out Sprite(const std::string& sprite, double w, double h, int sortingOrder,
               std::optional<std::array<double, 4>> color = std::nullopt) const {
        // Uses the board's atlas for each sprite; Look replaces the atlas afterwards where a level
        // look needs another one.
        Out s = {{"type", "SpriteRenderer"}, {"sortingOrder", sortingOrder}, {"atlas", atlas_}, {"spriteName", sprite}};
        // Written only when a colour is given, and passed on unrounded, unlike the size.
        if (color) s["color"] = Out::array({(*color)[0], (*color)[1], (*color)[2], (*color)[3]});
        s["size"] = Vec(w, h);
        return s;
    }

    std::optional<std::array<double, 4>> ColorOf(const Json& j, const std::string& where) {
        // No colour is the normal case and is no problem. A present one needs all four numbers;
        // alpha has no default.
        if (!j.contains("color")) return std::nullopt;
        const Json& c = j["color"];
        if (!c.is_array() || c.size() != 4) {
            Problem("{}: \"color\" is [r, g, b, a]", where);
            return std::nullopt;
        }
        std::array<double, 4> rgba{};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!c[i].is_number()) {
                Problem("{}: \"color\" is [r, g, b, a]", where);
                return std::nullopt;
            }
            rgba[i] = c[i].get<double>();
        }
        return rgba;
    }

    // A picture of the board: {"name", "sprite", "at", "size", "rotation", "order", "color"}.
    Out Decoration(const Json& j, const std::string& section, std::string name = {},
                   int defaultOrder = order::kDecoration,
                   std::optional<std::array<double, 4>> defaultColor = std::nullopt) {
        std::string where = section;
        CheckMembers(j, where, {"name", "sprite", "at", "size", "rotation", "order", "color"});
        // The caller appends the result in any case, so a placeholder object is returned; the
        // problem on record keeps it out of a finished document.
        if (!j.is_object()) return Object("Decoration");
        // A name passed in wins over the description's own, which is how the cover keeps the name
        // its path relies on.
        if (name.empty()) name = j.value("name", std::string("Decoration"));
        where = fmt::format("{} ({})", section, name);
        Out o = Object(name);
        // A picture without "at" stands at the board's origin, whereas its size has no default and
        // is required.
        Point at = PointAt(j, "at", where, false).value_or(Point{});
        o["position"] = Vec3(at.x, at.y);
        if (auto r = Number(j, "rotation", where, false)) o["rotation"] = Round(*r);
        auto size = PointAt(j, "size", where);
        if (!j.contains("sprite") || !j["sprite"].is_string()) Problem("{}: \"sprite\" is missing", where);
        int sortingOrder = Int(j, "order", where, false).value_or(defaultOrder);
        auto color = ColorOf(j, where);
        // The description's colour goes first, then the default of the caller; with neither, no
        // colour is written.
        if (size && j.contains("sprite") && j["sprite"].is_string())
            o["components"].push_back(
                Sprite(j["sprite"].get<std::string>(), size->x, size->y, sortingOrder, color ? color : defaultColor));
        return o;
    }

    // A wall: an open chain of segments, each drawn as a bar of the wall's thickness.
    Out Wall(const Json& j, int index) {
        std::string where = fmt::format("walls[{}]", index);
        // Walls without a name are counted from 1, so walls[0] becomes "Wall1" while the messages
        // keep the index of the list.
        std::string name = j.is_object() ? j.value("name", fmt::format("Wall{}", index + 1)) : "Wall";
        where = fmt::format("walls[{}] ({})", index, name);
        CheckMembers(j, where, {"name", "points", "material", "thickness", "sprite", "color"});
        Out o = Object(name);
        if (!j.is_object()) return o;
        std::vector<Point> points = Points(j, "points", where, 2);
        // The wall object gets no position, so the points of the edge are in the coordinates of
        // the board itself.
        Out edge = {{"type", "EdgeCollider2D"}};
        if (auto m = Material(j, where)) edge["material"] = *m;
        Out pts = Out::array();
        for (const Point& p : points) pts.push_back(Vec(p.x, p.y));
        edge["points"] = std::move(pts);
        o["components"].push_back(std::move(edge));
        // A wall without a sprite is a collider and nothing more, and then "thickness" is not
        // asked for.
        if (!j.contains("sprite")) return o;
        double thickness = Number(j, "thickness", where).value_or(0.1);
        auto color = ColorOf(j, where);
        // The segment from (0, 0) to (3, 4) with thickness 0.2 is 5 long, so its bar stands at
        // (1.5, 2), is turned by 53.1301 degrees and measures 5.2 by 0.2. The extra thickness lets
        // each bar reach half a thickness past its ends, so neighbouring bars overlap at a corner
        // and leave no gap.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Point a = points[i], b = points[i + 1];
            double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
            Out segment = Object(fmt::format("Segment{}", i + 1));
            segment["position"] = Vec3((a.x + b.x) / 2, (a.y + b.y) / 2);
            double degrees = std::atan2(dy, dx) * kDegreesPerRadian;
            // Compared after rounding, so a wall that is level but for float noise gets no
            // rotation member.
            if (Round(degrees) != 0) segment["rotation"] = Round(degrees);
            segment["components"].push_back(
                Sprite(j["sprite"].get<std::string>(), length + thickness, thickness, order::kWall, color));
            o["children"].push_back(std::move(segment));
        }
        return o;
    }

    // A solid part at `at`: its collider with the material and, when `j` names a sprite, its picture of
    // `size`.
    Out Part(const std::string& name, Point at, Out collider, const std::optional<Out>& material, const Json& j,
             Point size, const std::optional<std::array<double, 4>>& color) const {
        Out o = Object(name);
        o["position"] = Vec3(at.x, at.y);
        // A material given here replaces one the collider already carries, as can happen with an
        // obstacle of a balancing layout.
        if (material) collider["material"] = *material;
        o["components"].push_back(std::move(collider));
        if (j.contains("sprite"))
            o["components"].push_back(Sprite(j["sprite"].get<std::string>(), size.x, size.y, order::kWall, color));
        return o;
    }

    // Pegs: groups of round pins sharing a radius, a material and a sprite.
    Out Pegs(const Json& d) {
        Out pegs = Object("Pegs");
        // The peg count runs on across the groups, which keeps the names unique: two groups of
        // three pegs give "Peg1" to "Peg6".
        int count = 0, group = 0;
        for (const Json& j : List(d, "pegs")) {
            std::string where = fmt::format("pegs[{}]", group++);
            CheckMembers(j, where, {"radius", "material", "sprite", "color", "at"});
            if (!j.is_object()) continue;
            // The fallback of 0.1 just lets the reading go on; an absent radius has been reported.
            double radius = Number(j, "radius", where).value_or(0.1);
            auto material = Material(j, where);
            auto color = ColorOf(j, where);
            // One peg per point. The picture is a square with the peg's diameter as its side, so
            // it matches the collider: radius 0.1 gives 0.2 by 0.2.
            for (const Point& p : Points(j, "at", where, 1))
                pegs["children"].push_back(Part(fmt::format("Peg{}", ++count), p,
                                                {{"type", "CircleCollider2D"}, {"radius", Round(radius)}}, material, j,
                                                {2 * radius, 2 * radius}, color));
        }
        return pegs;
    }

    // Dividers: upright bars between the pockets with a pointed top, so nothing rests on them.
    Out Dividers(const Json& d) {
        Out dividers = Object("Dividers");
        // As with the pegs, the count is not reset between groups, so "Divider1", "Divider2" and
        // so on stay unique.
        int count = 0, group = 0;
        for (const Json& j : List(d, "dividers")) {
            std::string where = fmt::format("dividers[{}]", group++);
            CheckMembers(j, where, {"x", "bottom", "top", "width", "material", "sprite", "color"});
            if (!j.is_object()) continue;
            double width = Number(j, "width", where).value_or(0.1);
            auto bottom = Number(j, "bottom", where), top = Number(j, "top", where);
            auto material = Material(j, where);
            auto color = ColorOf(j, where);
            if (!bottom || !top) continue;
            // The pointed cap takes up one width of the height. Asking for more than two widths
            // leaves an upright shaft longer than its cap and also rules out a "top" at or below
            // the "bottom".
            if (*top - *bottom <= 2 * width) {
                Problem("{}: \"top\" must lie above \"bottom\" by more than two widths", where);
                continue;
            }
            if (!j.contains("x") || !j["x"].is_array() || j["x"].empty()) {
                Problem("{}: \"x\" needs a list of positions", where);
                continue;
            }
            // Bottom -5, top -4 and width 0.2 give a half width of 0.1, a height of 1 and a middle
            // at -4.5. Around that middle the corners are (-0.1, -0.5), (0.1, -0.5), (0.1, 0.3),
            // (0, 0.5) and (-0.1, 0.3), counter-clockwise.
            double half = width / 2, height = *top - *bottom, mid = (*top + *bottom) / 2;
            // The dividers of a group differ in x alone; one bad position is reported and skipped
            // while the others are still built.
            for (const Json& x : j["x"]) {
                if (!x.is_number()) {
                    Problem("{}: \"x\" needs a list of positions", where);
                    continue;
                }
                // The cap rises one width over the shoulders: slopes of about 63 degrees.
                Out polygon = {{"type", "PolygonCollider2D"},
                               {"points", Out::array({Vec(-half, -height / 2), Vec(half, -height / 2),
                                                      Vec(half, height / 2 - width), Vec(0, height / 2),
                                                      Vec(-half, height / 2 - width)})}};
                dividers["children"].push_back(Part(fmt::format("Divider{}", ++count), {x.get<double>(), mid},
                                                    std::move(polygon), material, j, {width, height}, color));
            }
        }
        return dividers;
    }

    // The slot zones, and their looks in the two bottom parts.
    void Pockets(const Json& d, Out& children) {
        Out zones = Object("Pockets");
        Out bottom = Object("MapBottomContainer");
        Out other = Object("OtherBottomContainer");
        // The second set of looks starts switched off, so the board first shows the looks in
        // MapBottomContainer.
        other["active"] = false;
        int i = 0;
        for (const Json& j : List(d, "pockets")) {
            std::string where = fmt::format("pockets[{}]", i++);
            CheckMembers(j, where, {"Index", "x", "y", "look", "sprite", "frenzySprite"});
            if (!j.is_object()) continue;
            auto index = Int(j, "Index", where);
            auto x = PointAt(j, "x", where), y = PointAt(j, "y", where);
            if (!index || !x || !y) continue;
            where = fmt::format("pockets[{}] (Index {})", i - 1, *index);
            // Equal ends are refused as well, since the trigger box would have no area.
            if (x->y <= x->x || y->y <= y->x) {
                Problem("{}: \"x\" and \"y\" are [low, high] ranges", where);
                continue;
            }
            board_.pocketIndices.push_back(*index);
            Out zone = Object(fmt::format("Pocket{}", *index));
            // The zone becomes a middle and a size: "x" [1, 2] with "y" [-6, -5] stands at (1.5,
            // -5.5) and measures 1 by 1.
            zone["position"] = Vec3((x->x + x->y) / 2, (y->x + y->y) / 2);
            zone["components"].push_back(
                {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", Vec(x->y - x->x, y->y - y->x)}});
            // Index comes from the description and not from the position in the list, so
            // reordering the pockets does not renumber them.
            zone["components"].push_back({{"type", "SlotIndexZone"}, {"Index", *index}});
            zones["children"].push_back(std::move(zone));
            // "look" is a [low, high] range in y, for a picture taller or shorter than its
            // trigger; the width stays that of the zone. Without it the picture covers the zone.
            Point look = j.contains("look") ? PointAt(j, "look", where).value_or(*y) : *y;
            // Adds one picture to a container and tells whether it did. An absent sprite is
            // accepted silently, as a pocket may have no look or just one of the two.
            auto addLook = [&](Out& container, const char* key, const char* prefix) {
                if (!j.contains(key)) return false;
                if (!j[key].is_string()) {
                    Problem("{}: \"{}\" names a sprite", where, key);
                    return false;
                }
                Out o = Object(fmt::format("{}{}", prefix, *index));
                o["position"] = Vec3((x->x + x->y) / 2, (look.x + look.y) / 2);
                o["components"].push_back(
                    Sprite(j[key].get<std::string>(), x->y - x->x, look.y - look.x, order::kPocket));
                container["children"].push_back(std::move(o));
                return true;
            };
            addLook(bottom, "sprite", "PocketLook");
            // The result matters for this container only: it is attached, and named in the view,
            // when at least one pocket has a look for it.
            if (addLook(other, "frenzySprite", "FrenzyPocketLook")) hasOtherBottom_ = true;
        }
        // Also reported when every pocket was skipped for a fault, because just the accepted ones
        // are counted.
        if (board_.pocketIndices.empty()) Problem("the board has no \"pockets\"");
        children.push_back(std::move(zones));
        children.push_back(std::move(bottom));
        if (hasOtherBottom_) children.push_back(std::move(other));
    }

    // A collider of content: {"circle": r} or {"box": [w, h]} or {"polygon": [[x, y], ...]}, with an
    // optional "offset" and "material".
    std::optional<Out> Collider(const Json& j, const std::string& where) {
        if (!j.is_object()) {
            Problem("{}: a collider is {{\"circle\": r}}, {{\"box\": [w, h]}} or {{\"polygon\": [points]}}", where);
            return std::nullopt;
        }
        // This accepts the members of all the shapes at once. If several shapes are given, the
        // first in the order circle, box, capsule, polygon is used.
        CheckMembers(j, where, {"circle", "box", "capsule", "polygon", "offset", "material"});
        Out c;
        if (j.contains("circle")) {
            auto r = Number(j, "circle", where);
            // Number has reported an absent or non-numeric value already; the message here is for
            // a radius of 0 or less.
            if (!r || *r <= 0) {
                if (r) Problem("{}: \"circle\" must be a radius above 0", where);
                return std::nullopt;
            }
            c = {{"type", "CircleCollider2D"}, {"radius", Round(*r)}};
        } else if (j.contains("box")) {
            auto size = PointAt(j, "box", where);
            if (!size) return std::nullopt;
            c = {{"type", "BoxCollider2D"}, {"size", Vec(size->x, size->y)}};
        } else if (j.contains("capsule")) {
            auto size = PointAt(j, "capsule", where);
            if (!size) return std::nullopt;
            c = {{"type", "CapsuleCollider2D"}, {"size", Vec(size->x, size->y)}};
        } else if (j.contains("polygon")) {
            Out pts = Out::array();
            // The points are relative to the object the collider sits on, and three are the least
            // that enclose an area.
            for (const Point& p : Points(j, "polygon", where, 3)) pts.push_back(Vec(p.x, p.y));
            c = {{"type", "PolygonCollider2D"}, {"points", std::move(pts)}};
        } else {
            Problem("{}: a collider is {{\"circle\": r}}, {{\"box\": [w, h]}} or {{\"polygon\": [points]}}", where);
            return std::nullopt;
        }
        // Offset and material apply to any of the shapes, so they are added once after the shape
        // is chosen.
        if (auto offset = PointAt(j, "offset", where, false)) c["offset"] = Vec(offset->x, offset->y);
        if (auto m = Material(j, where)) c["material"] = *m;
        return c;
    }

    // The animated look of a building or obstacle: its animator, its skeleton (`skeleton`, the map's
    // generic one when empty) and the sprite renderer that shows its frames, starting with `sprite` of
    // `atlas` (the description's "sprite" of the board's atlas when empty).
    Out Look(const Json& j, const std::string& where, const char* animator, int sortingOrder,
             const std::string& skeleton = {}, const std::string& sprite = {}, const std::string& atlas = {}) {
        // An object of its own below the building or obstacle, always named "Look", because the
        // views refer to it as "<path>/Look".
        Out look = Object("Look");
        look["components"].push_back({{"type", animator}});
        look["components"].push_back({{"type", "WorldSkeletonComponent"},
                                      {"skeletonDataPath", skeleton.empty() ? GenericSkeleton(board_.mapId) : skeleton},
                                      {"sortingOrder", sortingOrder}});
        // The size is required even where the caller passes its own sprite, as it sets how large
        // the frames are drawn.
        auto size = PointAt(j, "size", where);
        if (!j.contains("sprite") || !j["sprite"].is_string()) {
            Problem("{}: \"sprite\" is missing", where);
        } else if (size) {
            // The description's "sprite" must be present in either case; the argument replaces
            // just the name shown at the start. For level looks it is the base name with "_1"
            // added.
            Out renderer = Sprite(sprite.empty() ? j["sprite"].get<std::string>() : sprite, size->x, size->y,
                                  sortingOrder, ColorOf(j, where));
            // Sprite has filled in the board's atlas; this puts the atlas of the level looks in
            // its place.
            if (!atlas.empty()) renderer["atlas"] = atlas;
            look["components"].push_back(std::move(renderer));
        }
        return look;
    }

    // The frames of look `animation` at `level` of the building drawn by `sprite`: its "frames" forms
    // ("" the level's look, "lit", "dim", "damaged"), "<sprite>_<level>" or "<sprite>_<level>_<form>".
    static Out LevelFrames(const Out& animation, const std::string& sprite, int level) {
        // With sprite "mill", level 2 and the forms "" and "lit" the frames are "mill_2" and
        // "mill_2_lit". An animation without "frames" gets the plain one, "mill_2".
        Out frames = Out::array();
        const std::string base = fmt::format("{}_{}", sprite, level);
        for (const auto& form : animation.value("frames", Out::array({""})))
            frames.push_back(form.get<std::string>().empty() ? base : base + "_" + form.get<std::string>());
        return frames;
    }

    // A look file of `animations` whose every animation shows frames as `frames` names them.
    Out LookFile(const std::string& atlas, const std::function<Out(const Out&)>& frames) const {
        // Reads looks_ without a test, so it may be called only when the description has looks;
        // Obstacles and Skeletons check that first.
        Out animations = Out::array();
        for (const Out& a : *looks_) {
            Out animation = a;
            // The forms of the description are not frame names, so they are removed and the names
            // the callback returns are put in. The callback gets the original entry, where the
            // forms can still be read. Erasing first also puts "frames" last, as the members keep
            // their order of insertion.
            animation.erase("frames");
            animation["frames"] = frames(a);
            animations.push_back(std::move(animation));
        }
        return Out{{"atlas", atlas}, {"animations", std::move(animations)}};
    }

    // An empty object that marks a place, with its position relative to the object it is added to.
    static Out Spot(const std::string& name, const Point& p) {
        Out o = Object(name);
        o["position"] = Vec3(p.x, p.y);
        return o;
    }

    // Builds each building with its view, then its counterpart for the attack map and its look
    // files. References between buildings are settled in further passes, when all of them are
    // known.
    void Buildings(const Json& d, Out& children) {
        Out buildings = Object("Buildings");
        // Names have to be unique since objects are addressed by path. A NodeId may occur more
        // than once, and BuildingOf reports it where that would be ambiguous.
        std::set<std::string> names;
        int i = 0;
        // Where the buildings of moving groups start: on their InitWaypoint.
        std::map<int, std::optional<Point>> starts = StartsOn<int>(d, "movingGroups", "nodes", "NodeId");
        // The pirate ships start on their routes' first waypoints.
        for (const Json& ship : List(d, "pirates"))
            if (ship.is_object() && ship.contains("NodeId") && ship["NodeId"].is_number_integer() &&
                ship.contains("waypoints"))
                starts[ship["NodeId"].get<int>()] = FirstWaypoint(Json::array({ship["waypoints"]}));
        // Duellists name their opponent by node id, which may come later in the list.
        std::vector<std::tuple<std::size_t, int, std::string>> targets;
        for (const Json& item : List(d, "buildings")) {
            std::string where = fmt::format("buildings[{}]", i++);
            // Members come from `j`, with the defaults merged in. The bare `item` is kept for the
            // checks that ask whether this building itself gave an "at".
            Json j = WithDefaults(item, buildingDefaults_);
            if (!j.is_object()) {
                Problem("{}: must be an object", where);
                continue;
            }
            auto nodeId = Int(j, "NodeId", where);
            // Without an id neither the default name nor the look paths can be formed, so the
            // building is skipped; Int has reported it.
            if (!nodeId) continue;
            std::string name = j.value("name", fmt::format("Node{}", *nodeId));
            where = fmt::format("buildings[{}] ({})", i - 1, name);
            CheckMembers(
                j, where,
                {"NodeId", "kind", "name", "at", "collider", "effector", "sprite", "size", "color", "EarnEffectSpot",
                 "EarnStarSpot", "HorizontalAddForce", "BounceOnCollision", "NeedRepairModifyForce", "AttackSpot",
                 "levels", "blade", "InitialSpeed", "MaxSpeed", "MaxSpeedDuration", "collectibles", "spawnSpots",
                 "paths", "dropSpots", "MovementSpeed", "DropCount", "ActiveTurnCount", "Collider", "ShootSpot",
                 "CannonBallForce", "InitFireSortingOrder", "FinishFireSortingOrder", "FireSpot", "AttackTarget", "Cow",
                 "CowInitIndex", "lookAt", "fields", "parts", "extraLooks", "children"});
            if (!names.insert(name).second) Problem("{}: another building has this name", where);
            std::string kind = j.value("kind", std::string("BaseNodeView"));
            std::string path = rootName_ + "/Buildings/" + name;

            std::optional<Point> at;
            // Found means the building belongs to a moving group or is a ship. Its start may still
            // be empty if the route is faulty, and then no "at" is demanded on top of the fault
            // reported with the group.
            if (auto start = starts.find(*nodeId); start != starts.end()) {
                // Tests `item`, so an "at" inherited from the defaults is quietly ignored and just
                // one written on the building itself is reported.
                if (item.contains("at"))
                    Problem("{}: a building of a moving group starts on its InitWaypoint; drop \"at\"", where);
                at = start->second;
            } else if (j.contains("paths")) {
                if (item.contains("at")) Problem("{}: a walker starts on its first path's first waypoint; drop \"at\"", where);
                at = FirstWaypoint(j["paths"]);
            } else {
                at = PointAt(j, "at", where);
            }
            Out o = Object(name);
            if (at) o["position"] = Vec3(at->x, at->y);
            if (!j.contains("collider"))
                Problem("{}: \"collider\" is missing", where);
            else if (auto c = Collider(j["collider"], where + " collider"))
                o["components"].push_back(std::move(*c));

            // The view starts with the fields each kind has. It is appended to the components at
            // the end, when the calls below have added theirs.
            Out view = {{"type", kind}, {"NodeId", *nodeId}, {"NodeAnimator", path + "/Look"}};
            // With looks, the building starts with its first level's look.
            const bool levelLooks = looks_ && j.contains("levels") && j["sprite"].is_string();
            Out look = levelLooks ? Look(j, where, "NodeAnimator", order::kBuilding, LevelSkeleton(board_.mapId, *nodeId, 1),
                                         j["sprite"].get<std::string>() + "_1", looksAtlas_)
                                  : Look(j, where, "NodeAnimator", order::kBuilding);
            // Set before the look is copied, so the shift applies on the attack map as well.
            if (auto p = PointAt(j, "lookAt", where, false)) look["position"] = Vec3(p->x, p->y);
            // Appended as a copy, because the same look is handed to AttackBuilding further down.
            o["children"].push_back(look);
            // The coins a steal can take from the building: shown on the steal board only (BaseNodeView).
            if (levelLooks) {
                // Starts inactive. The view gets its path, so it can be shown later without a
                // search.
                Out pile = Object(kStealCoins);
                pile["active"] = false;
                pile["position"] = Vec3(kStealCoinsAt.x, kStealCoinsAt.y);
                pile["components"].push_back(Sprite(kStealCoinsSprite, 0.6, 0.48, order::kBuilding + 1));
                view["StealCoinPile"] = path + "/" + kStealCoins;
                o["children"].push_back(std::move(pile));
            }
            if (j.contains("effector")) {
                // Effector returns null when it could not build the field, and then neither the
                // reference nor the object is added.
                if (Out effector = Effector(j["effector"], where + " effector"); !effector.is_null()) {
                    view[kEffectorField] = path + "/Effector";
                    o["children"].push_back(std::move(effector));
                }
            }
            for (const char* spot : {"EarnEffectSpot", "EarnStarSpot"})
                if (auto p = PointAt(j, spot, where, false)) {
                    // The spot's name is the description's member, the view's field and the child
                    // object in one. The field is left out when the spot is not given.
                    view[spot] = path + "/" + spot;
                    o["children"].push_back(Spot(spot, *p));
                }
            for (const char* force : {"NeedRepairModifyForce", "HorizontalAddForce"})
                if (auto v = Int(j, force, where, false)) view[force] = *v;
            if (auto bounce = Bool(j, "BounceOnCollision", where)) view["BounceOnCollision"] = *bounce;
            // The record of this building for the board. KindParts adds the counts of its paths,
            // spots and collectibles, and MovingGroups may mark it as moving later.
            BoardBuilding building{*nodeId, kind, name};
            // Order matters for the view: the members of the kinds are set first, and the free
            // "fields" of BuildingExtras after them, so the latter win.
            KindParts(j, where, path, building, view, o);
            BuildingExtras(j, where, path, view, o);
            RawChildren(j, where, o);
            // Remembers the index this building is about to take in the list, since its opponent
            // may not have been read yet.
            if (auto target = Int(j, "AttackTarget", where, false))
                targets.emplace_back(buildings["children"].size(), *target, where);
            // The view must remain the last component of a building: the pass over the duellists
            // below finds it with back().
            o["components"].push_back(std::move(view));
            buildings["children"].push_back(std::move(o));
            board_.buildings.push_back(std::move(building));
            // Called once for each building kept, so the attack map lists them in the same order
            // as board_.buildings.
            attackBuildings_.push_back(AttackBuilding(j, where, *nodeId, name, at, look));
            Skeletons(j, where, *nodeId);
        }
        std::map<int, int> opponents;  // duellist -> its AttackTarget
        for (const auto& [index, target, where] : targets) {
            // Reads the duellist's id back from its view instead of storing it a second time.
            const int self = buildings["children"][index]["components"].back()["NodeId"].get<int>();
            opponents[self] = target;
            if (target == self) Problem("{}: \"AttackTarget\" names the building itself", where);
            // BuildingOf reports an id with no building or with several; the field is then left
            // unset.
            if (auto name = BuildingOf(target, where + " AttackTarget"))
                buildings["children"][index]["components"].back()["AttackTarget"] = rootName_ + "/Buildings/" + *name;
        }
        // Duels must be mutual. If 3 names 5 and 5 names 3, both pass; if 5 names 4 and 4 names
        // nobody, both 3 and 5 are reported. The lookup by index comes after contains, so it does
        // not insert into the map being walked. A building that names itself has been reported
        // above.
        for (const auto& [self, target] : opponents)
            if (target != self && (!opponents.contains(target) || opponents[target] != self))
                Problem("duellist {}: its AttackTarget {} does not name it back", self, target);
        // Looks at the descriptions once more because these rules belong to one kind of building
        // and concern members that would otherwise be optional.
        for (const Json& item : List(d, "buildings")) {
            Json j = WithDefaults(item, buildingDefaults_);
            if (!j.is_object() || j.value("kind", std::string()) != "Map3Duel") continue;
            const int node = j.value("NodeId", 0);
            if (!j.contains("AttackTarget")) Problem("duellist {}: \"AttackTarget\" is missing", node);
            // Without a DropCount the check assumes 3, so a duellist then needs at least three
            // drop spots.
            const int drops = j.value("DropCount", 3);
            const std::size_t spots = j.contains("dropSpots") && j["dropSpots"].is_array() ? j["dropSpots"].size() : 0;
            // A negative count is raised to 0 before the conversion, which would otherwise turn it
            // into a huge unsigned number.
            if (spots < static_cast<std::size_t>(std::max(drops, 0)))
                Problem("duellist {}: {} drop spots for its DropCount {}", node, spots, drops);
        }
        children.push_back(std::move(buildings));
    }

    // The members of a building kind beyond the common ones: "fields" (more fields of its view) and
    // "parts" (child objects: {"name", "at", "rotation", "sprite", "size", "order", "color", "collider",
    // "trigger", "components", "parts"}). A text "./A/B" in either names the object A/B under the building,
    // "." the building itself, "@A/B" the object A/B under the board's root.
    void BuildingExtras(const Json& j, const std::string& where, const std::string& path, Out& view, Out& o) {
        // Fields given here overwrite those the building has so far, as this runs after KindParts
        // and the view is written later.
        if (j.contains("fields")) {
            if (!j["fields"].is_object())
                Problem("{}: \"fields\" must be an object of view fields", where);
            else
                for (const auto& [key, value] : j["fields"].items()) view[key] = UnderBuilding(value, path);
        }
        // The building's path goes in twice: once as what "./" refers to, and once as the parent
        // of these first parts.
        for (const Json& part : List(j, "parts", where)) o["children"].push_back(BuildingPart(part, where, path, path));
    }

    // For a building at "Map3/Buildings/Node2" the text "./Gun/Tip" becomes
    // "Map3/Buildings/Node2/Gun/Tip", "." becomes the building's path and "@Paths/A" becomes
    // "Map3/Paths/A". Any other text is left alone.
    Out UnderBuilding(const Json& value, const std::string& path) const {
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            if (text == ".") return path;
            // rfind with position 0 is a test for the prefix: it matches at the very start or not
            // at all.
            if (text.rfind("./", 0) == 0) return path + "/" + text.substr(2);
            if (!text.empty() && text.front() == '@') return rootName_ + "/" + text.substr(1);
            return text;
        }
        // Lists and objects are followed to any depth, so references can sit deep inside a
        // component. Just values are translated, not the member names.
        if (value.is_array() || value.is_object()) {
            Out out = value.is_array() ? Out::array() : Out::object();
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (value.is_array())
                    out.push_back(UnderBuilding(*it, path));
                else
                    out[it.key()] = UnderBuilding(*it, path);
            }
            return out;
        }
        return Out(value);
    }

    Out BuildingPart(const Json& p, const std::string& building, const std::string& buildingPath,
                     const std::string& parentPath) {
        // Safe to form for any type: something that is not an object, or has no name, shows as "?"
        // in the messages.
        const std::string where = fmt::format("{} part {}", building, p.is_object() ? p.value("name", "?") : "?");
        CheckMembers(p, where, {"name", "at", "rotation", "sprite", "size", "order", "color", "collider", "trigger",
                                "components", "parts"});
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            Problem("{}: a part needs a \"name\"", where);
            return Object("Part");
        }
        const std::string name = p["name"];
        Out o = Object(name);
        if (auto at = PointAt(p, "at", where, false)) o["position"] = Vec3(at->x, at->y);
        if (auto r = Number(p, "rotation", where, false)) o["rotation"] = Round(*r);
        if (p.contains("collider"))
            if (auto c = Collider(p["collider"], where + " collider")) {
                // "trigger" is read together with the collider it applies to; without it the part
                // is solid.
                if (Bool(p, "trigger", where).value_or(false)) (*c)["isTrigger"] = true;
                o["components"].push_back(std::move(*c));
            }
        if (p.contains("sprite")) {
            // The size is asked for only when there is a picture to draw.
            auto size = PointAt(p, "size", where);
            if (!p["sprite"].is_string()) Problem("{}: \"sprite\" names a sprite", where);
            else if (size)
                o["components"].push_back(Sprite(p["sprite"].get<std::string>(), size->x, size->y,
                                                 Int(p, "order", where, false).value_or(order::kBuilding), ColorOf(p, where)));
        }
        for (const Json& c : List(p, "components", where)) {
            if (!c.is_object() || !c.contains("type")) {
                Problem("{}: a component is an object with its \"type\"", where);
                continue;
            }
            // Paths in a component are resolved against the building even for a part nested
            // several levels down, so "./" does not mean the part itself.
            o["components"].push_back(UnderBuilding(c, buildingPath));
        }
        const std::string path = parentPath + "/" + name;
        // Parts nest to any depth. The building's path is passed on unchanged for the references.
        for (const Json& child : List(p, "parts", where))
            o["children"].push_back(BuildingPart(child, building, buildingPath, path));
        return o;
    }

    // The bumper field of a building: a trigger circle that pushes the balls inside it away from its
    // centre. {"circle": r, "force": newtons, "drag": per second}.
    Out Effector(const Json& j, const std::string& where) {
        CheckMembers(j, where, {"circle", "force", "drag", "sprite", "at"});
        // Null stands for "no field" and is what Buildings tests for; the reason has been reported
        // by this point.
        if (!j.is_object()) return nullptr;
        // Both required numbers have been checked once this comes back non-empty, which is why the
        // radius can be read below without another test.
        Out components = FieldComponents(j, where);
        if (components.empty()) return nullptr;
        Out o = Object("Effector");
        if (auto at = PointAt(j, "at", where, false)) o["position"] = Vec3(at->x, at->y);
        o["components"] = std::move(components);
        // A field that shows: its picture fills the circle, behind the building.
        if (j.contains("sprite")) {
            // The picture takes twice the radius each way, so a circle of 0.5 is drawn 1 by 1.
            if (!j["sprite"].is_string())
                Problem("{}: \"sprite\" names a sprite", where);
            else
                o["components"].push_back(Sprite(j["sprite"].get<std::string>(), 2 * j["circle"].get<double>(),
                                                 2 * j["circle"].get<double>(), order::kBuilding - 1));
        }
        return o;
    }

    // The trigger circle of a bumper field and the point effector that pushes the balls inside it away
    // from its centre ({"circle": r, "force": newtons, "drag": per second}); none when r or the force is
    // missing (reported).
    Out FieldComponents(const Json& j, const std::string& where) {
        // Shared by the buildings, which put the field on a child object, and the bumpers, which
        // put it on the bumper itself.
        auto r = Number(j, "circle", where);
        auto force = Number(j, "force", where);
        if (!r || !force) return Out::array();
        Out effector = {{"type", "PointEffector2D"}, {"forceMagnitude", Round(*force)}};
        if (auto drag = Number(j, "drag", where, false)) effector["drag"] = Round(*drag);
        // The collider comes with usedByEffector set: that flag is what ties the trigger circle to
        // the effector on the same object.
        return Out::array(
            {{{"type", "CircleCollider2D"}, {"isTrigger", true}, {"usedByEffector", true}, {"radius", Round(*r)}},
             std::move(effector)});
    }

    // A path object: one child transform per waypoint, in order.
    Out Path(const std::string& name, const std::vector<Point>& waypoints) {
        // Path objects stand under "Paths", which has no position, so the waypoints are in board
        // coordinates. They are named from "Waypoint1" on, matching the counting of InitWaypoint.
        Out path = Object(name);
        path["components"].push_back({{"type", kPathType}});
        for (std::size_t k = 0; k < waypoints.size(); ++k)
            path["children"].push_back(Spot(fmt::format("Waypoint{}", k + 1), waypoints[k]));
        return path;
    }

    // The InitWaypoint of an element of a group, checked against its path.
    std::optional<int> InitWaypoint(const Json& element, const std::string& where, std::size_t count) {
        // Waypoints are counted from 1, and an element that names none starts on the first.
        int init = 1;
        if (element.contains("InitWaypoint")) {
            auto v = Int(element, "InitWaypoint", where);
            if (!v) return std::nullopt;
            init = *v;
        }
        // The lower bound is tested first, so the conversion to an unsigned type never sees a
        // negative number. With no readable waypoints `count` is 0 and any value is refused.
        if (init < 1 || static_cast<std::size_t>(init) > count) {
            Problem("{}: InitWaypoint {} names no waypoint of its path (1 to {})", where, init, count);
            return std::nullopt;
        }
        return init;
    }

    // The start positions of the members of the moving groups of `section` (read before the members
    // themselves): member key -> its InitWaypoint, or none for a fault, which is reported where the
    // groups are read.
    template <class Key>
    static std::map<Key, std::optional<Point>> StartsOn(const Json& d, const char* section, const char* members,
                                                        const char* key) {
        // A static function without access to Problem: it skips what it cannot read, and
        // MovingGroups or MovingObstacles goes over the same entries later and reports them.
        std::map<Key, std::optional<Point>> starts;
        if (!d.contains(section) || !d[section].is_array()) return starts;
        for (const Json& g : d[section]) {
            if (!g.is_object() || !g.contains("waypoints") || !g["waypoints"].is_array() || !g.contains(members) ||
                !g[members].is_array())
                continue;
            const Json& w = g["waypoints"];
            for (const Json& m : g[members]) {
                if (!m.is_object() || !m.contains(key)) continue;
                // The key type chooses the test: node ids must be whole numbers and obstacle names
                // must be texts, or get would throw.
                if constexpr (std::is_same_v<Key, int>) {
                    if (!m[key].is_number_integer()) continue;
                } else {
                    if (!m[key].is_string()) continue;
                }
                // Creates the entry before the start is known. A member whose InitWaypoint or
                // waypoint is faulty is thus still known as moving, and the caller does not ask it
                // for an "at".
                std::optional<Point>& start = starts[m[key].get<Key>()];
                // Both branches yield a temporary, and binding it to a const reference keeps it
                // alive to the end of the loop body.
                const Json& initValue = m.contains("InitWaypoint") ? m["InitWaypoint"] : Json(1);
                if (!initValue.is_number_integer()) continue;
                int init = initValue.get<int>();
                if (init < 1 || static_cast<std::size_t>(init) > w.size()) continue;
                // The description counts waypoints from 1 and the list from 0, so InitWaypoint 2
                // reads w[1].
                const Json& p = w[init - 1];
                if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                    start = Point{p[0].get<double>(), p[1].get<double>()};
            }
        }
        return starts;
    }

    // Writes one config per group and puts its path object into `paths`. Must run after Buildings,
    // because members are looked up by NodeId.
    Out MovingGroups(const Json& d, Out& paths) {
        Out configs = Out::array();
        std::set<int> grouped;
        int g = 0;
        for (const Json& j : List(d, "movingGroups")) {
            std::string where = fmt::format("movingGroups[{}]", g++);
            // `g` has been advanced by now, so the default names start at "MovingGroup1" while the
            // messages show g - 1, the index in the list.
            std::string name = j.is_object() ? j.value("name", fmt::format("MovingGroup{}", g)) : "";
            where = fmt::format("movingGroups[{}] ({})", g - 1, name);
            CheckMembers(j, where, {"name", "waypoints", "NodeMoveDuration", "ResetIndexWaitTime", "nodes"});
            if (!j.is_object()) continue;
            std::vector<Point> waypoints = Points(j, "waypoints", where, 2);
            auto duration = Number(j, "NodeMoveDuration", where);
            double wait = Number(j, "ResetIndexWaitTime", where, false).value_or(0);
            if (duration && *duration <= 0) Problem("{}: \"NodeMoveDuration\" must be above 0", where);
            Out elements = Out::array();
            const Json& nodes = List(j, "nodes");
            if (nodes.empty()) Problem("{}: \"nodes\" needs at least one building", where);
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                std::string at = fmt::format("{} nodes[{}]", where, k);
                CheckMembers(nodes[k], at, {"NodeId", "InitWaypoint"});
                auto nodeId = Int(nodes[k], "NodeId", at);
                if (!nodeId) continue;
                auto init = InitWaypoint(nodes[k], fmt::format("{}: node {}", where, *nodeId), waypoints.size());
                auto building = BuildingOf(*nodeId, at);
                // A building can follow one path at most, across all groups of the board. Pirate
                // routes are not part of this set.
                if (!grouped.insert(*nodeId).second) Problem("{}: node {} is in a moving group already", at, *nodeId);
                // Marks the building in the board's own records, which the prefab document does
                // not show.
                for (auto& b : board_.buildings)
                    if (b.nodeId == *nodeId) b.moving = true;
                if (!init || !building) continue;
                elements.push_back({{"NodeView", rootName_ + "/Buildings/" + *building}, {"InitWaypoint", *init}});
            }
            // The path's name is the group's name with "Path" added, and the config below must
            // spell it the same way.
            paths["children"].push_back(Path(name + "Path", waypoints));
            Out config = {{"NodeList", std::move(elements)}, {"NodePath", rootName_ + "/Paths/" + name + "Path"}};
            // The fallback of 1 stands in for a reported fault and does not reach a finished
            // board.
            config["NodeMoveDuration"] = Round(duration.value_or(1));
            config["ResetIndexWaitTime"] = Round(wait);
            configs.push_back(std::move(config));
        }
        return configs;
    }

    // "pirates": [{"NodeId", "waypoints", "NodeMoveDuration", "PreFireDuration", "FireInterval", "FireCount",
    // "WaitDuration"}]: map 2's PirateConfigList, one route each.
    Out Pirates(const Json& d, Out& paths) {
        Out configs = Out::array();
        int i = 0;
        for (const Json& j : List(d, "pirates")) {
            std::string where = fmt::format("pirates[{}]", i++);
            CheckMembers(j, where,
                         {"NodeId", "waypoints", "NodeMoveDuration", "PreFireDuration", "FireInterval", "FireCount",
                          "WaitDuration"});
            if (!j.is_object()) continue;
            auto nodeId = Int(j, "NodeId", where);
            if (!nodeId) continue;
            where = fmt::format("pirates[{}] (node {})", i - 1, *nodeId);
            std::vector<Point> waypoints = Points(j, "waypoints", where, 2);
            auto building = BuildingOf(*nodeId, where);
            // Named after the ship's NodeId, so node 4 gets "Pirate4Route".
            const std::string name = fmt::format("Pirate{}Route", *nodeId);
            paths["children"].push_back(Path(name, waypoints));
            // The path is empty when the building was not found; BuildingOf has reported that.
            Out config = {{"Pirate", building ? rootName_ + "/Buildings/" + *building : std::string()},
                          {"NodePath", rootName_ + "/Paths/" + name}};
            // All four durations are required and may be 0, unlike the NodeMoveDuration of a
            // moving group, which must be above 0.
            for (const char* key : {"NodeMoveDuration", "PreFireDuration", "FireInterval", "WaitDuration"}) {
                auto v = Number(j, key, where);
                if (v && *v < 0) Problem("{}: \"{}\" must be 0 or more", where, key);
                config[key] = Round(v.value_or(0));
            }
            auto count = Int(j, "FireCount", where);
            if (count && *count < 1) Problem("{}: \"FireCount\" must be 1 or more", where);
            config["FireCount"] = count.value_or(0);
            configs.push_back(std::move(config));
        }
        // Tied to the view type: with one ship there would be no other one to aim at. Entries that
        // were skipped for a fault are not counted.
        if (d.value("view", std::string()) == "Map2" && configs.size() < 2)
            Problem("a Map2 board needs at least two ships in \"pirates\" (one to aim at another); it has {}",
                    configs.size());
        return configs;
    }

    // The object name of the one building of `nodeId`.
    std::optional<std::string> BuildingOf(int nodeId, const std::string& where) {
        // Goes through the whole list even after a match, since a second building with this id
        // makes the reference ambiguous. Callers treat an empty result as reported.
        std::optional<std::string> found;
        for (const auto& b : board_.buildings) {
            if (b.nodeId != nodeId) continue;
            if (found) {
                Problem("{}: node {} has several buildings; a moving group needs one", where, nodeId);
                return std::nullopt;
            }
            found = b.name;
        }
        if (!found) Problem("{}: node {} has no building on the board", where, nodeId);
        return found;
    }

    // ---- the parts of the building kinds ----

    // The first waypoint of a walker's first path, or none (the path's faults are reported with the paths).
    static std::optional<Point> FirstWaypoint(const Json& paths) {
        // Static and silent, like StartsOn. Buildings also uses it for a pirate's single route,
        // which it wraps in a list so that it looks like the first of several paths.
        if (!paths.is_array() || paths.empty() || !paths[0].is_array() || paths[0].empty()) return std::nullopt;
        const Json& p = paths[0][0];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return std::nullopt;
        return Point{p[0].get<double>(), p[1].get<double>()};
    }

    // Numbers (`ints` whole) copied onto the view when given.
    void CopyNumbers(const Json& j, const std::string& where, Out& view, std::initializer_list<const char*> numbers,
                     std::initializer_list<const char*> ints) {
        // Each number is optional and copied under its own name; the first group is rounded and
        // the second must be whole.
        for (const char* key : numbers)
            if (auto v = Number(j, key, where, false)) view[key] = Round(*v);
        for (const char* key : ints)
            if (auto v = Int(j, key, where, false)) view[key] = *v;
    }

    // What the kinds set in the scene: a blade, a walker's paths and drop spots, a spawn building's
    // collectibles and spots, the speeds and counts, the collider field.
    void KindParts(const Json& j, const std::string& where, const std::string& path, BoardBuilding& building,
                   Out& view, Out& o) {
        // The members that are present decide what is built, not the kind: the same reading
        // applies to any building.
        CopyNumbers(j, where, view, {"InitialSpeed", "MaxSpeed", "MaxSpeedDuration", "MovementSpeed", "CannonBallForce"},
                    {"DropCount", "ActiveTurnCount", "InitFireSortingOrder", "FinishFireSortingOrder", "CowInitIndex"});
        for (const char* spot : {"ShootSpot", "FireSpot"})
            if (auto p = PointAt(j, spot, where, false)) {
                view[spot] = path + "/" + spot;
                o["children"].push_back(Spot(spot, *p));
            }
        // Checks that the cow's start exists on the path of each level.
        if (j.contains("Cow") && j.contains("paths") && j["paths"].is_array()) {
            // Must agree with the index the view starts from when CowInitIndex is left out. The
            // index counts from 0, so the default of 6 needs a path of at least 7 waypoints.
            const int start = j.value("CowInitIndex", 6);
            for (std::size_t level = 1; level <= j["paths"].size(); ++level) {
                const Json& waypoints = j["paths"][level - 1];
                const std::size_t count = waypoints.is_array() ? waypoints.size() : 0;
                // A negative start counts as 0 here, which also keeps the conversion to an
                // unsigned type from wrapping around.
                if (count <= static_cast<std::size_t>(std::max(start, 0)))
                    Problem("{}: the path of level {} has {} waypoints, not more than the cow's start {}", where,
                            level, count, start);
            }
        }
        if (j.contains("Cow")) {
            if (!j["Cow"].is_string()) {
                Problem("{}: \"Cow\" names an obstacle", where);
            } else {
                // The path is written before the obstacle has been read. The name goes into cows_,
                // and Run checks it once all obstacles are known.
                view["Cow"] = rootName_ + "/Obstacles/" + j["Cow"].get<std::string>();
                cows_.emplace_back(j["Cow"].get<std::string>(), where);
            }
        }
        if (j.contains("blade")) {
            const Json& blade = j["blade"];
            const std::string at = where + " blade";
            CheckMembers(blade, at, {"size", "at"});
            auto size = blade.is_object() ? PointAt(blade, "size", at) : std::nullopt;
            if (size) {
                // A blade without "at" sits at the centre of the building.
                Out b = Spot("Blade", blade.contains("at") ? PointAt(blade, "at", at).value_or(Point{}) : Point{});
                // For node 5 the sprite is "5_1_rotate". It draws one order above the building, so
                // that it turns in front of it.
                b["components"].push_back(
                    Sprite(fmt::format("{}_1_rotate", building.nodeId), size->x, size->y, order::kBuilding + 1));
                o["children"].push_back(std::move(b));
                view["RotateBlade"] = path + "/Blade";
            }
        }
        // Not the same member as the lower-case "collider", which holds the shape. This one is a
        // flag: true makes the view's Collider field name the building's own object, and false
        // leaves the field out.
        if (j.contains("Collider")) {
            if (auto own = Bool(j, "Collider", where); own && *own) view["Collider"] = path;
        }
        if (j.contains("paths")) {
            const Json& paths = j["paths"];
            if (!paths.is_array() || paths.empty()) Problem("{}: \"paths\" needs one path per level", where);
            Out list = Out::array();
            // The type is tested in the loop condition so that a "paths" that is no list, reported
            // above, is not walked. The level is the position in the list, counted from 1.
            for (std::size_t level = 1; paths.is_array() && level <= paths.size(); ++level) {
                // Points reads a named member of an object, so the bare list is wrapped in one to
                // reuse its checks.
                Json holder = {{"waypoints", paths[level - 1]}};
                std::vector<Point> waypoints =
                    Points(holder, "waypoints", fmt::format("{} paths[{}]", where, level - 1), 2);
                const std::string name = fmt::format("{}Level{}Path", building.name, level);
                // Kept aside, because the "Paths" object is created by Run after the buildings are
                // done.
                walkerPaths_.push_back(Path(name, waypoints));
                list.push_back(rootName_ + "/Paths/" + name);
            }
            building.paths = static_cast<int>(list.size());
            view["PathList"] = std::move(list);
        }
        // Drop spots are children of the building, so their points are relative to it.
        if (j.contains("dropSpots")) {
            Out list = Out::array();
            for (const Point& p : Points(j, "dropSpots", where, 1)) {
                const std::string name = fmt::format("DropSpot{}", list.size() + 1);
                o["children"].push_back(Spot(name, p));
                list.push_back(path + "/" + name);
            }
            building.dropSpots = static_cast<int>(list.size());
            view["DropSpotList"] = std::move(list);
        }
        // Unlike drop spots, these go under the board's "SpawnSpots" object, so their points are
        // in board coordinates. The building's name in front keeps the spots of several buildings
        // apart.
        if (j.contains("spawnSpots")) {
            Out list = Out::array();
            for (const Point& p : Points(j, "spawnSpots", where, 1)) {
                const std::string name = fmt::format("{}Spot{}", building.name, list.size() + 1);
                spawnParts_["SpawnSpots"]["children"].push_back(Spot(name, p));
                list.push_back(rootName_ + "/SpawnSpots/" + name);
            }
            building.spawnSpots = static_cast<int>(list.size());
            view["SpawnSpotList"] = std::move(list);
        }
        if (j.contains("collectibles")) {
            const Json& items = List(j, "collectibles");
            Out list = Out::array();
            for (std::size_t k = 0; k < items.size(); ++k) {
                const std::string at = fmt::format("{} collectibles[{}]", where, k);
                CheckMembers(items[k], at, {"collider", "sprite", "size"});
                if (!items[k].is_object()) continue;
                // Numbered by the position in the list, so after a skipped entry the numbers have
                // a gap.
                const std::string name = fmt::format("{}Collectible{}", building.name, k + 1);
                Out c = Object(name);
                c["active"] = false;  // hidden at home
                if (!items[k].contains("collider")) {
                    // A collectible without a collider could not be touched, hence the report.
                    Problem("{}: \"collider\" is missing", at);
                } else if (auto collider = Collider(items[k]["collider"], at + " collider")) {
                    (*collider)["isTrigger"] = true;  // any collider that enters collects it
                    c["components"].push_back(std::move(*collider));
                }
                c["components"].push_back({{"type", "SpawnNodeChildView"}});
                auto size = PointAt(items[k], "size", at);
                if (!items[k].contains("sprite") || !items[k]["sprite"].is_string())
                    Problem("{}: \"sprite\" is missing", at);
                else if (size)
                    c["components"].push_back(
                        Sprite(items[k]["sprite"].get<std::string>(), size->x, size->y, order::kObstacle));
                // Collected under the board's root like the spawn spots. The view gets the full
                // paths, in the order of the description.
                spawnParts_["Collectibles"]["children"].push_back(std::move(c));
                list.push_back(rootName_ + "/Collectibles/" + name);
            }
            // Set from the list that goes into the view, so the board's record and the document
            // agree.
            building.collectibles = static_cast<int>(list.size());
            view["SpawnNodeChildList"] = std::move(list);
        }
    }

    // Content given as it stands: a text "@Path/To/Object" names the object at that path under the board's
    // root ("Map5/Path/To/Object"); everything else is copied.
    Out Resolve(const Json& j) const {
        // Differs from UnderBuilding in that "." and "./" have no meaning here; there is no
        // building to refer to, so such texts are copied.
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            if (!text.empty() && text.front() == '@') return rootName_ + "/" + text.substr(1);
            return text;
        }
        if (j.is_array()) {
            Out list = Out::array();
            for (const Json& item : j) list.push_back(Resolve(item));
            return list;
        }
        if (j.is_object()) {
            Out object = Out::object();
            for (const auto& [key, value] : j.items()) object[key] = Resolve(value);
            return object;
        }
        // Numbers, booleans and null are left here. Going through text carries them from the
        // sorted JSON type to the one that keeps the order of members.
        return Out::parse(j.dump());
    }

    // "children": more objects under the building, as they stand ("@Path" names an object under the root).
    void RawChildren(const Json& j, const std::string& where, Out& o) {
        // The paths in these children are resolved against the root, whereas "parts" may also use
        // "./" for the building.
        for (const Json& child : List(j, "children")) {
            if (!child.is_object()) {
                Problem("{}: a child is an object", where);
                continue;
            }
            o["children"].push_back(Resolve(child));
        }
    }

    // "toggleGroups": [{"nodes": [NodeId, ...], "RewardCount": n}]: GroupToggleNodeConfigList.
    Out ToggleGroups(const Json& d) {
        // Records each group twice: as a config with object paths for the view, and as node ids in
        // the board's own list.
        Out configs = Out::array();
        int g = 0;
        for (const Json& j : List(d, "toggleGroups")) {
            const std::string where = fmt::format("toggleGroups[{}]", g++);
            CheckMembers(j, where, {"nodes", "RewardCount"});
            if (!j.is_object()) continue;
            BoardToggleGroup group;
            group.rewardCount = Int(j, "RewardCount", where).value_or(0);
            Out members = Out::array();
            const Json& nodes = List(j, "nodes");
            if (nodes.empty()) Problem("{}: \"nodes\" needs at least one building", where);
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                const std::string at = fmt::format("{} nodes[{}]", where, k);
                if (!nodes[k].is_number_integer()) {
                    Problem("{}: a member is a NodeId", at);
                    continue;
                }
                const int nodeId = nodes[k].get<int>();
                auto building = BuildingOf(nodeId, at);
                // Skips both lists together, so the ids and the paths stay in step.
                if (!building) continue;
                group.nodeIds.push_back(nodeId);
                members.push_back(rootName_ + "/Buildings/" + *building);
            }
            configs.push_back({{"NodeViewList", std::move(members)}, {"RewardCount", group.rewardCount}});
            // The group is moved away here, so the config above has to read its reward count
            // first.
            board_.toggleGroups.push_back(std::move(group));
        }
        return configs;
    }

    // Runs after Buildings, because "DungeonMesh" is looked up by node id, and before
    // MovingObstacles, which needs the names collected here.
    void Obstacles(const Json& d, Out& children) {
        Out obstacles = Object("Obstacles");
        // Where the obstacles on paths start, read ahead of them in the same way as for the
        // buildings.
        std::map<std::string, std::optional<Point>> starts =
            StartsOn<std::string>(d, "movingObstacles", "obstacles", "name");
        int i = 0;
        for (const Json& item : List(d, "obstacles")) {
            std::string where = fmt::format("obstacles[{}]", i++);
            Json j = WithDefaults(item, obstacleDefaults_);
            if (!j.is_object()) {
                Problem("{}: must be an object", where);
                continue;
            }
            // The counter has moved on, so the first obstacle without a name is "Obstacle1".
            std::string name = j.value("name", fmt::format("Obstacle{}", i));
            where = fmt::format("obstacles[{}] ({})", i - 1, name);
            CheckMembers(j, where,
                         {"name", "kind", "at", "collider", "sprite", "size", "color", "HorizontalAddForce",
                          "BounceOnCollision", "SelfMesh", "DungeonMesh"});
            if (!obstacleNames_.insert(name).second) Problem("{}: another obstacle has this name", where);
            std::string path = rootName_ + "/Obstacles/" + name;
            Out o = Object(name);
            std::optional<Point> at;
            if (auto start = starts.find(name); start != starts.end()) {
                // As with the buildings, just an "at" on the obstacle itself is reported; one from
                // the defaults is ignored.
                if (item.contains("at"))
                    Problem("{}: an obstacle on a path starts on its InitWaypoint; drop \"at\"", where);
                at = start->second;
            } else {
                at = PointAt(j, "at", where);
            }
            if (at) o["position"] = Vec3(at->x, at->y);
            if (!j.contains("collider")) {
                Problem("{}: \"collider\" is missing", where);
            } else if (auto c = Collider(j["collider"], where + " collider")) {
                (*c)["isTrigger"] = true;  // balls pass through an obstacle
                o["components"].push_back(std::move(*c));
            }
            Out view = {{"type", j.value("kind", std::string("ObstacleView"))}, {"ObstacleAnimator", path + "/Look"}};
            if (auto v = Int(j, "HorizontalAddForce", where, false)) view["HorizontalAddForce"] = *v;
            if (auto bounce = Bool(j, "BounceOnCollision", where)) view["BounceOnCollision"] = *bounce;
            // The board's view sits on the root object, so the root's name alone is its path.
            view["MapView"] = rootName_;
            // A flag in the description and a path in the view: true names the obstacle's own
            // look, false leaves the field out.
            if (auto self = Bool(j, "SelfMesh", where); self && *self) view["SelfMesh"] = path + "/Look";
            // The description gives a node id; the view gets the path of that building's look.
            if (auto dungeon = Int(j, "DungeonMesh", where, false))
                if (auto building = BuildingOf(*dungeon, where + " DungeonMesh"))
                    view["DungeonMesh"] = rootName_ + "/Buildings/" + *building + "/Look";
            o["components"].push_back(std::move(view));
            // With looks the obstacle gets a file of its own, written here and named in its Look
            // by the same text. Without looks it falls back to the map's generic skeleton.
            if (looks_ && j.contains("sprite") && j["sprite"].is_string()) {
                // An obstacle shows its one sprite in every look.
                const std::string skeleton = ObstacleSkeleton(board_.mapId, name);
                const Out frame = Out::array({j["sprite"].get<std::string>()});
                // The callback ignores the animation and returns the same single frame. It
                // captures by reference, which is fine as LookFile calls it before it returns.
                board_.skeletons.push_back({skeleton, LookFile(atlas_, [&](const Out&) { return frame; })});
                o["children"].push_back(Look(j, where, "ObstacleAnimator", order::kObstacle, skeleton));
            } else {
                o["children"].push_back(Look(j, where, "ObstacleAnimator", order::kObstacle));
            }
            obstacles["children"].push_back(std::move(o));
        }
        // The object is left out when the board has no obstacles.
        if (!obstacles["children"].empty()) children.push_back(std::move(obstacles));
    }

    // The counterpart of MovingGroups for obstacles. Elements are matched by name against
    // obstacleNames_, so it has to follow Obstacles.
    Out MovingObstacles(const Json& d, Out& paths) {
        Out configs = Out::array();
        std::set<std::string> moving;
        int g = 0;
        for (const Json& j : List(d, "movingObstacles")) {
            std::string where = fmt::format("movingObstacles[{}]", g++);
            std::string name = j.is_object() ? j.value("name", fmt::format("MovingObstacles{}", g)) : "";
            where = fmt::format("movingObstacles[{}] ({})", g - 1, name);
            CheckMembers(j, where, {"name", "waypoints", "MoveDuration", "obstacles"});
            if (!j.is_object()) continue;
            std::vector<Point> waypoints = Points(j, "waypoints", where, 2);
            auto duration = Number(j, "MoveDuration", where);
            if (duration && *duration <= 0) Problem("{}: \"MoveDuration\" must be above 0", where);
            Out elements = Out::array();
            const Json& list = List(j, "obstacles");
            if (list.empty()) Problem("{}: \"obstacles\" needs at least one obstacle", where);
            for (std::size_t k = 0; k < list.size(); ++k) {
                std::string at = fmt::format("{} obstacles[{}]", where, k);
                CheckMembers(list[k], at, {"name", "InitWaypoint"});
                if (!list[k].is_object() || !list[k].contains("name") || !list[k]["name"].is_string()) {
                    Problem("{}: \"name\" names an obstacle", at);
                    continue;
                }
                std::string obstacle = list[k]["name"];
                auto init = InitWaypoint(list[k], fmt::format("{}: obstacle {}", where, obstacle), waypoints.size());
                if (!obstacleNames_.contains(obstacle)) Problem("{}: no obstacle is named \"{}\"", at, obstacle);
                // An obstacle may be on one path at most, counted over all entries of the section.
                if (!moving.insert(obstacle).second)
                    Problem("{}: obstacle \"{}\" moves on a path already", at, obstacle);
                // All checks for the element have run by now, so a wrong start and an unknown name
                // are both reported in one go.
                if (!init || !obstacleNames_.contains(obstacle)) continue;
                elements.push_back({{"ObstacleView", rootName_ + "/Obstacles/" + obstacle}, {"InitWaypoint", *init}});
            }
            paths["children"].push_back(Path(name + "Path", waypoints));
            configs.push_back({{"ObstacleList", std::move(elements)},
                               {"MovePath", rootName_ + "/Paths/" + name + "Path"},
                               {"MoveDuration", Round(duration.value_or(1))}});
        }
        return configs;
    }

    // ---- the daily-spin board ----

    // "dailySpin": true in place of "map"; anything else is a problem of the description.
    bool IsDailySpin(const Json& d) {
        // An explicit false is refused as well: the key alone has already selected the daily-spin
        // form. On false the caller stops the run.
        if (!d["dailySpin"].is_boolean() || !d["dailySpin"].get<bool>()) {
            Problem("\"dailySpin\" is true for the daily-spin board, or left out");
            return false;
        }
        if (d.contains("map")) {
            Problem("the daily-spin board has no \"map\"");
            return false;
        }
        return true;
    }

    // "bumpers": the DailySpinNodes under "NodeContainer", in DailySpinNodeList order. Each carries its
    // solid collider, its bounce field (trigger and effector) and its view on its own object, so that a
    // touch of either counts; its look on the child "Sprite" and a bonus bumper's text on "Text".
    void Bumpers(const Json& d, Out& children) {
        Out container = Object(kNodeContainer);
        Out list = Out::array();
        // Each bumper's path begins with this text, and the view's NodeContainer field holds it
        // too.
        const std::string containerPath = rootName_ + "/" + kNodeContainer;
        std::set<std::string> names;
        int i = 0;
        for (const Json& j : List(d, "bumpers")) {
            std::string where = fmt::format("bumpers[{}]", i++);
            CheckMembers(j, where,
                         {"name", "RewardType", "Multiplier", "at", "collider", "effector", "size", "color", "textSize",
                          "textAt"});
            if (!j.is_object()) continue;
            const std::string name = j.value("name", fmt::format("Bumper{}", i));
            where = fmt::format("bumpers[{}] ({})", i - 1, name);
            if (!names.insert(name).second) Problem("{}: another bumper has this name", where);
            // A RewardType that is absent or not a text becomes an empty one, so the test below
            // covers those cases with one message.
            const std::string type = j.contains("RewardType") && j["RewardType"].is_string() ? j["RewardType"] : "";
            if (type != "Multiplier" && type != "Bonus") {
                Problem("{}: \"RewardType\" is \"Multiplier\" or \"Bonus\"", where);
                continue;
            }
            const bool bonus = type == "Bonus";
            // Required for a multiplier bumper only. The 2 stands in after a reported fault, or
            // goes unused on a bonus bumper, whose view gets no Multiplier.
            const int multiplier = Int(j, "Multiplier", where, !bonus).value_or(2);
            if (!bonus && multiplier < 1) Problem("{}: \"Multiplier\" must be 1 or more", where);
            const std::string path = containerPath + "/" + name;
            Out o = Object(name);
            if (auto at = PointAt(j, "at", where)) o["position"] = Vec3(at->x, at->y);
            if (!j.contains("collider"))
                Problem("{}: \"collider\" is missing", where);
            else if (auto c = Collider(j["collider"], where + " collider"))
                o["components"].push_back(std::move(*c));
            // The field's components go straight onto the bumper, so "at" and "sprite", which a
            // building's field may have, are not accepted here.
            if (j.contains("effector")) {
                const std::string at = where + " effector";
                CheckMembers(j["effector"], at, {"circle", "force", "drag"});
                if (j["effector"].is_object())
                    for (Out& component : FieldComponents(j["effector"], at)) o["components"].push_back(std::move(component));
            }
            Out view = {{"type", kBumperType}, {"SpriteRenderer", path + "/Sprite"}};
            if (bonus) view["BonusTextSprite"] = path + "/Text";
            // The text of the description becomes a number: "Multiplier" is 0 and "Bonus" is 1.
            // The board's own record uses the same two values.
            view["RewardType"] = bonus ? 1 : 0;
            if (!bonus) view["Multiplier"] = multiplier;
            o["components"].push_back(std::move(view));
            // The size has been reported if it is absent; the fallback just lets the reading
            // continue.
            const Point size = PointAt(j, "size", where).value_or(Point{0.6, 0.6});
            Out look = Object("Sprite");
            // The sprite follows from the type: a multiplier of 3 shows
            // "daily_spin_multiplier_active_3". Each multiplier in use therefore needs a sprite of
            // that name in the atlas.
            look["components"].push_back(Sprite(bonus ? "daily_spin_bonus_active" : fmt::format("daily_spin_multiplier_active_{}", multiplier),
                                                size.x, size.y, order::kBuilding, ColorOf(j, where)));
            o["children"].push_back(std::move(look));
            if (bonus) {
                // Required for a bonus bumper, while "textAt" is optional and leaves the text
                // centred on the bumper.
                const Point textSize = PointAt(j, "textSize", where).value_or(Point{});
                Out text = Object("Text");
                if (auto at = PointAt(j, "textAt", where, false)) text["position"] = Vec3(at->x, at->y);
                text["components"].push_back(Sprite("daily_spin_bonus_text", textSize.x, textSize.y, order::kBuilding + 1));
                o["children"].push_back(std::move(text));
            } else if (j.contains("textSize") || j.contains("textAt")) {
                Problem("{}: only a bonus bumper has a text", where);
            }
            // The list for the view, the child objects and board_.bumpers are filled together, so
            // an index means the same bumper in each.
            list.push_back(path);
            container["children"].push_back(std::move(o));
            board_.bumpers.push_back({name, bonus ? 1 : 0, bonus ? 0 : multiplier});
        }
        if (board_.bumpers.empty()) Problem("the daily-spin board has no \"bumpers\"");
        // Kept aside for Run, which copies these fields into the board view when it is built.
        dailySpinFields_["NodeContainer"] = containerPath;
        dailySpinFields_["DailySpinNodeList"] = std::move(list);
        children.push_back(std::move(container));
    }

    // "balancing": the obstacle layouts of force groups 1, 2 and 3, one list each, in the inactive objects
    // "Balancing1" to "Balancing3" (BalancingContainerList). An obstacle is solid: {"name", "at",
    // "rotation", "collider", "material", "sprite", "size", "color"}.
    void Balancing(const Json& d, Out& children) {
        Out containers = Out::array();
        const Json& layouts = List(d, "balancing");
        // The number of lists is fixed, and an absent section counts as 0 lists. Reading goes on
        // so that the layouts given are checked too.
        if (layouts.size() != kBalancingGroups)
            Problem("\"balancing\" needs {} lists of obstacles, one per force group; it has {}", kBalancingGroups,
                    layouts.size());
        for (std::size_t g = 0; g < layouts.size(); ++g) {
            const std::string name = fmt::format("Balancing{}", g + 1);
            const std::string where = fmt::format("balancing[{}]", g);
            Out container = Object(name);
            // Each layout starts switched off.
            container["active"] = false;
            if (!layouts[g].is_array() || layouts[g].empty()) {
                Problem("{}: a layout is a list of at least one obstacle", where);
                continue;
            }
            // Created anew for each layout: names must be unique within one container, while two
            // layouts may both have an "Obstacle1".
            std::set<std::string> names;
            for (std::size_t k = 0; k < layouts[g].size(); ++k) {
                const Json& j = layouts[g][k];
                std::string at = fmt::format("{}[{}]", where, k);
                CheckMembers(j, at, {"name", "at", "rotation", "collider", "material", "sprite", "size", "color"});
                if (!j.is_object()) continue;
                const std::string obstacle = j.value("name", fmt::format("Obstacle{}", k + 1));
                at = fmt::format("{}[{}] ({})", where, k, obstacle);
                if (!names.insert(obstacle).second) Problem("{}: another obstacle of the layout has this name", at);
                auto place = PointAt(j, "at", at);
                std::optional<Out> collider;
                if (!j.contains("collider"))
                    Problem("{}: \"collider\" is missing", at);
                else
                    collider = Collider(j["collider"], at + " collider");
                // A size is asked for only with a sprite; an obstacle without a picture is just
                // its collider.
                const Point size = j.contains("sprite") ? PointAt(j, "size", at).value_or(Point{}) : Point{};
                if (!place || !collider) continue;
                // A "material" on the obstacle takes the place of one inside its "collider", since
                // Part writes it last.
                Out o = Part(obstacle, *place, std::move(*collider), Material(j, at), j, size, ColorOf(j, at));
                if (auto r = Number(j, "rotation", at, false); r && Round(*r) != 0) o["rotation"] = Round(*r);
                container["children"].push_back(std::move(o));
            }
            // Layouts refused above are in neither this list nor the count, so the two agree with
            // the objects added.
            containers.push_back(rootName_ + "/" + name);
            children.push_back(std::move(container));
            ++board_.balancingContainers;
        }
        dailySpinFields_["BalancingContainerList"] = std::move(containers);
    }

    // ---- the attack map and the looks ----

    // "looks": [{"name", "duration", "loop"}]: the animations every level's look of a building has.
    void ReadLooks(const Json& d) {
        // Without the section looks_ stays unset, and that is how the other steps know that the
        // generic skeletons are to be used.
        if (!d.contains("looks")) return;
        const Json& list = d["looks"];
        if (!list.is_array() || list.empty()) {
            Problem("\"looks\" needs a list of animations");
            return;
        }
        Out animations = Out::array();
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = fmt::format("looks[{}]", i);
            CheckMembers(list[i], where, {"name", "duration", "loop", "events", "frames"});
            if (!list[i].is_object()) continue;
            if (!list[i].contains("name") || !list[i]["name"].is_string() || list[i]["name"].get<std::string>().empty()) {
                Problem("{}: \"name\" names the animation", where);
                continue;
            }
            const std::string name = list[i]["name"];
            if (!names.insert(name).second) Problem("{}: animation \"{}\" is listed twice", where, name);
            auto duration = Number(list[i], "duration", where);
            // A duration of 0 is accepted, for a look that just holds its frame.
            if (duration && *duration < 0) Problem("{}: \"duration\" must be 0 or more", where);
            Out animation = {{"name", name}, {"duration", Round(duration.value_or(0))}};
            // Written only when true, so an animation without the member does not loop as far as
            // the description says.
            if (auto loop = Bool(list[i], "loop", where); loop && *loop) animation["loop"] = true;
            if (list[i].contains("events")) {
                const Json& events = list[i]["events"];
                Out out = Out::array();
                // The type is tested in the condition because the report for a wrong type follows
                // after the loop.
                for (std::size_t k = 0; events.is_array() && k < events.size(); ++k) {
                    const std::string at = fmt::format("{} events[{}]", where, k);
                    CheckMembers(events[k], at, {"name", "time"});
                    if (!events[k].is_object() || !events[k].contains("name") || !events[k]["name"].is_string()) {
                        Problem("{}: \"name\" names the event", at);
                        continue;
                    }
                    auto time = Number(events[k], "time", at);
                    // Both ends are allowed: with a duration of 0.5 an event may lie at 0 or at
                    // 0.5. If the duration is absent the limit is 0.
                    if (time && (*time < 0 || *time > duration.value_or(0)))
                        Problem("{}: \"time\" must lie within the animation", at);
                    out.push_back({{"name", events[k]["name"]}, {"time", Round(time.value_or(0))}});
                }
                if (!events.is_array()) Problem("{}: \"events\" needs a list of events", where);
                animation["events"] = std::move(out);
            }
            if (list[i].contains("frames")) {
                static const std::set<std::string> kForms{"", "lit", "dim", "damaged"};
                const Json& frames = list[i]["frames"];
                // An empty list is refused, since the animation would have no picture to show;
                // leaving the member out gives the plain look instead.
                const bool forms = frames.is_array() && !frames.empty() && std::all_of(frames.begin(), frames.end(), [](const Json& f) {
                    return f.is_string() && kForms.contains(f.get<std::string>());
                });
                if (!forms) Problem("{}: \"frames\" lists the forms \"\", \"lit\", \"dim\" and \"damaged\"", where);
                else animation["frames"] = frames;
            }
            animations.push_back(std::move(animation));
        }
        // Set even if some entries were faulty, so the buildings are not reported on top for
        // having "levels" without looks.
        looks_ = std::move(animations);
    }

    // The look of every level of a building: its "levels" files of the description's "looks".
    void Skeletons(const Json& j, const std::string& where, int nodeId) {
        // Writes the files that Buildings refers to. Without looks there is nothing to write, and
        // a "levels" member would have no effect, which is reported.
        if (!looks_) {
            if (j.contains("levels")) Problem("{}: \"levels\" needs the description's \"looks\"", where);
            return;
        }
        // Required on each building once the description has looks.
        auto levels = Int(j, "levels", where);
        if (!levels) return;
        if (*levels < 1) {
            Problem("{}: \"levels\" must be 1 or more", where);
            return;
        }
        // A second building of the same node would write the same paths again, so the first one
        // sets the looks for both.
        if (!skeletonNodes_.insert(nodeId).second) return;
        if (!j.contains("sprite") || !j["sprite"].is_string()) return;  // a problem of its look
        const std::string sprite = j["sprite"].get<std::string>();
        // Levels count from 1: a building with 3 levels gets three files, ending in _1, _2 and _3
        // before the suffix. The animations are the same in each and just the frame names differ.
        for (int level = 1; level <= *levels; ++level)
            board_.skeletons.push_back({LevelSkeleton(board_.mapId, nodeId, level),
                                        LookFile(looksAtlas_, [&](const Out& a) { return LevelFrames(a, sprite, level); })});
        // "extraLooks": ["track"]: the looks of a building's other animated parts, one per level too
        // (<NodeId>_<level>_track_SkeletonData), each showing the sprite of its part (the part of that
        // name, in any case).
        for (const Json& extra : List(j, "extraLooks", where)) {
            if (!extra.is_string() || extra.get<std::string>().empty()) {
                Problem("{}: \"extraLooks\" names the parts whose looks are written", where);
                continue;
            }
            const std::string part = extra.get<std::string>();
            // Searches the building's own "parts", not the nested ones. If several match, the last
            // one with a sprite is taken.
            std::string partSprite;
            for (const Json& p : List(j, "parts", where))
                if (p.is_object() && p.contains("name") && p["name"].is_string() && p.contains("sprite") &&
                    p["sprite"].is_string() && Lower(p["name"].get<std::string>()) == Lower(part))
                    partSprite = p["sprite"].get<std::string>();
            if (partSprite.empty()) {
                Problem("{}: \"extraLooks\" \"{}\" names no part with a sprite", where, part);
                continue;
            }
            // The part keeps one sprite at each level, so its files differ in their paths but not
            // in what they show.
            const Out frame = Out::array({partSprite});
            // The file name uses the spelling in "extraLooks" and not that of the part's name, as
            // the two may differ in case.
            for (int level = 1; level <= *levels; ++level)
                board_.skeletons.push_back(
                    {fmt::format("Animations/SkeletonData/Map{}/{}_{}_{}_SkeletonData", board_.mapId, nodeId, level, part),
                     LookFile(atlas_, [&](const Out&) { return frame; })});
        }
    }

    // A building on the attack map: its view with the node id, its look, and the spot of its aim.
    Out AttackBuilding(const Json& j, const std::string& where, int nodeId, const std::string& name,
                       const std::optional<Point>& at, Out look) {
        // Paths on the attack map start from its own root: "AttackMap3/Buildings/Node2" stands for
        // "Map3/Buildings/Node2". The name below the root is the same on both.
        const std::string path = "Attack" + rootName_ + "/Buildings/" + name;
        Out o = Object(name);
        // Uses the start already worked out for the board, so a moving building stands on its
        // first waypoint here.
        if (at) o["position"] = Vec3(at->x, at->y);
        Out view = {{"type", kAttackViewType}, {"NodeId", nodeId}, {"NodeAnimator", path + "/Look"}};
        o["children"].push_back(std::move(look));
        // Optional: without the member the view gets neither the field nor the marker. The
        // marker's place is relative to the building.
        if (auto spot = PointAt(j, kAttackSpot, where, false)) {
            view[kAttackSpot] = path + "/" + kAttackSpot;
            o["children"].push_back(Spot(kAttackSpot, *spot));
        }
        o["components"].push_back(std::move(view));
        return o;
    }

    // The attack map: the board's pictures and the buildings' attack views, nothing solid.
    void AttackMap(Out children) {
        // `children` arrives with the copies of the decorations, and the buildings are appended
        // after them. The document has the same form as the board's.
        const std::string name = "Attack" + rootName_;
        Out root = Object(name);
        Out buildings = Object("Buildings");
        buildings["children"] = std::move(attackBuildings_);
        children.push_back(std::move(buildings));
        Out views = Out::array();
        // Built from the board's buildings, whose order and names match attackBuildings_.
        for (const auto& b : board_.buildings) views.push_back(name + "/Buildings/" + b.name);
        root["components"].push_back({{"type", "AttackMapView"}, {"AttackMapNodeViewList", std::move(views)}});
        root["children"] = std::move(children);
        // Setting the path is what makes Files include this document.
        board_.attackMap = {"Prefabs/World/Map/" + name, Out{{"objects", Out::array({std::move(root)})}}};
    }

    // The result being filled; owned by the caller.
    Board& board_;
    bool dailySpin_ = false;
    // Filled by Bumpers and Balancing and copied into the view by Run, since the view is created
    // after them.
    Out dailySpinFields_ = Out::object();  // the daily-spin board view's own fields
    std::string rootName_;
    std::string atlas_;
    std::string looksAtlas_;  // the atlas of the buildings' level looks ("looksAtlas", else "atlas")
    // Filled by ReadMaterials, looked up by name and copied into each collider that uses one.
    std::map<std::string, Out> materials_;
    // Empty objects at the start, so that merging without "defaults" changes nothing.
    Json buildingDefaults_ = Json::object(), obstacleDefaults_ = Json::object();
    // The names of the obstacles read so far, used to find duplicates and to check the cows and
    // the moving obstacles.
    std::set<std::string> obstacleNames_;
    // Set by Pockets when a frenzy look was added; Run then names the container in the view.
    bool hasOtherBottom_ = false;
    std::vector<Out> walkerPaths_;                                  // children of "Paths"
    std::map<std::string, Out> spawnParts_{{"Collectibles", Object("Collectibles")},
                                           {"SpawnSpots", Object("SpawnSpots")}};
    std::optional<Out> looks_;         // the animations of every level's look, when the description has them
    // Grows along with board_.buildings and is moved into the attack map at the end.
    Out attackBuildings_ = Out::array();
    std::set<int> skeletonNodes_;      // buildings whose looks are written (a node drawn twice gets one set)
    std::vector<std::pair<std::string, std::string>> cows_;  // the obstacles the buildings walk with, and where

public:
    // Every object with its empty lists dropped.
    void TidyContent() {
        // Covers both prefab documents. The look files are not made of objects with components and
        // children, so they are left as they are.
        for (Out* content : {&board_.content, &board_.attackMap.content}) {
            // A document is null when problems kept it from being built, or when the board has no
            // attack map.
            if (content->is_null()) continue;
            for (auto& root : (*content)["objects"]) root = Tidy(std::move(root));
        }
    }
};

}  // namespace

// Gives all or nothing: a board with problems comes back without documents. The problems
// themselves stay, and so do the records read so far, so callers should look at `problems` first.
Board Expand(const nlohmann::json& description) {
    Board board;
    Expander expander(board);
    expander.Run(description);
    expander.TidyContent();
    // The look files are collected while the buildings are read, before it is known whether the
    // rest is sound, so they have to be cleared here.
    if (!board.problems.empty()) {
        board.content = nullptr;
        board.attackMap = {};
        board.skeletons.clear();
    }
    return board;
}

// Puts the prefab first, then the attack map, then the look files. Meant for a board without
// problems, as the first entry is made even when the content is null.
std::vector<GeneratedFile> Files(const Board& board) {
    std::vector<GeneratedFile> files{{board.prefab, board.content}};
    // An empty path marks a board without an attack map, as with daily-spin boards and dungeon
    // tables.
    if (!board.attackMap.path.empty()) files.push_back(board.attackMap);
    files.insert(files.end(), board.skeletons.begin(), board.skeletons.end());
    return files;
}

// Failing to read or to parse gives a board that holds a single problem, so callers handle those
// cases just like a fault in the description.
Board ExpandFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Board board;
        board.problems.push_back(fmt::format("cannot read {}", file.string()));
        return board;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The third argument turns exceptions off, so bad syntax yields a discarded value to test for.
    // The last one allows comments in the file.
    nlohmann::json description = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
    if (description.is_discarded()) {
        Board board;
        board.problems.push_back(fmt::format("{} is not valid JSON", file.string()));
        return board;
    }
    return Expand(description);
}

}  // namespace boardgen
