#pragma once
// The animator every animated object of the game carries: views play, queue, stop, flip, tint, fade and
// time-scale its skeletal animations by name through it, never through the skeleton itself. It drives
// the skeleton component on its own object: the world skeleton when there is one, else the UI
// skeleton (DoColor works on the UI skeleton alone). Everything plays on DEFAULT_TRACK.
//
// The four callbacks (start, end, complete, key event) belong to the animator, not to an animation: a
// notice of any entry on the track calls whichever callback is held when it is raised, and a callback
// stays until an operation replaces it. So after PlayAnimation of a one-shot with a callback and
// AppendAnimation of a loop, that callback runs when the one-shot completes and again after every pass
// of the loop; callers that want it once make it one-shot themselves.
//
// Init finds the skeleton components, optionally loads other skeleton data, subscribes (never twice)
// and resets the pose; the operations marked "initialising" below run it first when nobody has.

#include "engine/anim/AnimationState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class BaseAnimator : public engine::Behaviour {
    QV_COMPONENT(BaseAnimator)
public:
    using Callback = std::function<void()>;
    using EventCallback = std::function<void(const std::string&)>;

    engine::Ref<engine::WorldSkeletonComponent> WorldSkeleton;
    engine::Ref<engine::UISkeletonComponent> UISkeleton;
    static constexpr int DEFAULT_TRACK = 0;
    // The animation whose entry last started on the track; none until the first start.
    std::optional<std::string> CurrentAnimation;

    // The world skeleton's animation state, else the UI skeleton's, else none.
    virtual std::shared_ptr<engine::AnimationState> AnimationState() const;
    // With a path, loads that skeleton data first (and rebuilds the skeleton and its state).
    virtual void Init(std::string_view skeletonDataPath);
    // Initialising. Replaces what plays. A looping animation reports `completeCallback` once, when it is
    // taken off the track; a one-shot reports it when it reaches its end, and then holds its last pose.
    virtual void PlayAnimation(std::string_view animation, bool loop, Callback completeCallback = nullptr,
                               Callback startCallback = nullptr);
    // Initialising. Plays the names in order; only a last name after at least one other may loop.
    virtual void PlayAnimation(const std::vector<std::string>& animations, bool loopInLastAnimation,
                               Callback completeCallback = nullptr, Callback startCallback = nullptr);
    // Initialising. Queues after the last entry; the callbacks are kept.
    void AppendAnimation(std::string_view animation, bool loop);
    // Initialising. Clears the track to the runtime's empty animation.
    void StopAnimation();
    // Initialising. Mirrored or not (sets, never toggles).
    void FlipAnimation(bool flip);
    void SetEventCallback(EventCallback callback);

    void SetColor(const engine::Color& color);
    void SetAlpha(float alpha);
    // Linear, real-time fades; nothing (and no callback) without the skeleton they need.
    void DoFade(float alpha, float duration, Callback callback = nullptr);
    void DoColor(const engine::Color& color, float duration, Callback callback = nullptr);

    // Seconds; 0 for an unknown name or without a skeleton.
    float GetAnimationLength(std::string_view animationName) const;
    void SetTimeScale(float timeScale);
    // World skeletons only; 0 and no change on a UI skeleton.
    void SetSortingOrder(int sortingOrder);
    int GetSortingOrder() const;

    bool IsInited() const { return inited_; }

protected:
    BaseAnimator() = default;

private:
    // The skeleton component the operations use: the world skeleton, else the UI skeleton.
    engine::SkeletonComponent* Target() const;
    void InitFirst();
    void StoreCallbacks(bool loop, Callback complete, Callback start);
    static void Call(const Callback& callback);

    Callback startCallback_;
    Callback endCallback_;
    Callback completeCallback_;
    EventCallback eventCallback_;
    bool inited_ = false;
    engine::Subscription onStart_;
    engine::Subscription onEnd_;
    engine::Subscription onComplete_;
    engine::Subscription onEvent_;
};

}  // namespace kvx
