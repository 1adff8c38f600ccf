// The gestures of the scripted input (group "input" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <variant>

namespace kvx::script {

namespace {

using Target = ScreenLocator;

// The words are taken from args at once, but the search for the point is left to the returned
// closure. An object or camera that appears only while the script plays can therefore still be
// named. The closure answers either a point or the text of a problem, and GestureStep::Poll tells
// the two apart.
Target ReadTarget(StepArgs& args) {
    if (args.Keyword("world")) {
        // Declarators of one declaration are evaluated left to right, so X is taken before Y; as
        // arguments of an ordinary call their order would be unspecified.
        const double x = args.Number("X"), y = args.Number("Y");
        const engine::Vec2 world{static_cast<float>(x), static_cast<float>(y)};
        return [world](ScriptContext& context) { return ScreenPointOfWorld(context, world); };
    }
    // The text is read into the closure itself, because args is only borrowed for the duration of
    // this call.
    return [path = args.Text("TARGET")](ScriptContext& context) -> ScreenPoint {
        if (auto center = engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), path)) return *center;
        return fmt::format("no active object \"{}\"", path);
    };
}

// Queues its gesture at the first poll (failing, and stopping the script, when a target is missing)
// and passes once the scripted input is idle again.
class GestureStep final : public Step {
public:
    using Queue = std::function<void(engine::ScriptedInput&, const std::vector<engine::Vec2>& points)>;

    // The order of the targets is the order of the points handed to queue, so a queue that reads
    // p[1] needs two targets here.
    GestureStep(std::vector<Target> targets, Queue queue) : targets_(std::move(targets)), queue_(std::move(queue)) {}

    // All targets are resolved before anything is queued, so a drag whose second target is missing
    // sends no part of the gesture. Later polls skip that block and only wait.
    StepResult Poll(ScriptContext& context) override {
        engine::ScriptedInput& script = engine::Input::Of(context.Platform()).Script();
        if (!queued_) {
            std::vector<engine::Vec2> points;
            for (const Target& target : targets_) {
                auto point = target(context);
                if (const auto* problem = std::get_if<std::string>(&point)) return StepResult::Stop(*problem);
                points.push_back(std::get<engine::Vec2>(point));
            }
            queue_(script, points);
            queued_ = true;
            // The points are gone by the poll that passes, so the text is kept in a member. A drag
            // reports its starting point, and a step without targets leaves it empty.
            if (!points.empty()) detail_ = fmt::format("at ({}, {})", points.front().x, points.front().y);
        }
        // Idle speaks for the scripted input as a whole, not for this gesture alone, so anything
        // else queued there also keeps the step running.
        return script.Idle() ? StepResult::Passed(detail_) : StepResult::Running();
    }

private:
    std::vector<Target> targets_;
    Queue queue_;
    // Poll runs repeatedly; without this flag each poll would queue the gesture again.
    bool queued_ = false;
    std::string detail_;
};

}  // namespace

// The world point is taken at depth 0, and the depth of the projected point is dropped.
ScreenPoint ScreenPointOfWorld(ScriptContext& context, engine::Vec2 world) {
    engine::Camera* camera = engine::Camera::Main(context.Platform());
    if (!camera) return fmt::format("no camera shows the world point ({}, {})", world.x, world.y);
    const engine::Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
    return engine::Vec2{screen.x, screen.y};
}

// The queue may read p[0] unchecked, since Poll calls it only after the single target has given a
// point.
std::unique_ptr<Step> TapAt(ScreenLocator locate) {
    return std::make_unique<GestureStep>(std::vector<Target>{std::move(locate)},
                                         [](engine::ScriptedInput& s, const auto& p) { s.Tap(p[0]); });
}

std::unique_ptr<Step> DragAt(ScreenLocator from, ScreenLocator to, double seconds) {
    const double frame = engine::TicksToSeconds(engine::kDefaultFrameTicks);
    // Rounds to the nearest whole number of frames, with at least one move. With a frame of 0.02
    // s, 0.5 s gives 25.5, cut to 25; 0 s gives 0, raised to 1, which also keeps the division by
    // moves below valid.
    const int moves = std::max(1, static_cast<int>(seconds / frame + 0.5));
    return std::make_unique<GestureStep>(
        std::vector<Target>{std::move(from), std::move(to)}, [moves](engine::ScriptedInput& s, const auto& p) {
            // One move a frame along the straight line.
            std::vector<engine::Vec2> path;
            // Both ends are included, so there is one point more than moves: 4 moves from x 100 to
            // x 200 give 100, 125, 150, 175 and 200.
            for (int i = 0; i <= moves; ++i) path.push_back(p[0] + (p[1] - p[0]) * (static_cast<float>(i) / moves));
            s.Drag(std::move(path));
        });
}

void AddInputSteps(StepRegistry& registry) {
    registry.BeginGroup("input",
                        "A target is the path of an active object (UIRoot/IntroPanel/GuestButton, or a name), whose "
                        "screen centre is used, or world X Y, the screen point where the main camera shows that world "
                        "point. Targets are found when the step runs; a gesture passes once the scripted input has "
                        "played it, and one whose target is missing stops the script.");
    registry.AddStep("tap", "tap PATH | tap world X Y",
                     "a tap on the target", [](StepArgs& args) { return TapAt(ReadTarget(args)); });
    registry.AddStep("hold", "hold PATH SECONDS | hold world X Y SECONDS",
                     "a press held on the target for SECONDS", [](StepArgs& args) -> std::unique_ptr<Step> {
        // The target stands before SECONDS in the script line, so it has to be read first, in a
        // statement of its own.
        Target target = ReadTarget(args);
        const double seconds = args.Seconds("SECONDS");
        return std::make_unique<GestureStep>(std::vector<Target>{std::move(target)},
                                             [seconds](engine::ScriptedInput& s, const auto& p) { s.Hold(p[0], seconds); });
    });
    registry.AddStep("drag", "drag TARGET to TARGET [over SECONDS]",
                     "a drag from the first target to the second, one move a frame over SECONDS (default one frame)",
                     [](StepArgs& args) -> std::unique_ptr<Step> {
        Target from = ReadTarget(args);
        if (!args.Keyword("to")) args.Fail("expects \"to\" between the two targets");
        Target to = ReadTarget(args);
        // Without "over" the duration is 0, which DragAt turns into a single move.
        return DragAt(std::move(from), std::move(to), args.SecondsAfter("over").value_or(0));
    });
    registry.AddStep("type", "type TEXT",
                     "type TEXT into the focused field", [](StepArgs& args) -> std::unique_ptr<Step> {
        std::string text = args.Text("TEXT");
        // With no targets the point list is empty, so Poll cannot stop on a missing one and goes
        // straight to queuing the text.
        return std::make_unique<GestureStep>(std::vector<Target>{},
                                             [text](engine::ScriptedInput& s, const auto&) { s.Type(text); });
    });
}

}  // namespace kvx::script
