// The content that src/devtools addresses: the cheat panel's captions and commands; the map report's
// scene, its roots and the fields its root, launcher and panel take from it.
#include "devtools/addressed/AddressedContent.h"
#include "devtools/cheat/CheatPanelView.h"
#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "ui/Animators.h"

#include <string>

namespace kvx {

void AddAddressedByDevtools(AddressedContent& content) {
    // The cheat panel captions its three switches, and each of its commands is reached by a button only.
    content.fields.push_back({"Map", "CheatPanelView", {"ToggleSlotRewardText", "MusicButtonText", "SoundButtonText"},
                              {}, "CheatPanelView.Init"});
    AddressedHandlers commands{"Map", "CheatPanelView", {}, "the cheat panel's commands"};
    for (std::string_view command : CheatPanelView::kCommands) commands.handlers.push_back(CheatPanelView::HandlerOf(command));
    content.handlers.push_back(std::move(commands));

    content.scenes.push_back({"MapReport", "the report command (--report)"});
    for (const char* root : {"MapReportRoot", "SoundManager", "TimeManager", "UIRoot", "WorldRoot"})
        content.sceneRoots.push_back({"MapReport", root, "MapReportRoot, ViewManager.InitMapReport"});
    content.fields.push_back({"MapReport", "MapReportRoot", {"ViewManager"}, {}, "MapReportRoot.Awake"});
    content.fields.push_back({"MapReport", "MapReportControllerView", {"ShootArrow"}, {}, "MapReportControllerView.Init"});
    content.fields.push_back({"MapReport", "UpgradeNodePanelView", {}, {}, "ViewManager.InitMapReport"});
    // The five pockets in pocket order, each with the looks the panel plays, and their drop counters.
    content.fields.push_back(
        {"MapReport",
         "MapReportPanelView",
         {"CurrencyContainer", "CoinText", "LaunchUp", "LaunchDown", "LaunchDownText", "UpgradeButton",
          "UpgradeCountFrame", "UpgradeCountText"},
         {},
         "MapReportPanelView.Init",
         {},
         {{"SlotAnimatorList", MapReportPanelView::kPockets, {}, {}, {},
           {std::string(SlotAnimationType::Idle1), std::string(SlotAnimationType::TransitionIn2),
            std::string(SlotAnimationType::Idle2), std::string(SlotAnimationType::TransitionIn3),
            std::string(SlotAnimationType::Idle3), std::string(SlotAnimationType::TransitionOut2),
            std::string(SlotAnimationType::TransitionOut3)}},
          {"SlotTextList", MapReportPanelView::kPockets}}});
    for (std::string_view label : {MapReportPanelView::kLaunchLabelReleased, MapReportPanelView::kLaunchLabelPressed})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(label), "MapReportPanelView.UpdateAutoLaunch"});
    content.resources.push_back(
        {std::string(MapControllerView::kMapBallPath), ResourceKind::Prefab, "MapReportControllerView.Init"});
}

}  // namespace kvx
