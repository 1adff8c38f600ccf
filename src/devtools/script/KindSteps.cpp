// The building kinds as scripts drive them (group "kinds" of --script-help).
#include "data/dao/Daos.h"
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptViews.h"
#include "engine/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/SC.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace kvx::script {

namespace {

// A step on node `nodeId`'s row; it fails while the rules have not started or the node has no row.
std::unique_ptr<Step> OnNode(int nodeId,
                             std::function<StepResult(ScriptContext&, UserService&, std::shared_ptr<UserNode>)> action) {
    // Rules and row are looked up when the step runs, not when it is built, so the action sees the
    // row as the earlier steps left it.
    return Do([nodeId, action = std::move(action)](ScriptContext& context) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return StepResult::Failed("the rules service has not started");
        std::shared_ptr<UserNode> node = rules->GetUserNode(nodeId);
        if (!node) return StepResult::Failed(fmt::format("node {} has no row", nodeId));
        // The action gets the service as a plain reference; the local shared pointer keeps it
        // alive until the action returns.
        return action(context, *rules, std::move(node));
    });
}

int NodeArgument(StepArgs& args) {
    const std::int64_t node = args.Integer("NODE");
    // The range is tested on the 64-bit value. After the cast, a number such as 4294967301 would
    // typically have become 5 and looked like a proper id.
    if (node <= 0 || node > 100000) args.Fail("NODE is a node id");
    return static_cast<int>(node);
}

}  // namespace

// Arguments of the steps are checked through args.Fail while the step is built; the state of the
// game is checked when it runs and ends in Failed. The probes change nothing and answer Unreadable
// when the rules have not started.
void AddKindSteps(StepRegistry& registry) {
    registry.BeginGroup("kinds", "The building kinds of the boards.");
    registry.AddStep("hit-node", "hit-node NODE",
                     "the map ball in flight touches the buildings of node NODE: the contact each of its views "
                     "receives when a ball strikes it (launch first)", [](StepArgs& args) {
        const int nodeId = NodeArgument(args);
        // The row itself is not used here, but going through OnNode makes a node without one fail
        // before the board is looked at.
        return OnNode(nodeId, [nodeId](ScriptContext&, UserService&, std::shared_ptr<UserNode>) {
            // Each pointer is taken only if the one before it exists, so a missing view manager,
            // board or launcher ends in the single failure below instead of a null access.
            ViewManager* views = RunningViews();
            MapView* board = views ? views->MapView.Get() : nullptr;
            MapControllerView* launcher = views ? views->MapControllerView.Get() : nullptr;
            engine::GameObject* ball = launcher ? launcher->MapBallObject() : nullptr;
            // The launcher needs no test of its own: a ball can only be non-null when there is a
            // launcher.
            if (!board || !ball) return StepResult::Failed("no map board with its map ball is loaded");
            // A ball the launcher still has, or one whose object is inactive, does not count as in
            // flight, so no contact is sent for it.
            if (launcher->HasMapBall() || !ball->ActiveSelf())
                return StepResult::Failed("the map ball is not in flight (launch first)");
            int touched = 0;
            // The loop goes on after a match because several views may share one node id, and each
            // of them gets the contact. Empty entries are skipped.
            for (const auto& view : board->NodeViewList)
                if (view && view->NodeId == nodeId) {
                    // The contact handler is called directly with the real ball object, so the
                    // step does not depend on where the ball is.
                    view->OnObjectEnter2D(*ball);
                    ++touched;
                }
            // Touching nothing counts as a failure, so a script with a wrong node id does not pass
            // unnoticed.
            if (touched == 0) return StepResult::Failed(fmt::format("node {} has no building on the board", nodeId));
            return StepResult::Passed(fmt::format("the map ball touched {} building(s)", touched));
        });
    });
    registry.AddStep("set-node-hits", "set-node-hits NODE COUNT",
                     "node NODE's hit count becomes COUNT (HitUserNode by the difference), saved", [](StepArgs& args) {
        const int nodeId = NodeArgument(args);
        const std::int64_t count = args.Integer("COUNT");
        // The upper bound also keeps the cast to int below from losing anything.
        if (count < 0 || count > 1000000) args.Fail("COUNT is out of range");
        return OnNode(nodeId, [count](ScriptContext&, UserService& rules, std::shared_ptr<UserNode> node) {
            // HitUserNode is given a change, not a total. With 7 hits on the row, COUNT 10 passes
            // 3 and COUNT 4 passes -3.
            rules.HitUserNode(node, static_cast<int>(count) - node->CurrentHitCount());
            return StepResult::Passed();
        });
    });
    registry.AddStep("set-dungeon-level", "set-dungeon-level LEVEL",
                     "the current map's dungeon entrance goes to building level LEVEL (saved; its views take the "
                     "level's look) and the map's dungeon to level LEVEL - 1 (ForceUpdateDungeon)", [](StepArgs& args) {
        const std::int64_t level = args.Integer("LEVEL");
        if (level < 1 || level > 100) args.Fail("LEVEL is a building level");
        return Do([level](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The map comes from the player's record, so the step needs no loaded board.
            const int mapId = rules->UserData()->CurrentMapId();
            std::shared_ptr<UserNode> entrance = rules->GetDungeonNode(mapId);
            std::shared_ptr<UserMap> map = rules->GetUserMap(mapId);
            if (!entrance || !map) return StepResult::Failed(fmt::format("map {} has no dungeon entrance", mapId));
            // This is the last check before the first write, so a level the node does not have
            // leaves the row and the dungeon as they were.
            if (!rules->GetNodeLevel(entrance->NodeId(), static_cast<int>(level)))
                return StepResult::Failed(fmt::format("node {} has no level {}", entrance->NodeId(), level));
            // The row gets its level first, because the calls after it are handed the row and not
            // the level.
            entrance->SetLevel(static_cast<int>(level));
            rules->UpdateNodeLevel(entrance);
            // Saved after UpdateNodeLevel, so that anything that call changes in the row would be
            // stored as well.
            UserNodeDao::Save(*entrance);
            // The dungeon runs one level behind its entrance: LEVEL 3 gives dungeon level 2, and
            // the lowest LEVEL, 1, gives 0.
            rules->ForceUpdateDungeon(map, static_cast<int>(level) - 1);
            return StepResult::Passed(fmt::format("node {} at level {}", entrance->NodeId(), level));
        });
    });
    registry.AddProbe("node-hits", "node-hits NODE",
                      "the hit count of node NODE", true, [](ScriptContext& context, const std::string& argument) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        std::shared_ptr<UserNode> node;
        // std::stoi throws when the text does not start with a number or the number does not fit
        // an int. The exception is dropped and node stays null, so a bad number and an unknown
        // node end in the same Unreadable answer.
        try {
            node = rules->GetUserNode(std::stoi(argument));
        } catch (const std::exception&) {
        }
        if (!node) return ProbeReading::Unreadable("no node " + argument);
        return ProbeReading::Of(std::to_string(node->CurrentHitCount()));
    });
    // The test is on the sum being above zero, so a source whose coins add up to nothing or to a
    // loss reads "no".
    registry.AddProbe("paid-by", "paid-by SOURCE",
                      "yes once the rules have recorded coins paid under ledger source SOURCE in this run, else no",
                      true, [](ScriptContext& context, const std::string& source) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        // The record starts empty with the run's process and is never stored.
        return ProbeReading::Of(rules->CurrencyMoveRecord.Of(Balance::Coin, source) > 0 ? "yes" : "no");
    });
    registry.AddProbe("ball-body", "ball-body",
                      "the map ball's body: static, dynamic or kinematic; none before the launcher has one",
                      false, [](ScriptContext&, const std::string&) {
        ViewManager* views = RunningViews();
        MapControllerView* launcher = views ? views->MapControllerView.Get() : nullptr;
        engine::GameObject* ball = launcher ? launcher->MapBallObject() : nullptr;
        auto* body = ball ? ball->GetComponent<engine::Rigidbody2D>() : nullptr;
        // A missing view manager, launcher, ball or body all lead here and give the ordinary
        // reading "none", not an unreadable probe, so a script can compare against it.
        if (!body) return ProbeReading::Of("none");
        switch (body->BodyType()) {
            case engine::RigidbodyType2D::Static: return ProbeReading::Of("static");
            case engine::RigidbodyType2D::Kinematic: return ProbeReading::Of("kinematic");
            // Dynamic leaves the switch for the return below it, which gives the function a result
            // on every path.
            case engine::RigidbodyType2D::Dynamic: break;
        }
        return ProbeReading::Of("dynamic");
    });
}

}  // namespace kvx::script
