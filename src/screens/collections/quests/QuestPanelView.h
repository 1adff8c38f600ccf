#pragma once
// The quest of the running event (the quest of event type 2), a panel of the map scene: its tasks in
// rows (groups 1 to 4, the first two tasks of each, a separator under a row when a later group has
// one), the experience bar of the current level and that level's reward, or the complete state once the
// quest has no further level. The rows are made at the first opening and kept; every opening refreshes
// the bar and the reward. Without the quest row of type 2, or with a level that asks no experience, it
// shows the complete state with a warning. It changes nothing and does not stop game time.

#include "data/entities/Records.h"
#include "data/entities/UserQuest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <vector>

namespace kvx {

class QuestTaskElementView;

class QuestPanelView : public BasePanelView {
    QV_COMPONENT(QuestPanelView)

public:
    static constexpr int kQuestEventType = 2;
    static constexpr int kGroupCount = 4;

    // Set in the scene.
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::GameObject> QuestCompleteContainer;
    engine::Ref<engine::GameObject> QuestExpContainer;
    engine::Ref<engine::Image> QuestExpIcon;
    engine::Ref<engine::Image> QuestExpProgress;
    engine::Ref<engine::Text> QuestExpText;
    engine::Ref<engine::Image> RewardIcon;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::GameObject> CardRewardContainer;
    std::vector<engine::Ref<engine::GameObject>> CardRewardStarList;  // five stars
    engine::Ref<engine::Text> QuestDescriptionText1;
    engine::Ref<engine::Text> QuestDescriptionText2;
    engine::Ref<engine::Text> ConfirmButtonText;
    engine::Ref<engine::Text> RemainTimeText;
    engine::Ref<engine::Transform> ElementParent;
    engine::Ref<engine::GameObject> ElementTemplate;

    void Init();
    // Closes without a sound.
    void OnConfirmButtonClick();
    QuestTaskElementView* CreateElementView(std::shared_ptr<QuestTask> task1, std::shared_ptr<QuestTask> task2,
                                            bool showBottomFrame);

    const std::vector<engine::Ref<QuestTaskElementView>>& Elements() const { return _elementList; }

private:
    void ShowComplete();

    std::shared_ptr<UserQuest> _userQuest;
    std::vector<engine::Ref<QuestTaskElementView>> _elementList;
};

}  // namespace kvx
