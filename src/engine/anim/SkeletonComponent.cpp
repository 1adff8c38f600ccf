/*
 * Builds a component's skeleton and animation state on first use and moves them on frame by frame.
 * Tick scales the time and tries the state's quiet update, falling back to the full one, which may
 * run handlers. The posing entry's frame then passes through ShowFrameOf and ShowNewFrame to the
 * derived class's ShowSprite, which puts it on the sprite renderer or image. The frame and scale
 * shown last are remembered, so an unchanged picture stops before ShowSprite.
 */
#include "engine/anim/SkeletonComponent.h"

#include "engine/Platform.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <limits>

namespace engine {

QV_DEFINE_COMPONENT(SkeletonComponent) {
    QV_FIELD(skeletonDataPath);
    QV_FIELD(realTime);
    QV_FIELD(timeScale);
}

QV_DEFINE_COMPONENT(WorldSkeletonComponent) {
    QV_BASE(SkeletonComponent);
    QV_FIELD(sortingOrder);
}

QV_DEFINE_COMPONENT(UISkeletonComponent) {
    QV_BASE(SkeletonComponent);
    QV_FIELD(color);
    QV_FIELD(imageLook);
}

void RegisterSkeletonTypes(TypeRegistry& types) {
    types.Register<WorldSkeletonComponent>();
    types.Register<UISkeletonComponent>();
}

const std::shared_ptr<const SkeletonData>& SkeletonComponent::GetSkeletonData() {
    if (!dataRead_) {
        // Set before the load, so an empty path or a failed load is not tried again at each call.
        dataRead_ = true;
        if (!skeletonDataPath.empty()) data_ = GetPlatform().GetSkeletons().LoadData(skeletonDataPath);
    }
    return data_;
}

void SkeletonComponent::LoadSkeletonData(const std::string& path) {
    skeletonDataPath = path;
    SetSkeletonData(path.empty() ? nullptr : GetPlatform().GetSkeletons().LoadData(path));
}

void SkeletonComponent::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    dataRead_ = true;
    shownFrame_.clear();  // the same name may stand for a sprite of another atlas
    shownFrameSource_ = nullptr;
}

void SkeletonComponent::Initialize(bool overwrite) {
    if (built_ && !overwrite) return;
    built_ = true;
    // GetSkeletonData fills data_, so this comes before the state is made from data_.
    skeleton_ = Skeleton(GetSkeletonData());
    state_ = std::make_shared<AnimationState>(data_);
    shownFrameSource_ = nullptr;
}

Skeleton& SkeletonComponent::GetSkeleton() {
    Initialize(false);
    return skeleton_;
}

std::shared_ptr<AnimationState> SkeletonComponent::GetAnimationState() {
    Initialize(false);
    return state_;
}

float SkeletonComponent::ScaledTime(float dt) const {
    float scaled = dt * timeScale;
    // A NaN fails the first comparison and an overflow to infinity the second, so both count as
    // stopped time, as does a negative product.
    return scaled > 0 && scaled <= std::numeric_limits<float>::max() ? scaled : 0;  // positive and finite
}

void SkeletonComponent::Advance(float dt) {
    if (!built_) Initialize(false);
    // Stopped time (or speed) freezes the skeleton altogether: nothing completes meanwhile.
    const float scaled = ScaledTime(dt);
    if (scaled == 0) return;
    // On false the whole step goes to Update, so a false answer must mean that the state has not
    // moved.
    if (state_->UpdateQuietly(scaled)) {
        state_->Apply(skeleton_);
        return;
    }
    UpdateState(scaled);
}

void SkeletonComponent::UpdateState(float scaled) {
    // The state stays alive through its own notices, even when a handler rebuilds this component.
    std::shared_ptr<AnimationState> state = state_;
    state->Update(scaled);
    // A handler that rebuilt the component left a new state_ and skeleton_; the old state's pose
    // must not reach them.
    if (state == state_) state->Apply(skeleton_);
}

void SkeletonComponent::ShowFrame() {
    if (!state_) return;
    if (const TrackEntry* entry = state_->PosingEntry()) ShowFrameOf(*entry, entry->AnimationTime());
}

void SkeletonComponent::ShowFrameOf(const TrackEntry& entry, float time) {
    const std::string* frame = entry.GetAnimation().FrameAt(time);
    if (!frame) return;
    // A changed scale goes on even for the same frame: turning from 1 to -1 has to mirror the
    // sprite.
    if (skeleton_.ScaleX() == shownScaleX_ && (frame == shownFrameSource_ || *frame == shownFrame_)) return;
    ShowNewFrame(*frame);
}

void SkeletonComponent::ShowNewFrame(const std::string& frame) {
    // Only a success is remembered, so without a picture each later call tries again.
    if (ShowSprite(data_ ? data_->Atlas() : std::string(), frame)) {
        shownFrame_ = frame;
        shownFrameSource_ = &frame;
        shownScaleX_ = skeleton_.ScaleX();
    }
}

void SkeletonComponent::Tick(float dt) {
    if (!built_) Initialize(false);
    const float scaled = ScaledTime(dt);
    if (scaled > 0 && state_->UpdateQuietly(scaled)) {
        // Nothing was raised, so only the time moved: the pose and the picture come from one entry.
        if (const TrackEntry* entry = state_->PosingEntry()) {
            const float time = entry->AnimationTime();
            skeleton_.SetPose(entry->GetAnimation(), time);
            ShowFrameOf(*entry, time);
        } else {
            skeleton_.SetToSetupPose();
        }
        return;
    }
    if (scaled > 0) UpdateState(scaled);
    // Reached with stopped time too, so a flip set meanwhile still shows. After UpdateState a
    // handler may have disabled the component.
    if (IsActiveAndEnabled()) ShowFrame();
}

bool WorldSkeletonComponent::ShowSprite(const std::string& atlas, const std::string& frame) {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!sprite) return false;
    // ShownFrame still holds the previous frame here, as ShowNewFrame stores the new one after
    // this returns; a mere flip thus leaves the sprite alone.
    if (frame != ShownFrame()) sprite->SetSprite(SceneSprite(GetPlatform(), atlas.empty() ? sprite->atlas : atlas, "", frame));
    sprite->flipX = GetSkeleton().ScaleX() < 0;
    return true;
}

bool UISkeletonComponent::ShowSprite(const std::string& atlas, const std::string& frame) {
    auto* image = GetComponent<Image>();
    if (!image) return false;
    image->SetSprite(SceneSprite(GetPlatform(), atlas.empty() ? image->atlas : atlas, "", frame));
    return true;
}

void SkeletonComponent::Awake() { Initialize(false); }

void SkeletonComponent::OnEnable() { GetPlatform().GetSkeletons().Add(*this); }

void SkeletonComponent::OnDisable() { GetPlatform().GetSkeletons().Remove(*this); }

}  // namespace engine
