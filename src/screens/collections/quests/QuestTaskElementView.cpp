/*
 * Fills one quest row from one or two tasks. Init picks the row's icon from the first task through
 * TaskIconOf, then runs the same fill step for each task on its own set of widgets. The view
 * manager supplies the atlases and the current map; without it the texts are still written but no
 * sprite is set.
 */
#include "screens/collections/quests/QuestTaskElementView.h"

#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(QuestTaskElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(QuestTaskIcon);
    QV_FIELD(QuestTaskText1);
    QV_FIELD(QuestTaskText2);
    QV_FIELD(QuestTaskEarnExpText1);
    QV_FIELD(QuestTaskEarnExpText2);
    QV_FIELD(QuestExpIcon1);
    QV_FIELD(QuestExpIcon2);
    QV_FIELD(BottomFrame);
}

// Depends on its arguments alone, so it can be called without a row. Outcomes of one activity
// share an icon, as with "AttackSuccess" and "AttackFail". For "Dungeon3Star" on map 7 it gives
// "start_icon_dungeon_7" and the icon atlas flag.
QuestTaskElementView::TaskIcon QuestTaskElementView::TaskIconOf(std::string_view type, int currentMapId) {
    if (type == "UpgradeRepair") return {"quest_task_build"};
    if (type == "StealPerfect" || type == "StealNotPerfect") return {"reward_steal"};
    if (type == "AttackSuccess" || type == "AttackFail") return {"reward_attack"};
    if (type == "SlotReward") return {"quest_task_slot"};
    if (type == "Shield") return {"reward_shield"};
    if (type == "Frenzy") return {"quest_task_frenzy"};
    if (type == "Dungeon3Star" || type == "DungeonNon3Star")
        return {"start_icon_dungeon_" + std::to_string(currentMapId), true};
    // The empty name tells Init to leave the icon as it is.
    return {};
}

void QuestTaskElementView::Init(std::shared_ptr<QuestTask> task1, std::shared_ptr<QuestTask> task2,
                                bool showBottomFrame) {
    auto rules = UserService();
    auto* views = ViewManager();
    if (task1) {
        // The fallback map 0 never reaches the screen, because the sprite is set only when there
        // is a view manager.
        const TaskIcon icon = TaskIconOf(task1->QuestTaskType, views ? views->CurrentMapId : 0);
        if (!icon.sprite.empty() && views)
            ShowAtlasSprite(QuestTaskIcon.Get(), icon.iconAtlas ? views->IconAtlas : views->UIAtlas, icon.sprite);
    }
    const auto fill = [&](const std::shared_ptr<QuestTask>& task, engine::Text* text, engine::Text* exp,
                          engine::Image* expIcon) {
        // A null task returns before its widgets are touched, so they keep their earlier content.
        if (!task) return;
        if (text) text->SetText(rules->GetQuestTaskText(task->QuestTaskType));
        if (exp) exp->SetText(std::to_string(task->EarnExp));
        // The experience icon is chosen by the task's event: event 4 uses "reward_quest_exp_4".
        if (views) ShowAtlasSprite(expIcon, views->IconAtlas, "reward_quest_exp_" + std::to_string(task->EventId));
    };
    fill(task1, QuestTaskText1.Get(), QuestTaskEarnExpText1.Get(), QuestExpIcon1.Get());
    SetShown(QuestTaskText2, task2 != nullptr);
    fill(task2, QuestTaskText2.Get(), QuestTaskEarnExpText2.Get(), QuestExpIcon2.Get());
    SetShown(BottomFrame, showBottomFrame);
}

}  // namespace kvx
