/*
 * Lists the history events in rows that are made once and filled again at each opening. Init sorts
 * a copy of the stored events and assigns them to the views by position, so the views stay where
 * they are and only their content changes. Close hands control back to the opener.
 */
#include "screens/map/history/HistoryPanelView.h"

#include "engine/core/Log.h"
#include "screens/map/history/HistoryElementView.h"
#include "rules/UserService.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(HistoryPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ElementGrid);
    QV_FIELD(ElementTemplate);
}

std::vector<std::shared_ptr<UserHistory>> HistoryPanelView::NewestFirst(
    const std::vector<std::shared_ptr<UserHistory>>& rows) {
    // Sorting a copy leaves the order of the stored list alone. The comparison reads each entry
    // directly, so the list must hold no null.
    std::vector<std::shared_ptr<UserHistory>> ordered(rows.begin(), rows.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->HistoryTriggerTime() > b->HistoryTriggerTime(); });
    return ordered;
}

void HistoryPanelView::Init(std::function<void()> callback) {
    Show();
    _callback = std::move(callback);
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto rules = UserService();
    if (!rules) return;
    const auto rows = NewestFirst(rules->UserHistoryList());
    // The flag is set only once the service is there, so an opening without it leaves the first
    // fill to a later one.
    if (!_inited) {
        _inited = true;
        for (const auto& row : rows) CreateElementView(row);
        return;
    }
    // View 0 takes the newest event, view 1 the next. An event without a view gets a new one.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < _elementList.size() && _elementList[i])
            _elementList[i]->Init(*this, rows[i]);
        else
            CreateElementView(rows[i]);
    }
}

HistoryElementView* HistoryPanelView::CreateElementView(std::shared_ptr<UserHistory> userHistory) {
    if (!ElementTemplate) {
        engine::Log::Error("HistoryPanelView on \"{}\" has no ElementTemplate", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& row = engine::GameObject::Instantiate(*ElementTemplate, ElementGrid.Get());
    auto* view = row.GetComponent<HistoryElementView>();
    _elementList.emplace_back(view);
    if (view) view->Init(*this, std::move(userHistory));
    return view;
}

void HistoryPanelView::Close() {
    BaseStopTimePanelView::Close();
    // The member is emptied before the call, so a callback that opens this panel again can store a
    // new one without losing it.
    if (auto callback = std::exchange(_callback, nullptr)) callback();
}

}  // namespace kvx
