// Map 5's scenery as a script plays it (group "map 5" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptViews.h"
#include "devtools/script/ScriptContext.h"
#include "engine/core/GameObject.h"
#include "framework/SC.h"
#include "screens/map/board/MapView.h"
#include "screens/map/scenery/Map5.h"
#include "screens/map/scenery/Map5Guardian.h"
#include "screens/map/scenery/Map5Valkyrie.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

namespace kvx::script {

namespace {

// A reading of the running board (the map's or the steal's).
ProbeReading ReadBoard(const std::function<std::string(MapView&)>& read) {
    ViewManager* views = RunningViews();
    // The board is checked once here, so the readers passed in can take it by reference without a
    // test of their own.
    if (!views || !views->MapView) return ProbeReading::Unreadable("no board is loaded");
    return ProbeReading::Of(read(*views->MapView));
}

// Gives the first view in list order that As accepts as a T, skipping empty entries, or null when
// there is none. Callers have to test the result.
template <class T>
T* FirstOf(MapView& board) {
    for (const auto& view : board.NodeViewList)
        if (auto* found = view ? view->As<T>() : nullptr) return found;
    return nullptr;
}

}  // namespace

void AddMap5Steps(StepRegistry& registry) {
    registry.BeginGroup("map 5", "Map 5's scenery on the running board, a steal board included.");
    registry.AddStep("pass-switch", "pass-switch",
                     "something passes the valkyrie's switch of the running board (the contact its trigger receives)",
                     [](StepArgs& args) {
        args.End();
        return Do([](ScriptContext&) {
            // Views are looked up when the step runs, so the step acts on whichever board is
            // loaded then.
            ViewManager* views = RunningViews();
            MapView* board = views ? views->MapView.Get() : nullptr;
            auto* valkyrie = board ? FirstOf<Map5Valkyrie>(*board) : nullptr;
            // The switch is tested along with the valkyrie, because the contact below is made on
            // it.
            if (!valkyrie || !valkyrie->Button) return StepResult::Failed("the running board has no valkyrie with its switch");
            // The handler needs an object that touches it, and the switch's own object is passed
            // for that, so nothing has to be on the board to press it.
            valkyrie->Button->OnTriggerEnter2D(valkyrie->Button->GetGameObject());
            // The time is read after the contact, so it includes any boost the contact has just
            // given.
            return StepResult::Passed(fmt::format("{} s of boost left", valkyrie->ActiveRemainTime()));
        });
    });
    registry.AddProbe("guardians-on", "guardians-on",
                      "how many of the board's guardians are on", false, [](ScriptContext&, const std::string&) {
        return ReadBoard([](MapView& board) {
            int on = 0;
            // Every entry is visited here, unlike FirstOf, which ends at its first match.
            for (const auto& view : board.NodeViewList)
                if (auto* guardian = view ? view->As<Map5Guardian>() : nullptr) on += guardian->ToggleOn ? 1 : 0;
            return std::to_string(on);
        });
    });
    registry.AddProbe("lava-balls", "lava-balls",
                      "the lava balls in the air or fading beside the board",
                      false, [](ScriptContext&, const std::string&) {
        return ReadBoard([](MapView& board) {
            // The balls are looked for among the children of the board's parent, that is beside
            // the board and not under it.
            const engine::Transform* parent = board.GetTransform().Parent();
            int n = 0;
            // The parent is tested in the loop condition, so a board without one gives 0.
            for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i) {
                const engine::GameObject& child = parent->GetChild(i).GetGameObject();
                // The condition adds 1 or 0. Of three children with the template's name, one of
                // them inactive, two are counted.
                n += child.ActiveSelf() && child.Name() == Map5VolcanoBall::kTemplateName;
            }
            return std::to_string(n);
        });
    });
    registry.AddProbe("valkyrie", "valkyrie",
                      "boosted while the board's valkyrie is boosted, else rest; none without a valkyrie",
                      false, [](ScriptContext&, const std::string&) {
        return ReadBoard([](MapView& board) -> std::string {
            auto* valkyrie = FirstOf<Map5Valkyrie>(board);
            // A board without a valkyrie is a normal reading; only a missing board makes the probe
            // unreadable, through ReadBoard.
            if (!valkyrie) return "none";
            // A remaining time of exactly 0 already reads "rest".
            return valkyrie->ActiveRemainTime() > 0 ? "boosted" : "rest";
        });
    });
    registry.AddProbe("valkyrie-switch", "valkyrie-switch",
                      "the sprite the valkyrie's switch shows (map_5_switch_on, map_5_switch_off), or none before its "
                      "first change", false, [](ScriptContext&, const std::string&) {
        // The return type has to be written out, since one return gives a literal and the other a
        // std::string, and the compiler could not deduce a common type.
        return ReadBoard([](MapView& board) -> std::string {
            auto* valkyrie = FirstOf<Map5Valkyrie>(board);
            // A missing valkyrie or switch also reads "none", so that answer alone does not show
            // that the board has a switch.
            if (!valkyrie || !valkyrie->Button) return "none";
            const std::string_view shown = valkyrie->Button->ShownSprite();
            // The view is copied into a string of its own, so the reading does not depend on the
            // switch's text staying alive.
            return shown.empty() ? "none" : std::string(shown);
        });
    });
}

}  // namespace kvx::script
