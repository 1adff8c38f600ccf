#include "ui/overlay/GameOverlayView.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(GameOverlayView) {
    QV_BASE(BaseUIView);
    QV_FIELD(UIBlocker);
    QV_FIELD(LoadingBlocker);
    QV_FIELD(EffectParent);
}

void GameOverlayView::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void GameOverlayView::Init() {
    GetGameObject().SetActive(true);
    HideUIBlocker();
}

void GameOverlayView::ShowUIBlocker() { SetActive(UIBlocker, true); }
void GameOverlayView::HideUIBlocker() { SetActive(UIBlocker, false); }
void GameOverlayView::ShowLoadingBlocker() { SetActive(LoadingBlocker, true); }
void GameOverlayView::HideLoadingBlocker() { SetActive(LoadingBlocker, false); }

void GameOverlayView::ShowTopCurrencyBar(bool) {}
void GameOverlayView::HideTopCurrencyBar() {}

void GameOverlayView::ShowTransitionIn(TransitionScreen, Action callback) {
    if (callback) callback();
}

void GameOverlayView::CheckShowTransitionOut(Action callback) {
    if (callback) callback();
}

void GameOverlayView::HideTransitionOverlay() {}

void GameOverlayView::ShowColorTransitionOverlay(engine::Color, float, Action callback, float) {
    if (callback) callback();
}

}  // namespace kvx
