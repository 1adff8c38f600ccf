#pragma once
// The list of the simulated players' last attacks and thefts, a modal panel of the main scene (game time
// stands still while it is open). Each opening orders the ten history rows newest first (rows with equal
// times keep their stored order); the first opening makes one row view per history row from
// ElementTemplate under ElementGrid, later openings show the rows again in those views, with the time
// since each event counted from the current server time. Close closes the panel (game time runs again)
// and then runs the callback of the opening, once.

#include "data/entities/Entities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class HistoryElementView;

class HistoryPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(HistoryPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Transform> ElementGrid;
    engine::Ref<engine::GameObject> ElementTemplate;

    void Init(std::function<void()> callback);
    HistoryElementView* CreateElementView(std::shared_ptr<UserHistory> userHistory);
    void Close() override;

    // The row views in display order.
    const std::vector<engine::Ref<HistoryElementView>>& Elements() const { return _elementList; }
    // The history rows newest first, equal times in stored order.
    static std::vector<std::shared_ptr<UserHistory>> NewestFirst(const std::vector<std::shared_ptr<UserHistory>>& rows);

private:
    std::vector<engine::Ref<HistoryElementView>> _elementList;
    bool _inited = false;
    std::function<void()> _callback;
};

}  // namespace kvx
