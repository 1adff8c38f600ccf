/*
 * Drives one skeleton, in the world or in the UI, through a common set of play, tint and fade
 * calls. Init finds the skeleton, optionally loads data, and subscribes to the animation state's
 * events; the play, append, stop and flip calls run it on first use through InitFirst. Callbacks
 * are held by the animator and not by a track entry: a play replaces the stored ones, and the
 * event handlers run whatever is stored at that moment. Calls without a skeleton do nothing beyond
 * the messages they log.
 */
#include "ui/BaseAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/Platform.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/TypeRegistry.h"

#include <limits>

namespace kvx {

using engine::TrackEntry;

QV_DEFINE_COMPONENT(BaseAnimator) {
    QV_FIELD(WorldSkeleton);
    QV_FIELD(UISkeleton);
}

// The world skeleton wins when both are set; null when neither is.
engine::SkeletonComponent* BaseAnimator::Target() const {
    if (WorldSkeleton) return WorldSkeleton.Get();
    return UISkeleton.Get();
}

std::shared_ptr<engine::AnimationState> BaseAnimator::AnimationState() const {
    engine::SkeletonComponent* target = Target();
    return target ? target->GetAnimationState() : nullptr;
}

void BaseAnimator::Call(const Callback& callback) {
    // A copy: the callback may replace the one held (playing something else) while it runs.
    if (Callback run = callback) run();
}

void BaseAnimator::Init(std::string_view skeletonDataPath) {
    // Both fields are looked up again on this object, replacing whatever they held before.
    WorldSkeleton = GetComponent<engine::WorldSkeletonComponent>();
    UISkeleton = GetComponent<engine::UISkeletonComponent>();
    engine::SkeletonComponent* target = Target();
    // Only logged: Init goes on and sets inited_, so later plays do not search and report again.
    if (!target) engine::Log::Error("animator on \"{}\" has no skeleton to play", GetGameObject().Path());
    // An empty path, as InitFirst passes, keeps the data the skeleton already has.
    if (target && !skeletonDataPath.empty()) {
        target->LoadSkeletonData(std::string(skeletonDataPath));
        target->Initialize(true);
    }

    // Disposing first: a repeated Init never doubles a handler, and a rebuilt state gets them all.
    onStart_.Dispose();
    onEnd_.Dispose();
    onComplete_.Dispose();
    onEvent_.Dispose();
    if (auto state = AnimationState()) {
        onStart_ = state->Start.Subscribe([this](const TrackEntry& entry) {
            // Set before the callback runs, so the callback already sees the new name. An
            // animation still waiting in the queue does not show here until it starts.
            CurrentAnimation = entry.AnimationName();
            Call(startCallback_);
        });
        onEnd_ = state->End.Subscribe([this](const TrackEntry&) { Call(endCallback_); });
        // The entry is ignored, so in a list this same callback runs on each Complete event the
        // state raises.
        onComplete_ = state->Complete.Subscribe([this](const TrackEntry&) { Call(completeCallback_); });
        onEvent_ = state->KeyEvent.Subscribe([this](const TrackEntry&, const engine::AnimationEvent& event) {
            // Copied for the same reason as in Call: the handler may set another event callback
            // while it runs.
            if (EventCallback run = eventCallback_) run(event.name);
        });
        // No blending by default: one animation switches straight to the next.
        state->SetDefaultMix(0);
    }
    if (target) target->GetSkeleton().SetToSetupPose();
    inited_ = true;
}

void BaseAnimator::InitFirst() {
    if (!inited_) Init({});
}

// For a looping play the complete callback waits for the End event, otherwise for Complete. The
// other slot is emptied, so a callback from an earlier play cannot run for this one.
void BaseAnimator::StoreCallbacks(bool loop, Callback complete, Callback start) {
    startCallback_ = std::move(start);
    if (loop) {
        endCallback_ = std::move(complete);
        completeCallback_ = nullptr;
    } else {
        endCallback_ = nullptr;
        completeCallback_ = std::move(complete);
    }
}

void BaseAnimator::PlayAnimation(std::string_view animation, bool loop, Callback completeCallback,
                                 Callback startCallback) {
    InitFirst();
    // Stored before the animation is set, so a Start event raised by that call already finds the
    // new callback.
    StoreCallbacks(loop, std::move(completeCallback), std::move(startCallback));
    auto state = AnimationState();
    if (!state) return;
    auto entry = state->SetAnimation(DEFAULT_TRACK, animation, loop);
    // Puts the track end out of reach, so a finished animation stays on the track until something
    // replaces it.
    if (entry && !loop) entry->SetTrackEnd(std::numeric_limits<float>::max());
}

void BaseAnimator::PlayAnimation(const std::vector<std::string>& animations, bool loopInLastAnimation,
                                 Callback completeCallback, Callback startCallback) {
    InitFirst();
    StoreCallbacks(loopInLastAnimation, std::move(completeCallback), std::move(startCallback));
    auto state = AnimationState();
    if (!state) return;
    // By now the callbacks are already replaced, though the animation that was playing goes on.
    if (animations.empty()) {
        engine::Log::Warning("animator on \"{}\" was given no animation to play", GetGameObject().Path());
        return;
    }
    auto first = state->SetAnimation(DEFAULT_TRACK, animations.front(), false);
    if (first) first->SetTrackEnd(std::numeric_limits<float>::max());
    for (std::size_t i = 1; i < animations.size(); ++i) {
        // Only the last entry may loop: with three names, i = 2 satisfies 2 + 1 == 3, while i = 1
        // does not.
        bool loop = i + 1 == animations.size() && loopInLastAnimation;
        auto entry = state->AddAnimation(DEFAULT_TRACK, animations[i], loop, 0);
        if (entry && !loop) entry->SetTrackEnd(std::numeric_limits<float>::max());
    }
}

// Leaves the stored callbacks alone, so those of the last play also serve the appended animation.
void BaseAnimator::AppendAnimation(std::string_view animation, bool loop) {
    InitFirst();
    auto state = AnimationState();
    if (!state) return;
    auto entry = state->AddAnimation(DEFAULT_TRACK, animation, loop, 0);
    if (entry && !loop) entry->SetTrackEnd(std::numeric_limits<float>::max());
}

void BaseAnimator::StopAnimation() {
    InitFirst();
    if (auto state = AnimationState()) state->SetEmptyAnimation(DEFAULT_TRACK, 0);
}

void BaseAnimator::FlipAnimation(bool flip) {
    InitFirst();
    if (engine::SkeletonComponent* target = Target()) target->GetSkeleton().SetFlipX(flip);
}

// Needs no Init first, because the handler reads the member at the time of each event.
void BaseAnimator::SetEventCallback(EventCallback callback) { eventCallback_ = std::move(callback); }

// The UI colour goes to the component, the one DoColor tweens; the world colour goes to the
// skeleton itself. Neither path initialises, so before the fields are set this does nothing.
void BaseAnimator::SetColor(const engine::Color& color) {
    if (WorldSkeleton)
        WorldSkeleton->GetSkeleton().SetColor(color);
    else if (UISkeleton)
        UISkeleton->SetColor(color);
}

void BaseAnimator::SetAlpha(float alpha) {
    if (engine::SkeletonComponent* target = Target()) target->GetSkeleton().SetAlpha(alpha);
}

// Runs on unscaled time, so a changed game time scale does not stretch the fade. Without a
// skeleton it returns at once and the callback is not run.
void BaseAnimator::DoFade(float alpha, float duration, Callback callback) {
    engine::SkeletonComponent* target = Target();
    if (!target) return;
    auto tween = engine::TweenSkeletonAlpha(*target, alpha, duration)
                     ->SetEase(engine::Ease::Linear)
                     ->SetUpdate(engine::UpdateType::Unscaled);
    if (callback) tween->OnComplete(std::move(callback));
}

// For UI skeletons only; on a world skeleton nothing changes and the callback is not run.
void BaseAnimator::DoColor(const engine::Color& color, float duration, Callback callback) {
    if (!UISkeleton) return;
    auto tween = engine::TweenGraphicColor(*UISkeleton, color, duration)
                     ->SetEase(engine::Ease::Linear)
                     ->SetUpdate(engine::UpdateType::Unscaled);
    if (callback) tween->OnComplete(std::move(callback));
}

// In the animation's own time, not adjusted for SetTimeScale; 0 when there is no skeleton or no
// data.
float BaseAnimator::GetAnimationLength(std::string_view animationName) const {
    engine::SkeletonComponent* target = Target();
    if (!target) return 0;
    const auto& data = target->GetSkeletonData();
    return data ? data->FindAnimation(animationName).duration : 0;
}

void BaseAnimator::SetTimeScale(float timeScale) {
    if (engine::SkeletonComponent* target = Target()) target->timeScale = timeScale;
}

// World skeletons only. The sprite renderer is updated even when the skeleton already has this
// order, since the two may differ.
void BaseAnimator::SetSortingOrder(int sortingOrder) {
    if (!WorldSkeleton) return;
    if (WorldSkeleton->SortingOrder() != sortingOrder) WorldSkeleton->SetSortingOrder(sortingOrder);
    // A skeleton with a sprite look is drawn by the sprite renderer on its object, at that renderer's order.
    if (auto* sprite = WorldSkeleton->GetGameObject().GetComponent<engine::SpriteRenderer>())
        sprite->SetSortingOrder(sortingOrder);
}

// 0 also stands for a UI skeleton or none at all.
int BaseAnimator::GetSortingOrder() const { return WorldSkeleton ? WorldSkeleton->SortingOrder() : 0; }

}  // namespace kvx
