#pragma once
// One row of the quest panel: the icon of its first task's kind, and the description and experience of
// one or two tasks of a task group, with a separator under it when another group follows.

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class QuestTaskElementView : public BaseElementView {
    QV_COMPONENT(QuestTaskElementView)

public:
    // Set in the row template.
    engine::Ref<engine::Image> QuestTaskIcon;
    engine::Ref<engine::Text> QuestTaskText1;
    engine::Ref<engine::Text> QuestTaskText2;
    engine::Ref<engine::Text> QuestTaskEarnExpText1;
    engine::Ref<engine::Text> QuestTaskEarnExpText2;
    engine::Ref<engine::Image> QuestExpIcon1;
    engine::Ref<engine::Image> QuestExpIcon2;
    engine::Ref<engine::GameObject> BottomFrame;

    // `task2` may be null.
    void Init(std::shared_ptr<QuestTask> task1, std::shared_ptr<QuestTask> task2, bool showBottomFrame);

    // The icon of a task kind and its atlas ("icon" for the dungeon tasks, which show the start icon of the
    // map `currentMapId`, else "ui"); an empty name for a kind without an icon.
    struct TaskIcon {
        std::string sprite;
        bool iconAtlas = false;
    };
    static TaskIcon TaskIconOf(std::string_view questTaskType, int currentMapId);
};

}  // namespace kvx
