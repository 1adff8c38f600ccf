/*
 * Fills a message panel and ends it through Close, which the confirm button also calls, so the
 * stored callback is run there and not in the button handler.
 */
#include "ui/panels/AlertPanelView.h"

#include "engine/core/TypeRegistry.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(AlertPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(AlertTitleText);
    QV_FIELD(AlertText);
    QV_METHOD(OnConfirmButtonClick);
}

void AlertPanelView::Init(std::string text, std::string titleText, Action callback) {
    Show();
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    _callback = std::move(callback);
    if (AlertText) AlertText->SetText(std::move(text));
    if (AlertTitleText) AlertTitleText->SetText(std::move(titleText));
}

void AlertPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void AlertPanelView::Close() {
    // The base close comes first, so a callback that calls Init shows the panel after this close
    // instead of being undone by it.
    BasePanelView::Close();
    // A copy runs, so a callback that shows the alert again keeps itself alive.
    if (auto callback = _callback) callback();
}

}  // namespace kvx
