/*
 * Runs the looping decorations from the engine's component callbacks. Awake stores the image,
 * rectangle or scale a decoration works on; OnEnable sets the start look and appends tweens to the
 * sequence from BeginSequence; OnDisable kills that sequence through KillSequence. The stored
 * sequence pointer is the shared state: while it is set, IsLooping holds and OnEnable builds
 * nothing. The spin is the exception, as it has no sequence and turns its object in Update.
 */
#include "ui/anim/LoopingDecorations.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/anim/Sequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kvx {

using engine::Ease;

QV_DEFINE_COMPONENT(FadeObject) {
    QV_FIELD(FadePeriod);
    QV_FIELD(FromAlpha);
    QV_FIELD(ToAlpha);
    QV_FIELD(ToDelay);
    QV_METHOD(RestartSequence);
}

QV_DEFINE_COMPONENT(LegendaryColorObject) {
    QV_FIELD(FadePeriod);
    QV_METHOD(RestartSequence);
}

QV_DEFINE_COMPONENT(ScaleObject) {
    QV_FIELD(_scalePeriod);
    QV_FIELD(_scaleSize);
}

QV_DEFINE_COMPONENT(ShakeObject) {
    QV_FIELD(_shakePeriod);
    QV_FIELD(_shakeAmplitude);
    QV_FIELD(_delay);
}

QV_DEFINE_COMPONENT(TweenPositionObject) {
    QV_FIELD(ShakePeriod);
    QV_FIELD(OffsetPosition);
}

QV_DEFINE_COMPONENT(RotateObject) { QV_FIELD(rotateSpeed); }

// ---- the shared sequence ----------------------------------------------------------------------------

engine::Sequence& LoopingDecoration::BeginSequence() {
    // Overwrites the stored sequence without killing an earlier one, so callers check IsLooping
    // first.
    sequence_ = GetPlatform().GetTweens().CreateSequence();
    sequence_->SetLoops(engine::kInfiniteLoops)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->SetLiveness(engine::AliveWhile(*this));
    return *sequence_;
}

// Forgetting the sequence matters as much as killing it: while the pointer is set, IsLooping stays
// true and the next OnEnable would return without starting anything.
void LoopingDecoration::KillSequence() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

void ImageDecoration::RestartSequence() {
    if (const auto& sequence = GetSequence()) sequence->Restart();
}

void ImageDecoration::Awake() { image_ = GetComponent<engine::Image>(); }

void RectDecoration::Awake() {
    // The object's transform need not be a rectangle. If it is not, rect_ stays empty and the rest
    // position keeps its default, so users of rect_ must test it.
    rect_ = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (rect_) restPosition_ = rect_->AnchoredPosition();
}

// ---- fade -------------------------------------------------------------------------------------------

void FadeObject::OnEnable() {
    engine::Image* image = image_.Get();
    if (IsLooping() || !image) return;
    // The loop begins and ends at FromAlpha, so rounds join without a jump. With the defaults a
    // round takes 0.5 + 0 + 0.5 = 1 second.
    image->SetAlpha(FromAlpha);
    BeginSequence()
        .Append(engine::TweenAlpha(*image, ToAlpha, FadePeriod)->SetEase(Ease::Linear))
        ->AppendInterval(ToDelay)
        ->Append(engine::TweenAlpha(*image, FromAlpha, FadePeriod)->SetEase(Ease::Linear));
}

void FadeObject::OnDisable() {
    KillSequence();
    if (engine::Image* image = image_.Get()) image->SetAlpha(FromAlpha);
}

// ---- legendary colour -------------------------------------------------------------------------------

void LegendaryColorObject::OnEnable() {
    engine::Image* image = image_.Get();
    if (IsLooping() || !image) return;
    image->SetColor(engine::Color{});
    // Three steps of 0.6 seconds make a default round of 1.8 seconds. No step leads back to the
    // start colour, so the round ends on the last entry of kSteps.
    engine::Sequence& sequence = BeginSequence();
    for (const engine::Color& step : kSteps)
        sequence.Append(engine::TweenColor(*image, step, FadePeriod)->SetEase(Ease::Linear));
}

void LegendaryColorObject::OnDisable() {
    KillSequence();
    if (engine::Image* image = image_.Get()) image->SetColor(engine::Color{});
}

// ---- scale ------------------------------------------------------------------------------------------

void ScaleObject::Awake() { restScale_ = GetTransform().LocalScale(); }

void ScaleObject::OnEnable() {
    if (IsLooping()) return;
    engine::Transform& transform = GetTransform();
    // Starting from the rest scale keeps growth from adding up over activations. With a rest scale
    // of 1 and the defaults, a round goes from 1 to 1.1 and back in 0.4 seconds.
    transform.SetLocalScale(restScale_);
    BeginSequence()
        .Append(engine::TweenScale(transform, restScale_ * _scaleSize, _scalePeriod)->SetEase(Ease::Linear))
        ->Append(engine::TweenScale(transform, restScale_, _scalePeriod)->SetEase(Ease::Linear));
}

void ScaleObject::OnDisable() {
    KillSequence();
    GetTransform().SetLocalScale(restScale_);
}

// ---- shake ------------------------------------------------------------------------------------------

void ShakeObject::OnEnable() {
    if (IsLooping()) return;
    // The rectangle is optional here, unlike in the nudge: the rocking turns the transform, so it
    // also runs on an object without one.
    if (rect_) rect_->SetAnchoredPosition(restPosition_);
    // One rock has four moves: to one side, back, to the other side, back. At 0.2 seconds a rock,
    // each move takes 0.05, and the eight moves of two rocks take 0.4.
    const float step = _shakePeriod * 0.25f;
    engine::Transform& transform = GetTransform();
    engine::Sequence& sequence = BeginSequence();
    for (int shake = 0; shake < 2; ++shake) {
        for (float to : {-_shakeAmplitude, 0.0f, _shakeAmplitude, 0.0f}) {
            // Moves outward slow down towards the extreme and moves back speed up towards the
            // middle, like a pendulum.
            Ease ease = to == 0 ? Ease::InCirc : Ease::OutCirc;
            sequence.Append(engine::TweenLocalRotateZ(transform, to, step, engine::RotateMode::Shortest)->SetEase(ease));
        }
    }
    sequence.AppendInterval(_delay);
}

void ShakeObject::OnDisable() {
    KillSequence();
    // Rest means zero rotation about all three axes; no angle is stored in Awake, so a tilt given
    // to the object beforehand is not restored.
    GetTransform().SetLocalEulerAngles({0, 0, 0});
}

// ---- nudge ------------------------------------------------------------------------------------------

void TweenPositionObject::OnEnable() {
    // The nudge needs a rectangle and does not start without one. Both targets are computed from
    // the stored rest position, not the current one, so the object cannot drift over many rounds.
    engine::RectTransform* rect = rect_.Get();
    if (IsLooping() || !rect) return;
    rect->SetAnchoredPosition(restPosition_);
    BeginSequence()
        .Append(engine::TweenAnchorPos(*rect, restPosition_ + OffsetPosition, ShakePeriod)->SetEase(Ease::Linear))
        ->Append(engine::TweenAnchorPos(*rect, restPosition_, ShakePeriod)->SetEase(Ease::Linear));
}

void TweenPositionObject::OnDisable() { KillSequence(); }

// ---- spin -------------------------------------------------------------------------------------------

void RotateObject::Update() {
    engine::Transform& transform = GetTransform();
    // Continues from the current z angle, so a reactivated object turns on from where it stopped.
    // The x and y angles are set to zero each frame, and a negative rotateSpeed turns it the other
    // way.
    transform.SetLocalEulerAngles({0, 0, transform.LocalEulerAngles().z - rotateSpeed});
}

}  // namespace kvx
