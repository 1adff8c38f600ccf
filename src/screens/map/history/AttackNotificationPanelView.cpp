/*
 * Shows a picture over the stopped game and closes itself after a fixed time. Init keeps the
 * callback and starts the coroutine, which fades the picture in and out and ends in the overridden
 * Close.
 */
#include "screens/map/history/AttackNotificationPanelView.h"

#include "engine/anim/ObjectTweens.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(AttackNotificationPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(Picture);
}

void AttackNotificationPanelView::Init(std::function<void()> callback) {
    Show();
    _callback = std::move(callback);
    if (auto* sound = SoundManager()) sound->Play(kSound);
    StartTask(NoticeAnimation());
}

engine::Task AttackNotificationPanelView::NoticeAnimation() {
    if (Picture) {
        // The tween starts from the current alpha, so it is set to 0 first. Unscaled updates keep
        // the fade moving while game time is stopped.
        Picture->SetColor({1, 1, 1, 0});
        engine::TweenAlpha(*Picture, 1, kFadeInSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    }
    // This wait includes the 0.3 s fade-in, so the full picture stays for 1.7 s.
    co_await engine::WaitRealtime(kShownSeconds);

    if (Picture) engine::TweenAlpha(*Picture, 0, kFadeOutSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kFadeOutSeconds);

    Close();
}

void AttackNotificationPanelView::Close() {
    // The callback goes first and once: a second close hands nothing on.
    if (auto callback = std::exchange(_callback, nullptr)) callback();
    BaseStopTimePanelView::Close();
}

}  // namespace kvx
