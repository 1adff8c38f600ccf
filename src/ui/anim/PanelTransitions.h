#pragma once
// The panel transitions a panel may name as its TransitionAnimation. Each plays as a step-wise task on
// its own object, so the panel must be active when a transition starts; every tween and wait runs in
// real time, so a panel that has stopped game time still animates. Nothing remembers that a
// transition ran: a second TransitionIn starts over from the start values.
//
// Positions are anchored positions in canvas units of the 640 x 1136 reference layout.

#include "ui/anim/UIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Task.h"

#include <functional>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace kvx {

// Slides its content in from the side and back out before the panel closes.
class PanelMoveAnimation final : public UIAnimation {
    QV_COMPONENT(PanelMoveAnimation)
public:
    float _duration = 0.2f;          // seconds
    float FromPositionX = -500;      // where the content slides in from and out to
    float ToPosititionX = -10;       // where it rests while the panel is shown
    engine::Ref<engine::RectTransform> ContentRect;

    void TransitionIn() override;
    // Invokes `callback` (when there is one) once the content has slid out.
    void TransitionOut(std::function<void()> callback) override;

private:
    engine::Task SlideIn();
    engine::Task SlideOut(std::function<void()> callback);
};

// Pops its content from 0.95 past 0.98 to full size.
class PanelScaleAnimation final : public UIAnimation {
    QV_COMPONENT(PanelScaleAnimation)
public:
    static constexpr float kStartScale = 0.95f;
    static constexpr float kOvershootScale = 0.98f;
    static constexpr float kOvershoot = 5;

    float _duration = 0.2f;  // seconds
    engine::Ref<engine::GameObject> Content;

    void TransitionIn() override;
    void TransitionOut(std::function<void()> callback) override;

private:
    engine::Task Pop();
};

// Fades its content up from FromAlpha and, when there is a banner, widens the banner into place.
class FadeInAnimation final : public UIAnimation {
    QV_COMPONENT(FadeInAnimation)
public:
    static constexpr float kBannerScale = 0.9f;       // every axis, before it widens
    static constexpr float kBannerWideScale = 0.97f;  // horizontal, after the first step
    static constexpr float kBannerWidenSeconds = 0.2f;
    static constexpr float kBannerSettleSeconds = 0.1f;
    static constexpr float kBannerOvershoot = 5;

    engine::Ref<engine::CanvasGroup> Content;
    engine::Ref<engine::GameObject> Banner;  // may be none
    float FromAlpha = 0.5f;
    float Duration = 0.2f;  // seconds

    void TransitionIn() override;
    void TransitionOut(std::function<void()> callback) override;

private:
    engine::Task FadeIn();
};

// Moves its content from FromPosition to ToPosition with a back ease.
class TranslateAnimation final : public UIAnimation {
    QV_COMPONENT(TranslateAnimation)
public:
    engine::Ref<engine::RectTransform> Content;
    engine::Vec2 FromPosition;
    engine::Vec2 ToPosition{0, 0};
    float Duration = 0.2f;       // seconds
    float EaseOutValue = 2;      // the back ease's overshoot
    float DelayCallback = 0.2f;  // seconds the transition lasts

    void TransitionIn() override;
    void TransitionOut(std::function<void()> callback) override;

private:
    engine::Task Move();
};

}  // namespace kvx
