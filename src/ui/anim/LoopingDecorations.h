#pragma once
// Decorations that animate their own object while it is active: a pulsing fade, the legendary colour
// cycle, a throbbing scale, a periodic shake, a small back-and-forth nudge and a steady spin.
//
// Each tweening decoration builds one endless sequence, in real time, when its object becomes active
// (none when one already runs) and kills it when the object becomes inactive, so that a pooled or
// toggled object always starts again from its rest look. The rest look of the image, scale or
// position is taken when the object is created (Awake).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <memory>

namespace engine {
class Image;
class RectTransform;
class Sequence;
}  // namespace engine

namespace kvx {

// Shared by the tweening decorations: the running sequence and its end.
class LoopingDecoration : public engine::Behaviour {
public:
    bool IsLooping() const { return static_cast<bool>(sequence_); }
    const std::shared_ptr<engine::Sequence>& GetSequence() const { return sequence_; }

protected:
    // A new endless real-time sequence bound to this component's life, kept as the running one.
    engine::Sequence& BeginSequence();
    // Kills the running sequence without completing it and forgets it.
    void KillSequence();

private:
    std::shared_ptr<engine::Sequence> sequence_;
};

// A decoration of its object's image.
class ImageDecoration : public LoopingDecoration {
public:
    // Starts the running sequence again from its beginning; nothing when none runs.
    void RestartSequence();

    void Awake() override;

protected:
    engine::Ref<engine::Image> image_;
};

// A decoration of its object's rectangle, which it puts back at its rest position on activation.
class RectDecoration : public LoopingDecoration {
public:
    void Awake() override;

protected:
    engine::Ref<engine::RectTransform> rect_;
    engine::Vec2 restPosition_;
};

// Fades its image between FromAlpha and ToAlpha.
class FadeObject final : public ImageDecoration {
    QV_COMPONENT(FadeObject)
public:
    float FadePeriod = 0.5f;  // seconds, one way
    float FromAlpha = 1;
    float ToAlpha = 0.2f;
    float ToDelay = 0;  // seconds at ToAlpha

    void OnEnable() override;
    void OnDisable() override;
};

// Tints its image from white through blue, violet and yellow, then again from white.
class LegendaryColorObject final : public ImageDecoration {
    QV_COMPONENT(LegendaryColorObject)
public:
    static constexpr engine::Color kSteps[] = {{0.2f, 0.5f, 0.8f, 1}, {0.9f, 0.2f, 0.9f, 1}, {0.9f, 0.9f, 0.2f, 1}};

    float FadePeriod = 0.6f;  // seconds per colour step

    void OnEnable() override;
    void OnDisable() override;
};

// Grows its object to _scaleSize times its rest scale and back.
class ScaleObject final : public LoopingDecoration {
    QV_COMPONENT(ScaleObject)
public:
    float _scalePeriod = 0.2f;  // seconds, one way
    float _scaleSize = 1.1f;    // factor on the rest scale

    engine::Vec3 RestScale() const { return restScale_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vec3 restScale_{1, 1, 1};
};

// Rocks its object twice to either side about the viewer axis, then rests for _delay; with the
// defaults a shake lasts 0.4 s and comes every 1.9 s.
class ShakeObject final : public RectDecoration {
    QV_COMPONENT(ShakeObject)
public:
    float _shakePeriod = 0.2f;   // seconds for one rock (there are two per shake)
    float _shakeAmplitude = 10;  // degrees to either side
    float _delay = 1.5f;         // seconds of rest after a shake

    void OnEnable() override;
    void OnDisable() override;
};

// Moves its rectangle to its rest position + OffsetPosition and back.
class TweenPositionObject final : public RectDecoration {
    QV_COMPONENT(TweenPositionObject)
public:
    float ShakePeriod = 0.2f;  // seconds, one way
    engine::Vec2 OffsetPosition{2, -2};

    void OnEnable() override;
    // The position is put back at the next activation.
    void OnDisable() override;
};

// Turns its object clockwise by rotateSpeed degrees every frame, whatever the time scale (so its
// speed follows the frame rate: 18 degrees a second at 60 frames a second by default).
class RotateObject final : public engine::Behaviour {
    QV_COMPONENT(RotateObject)
public:
    float rotateSpeed = 0.3f;  // degrees per frame

    void Update() override;
};

}  // namespace kvx
