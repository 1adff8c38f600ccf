#pragma once
// One row of the history list: the simulated player's icon and name, what happened (an icon and a text
// by the history type) and how long ago, in its largest unit ("3h ago", "0s ago"). A row never used
// (type 0) is hidden; so is a row whose player the configuration no longer has (with a warning). A
// pending attack (type 4) shows as a successful one.

#include "data/entities/Entities.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "framework/DateTime.h"
#include "framework/SC.h"
#include "ui/base/BaseElementView.h"

#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class HistoryPanelView;
class TimeManager;

class HistoryElementView : public BaseElementView {
    QV_COMPONENT(HistoryElementView)

public:
    // Set in the row template.
    engine::Ref<engine::Image> PlayerIcon;
    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Image> ActionIcon;
    engine::Ref<engine::Text> ActionTimeText;

    void Init(HistoryPanelView& parent, std::shared_ptr<UserHistory> userHistory);

    // The icon and the text pattern ({0} the name, {1} the coins) of a history type; none for type 0.
    struct Look {
        std::string_view icon;
        std::string_view description;
    };
    static const Look* LookOf(int historyType);
    // "{0} ago" of the whole seconds from `trigger` to `now` (a negative span shows "0s ago").
    static std::string AgoText(tavro::DateTime now, tavro::DateTime trigger);

    const std::shared_ptr<UserHistory>& History() const { return _userHistory; }

private:
    tavro::LazyService<::kvx::TimeManager> _TimeManager;
    engine::Ref<HistoryPanelView> _parent;
    std::shared_ptr<UserHistory> _userHistory;
    std::shared_ptr<FakePlayer> _fakePlayer;
};

}  // namespace kvx
