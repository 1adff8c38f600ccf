/*
 * Asks a yes/no question and hands the answer to one of two stored callbacks. Init may stop game
 * time and Close starts it again, so both answers depend on Close being reached.
 */
#include "ui/panels/AlertYesNoPanelView.h"

#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(AlertYesNoPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(AlertText);
    QV_METHOD(OnYesButtonClick);
    QV_METHOD(OnNoButtonClick);
}

void AlertYesNoPanelView::Init(std::string text, bool pauseGame, Action yesCallback, Action noCallback) {
    Show();
    _pauseGame = pauseGame;
    engine::Clock& clock = GetPlatform().GetClock();
    if (pauseGame && clock.TimeScale() == 1.0f) clock.SetTimeScale(0);
    _yesCallback = std::move(yesCallback);
    _noCallback = std::move(noCallback);
    if (AlertText) AlertText->SetText(std::move(text));
}

void AlertYesNoPanelView::OnYesButtonClick() {
    Close();
    // Close has already put the time scale back to 1 for a pausing question, so this callback may
    // open another one that pauses again.
    if (auto callback = _yesCallback) callback();
}

void AlertYesNoPanelView::OnNoButtonClick() {
    OnCloseButtonClick();
    if (auto callback = _noCallback) callback();
}

void AlertYesNoPanelView::Close() {
    BasePanelView::Close();
    if (_pauseGame) GetPlatform().GetClock().SetTimeScale(1);
}

}  // namespace kvx
