// The description format of the board generator, printed by its --help.
#include "BoardGen.h"

namespace boardgen {

// The text is one raw string literal, so quotes, backslashes and line breaks reach the reader
// exactly as typed, and the indentation here is the column layout on screen. The literal ends at
// the first closing parenthesis directly followed by a double quote, so the text must never
// contain that pair; the reverse order, as in (default "atlas"), is harmless. The pointer is
// const, which at namespace scope would give it internal linkage; the extern declaration in
// BoardGen.h makes it visible to other sources, so that include must stay. The compiler checks
// none of the wording, so a change to the accepted members needs a matching edit here by hand.
const char* const kDescriptionFormat =
    R"(A board description (assets/boards/map<n>.json; // comments allowed) is one JSON object:

  "map": n                  the map id; the output is Prefabs/World/Map/Map<n>.json, root object "Map<n>",
                            and the attack map Prefabs/World/Map/AttackMap<n>.json, root object "AttackMap<n>"
  "view": "MapView"         the registered type of the board view (a MapView kind)
  "atlas": "map_atlas"      the atlas of every sprite named below
  "looksAtlas": "map1_looks" the atlas of the buildings' level looks (default "atlas")
  "Gravity": -12            MapView.Gravity (units per second squared)
  "materials": {"wall": {"friction": 0.1, "bounciness": 0.4}, ...}
                            named physics materials, used by "material" below
  "defaults": {"building": {...}, "obstacle": {...}}
                            members every building / obstacle has unless it gives its own
  "decorations": [{"name", "sprite", "at": [x, y], "size": [w, h], "rotation", "order", "color"}]
                            pictures behind the board (drawing order -10 unless given)
  "BlackCover": {"sprite", "at", "size"}
                            the dark cover faded in during frenzy (black, transparent at first)
  "walls": [{"name", "points": [[x, y], ...], "material", "thickness", "sprite", "color"}]
                            an open chain of solid segments, each drawn as a bar of the thickness
  "pegs": [{"radius", "material", "sprite", "color", "at": [[x, y], ...]}]
                            round pins, one per point
  "dividers": [{"x": [x, ...], "bottom", "top", "width", "material", "sprite", "color"}]
                            upright bars between pockets, pointed at the top so that nothing rests there
  "pockets": [{"Index": i, "x": [left, right], "y": [low, high], "look": [low, high], "sprite", "frenzySprite"}]
                            the slot zones (a trigger box with SlotIndexZone.Index i) and their looks: "sprite"
                            in MapBottomContainer, "frenzySprite" in OtherBottomContainer (made when any pocket
                            has one), both over x and "look" (default y)
  "buildings": [{"NodeId", "kind": "BaseNodeView", "name": "Node<id>", "at": [x, y],
                 "collider": {"circle": r} | {"box": [w, h]} | {"capsule": [w, h]} | {"polygon": [[x, y], ...]},
                 with "offset", "material",
                 "effector": {"circle": r, "force": newtons, "drag": per second, "sprite", "at": [dx, dy]},
                 "sprite", "size": [w, h], "color", "EarnEffectSpot": [dx, dy], "EarnStarSpot": [dx, dy],
                 "HorizontalAddForce", "BounceOnCollision", "NeedRepairModifyForce",
                 "AttackSpot": [dx, dy], "levels": n, "lookAt": [dx, dy], "extraLooks": ["track"],
                 "fields": {...}, "parts": [{"name", "at", "rotation", "sprite", "size", "order", "color",
                                             "collider", "trigger", "components": [{...}], "parts"}]}]
                            the building views in NodeViewList order: the solid collider on the building, the
                            look (NodeAnimator, skeleton, sprite) on its child "Look", the bumper field on its
                            child "Effector", the spots as children at those offsets. On the attack map each
                            building is an AttackMapNodeView with the same look and, with "AttackSpot", the
                            child "AttackSpot" where its aim shows (else the aim shows on the building).
                            "levels": the levels of the building, whose looks are written (see "looks"),
                            and its coin pile of the steal board, the child "StealCoins" (StealCoinPile,
                            sprite "steal_coin_pile", switched off);
                            "lookAt": where the look stands on the building (a pivot's arm);
                            "extraLooks": parts whose looks are written per level too
                            (<NodeId>_<level>_<part>_SkeletonData); "fields": more fields of the view;
                            "parts": child objects of the building with their collider ("trigger": true for
                            a trigger), sprite and components. In "fields" and "components" a text "./A"
                            names the object A under the building and "." the building itself.
                            The building kinds add:
                 "blade": {"size": [w, h], "at": [dx, dy]}, "InitialSpeed", "MaxSpeed", "MaxSpeedDuration"
                            a blade (RotateBlade) on the child "Blade", drawn over the look with the sprite
                            <NodeId>_1_rotate (the view takes its level's at binding)
                 "paths": [[[x, y], ...], ...], "dropSpots": [[dx, dy], ...], "MovementSpeed", "DropCount",
                 "ActiveTurnCount", "Collider": true
                            a walker: one path per level (PathList; objects <name>Level<n>Path of "Paths"), it
                            starts on the first waypoint of the first path (no "at"); its drop spots are its
                            children DropSpot<k>; "Collider" names its own collider in the view's Collider
                 "collectibles": [{"collider", "sprite", "size"}], "spawnSpots": [[x, y], ...]
                            a spawn building: its collectibles (SpawnNodeChildView, trigger, hidden) under
                            "Collectibles" and their spots under "SpawnSpots", one spot per collectible
                 "fields": {"Field": value}, "children": [object, ...]
                            more fields of the view and more objects under the building, as they stand; a
                            text "@Path/To/Object" names the object at that path under the board's root
                 "ShootSpot": [dx, dy], "CannonBallForce", "InitFireSortingOrder", "FinishFireSortingOrder"
                            a pirate ship: the spot its cannon balls start from (child "ShootSpot"), their push
                            and drawing orders; its route is in "pirates" and it starts on the route (no "at")
                 "FireSpot": [dx, dy], "AttackTarget": NodeId
                            a duellist: where its bullet starts (child "FireSpot") and its opponent
                 "Cow": "<obstacle name>", "CowInitIndex"
                            a cowboy: the obstacle that walks his path and the waypoint it starts at
  "pirates": [{"NodeId", "waypoints": [[x, y], ...], "NodeMoveDuration", "PreFireDuration", "FireInterval",
               "FireCount", "WaitDuration"}]
                            PirateConfigList of a Map2 board: each ship's route (object Pirate<id>Route of "Paths")
                            and its sailing and volley times
  "CartRewardInterval": n   of a Map3 board: the empty carts between two loaded ones
  "looks": [{"name", "duration", "loop", "events": [{"name", "time"}], "frames": ["", "lit", "dim", "damaged"]}]
                            the animations of a building's look: with it, every building's level 1 to "levels"
                            gets Animations/SkeletonData/Map<n>/<NodeId>_<level>_SkeletonData.json with them
                            (a node drawn by several buildings once), and starts with its level 1 look; without
                            it the buildings keep the map's generic look. Each animation shows, in turn, the
                            forms its "frames" lists (default [""]) of the building's "sprite" at the level:
                            "" the level's look <sprite>_<level> of "looksAtlas", "lit", "dim" and "damaged"
                            its <sprite>_<level>_lit, _dim and _damaged forms (tools/artgen draws them all).
                            An obstacle gets Animations/SkeletonData/Map<n>/<name>_SkeletonData.json with the
                            same animations, each showing its "sprite"; an extra look of a building shows
                            the sprite of its part
  "movingGroups": [{"name", "waypoints": [[x, y], ...], "NodeMoveDuration", "ResetIndexWaitTime",
                    "nodes": [{"NodeId", "InitWaypoint": 1}]}]
                            MovingNodeConfigList; the path is an object of "Paths" with one child per waypoint;
                            a building of a group has no "at": it starts on its InitWaypoint (1-based)
  "obstacles": [{"name", "kind": "ObstacleView", "at", "collider", "sprite", "size", "color",
                 "HorizontalAddForce", "BounceOnCollision", "SelfMesh": true, "DungeonMesh": NodeId}]
                            balls pass through an obstacle: its collider is a trigger; "SelfMesh" names its look's
                            renderer and "DungeonMesh" that of a building (map 2's shark)
  "movingObstacles": [{"name", "waypoints", "MoveDuration", "obstacles": [{"name", "InitWaypoint": 1}]}]
                            MovingObstacleConfigList
  "toggleGroups": [{"nodes": [NodeId, ...], "RewardCount": n}]
                            GroupToggleNodeConfigList: the toggle groups whose rewards the board deals
  "viewFields": {"Field": value}, "scenery": [object, ...]
                            more fields of the board view and more objects under the board's root, as they
                            stand ("@" texts as for a building's "fields")

A dungeon table (assets/boards/dungeon_<name>.json) gives "dungeon" in place of "map":

  "dungeon": "Sandbox"      the table's name; the output is Prefabs/World/Dungeon/<name>Table.json, root object
                            "<name>Table", and nothing else (no attack map, no looks)
  "view": "DungeonControllerView"
                            the registered type of the table view on the root (the default)
  "atlas": "dungeon_atlas"  the atlas of every sprite named below (the default)
  "materials", "walls", "pegs", "decorations", "scenery", "viewFields"
                            as for a board ("viewFields": more fields of the table view, FlipperForce, Gravity,
                            BallRespawnCooldown ...)
  "flippers": [{"side": "left" | "right", "pivot": [x, y], "length", "width", "swing", "rest": 30,
                "maxMotorTorque", "mass": 1, "sprite", "color", "material", "layer"}]
                            one flipper per side under "Flippers": <Side>Flipper, a dynamic bar (a capped
                            polygon "length" long and "width" wide at the pivot, no gravity) lying "rest" degrees
                            below the horizontal and pointing inwards, hinged to the static body <Side>FlipperPivot
                            at "pivot", its motor on with "maxMotorTorque" and its limits from that pose to
                            "swing" degrees up (0 to swing on the left, -swing to 0 on the right); both objects
                            on the physics layer "layer" (0 unless given); its picture on the child "Sprite".
                            The view's LeftFlipper, RightFlipper, LeftFlipperSprite and RightFlipperSprite name them
  "drain": {"x": [left, right], "y": [low, high], "sprite", "color"}
                            the trigger box "Drain" with a DungeonBottomZone (a draining ball must leave it, so
                            nothing solid lies below it)
  "ball": {"initial": [x, y], "respawn": [x, y], "appear": {"sprite", "size": [w, h], "skeleton"}}
                            the view's BallInitialPosition and BallRespawnPosition, the container "Balls" the ball
                            is made under (DungeonContainer) and the appear effect "BallAppear" (a
                            TransitionAnimator on the skeleton data "skeleton", DungeonBallAppear)

The sections of a map board that a dungeon table lacks ("pockets", "buildings", ...) are problems in a
dungeon table, as "flippers", "drain" and "ball" are in a map board.

The daily-spin board (assets/boards/daily_spin.json) has "dailySpin": true in place of "map": the output
is Prefabs/World/Map/DailySpinMap.json, root object "DailySpinMap", view "DailySpinMap" unless "view" says
otherwise, and no attack map. It has "view", "atlas", "Gravity", "materials", "decorations", "walls",
"pegs", "dividers", "pockets", "viewFields" and "scenery" as a map board has them, no buildings (nor what
goes with them), and two members of its own:
  "bumpers": [{"name", "RewardType": "Multiplier" | "Bonus", "Multiplier": n, "at": [x, y],
               "collider": {...}, "effector": {"circle": r, "force": newtons, "drag": per second},
               "size": [w, h], "color", "textSize": [w, h], "textAt": [dx, dy]}]
                            the DailySpinNodes under "NodeContainer" (DailySpinNodeList in this order): the
                            solid collider, the bounce field and the view on the bumper's own object, so a
                            touch of either counts; the look "daily_spin_multiplier_active_" + Multiplier
                            (or "daily_spin_bonus_active") on the child "Sprite" of "size", and a bonus
                            bumper's text "daily_spin_bonus_text" on the child "Text" of "textSize"
  "balancing": [[obstacle, ...], [...], [...]]
                            the obstacle layouts of force groups 1, 2 and 3 (BalancingContainerList: the
                            inactive objects "Balancing1" to "Balancing3"); an obstacle is solid: {"name",
                            "at", "rotation", "collider", "material", "sprite", "size", "color"}

The attack map holds the decorations and the buildings' looks at their places (a building of a moving
group at its InitWaypoint), and nothing solid.

Positions are world units (metres; 100 px = 1 unit at 640 x 1136, the screen spans x -3.2 to 3.2 and
y -5.68 to 5.68). Unknown members, missing values, unknown materials, pockets without an Index, moving
groups naming no building and InitWaypoints outside their path are problems; a description with problems
writes nothing.
)";

}  // namespace boardgen
