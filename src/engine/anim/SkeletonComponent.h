#pragma once
// The components that carry an animated skeleton on an object: a world skeleton (drawn in the world,
// with a sorting order) and a UI skeleton (drawn inside a canvas, with a colour of its own). Both hold
// the same state: skeleton data, a Skeleton and the AnimationState that plays it. The skeleton system
// (SkeletonSystem.h) advances every enabled one once per frame, in the skeleton phase, by the frame
// time of its time base times its own time scale, then poses the skeleton.
//
// A skeleton is drawn through its object's own picture: the sprite renderer beside a world skeleton,
// the image beside a UI skeleton (which then sets "imageLook"). Whenever what plays on its lowest
// track has frames (SkeletonData.h), the skeleton system shows the frame of the moment on that picture,
// also while time stands still; a world skeleton mirrored by its flip mirrors its sprite renderer too.
// A skeleton without such a picture is drawn as a labelled box, which the content check reports.
//
// Content fields: "skeletonDataPath" (a resource path, "Animations/SkeletonData/..."), "realTime"
// (real rather than game time; by default true for UI skeletons, which must keep moving while a panel
// stops time, and false for world skeletons, which freeze with the game), "timeScale" (1), and
// "sortingOrder" (world) or "color" and "imageLook" (UI).

#include "engine/anim/AnimationState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace engine {

class SkeletonComponent : public Behaviour {
    QV_COMPONENT(SkeletonComponent)
public:
    std::string skeletonDataPath;
    bool realTime = false;
    float timeScale = 1;

    // The data the skeleton is built from (read from skeletonDataPath on first use); none when there is
    // none.
    const std::shared_ptr<const SkeletonData>& GetSkeletonData();
    // Reads the data at `path` (through the skeleton system, so a missing file may fall back to a
    // generic one) and keeps the path. The skeleton is rebuilt by the next Initialize(true).
    void LoadSkeletonData(const std::string& path);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Builds a new skeleton and animation state from the data; without `overwrite` only when none has
    // been built yet. What a rebuilt state's handlers were subscribed to stays with the old state.
    void Initialize(bool overwrite);
    bool IsInitialized() const { return built_; }

    Skeleton& GetSkeleton();
    // Shared, so a caller may keep the state alive while its notices run (a handler may rebuild it).
    std::shared_ptr<AnimationState> GetAnimationState();

    // One frame: `dt` of this component's time base.
    void Advance(float dt);
    // Shows the frame of what plays now on the object's picture (see above); nothing when it has none
    // or shows it already.
    void ShowFrame();
    // The skeleton system's frame: Advance, then ShowFrame unless the component is no longer active and
    // enabled.
    void Tick(float dt);
    // The frame shown last; empty before the first.
    const std::string& ShownFrame() const { return shownFrame_; }

protected:
    explicit SkeletonComponent(bool realTimeByDefault) : realTime(realTimeByDefault) {}

    // Puts `frame` of `atlas` (the object's own atlas when empty) on the object's picture; false
    // when the object has none.
    virtual bool ShowSprite(const std::string& atlas, const std::string& frame) = 0;

    // The time Advance moves the state on by, or 0 when time (or speed) stands still.
    float ScaledTime(float dt) const;
    // Advance once the time is known to move: through the state's Update, which may raise notices.
    void UpdateState(float scaled);
    void ShowFrameOf(const TrackEntry& entry, float time);
    void ShowNewFrame(const std::string& frame);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool built_ = false;
    bool dataRead_ = false;  // skeletonDataPath has been read (or data was given)
    std::shared_ptr<const SkeletonData> data_;
    Skeleton skeleton_;
    std::shared_ptr<AnimationState> state_;
    std::string shownFrame_;
    // Where shownFrame_ was read from in the data: the same frame again is known without comparing names.
    const std::string* shownFrameSource_ = nullptr;
    float shownScaleX_ = 1;
};

// A skeleton in the world; game time unless its content says otherwise.
class WorldSkeletonComponent final : public SkeletonComponent {
    QV_COMPONENT(WorldSkeletonComponent)
public:
    int sortingOrder = 0;

    WorldSkeletonComponent() : SkeletonComponent(false) {}

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

protected:
    bool ShowSprite(const std::string& atlas, const std::string& frame) override;
};

// A skeleton drawn as a UI graphic; real time unless its content says otherwise. Its colour tints the
// whole graphic, on top of the skeleton's own colour. With `imageLook` the skeleton is seen through the
// Image of its own object (its placeholder art), which it tints so, and draws no placeholder of its own.
class UISkeletonComponent final : public SkeletonComponent {
    QV_COMPONENT(UISkeletonComponent)
public:
    Color color;
    bool imageLook = false;

    UISkeletonComponent() : SkeletonComponent(true) {}

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

protected:
    bool ShowSprite(const std::string& atlas, const std::string& frame) override;
};

void RegisterSkeletonTypes(TypeRegistry& types);

}  // namespace engine
