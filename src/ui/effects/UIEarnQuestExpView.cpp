/*
 * Builds a sprite name from the event id, so 7 gives "reward_quest_exp_7", and shows that sprite
 * on the icon; without a view manager an empty atlas reference is passed on.
 */
#include "ui/effects/UIEarnQuestExpView.h"

#include "ui/ViewManager.h"
#include "ui/reveal/RewardIcon.h"

namespace kvx {

QV_DEFINE_COMPONENT(UIEarnQuestExpView) {
    QV_BASE(BaseView);
    QV_FIELD(QuestExpIcon);
}

std::string UIEarnQuestExpView::IconName(int eventId) { return "reward_quest_exp_" + std::to_string(eventId); }

void UIEarnQuestExpView::Init(int eventId) {
    auto* views = ViewManager();
    ShowAtlasSprite(QuestExpIcon.Get(), views ? views->IconAtlas : engine::Ref<engine::Atlas>(), IconName(eventId));
}

}  // namespace kvx
