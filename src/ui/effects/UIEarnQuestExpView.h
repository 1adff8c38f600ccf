#pragma once
// The quest-experience icon of the loaded mode's UI pool ("UIEarnQuestExpView"): Init shows the icon
// "reward_quest_exp_" + the quest event's id from the view manager's icon atlas. Nothing plays; the
// map screen's quest-experience animation that spawns it moves it and gives it back.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseView.h"

#include <string>
#include <string_view>

namespace kvx {

class UIEarnQuestExpView : public BaseView {
    QV_COMPONENT(UIEarnQuestExpView)

public:
    static constexpr std::string_view kTemplateName = "UIEarnQuestExpView";

    // Set on the template.
    engine::Ref<engine::Image> QuestExpIcon;

    void Init(int eventId);

    // "reward_quest_exp_" + eventId.
    static std::string IconName(int eventId);
};

}  // namespace kvx
