#pragma once
// The drawable state of one skeleton: its data, tint colour (RGBA), horizontal scale (-1 mirrors it)
// and the pose an animation state last applied, as the animation name and the time within it. The
// setup pose is no animation at all.

#include "engine/core/Math.h"
#include "engine/anim/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>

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
    void SetPose(Pose pose) { pose_ = std::move(pose); }
    // The same, keeping the name's storage when it stays (an animation playing on, frame by frame).
    void SetPose(std::string_view animation, float time) {
        if (pose_.animation != animation) pose_.animation.assign(animation);
        pose_.time = time;
    }
    void SetToSetupPose() { pose_ = Pose{}; }

private:
    std::shared_ptr<const SkeletonData> data_;
    Color color_;
    float scaleX_ = 1;
    Pose pose_;
};

}  // namespace engine
