#pragma once
// The drawable state of one skeleton: its data, tint colour (RGBA), horizontal scale (-1 mirrors it)
// and the pose an animation state last applied, as the animation name and the time within it. The
// setup pose is no animation at all.

#include "engine/core/Math.h"
#include "engine/anim/SkeletonData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Skeleton {
public:
    struct Pose {
        std::string animation;  // empty: the setup pose
        float time = 0;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data = nullptr) : data_(std::move(data)) {}

    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    float ScaleX() const { return scaleX_; }
    void SetScaleX(float scaleX) { scaleX_ = scaleX; }
    // Mirrored or not; sets the scale rather than toggling it.
    void SetFlipX(bool flip) { scaleX_ = flip ? -1.0f : 1.0f; }

    const Pose& CurrentPose() const { return pose_; }
    void SetPose(Pose pose) {
        pose_ = std::move(pose);
        posedFrom_ = nullptr;
    }
    // The same, keeping the name's storage when it stays (an animation playing on, frame by frame).
    void SetPose(std::string_view animation, float time) {
        if (pose_.animation != animation) pose_.animation.assign(animation);
        pose_.time = time;
        posedFrom_ = nullptr;
    }
    // The same for `animation`; while it plays on from this skeleton's own data, frame by frame, only
    // the time changes and its name is not compared again.
    void SetPose(const Animation& animation, float time) {
        if (&animation == posedFrom_) {
            pose_.time = time;
            return;
        }
        SetPose(std::string_view(animation.name), time);
        if (IsOwnAnimation(animation)) posedFrom_ = &animation;
    }
    void SetToSetupPose() {
        pose_ = Pose{};
        posedFrom_ = nullptr;
    }

private:
    // An animation of data_, which this skeleton keeps alive and which never changes.
    bool IsOwnAnimation(const Animation& animation) const {
        if (!data_) return false;
        const std::vector<Animation>& all = data_->Animations();
        return !all.empty() && !std::less<>{}(&animation, all.data()) && std::less<>{}(&animation, all.data() + all.size());
    }

    std::shared_ptr<const SkeletonData> data_;
    Color color_;
    float scaleX_ = 1;
    Pose pose_;
    const Animation* posedFrom_ = nullptr;  // the animation of data_ pose_ names, when it came from one
};

}  // namespace engine
