// Map travel and completion as scripts drive them (group "travel" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/Ledger.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "framework/SC.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/selectmap/SelectMapElementView.h"
#include "screens/map/selectmap/SelectMapListBox.h"
#include "screens/map/selectmap/SelectMapListPositionCtrl.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kvx::script {

namespace {

// The buildings of `mapId` that the upgrade panel upgrades (all but the dungeon entrance), in id order.
std::vector<std::shared_ptr<UserNode>> NodesOf(UserService& rules, int mapId) {
    std::vector<std::shared_ptr<UserNode>> nodes;
    // The dungeon entrance is left out by comparing pointers, which relies on the dictionary
    // holding the same object that GetDungeonNode returns. If the map has no such node the pointer
    // is null and excludes nothing, as null entries are dropped anyway.
    const auto dungeon = rules.GetDungeonNode(mapId);
    // The dictionary isn't limited to one map, so each node is matched through its static Node
    // row; an entry without that row is skipped before MapId is read.
    for (const auto& [id, node] : rules.UserNodeDict())
        if (node && node != dungeon && node->Node() && node->Node()->MapId == mapId) nodes.push_back(node);
    // Makes the order independent of the dictionary's. complete-map relies on it: the "first"
    // building it leaves one level short is the one with the lowest id.
    std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a->NodeId() < b->NodeId(); });
    return nodes;
}

// The carousel of the map scene's select-map panel, or null.
SelectMapListPositionCtrl* Carousel() {
    std::shared_ptr<ViewManager> views;
    // The pointer returned below doesn't own the carousel. Callers ask for it again on each run
    // and don't keep it, since the panel goes away with its scene.
    if (!tavro::SC::TryResolve(views) || !views || !views->SelectMapPanelView) return nullptr;
    return views->SelectMapPanelView->CircularList.Get();
}

// The screen point `units` box spacings to the right of (or above) the carousel's middle.
ScreenLocator CarouselPoint(double units) {
    // Nothing is measured when the step is built: the returned function finds the carousel each
    // time a point is asked for. A string in place of a point carries the reason there is none.
    return [units](ScriptContext& context) -> ScreenPoint {
        SelectMapListPositionCtrl* carousel = Carousel();
        if (!carousel || !carousel->GetGameObject().ActiveInHierarchy()) return std::string("the carousel is not shown");
        const auto centre = engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), carousel->GetGameObject().Path());
        if (!centre) return std::string("the carousel is not on screen");
        // The box spacing is in canvas units and the centre in screen units, so the canvas scale
        // converts between them; without a parent canvas they are taken as equal. With units 2,
        // scale 1.5 and a unitPos_L.x of 200, along is 3 and the point lies 600 to the right of
        // the centre.
        const float scale = carousel->_parentCanvas ? carousel->_parentCanvas->ScaleFactor() : 1;
        const float along = static_cast<float>(units) * scale;
        // Only the component along the list's direction changes, so a drag between two such points
        // runs straight along the carousel.
        return carousel->direction == SelectMapListPositionCtrl::Direction::Horizontal
                   ? *centre + engine::Vec2{carousel->unitPos_L.x * along, 0}
                   : *centre + engine::Vec2{0, carousel->unitPos_L.y * along};
    };
}

// Gives 0 for a null box, a box without a card and a card without a map. The callers need no null
// tests of their own, and a search for a positive map id passes over such boxes.
int MapOfBox(const SelectMapListBox* box) {
    const SelectMapElementView* card = box ? box->View() : nullptr;
    return card && card->UserMap() ? card->UserMap()->MapId() : 0;
}

}  // namespace

// Steps that change progress go through UserService, and the carousel steps go through screen
// points, as a finger would. Calls that grant or may move currency are wrapped in
// RecordDeveloperMoves, which enters them in the ledger under the developer source; keep that
// wrapper around any new grant.
void AddTravelSteps(StepRegistry& registry) {
    registry.BeginGroup("travel", "Map travel and completion.");
    registry.AddStep("complete-map", "complete-map MAP [but-one]",
                     "bring map MAP to complete through the rules: every building's levels in order, each price "
                     "granted in its own currency (ledger source developer) and then the rules' upgrade, which marks "
                     "the next map pending; with but-one the first building's top level is left for the upgrade "
                     "panel, its price granted", [](StepArgs& args) {
        const std::int64_t map = args.Integer("MAP");
        const bool butOne = args.Keyword("but-one");
        args.End();
        return Do([map, butOne](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The order matters: the range is tested on the 64-bit value first, so the cast and
            // the lookup are reached only for 1 to 1000.
            if (map <= 0 || map > 1000 || !rules->GetUserMap(static_cast<int>(map)))
                return StepResult::Failed(fmt::format("the player has no map {}", map));
            std::vector<std::shared_ptr<UserNode>> nodes = NodesOf(*rules, static_cast<int>(map));
            int upgrades = 0;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const auto& node = nodes[i];
                const bool first = i == 0;
                // The next level is read afresh on each pass, and null ends the building at its
                // top. With but-one, a first building at level 3 of 5 goes to 4 as level 5 exists;
                // then next is 5, there is no level 6, and the loop breaks with the price granted
                // and the level still 4. A building already at the top makes no pass.
                while (const auto next = node->NextNodeLevel()) {
                    // The grant comes before the upgrade, because the upgrade is paid from the
                    // player's balance, and it is exactly the price in the currency this level
                    // asks for.
                    RecordDeveloperMoves(*rules, [&] { rules->EarnCurrency(next->UnlockType, next->UnlockAmount); });
                    // The one left: its price is there for the panel's press.
                    if (butOne && first && !rules->GetNodeLevel(node->NodeId(), next->Level + 1)) break;
                    // Guards against an endless loop. If the upgrade is refused and the next level
                    // is still the same, another pass would grant the same price again and be
                    // refused again. A false result with a changed next level counts as progress.
                    if (!rules->UpgradeUserNode(node) && node->NextNodeLevel() == next) break;
                    ++upgrades;
                }
            }
            // Run once after the loops and not per level, so it works from the final levels and
            // balances.
            RecordDeveloperMoves(*rules, [&] { rules->UpdateCanUpgradeCount(); });
            // Asked only after the upgrades, since it is completing the map that marks the next
            // one pending; null is reported as "not pending".
            const auto pending = rules->GetPendingUnlockUserMap(static_cast<int>(map));
            return StepResult::Passed(fmt::format("{} upgrades, {}, next map {}", upgrades,
                                                  butOne ? fmt::format("building {} one short", nodes.front()->NodeId()) : "all done",
                                                  pending ? "pending " + std::to_string(pending->MapId()) : "not pending"));
        });
    });
    registry.AddStep("tap-card", "tap-card MAP",
                     "a tap on the select-map card that shows map MAP (its press area)", [](StepArgs& args) {
        const std::int64_t map = args.Integer("MAP");
        args.End();
        return TapAt([map](ScriptContext& context) -> ScreenPoint {
            SelectMapListPositionCtrl* carousel = Carousel();
            if (!carousel) return std::string("the select-map panel has no carousel");
            for (const auto& box : carousel->ListBoxes) {
                // For a positive MAP the first test already drops empty boxes, since MapOfBox
                // gives 0 for them, so box->View() is reached only on a box that has a card.
                if (MapOfBox(box.Get()) != map || !box->View() || !box->View()->ButtonDetect) continue;
                const std::string path = box->View()->ButtonDetect->GetGameObject().Path();
                // A matching card without a screen point doesn't end the search, as another box
                // may show the same map. If none can be tapped, the message below is the result.
                if (auto centre = engine::ScriptedInput::ScreenCenterOfPath(context.Platform(), path)) return *centre;
            }
            return fmt::format("no card shows map {}", map);
        });
    });
    registry.AddStep("drag-carousel", "drag-carousel UNITS [over SECONDS]",
                     "a drag across the select-map carousel by UNITS card spacings from its middle (positive to the "
                     "right), over SECONDS (default 0.3 s)", [](StepArgs& args) {
        const double units = args.Number("UNITS");
        const double seconds = args.SecondsAfter("over").value_or(0.3);
        args.End();
        // Both ends are locators, so the drag follows the carousel's place and scale at run time.
        // "drag-carousel -2" starts in the middle and ends two spacings to the left, in 0.3 s
        // unless "over" gives another time.
        return DragAt(CarouselPoint(0), CarouselPoint(units), seconds);
    });
    registry.AddProbe("carousel-centre", "carousel-centre",
                      "the map of the centred card, or none", false, [](ScriptContext&, const std::string&) {
        SelectMapListPositionCtrl* carousel = Carousel();
        const SelectMapListBox* box = carousel ? carousel->GetCenteredBox() : nullptr;
        // "none" means no carousel or no centred box; a centred box that has no map reads "0".
        return ProbeReading::Of(box ? std::to_string(MapOfBox(box)) : std::string("none"));
    });
    registry.AddProbe("carousel-maps", "carousel-maps",
                      "the cards' maps from left to right, joined by \",\", or none",
                      false, [](ScriptContext&, const std::string&) {
        SelectMapListPositionCtrl* carousel = Carousel();
        if (!carousel) return ProbeReading::Of("none");
        std::vector<const SelectMapListBox*> boxes;
        for (const auto& box : carousel->ListBoxes)
            if (box) boxes.push_back(box.Get());
        // The order of ListBoxes says nothing dependable about where the boxes stand, so they are
        // sorted by position along the carousel's axis. Boxes at 200, -200 and 0 showing maps 5, 3
        // and 4 read "3,4,5".
        std::sort(boxes.begin(), boxes.end(),
                  [&](const auto* a, const auto* b) { return carousel->Axis(a->Position()) < carousel->Axis(b->Position()); });
        std::string maps;
        for (const auto* box : boxes) maps += (maps.empty() ? "" : ",") + std::to_string(MapOfBox(box));
        return ProbeReading::Of(maps);
    });
    registry.AddStep("owe-follow-up-pack", "owe-follow-up-pack PRODUCT",
                     "the rules owe the follow-up offer of store product PRODUCT, as when its pack slot ends without "
                     "a purchase", [](StepArgs& args) {
        const std::int64_t product = args.Integer("PRODUCT");
        args.End();
        return Do([product](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The step passes once the call returns; it doesn't report whether an offer became
            // due.
            rules->CheckUpdateNoPurchaseFollowUpPack(static_cast<int>(product));
            return StepResult::Passed();
        });
    });
    registry.AddStep("cast-skill", "cast-skill PET",
                     "the player's pet PET casts its active skill through the rules", [](StepArgs& args) {
        const std::int64_t pet = args.Integer("PET");
        args.End();
        return Do([pet](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Failed("the rules service has not started");
            // A number outside 1 to 1000 becomes null without a lookup and ends in the same
            // failure as a pet the player lacks.
            const auto userPet = pet > 0 && pet <= 1000 ? rules->GetUserPet(static_cast<int>(pet)) : nullptr;
            if (!userPet) return StepResult::Failed(fmt::format("the player has no pet {}", pet));
            RecordDeveloperMoves(*rules, [&] { rules->CastActiveSkill(userPet); });
            // Read back from the user data after the cast, so the script sees what the rules
            // stored and not just the PET it passed in.
            return StepResult::Passed(fmt::format("trigger pet {}", rules->UserData()->TriggerSkillPetId()));
        });
    });
}

}  // namespace kvx::script
