/*
 * Shows and closes panels, keeping the active flag, the transition and the view manager's list in
 * step. A close click reaches Close() either directly or through the transition's callback.
 */
#include "ui/base/BasePanelView.h"

#include "engine/core/GameObject.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(BasePanelView) {
    QV_BASE(BaseUIView);
    QV_FIELD(TransitionAnimation);
    QV_METHOD(Show);
    QV_METHOD(Close);
    QV_METHOD(OnCloseButtonClick);
}

QV_DEFINE_COMPONENT(BaseStopTimePanelView) { QV_BASE(BasePanelView); }

bool BasePanelView::IsShowing() const { return GetGameObject().ActiveSelf(); }

void BasePanelView::Show() {
    GetGameObject().SetActive(true);
    // The object is activated first because the transition's task needs an active panel.
    if (TransitionAnimation) TransitionAnimation->TransitionIn();
    if (auto* views = ViewManager()) views->AddToDisplayPanelList(*this);
}

void BasePanelView::Close() {
    Dispose(true);
    GetGameObject().SetActive(false);
    StopAllTasks();
    if (auto* views = ViewManager()) views->RemoveFromDisplayPanelList(*this);
}

void BasePanelView::OnCloseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonClose();
    if (!TransitionAnimation) {
        Close();
        return;
    }
    engine::Ref<BasePanelView> self(this);
    // The callback can run after the panel is destroyed, so it holds a handle and tests it before
    // closing.
    TransitionAnimation->TransitionOut([self] {
        if (self) self->Close();
    });
}

void BaseStopTimePanelView::Show() {
    BasePanelView::Show();
    GetPlatform().GetClock().SetTimeScale(0);
}

void BaseStopTimePanelView::Close() {
    // The base close runs first, so time is still stopped while subscriptions are dropped and the
    // panel is hidden.
    BasePanelView::Close();
    GetPlatform().GetClock().SetTimeScale(1);
}

}  // namespace kvx
